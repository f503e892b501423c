/*
 * Brings content JSON files to the text formatContent gives for them, or with --check only names
 * the ones that differ. runFormatContent takes the list from contentFiles, compares each file's
 * text with its formatted text and passes those that differ to replaceFile. A file that throws
 * while being read or formatted, or that cannot be written, is reported and counted, and the loop
 * goes on.
 */
#include "app/FormatContent.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/data/ContentFormat.h"
#include "engine/data/Json.h"

namespace zn {

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> contentFiles(const Options& o) {
    std::vector<fs::path> files;
    if (!o.formatFiles.empty()) {
        for (auto& f : o.formatFiles) files.emplace_back(f);
        return files;
    }
    for (auto& e : fs::recursive_directory_iterator(o.contentDir))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory iteration has no fixed order; sorting makes the reports come out in the same order
    // on each run.
    std::sort(files.begin(), files.end());
    return files;
}

// Written beside the file and renamed over it, so a stopped run never leaves half a scene.
bool replaceFile(const fs::path& path, const std::string& text) {
    const fs::path tmp = path.string() + ".tmp";
    {
        // The inner block closes the stream before the rename, and the flush brings out a write
        // error that buffering would still hide.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!(out << text) || !out.flush()) return false;
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    return !ec;
}

}  // namespace

int runFormatContent(const Options& o) {
    logging::setQuiet(true);
    int outOfShape = 0, failed = 0;
    for (const fs::path& file : contentFiles(o)) {
        try {
            const std::string text = readTextFile(file.string());
            const std::string formatted = formatContent(text);
            if (formatted == text) continue;
            ++outOfShape;
            if (o.formatCheck) {
                std::printf("%s: not in the content layout (run zanter format-content)\n", file.c_str());
            } else if (!replaceFile(file, formatted)) {
                std::fprintf(stderr, "%s: cannot write\n", file.c_str());
                ++failed;
            }
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), e.what());
            ++failed;
        }
    }
    // A failure outranks shape: with --check, one unreadable file and three out of shape give 3,
    // not 1.
    if (failed) return 3;
    return o.formatCheck && outOfShape ? 1 : 0;
}

}  // namespace zn
