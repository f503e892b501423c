// The headless runner: command line, script verbs, dumps, exit statuses, the prefs command.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/Script.h"
#include "engine/core/Pointer.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/Input.h"
#include "engine/storage/Prefs.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {

// A scene probe: takes calls and pointer input, and records what input it saw.
class Probe : public Component, public PointerHandler {
public:
    int total = 0;
    std::string label;
    std::string pointer;
    // Overwritten on each update, so a dump shows the axis as it is then, not the largest value
    // seen.
    float axisSeen = 0;
    bool keySeen = false;
    int holdFrames = 0;
    // Adds rather than assigns, so a call that is lost or made twice changes the total.
    void Add(int n) { total += n; }
    // The two parameters check that a script can pass a text and a boolean together. The flag only
    // appends "!", so "hey" with true gives "hey!".
    void Label(std::string s, bool upper) { label = upper ? s + "!" : s; }
    void Update() override {
        axisSeen = input().getAxis("Horizontal");
        // Latched, because the key-down is tested frame by frame while the dump that reads the
        // result comes much later.
        if (input().getKeyDown("Space")) keySeen = true;
        if (input().getKey("W")) ++holdFrames;
    }
    // The three handlers append one letter each to the same string, so it records the order of the
    // events as well as their number.
    void onPointerDown(const PointerEvent&) override { pointer += "d"; }
    void onPointerUp(const PointerEvent&) override { pointer += "u"; }
    void onPointerClick(const PointerEvent&) override { pointer += "c"; }
    // The names given here are the ones scripts and dump paths use, as in "Probe.Probe.total".
    // Renaming one means changing the scripts below too.
    static void describe(Type<Probe>& t) {
        t.field("total", &Probe::total)
            .field("label", &Probe::label)
            .field("pointer", &Probe::pointer)
            .field("axisSeen", &Probe::axisSeen)
            .field("keySeen", &Probe::keySeen)
            .field("holdFrames", &Probe::holdFrames)
            .op("Add", &Probe::Add)
            .op("Label", &Probe::Label);
    }
};
ZN_COMPONENT(Probe)

namespace {

class RunnerTest : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& text) {
        const std::string p = dir.file(name);
        std::ofstream(p) << text;
        return p;
    }
    // Runs the game inside the test process and returns its exit status. A command line that
    // parseOptions rejects returns that status instead, and the game never starts. Arguments in
    // extra go last.
    int run(const std::string& script, std::vector<std::string> extra = {}) {
        // Both children carry a Probe, but Other is inactive, so the tests can reach an object
        // that is switched off. Box is their parent, which gives paths such as "Box/Probe"
        // something to resolve.
        const std::string scene = write("scene.json", R"({"name": "probe", "objects": [
            {"name": "Box", "position": [0, 1, 0], "children": [
               {"name": "Probe", "components": [{"type": "Probe"}]},
               {"name": "Other", "active": false, "components": [{"type": "Probe"}]}]}]})");
        std::vector<std::string> args = {"zanter", "--headless", "--scene-file", scene, "--data-dir", dir.path()};
        // Without a quit command a script ends only with the time limit, so 3 s is supplied unless
        // the test names its own.
        if (std::find(extra.begin(), extra.end(), "--seconds") == extra.end()) args.insert(args.end(), {"--seconds", "3"});
        if (!script.empty()) {
            args.push_back("--script");
            args.push_back(write("script.jsonl", script));
        }
        args.insert(args.end(), extra.begin(), extra.end());
        // The pointers refer to the strings held in args, so args must not grow or change from
        // here until parsing is done.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Options o;
        ParseResult r = parseOptions(int(argv.size()), argv.data(), o);
        if (r.exit) return r.exitCode;
        return runGame(o);
    }
    // Returns one object per dump command, in the order written. Each holds "at", "frame" and
    // "values", unlike a bare map of values.
    std::vector<nlohmann::json> dumps() {
        std::vector<nlohmann::json> out;
        for (auto& l : readLines(dir.file("dump.jsonl"))) out.push_back(nlohmann::json::parse(l));
        return out;
    }
    TempDir dir;
};

