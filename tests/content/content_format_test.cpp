// Every content file is in the one layout `zanter format-content` writes, so a hand edit
// that drifts from it fails here instead of spreading.
#include <gtest/gtest.h>

#include "tests/support/GameRun.h"

namespace zn::test {
namespace {

TEST(ContentFormat, EveryContentFileIsInTheContentLayout) {
    std::string out;
    EXPECT_EQ(runZanter("format-content --check --content " ZN_SOURCE_DIR "/content", &out), 0)
        << out << "run `zanter format-content` to put them in shape";
}

}  // namespace
}  // namespace zn::test
