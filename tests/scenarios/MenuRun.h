#pragma once
// The real main menu scene played by the headless runner with a script, in this process:
// a fresh data folder (or one prepared through `store()`), and what the run left behind
// (dump.jsonl, analytics.jsonl, ads.jsonl, log.txt).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {

// The menu's cover lifts and the controller starts at this second of a run.
inline constexpr double kMenuShown = 3.0;

class MenuRun {
public:
    MenuRun();
    // The store of this run's data folder, to prepare before run() (closed by run()).
    Prefs& store();
    // Runs build index `scene` (1: the menu) with the script; returns the exit status.
    // `extra` are more command-line words ("--ads", "nofill", "--clock", "...").
    int run(const std::string& script, std::vector<std::string> extra = {}, int scene = 1, double seconds = 40);
    // Plays from a content folder that holds the real one plus stand-in scenes for these
    // build indices (level scenes the build does not have yet).
    void addStandInScenes(std::vector<int> buildIndices);
    // Plays from a content folder that holds the real one but of its scenes only these
    // files (e.g. "1_menu.json"): a build that does not have the other levels.
    void onlyScenes(const std::vector<std::string>& sceneFiles);

    std::vector<nlohmann::json> dumps() const;  // each line's "values"
    std::vector<nlohmann::json> lines(const char* file) const;
    // "event param value" lines of the analytics log.
    std::vector<std::string> analytics(const std::string& event = {}) const;
    // Placements of the ad calls of this name ("isInterstitialAvailable", "showRewardedVideo").
    std::vector<int> adPlacements(const std::string& call) const;
    std::string log() const;
    // How many lines of the log contain `text`.
    int logCount(const std::string& text) const;
    const TempDir& dir() const { return dir_; }

private:
    void makeOwnContent();

    TempDir dir_;
    TempDir content_;
    bool ownContent_ = false;
    std::unique_ptr<Prefs> store_;
};

}  // namespace zn::test