TEST_F(RunnerTest, VerbsActThroughTheSamePathsAsAPlayer) {
    // The first call names object path, component and method; the second leaves the component out.
    // Both reach the same Probe, and the dump waits until 1.5 s so that the hold, from 0.8 to 1.3
    // s, is over.
    const int code = run(R"({"at": 0, "call": "Box/Probe.Probe.Add", "args": [2]}
{"at": 0.1, "call": "Probe.Add", "args": [3]}
{"at": 0.2, "call": "Probe.Label", "args": ["hey", true]}
{"at": 0.3, "press": "Probe"}
{"at": 0.4, "down": "Probe"}
{"at": 0.5, "up": "Probe"}
{"at": 0.6, "axis": "Horizontal", "value": 0.5}
{"at": 0.7, "key": "Space"}
{"at": 0.8, "hold": "W", "for": 0.5}
{"at": 0.9, "set": "Probe.Probe.total", "value": 40}
{"at": 1.0, "teleport": "Box", "to": [4, 5, 6]}
{"at": 1.5, "dump": ["Probe.Probe.total", "Probe.Probe.label", "Probe.Probe.pointer", "Probe.Probe.axisSeen", "Probe.Probe.keySeen", "Probe.Probe.holdFrames", "Box.position", "Other.active", "Box/Other.activeInHierarchy", "Probe.tag", "time.timeScale", "scene.index", "prefs.Missing", "Nobody.Probe.total"]}
{"at": 1.6, "quit": true})");
    EXPECT_EQ(code, 0);
    auto d = dumps();
    ASSERT_EQ(d.size(), 1u);
    auto& v = d[0]["values"];
    // The two calls had brought the total to 2 + 3 = 5; the later set replaces it rather than
    // adding to it.
    EXPECT_EQ(v["Probe.Probe.total"], 40);
    EXPECT_EQ(v["Probe.Probe.label"], "hey!");
    // "press" yields down, up and click, the first three letters. Separate "down" and "up"
    // commands add only "du", with no click.
    EXPECT_EQ(v["Probe.Probe.pointer"], "ducdu");
    // The axis was set once at 0.6 s and Update reads it every frame, so 0.5 at 1.5 s shows that
    // the value stays until changed.
    EXPECT_FLOAT_EQ(v["Probe.Probe.axisSeen"].get<float>(), 0.5f);
    EXPECT_EQ(v["Probe.Probe.keySeen"], true);
    // 0.5 s times 60 is 30 frames; one either way is allowed for where the start and end fall
    // between frames.
    EXPECT_NEAR(v["Probe.Probe.holdFrames"].get<int>(), 30, 1) << "held for 0.5 s at 60 fps";
    EXPECT_EQ(v["Box.position"], nlohmann::json::array({4.0, 5.0, 6.0}));
    EXPECT_EQ(v["Other.active"], false) << "inactive objects are found too";
    EXPECT_EQ(v["Box/Other.activeInHierarchy"], false);
    EXPECT_EQ(v["Probe.tag"], "Untagged");
    EXPECT_EQ(v["time.timeScale"], 1.0);
    EXPECT_EQ(v["scene.index"], 2);
    EXPECT_TRUE(v["prefs.Missing"].is_null());
    EXPECT_TRUE(v["Nobody.Probe.total"].is_null()) << "a path that does not resolve dumps null";
    EXPECT_NEAR(d[0]["at"].get<double>(), 1.5, 1e-6);
}

TEST_F(RunnerTest, CommandsRunOnTheFirstFrameAtOrPastTheirTime) {
    run(R"({"at": 0, "dump": ["time.time"]}
{"at": 0.5, "dump": ["time.time"]}
{"at": 0.5, "call": "Probe.Add", "args": [1]}
{"at": 0.5, "dump": ["Probe.Probe.total"]})");
    auto d = dumps();
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]["frame"], 1);
    // Frame 1 is at time 0, so frame n is at (n - 1) / 60 s, and 30 / 60 = 0.5 s belongs to frame
    // 31.
    EXPECT_EQ(d[1]["frame"], 31) << "0.5 s is frame 31 at 60 fps";
    EXPECT_EQ(d[2]["values"]["Probe.Probe.total"], 1) << "file order within one frame";
}

