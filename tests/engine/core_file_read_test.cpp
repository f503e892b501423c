// The one whole-file read every load goes through: exact bytes, and a clear "no" for what
// is not a readable file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/FileRead.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

TEST(FileRead, ReadsExactBytesAndRefusesWhatIsNoFile) {
    TempDir dir;
    const std::string binary("a\0b\r\n\xff", 6);
    std::string big(200 * 1024, 'x');  // more than one read chunk
    big[150000] = '\0';
    std::ofstream(dir.file("bin"), std::ios::binary) << binary;
    std::ofstream(dir.file("big"), std::ios::binary) << big;
    std::ofstream(dir.file("empty"), std::ios::binary);
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        const char* name;
        bool readable;
        std::string bytes;
    } cases[] = {
        {"bin", true, binary},
        {"big", true, big},
        {"empty", true, ""},
        {"missing", false, ""},
        {"folder", false, ""},
    };
    for (const Case& c : cases) {
        std::string out = "left over";
        EXPECT_EQ(readWholeFile(dir.file(c.name), out), c.readable) << c.name;
        EXPECT_EQ(out, c.bytes) << c.name;
        if (std::string(c.name) != "folder") {
            EXPECT_EQ(fileReadable(dir.file(c.name)), c.readable) << c.name;
        }
    }
}

}  // namespace
}  // namespace zn::test