TEST_F(RunnerTest, BadScriptLinesStopBeforeAnythingRuns) {
    // The brackets balance, so the nesting depth is the only thing to object to. The string must
    // outlive the table, which keeps a pointer into it.
    const std::string deep = R"({"at": 0, "call": "Probe.Add", "args": )" + std::string(20000, '[') + std::string(20000, ']') + "}";
    struct Case {
        const char* script;
        const char* expected;
    } cases[] = {
        {"{\"at\": 0, \"dump\": [\"scene.index\"]}\n{\"at\": 1, \"fly\": true}", "script line 2: no verb"},
        {"{\"dump\": [\"x\"]}", "script line 1: \"at\""},
        {"{\"at\": 0, \"hold\": \"W\"}", "script line 1: hold needs \"for\""},
        {"{\"at\": 0, \"teleport\": \"Box\", \"to\": [1, 2]}", "script line 1: teleport needs"},
        {"{\"at\": 0, \"call\": \"NoDot\"}", "script line 1: call needs"},
        {"not json", "script line 1: bad JSON"},
        {"{\"at\": 0, \"key\": \"W\", \"press\": \"X\"}", "more than one verb"},
        {"{\"at\": 0, \"network\": 1}", "script line 1: \"network\" needs a non-empty text"},
        {"{\"at\": 0, \"network\": \"maybe\"}", "script line 1: network takes \"online\" or \"offline\""},
        // A NUL would cut the name at open time ("nul"), so control bytes never pass.
        {R"({"at": 0, "screenshot": "nul\u0000.png"})", "screenshot takes a file name"},
        {R"({"at": 0, "screenshot": "a\u0001b.png"})", "screenshot takes a file name"},
        {R"({"at": 0, "screenshot": "..\\up.png"})", "screenshot takes a file name"},
        {R"({"at": 0, "teleport": "Box", "to": [0, -1e308, 0]})", "teleport needs"},
        {R"({"at": 0, "axis": "Horizontal", "value": 1e39})", "axis needs a number"},
        {R"({"at": 1e999, "quit": true})", "number 1e999 is out of range"},
        {deep.c_str(), "nested deeper than"},
    };
    for (const Case& c : cases) {
        ScriptParse p = parseScript(c.script);
        EXPECT_NE(p.error.find(c.expected), std::string::npos) << c.script << " -> " << p.error;
        EXPECT_TRUE(p.commands.empty());
    }
    EXPECT_EQ(run("{\"at\": 0, \"dump\": [\"scene.index\"]}\n{\"at\": 1, \"fly\": true}"), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("dump.jsonl"))) << "nothing ran";
}

TEST_F(RunnerTest, BadFlagsAndBrokenScenesHaveTheirStatuses) {
    EXPECT_EQ(run("", {"--fps", "0"}), 2);
    EXPECT_EQ(run("", {"--ads", "sometimes"}), 2);
    EXPECT_EQ(run("", {"--bogus"}), 2);
    EXPECT_EQ(run("", {"--online", "--offline"}), 2);
    EXPECT_EQ(run("", {"--shots-only"}), 2);  // drawing only screenshots means nothing without --offscreen
    const std::string broken = write("broken.json", R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})");
    // Built by hand because run() always passes its own scene.
    std::vector<std::string> args = {"zanter", "--headless", "--scene-file", broken, "--data-dir", dir.path()};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    Options o;
    // The command line itself is valid, so the status 3 below comes from the unknown component
    // type in the scene, as distinct from 2 for bad flags.
    ASSERT_FALSE(parseOptions(int(argv.size()), argv.data(), o).exit);
    EXPECT_EQ(runGame(o), 3);
}

TEST_F(RunnerTest, DumpsOfDamagedOrNonUtf8StoreValuesDoNotStopTheRun) {
    {
        // The inner scope closes the store before the game opens the same directory. Byte e9
        // starts a three-byte UTF-8 sequence but a space follows it, and ff never occurs in UTF-8.
        // The JSON library throws on such text by default when writing, so each bad byte has to be
        // replaced by U+FFFD, which is ef bf bd.
        Prefs store(dir.path());
        store.SetString("Name", "Caf\xe9 \xff");
        store.SetInt("EarnedCoins", 5);
    }
    EXPECT_EQ(run(R"({"at": 0.1, "dump": ["prefs.Name", "prefs.EarnedCoins"]})", {"--seconds", "0.5"}), 0);
    const auto d = dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["values"]["prefs.EarnedCoins"], 5);
    EXPECT_EQ(d[0]["values"]["prefs.Name"], "Caf\xef\xbf\xbd \xef\xbf\xbd") << "written with replacement characters";
}

TEST_F(RunnerTest, APlayerIsToldWhenSavedProgressWasRestored) {
    {
        Prefs store(dir.path());
        store.SetInt("EarnedCoins", 300);
        ASSERT_TRUE(store.saveBackup());
    }
    // Emptied only after the store has closed. SQLite accepts an empty file as a new database, so
    // the loss doesn't show as a failure to open, and the 300 coins can only come from the backup.
    std::filesystem::resize_file(dir.file("prefs.sqlite3"), 0);
    EXPECT_EQ(run(R"({"at": 0.1, "dump": ["toast.text", "prefs.EarnedCoins"]})", {"--seconds", "0.5"}), 0);
    const auto d = dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0]["values"]["toast.text"].get<std::string>().find("restored"), std::string::npos) << d[0].dump();
    EXPECT_EQ(d[0]["values"]["prefs.EarnedCoins"], 300);
}

TEST_F(RunnerTest, OutOfRangeValuesSetOrPassedByAScriptAreRefused) {
    // 3.5e38 is beyond even a float, and -2147483649 is one below the smallest 32-bit integer.
    // Refusing them does not end the run: the status is 0 and the last call takes the total from 0
    // to 2.
    EXPECT_EQ(run(R"({"at": 0.1, "set": "Probe.Probe.total", "value": 3.5e38}
{"at": 0.1, "call": "Probe.Probe.Add", "args": [-2147483649]}
{"at": 0.2, "call": "Probe.Probe.Add", "args": [2]}
{"at": 0.3, "dump": ["Probe.Probe.total"]})",
                  {"--seconds", "0.5"}),
              0);
    const auto d = dumps();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]["values"]["Probe.Probe.total"], 2);
}

TEST_F(RunnerTest, SecondsEndTheRun) {
    // The dump is due at 2.9 s, past the limit, and a command not reached by then is dropped
    // without making the status an error.
    EXPECT_EQ(run(R"({"at": 2.9, "dump": ["time.unscaledTime"]})", {"--seconds", "1"}), 0);
    EXPECT_TRUE(dumps().empty()) << "the run ended at 1 s";
}

TEST_F(RunnerTest, SameSeedSameRun) {
    // The seeded source is the engine's; two runs with one seed draw the same numbers.
    auto draw = [&](uint64_t seed) {
        EngineConfig cfg;
        cfg.seed = seed;
        // The engine must stay in scope while the numbers are drawn, since random() is a free
        // function that depends on it for the seed.
        Engine e(cfg);
        std::vector<int> v;
        for (int i = 0; i < 5; ++i) v.push_back(random().range(0, 1000));
        return v;
    };
    EXPECT_EQ(draw(7), draw(7));
    EXPECT_NE(draw(7), draw(8));
}

class PrefsCommandTest : public RunnerTest {
protected:
    // Runs one prefs command on the fixture's directory, so calls within a test build on each
    // other. If parsing fails it returns before the capture starts and leaves *out as it was.
    int prefs(std::vector<std::string> args, std::string* out = nullptr) {
        args.insert(args.begin(), {"zanter", "prefs"});
        args.push_back("--data-dir");
        args.push_back(dir.path());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Options o;
        ParseResult r = parseOptions(int(argv.size()), argv.data(), o);
        if (r.exit) return r.exitCode;
        testing::internal::CaptureStdout();
        const int code = runPrefsCommand(o);
        const std::string s = testing::internal::GetCapturedStdout();
        if (out) *out = s;
        return code;
    }
};

TEST_F(PrefsCommandTest, ListGetSetDeleteClear) {
    std::string out;
    EXPECT_EQ(prefs({"get", "EarnedCoins"}, &out), 1) << "a missing key";
    EXPECT_EQ(out, "");
    EXPECT_EQ(prefs({"set", "EarnedCoins", "1000"}), 0);
    EXPECT_EQ(prefs({"set", "LastRewardTime", "2026-12-22T10:00:00", "--text"}), 0);
    EXPECT_EQ(prefs({"set", "EarnedCoins", "lots"}), 2);
    EXPECT_EQ(prefs({"set", "EarnedCoins", "99999999999"}), 2) << "outside 32 bits";
    // The two refused sets in between must have left the earlier 1000 in place.
    EXPECT_EQ(prefs({"get", "EarnedCoins"}, &out), 0);
    EXPECT_EQ(out, "1000\n");
    EXPECT_EQ(prefs({"list"}, &out), 0);
    // The listing puts quotes round text but not round integers, which shows the type each was
    // stored with; without --text, set accepts only an integer.
    EXPECT_EQ(out, "EarnedCoins = 1000\nLastRewardTime = \"2026-12-22T10:00:00\"\n");
    EXPECT_EQ(prefs({"delete", "EarnedCoins"}), 0);
    EXPECT_EQ(prefs({"get", "EarnedCoins"}), 1);
    EXPECT_EQ(prefs({"clear"}), 0);
    EXPECT_EQ(prefs({"list"}, &out), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(prefs({"fly"}), 2);
}

}  // namespace
}  // namespace zn::test
