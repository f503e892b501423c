// Scene files: fields of every kind, references in any order, templates, and load errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {

// Loads scene JSON from strings and temporary files and checks the objects that result, or the
// exact wording of the error. Sample has fields of many kinds and Needy has references that must
// be wired; their describe functions tie JSON keys to members, and the same names serve set, get
// and call. LoaderTest::loadError turns a thrown LoadError into text, which lets tables of bad
// inputs be compared with expected messages. Tests that use templates first replace the fixture's
// engine with one whose content directory holds them, and clear the template cache so that nothing
// read earlier is reused.
enum class Mood { Calm, Angry, Scared };
// The values have a gap, so the number 5 in a file has to be matched by value and not by position
// in the list.
enum class Placement { Start = 1, Pause = 5 };

class Sample : public Component {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string text;
    Vec3 offset{0, 0, 0};
    Quat turn{1, 0, 0, 0};
    Color tint;
    Curve curve;
    Mood mood = Mood::Calm;
    Placement placement = Placement::Start;
    Object* target = nullptr;
    Sample* peer = nullptr;
    std::vector<Object*> list;
    std::vector<int> numbers;
    ActionList onDone;
    Prefab spawn;
    // Not listed in describe, so a scene file cannot set it; it changes only through Hit, which
    // makes it a record of which operations ran and with what argument.
    int hits = 0;
    void Hit(int n) { hits += n; }
    // Each string is the key used in scene files and in calls by name, so renaming one breaks the
    // JSON in the tests below. The check returns an empty string when the settings are acceptable
    // and otherwise the reason, which the load error shows after "Sample.text".
    static void describe(Type<Sample>& t) {
        t.field("flag", &Sample::flag)
            .field("count", &Sample::count)
            .field("speed", &Sample::speed)
            .field("text", &Sample::text)
            .field("offset", &Sample::offset)
            .field("turn", &Sample::turn)
            .field("tint", &Sample::tint)
            .field("curve", &Sample::curve)
            .field("mood", &Sample::mood)
            .field("placement", &Sample::placement)
            .field("target", &Sample::target)
            .field("peer", &Sample::peer)
            .field("list", &Sample::list)
            .field("numbers", &Sample::numbers)
            .field("onDone", &Sample::onDone)
            .field("spawn", &Sample::spawn)
            .op("Hit", &Sample::Hit)
            .check("text", [](const Sample& s) { return s.text == "forbidden" ? "that text is not allowed" : ""; });
    }
};
ZN_COMPONENT(Sample)

// A component that cannot work without some of its references.
class Needy : public Component {
public:
    Object* door = nullptr;
    std::vector<Object*> exits;
    bool useCutscene = false;
    Object* cutscene = nullptr;
    Object* spare = nullptr;
    // required and requiredWhen apply to the field named just before them, so their place in the
    // chain matters. The order of the fields is also the order in which missing ones are reported.
    // spare carries no rule and may stay empty.
    static void describe(Type<Needy>& t) {
        t.field("door", &Needy::door)
            .required("opened when the level starts")
            .field("exits", &Needy::exits)
            .required("where the crowd runs")
            .field("useCutscene", &Needy::useCutscene)
            .field("cutscene", &Needy::cutscene)
            .requiredWhen("played when useCutscene is true", [](const Needy& n) { return n.useCutscene; })
            .field("spare", &Needy::spare);
    }
};
ZN_COMPONENT(Needy)

}  // namespace zn::test

// Stands outside the namespace, hence the full names. The strings follow the order of the
// enumerators, so inserting a Mood means inserting its name at the same place.
ZN_ENUM(zn::test::Mood, "Calm", "Angry", "Scared")
ZN_ENUM_VALUES(zn::test::Placement, {"Start", 1}, {"Pause", 5})

namespace zn::test {
namespace {

class LoaderTest : public EngineTest {
protected:
    // Returns an empty string when the text loads, so comparing with "" asserts success. The
    // loaded scene is discarded at once and the active scene is not replaced. Exceptions of other
    // types pass through and fail the test.
    std::string loadError(const std::string& json) {
        try {
            loadSceneText(json, 2, "broken.json");
        } catch (const LoadError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LoaderTest, ReadsEveryFieldKind) {
    loadText(R"({"objects": [
      {"id": "a", "name": "Alpha", "components": [{"type": "Sample",
         "flag": true, "count": 7, "speed": 2.5, "text": "hi", "offset": [1, 2, 3], "turn": [0, 90, 0],
         "tint": "#ff8000", "curve": [[0, 0], [1, 10]], "mood": "Angry", "placement": 5,
         "target": "b", "peer": "b", "list": ["b", "a"], "numbers": [3, 4],
         "onDone": [{"target": "b", "component": "Sample", "operation": "Hit", "argument": 2}]}]},
      {"id": "b", "name": "Beta", "components": [{"type": "Sample"}]}]})");
    auto* s = scene().find("Alpha")->getComponent<Sample>();
    Object* beta = scene().find("Beta");
    EXPECT_TRUE(s->flag);
    EXPECT_EQ(s->count, 7);
    EXPECT_FLOAT_EQ(s->speed, 2.5f);
    EXPECT_EQ(s->text, "hi");
    EXPECT_EQ(s->offset, Vec3(1, 2, 3));
    // The file gives three angles in degrees although the field is a quaternion, so the result is
    // turned back into angles before comparing.
    EXPECT_NEAR(toEulerDegrees(s->turn).y, 90, 1e-3);
    // The middle pair of "#ff8000" is hex 80, which is 128 of 255, or about 0.502.
    EXPECT_NEAR(s->tint.g, 128 / 255.f, 1e-6);
    // Halfway between the keys (0, 0) and (1, 10) the curve gives 5.
    EXPECT_FLOAT_EQ(s->curve.evaluate(0.5f), 5);
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->placement, Placement::Pause);
    EXPECT_EQ(s->target, beta) << "a reference to an object later in the file resolves";
    EXPECT_EQ(s->peer, beta->getComponent<Sample>());
    // The list keeps the order of the file, with b before a, and an object may refer to itself.
    EXPECT_EQ(s->list, (std::vector<Object*>{beta, &s->object()}));
    EXPECT_EQ(s->numbers, (std::vector<int>{3, 4}));
    // Runs the loaded action, which calls Hit(2) on b's Sample, so the hits show up on beta and
    // not on the object that owns the list.
    runActions(s->onDone);
    EXPECT_EQ(beta->getComponent<Sample>()->hits, 2);
}

TEST_F(LoaderTest, ChildrenAndPathsAndTransforms) {
    loadText(R"({"objects": [{"name": "Root", "position": [1, 0, 0], "rotation": [0, 90, 0], "children": [
        {"name": "Arm", "position": [0, 0, 2], "children": [{"name": "Hand", "scale": 2}]}]}]})");
    Object* hand = scene().find("Root/Arm/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->parent()->name, "Arm");
    // Arm sits 2 along z under a root turned 90 degrees about y, which swings that offset onto x;
    // adding the root's own x of 1 gives 3, with z back at 0.
    const Vec3 p = scene().find("Root/Arm")->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4) << "child offsets turn with the parent";
    EXPECT_NEAR(p.z, 0, 1e-4);
    // A single number for scale applies to all three axes.
    EXPECT_EQ(hand->transform().localScale, Vec3(2));
}

TEST_F(LoaderTest, TemplateInstancesWithOverrides) {
    const std::string tdir = std::string(ZN_FIXTURES_DIR) + "/templates";
    // Destroys the old engine before the new one is built. Assigning the new one directly would
    // construct it while the old one was still alive.
    engine.reset();
    EngineConfig cfg;
    cfg.contentDir = ZN_FIXTURES_DIR;
    cfg.dataDir = dir.path();
    engine = std::make_unique<Engine>(cfg);
    // Drops templates read under an earlier content directory, so that "walker" comes from the
    // fixtures.
    clearPrefabCache();
    // Overrides are keyed by component type, and childOverrides first by the child's name.
    // "w1.head" reaches into a copy: the instance's id, a dot, then the id inside the template. w1
    // names w2 before w2 appears, so references have to be resolved after all the objects exist.
    loadText(R"({"objects": [
      {"template": "walker", "id": "w1", "position": [5, 0, 0],
       "override": {"Sample": {"count": 9, "list": ["w2", "w1.head"],
                               "onDone": [{"target": "w2.head", "component": "Sample", "operation": "Hit", "argument": 1},
                                          {"target": "w2.head", "component": "Sample", "operation": "Hit", "argument": 2}]}},
       "childOverrides": {"Head": {"Sample": {"text": "red"}}}},
      {"template": "walker", "id": "w2"},
      {"name": "Watcher", "components": [{"type": "Sample", "target": "w1.head", "peer": "w2"}]}]})");
    // The checks below rely on the order of the file: index 0 is w1 and index 1 is w2.
    auto walkers = scene().findAllWithTag("Enemy");
    ASSERT_EQ(walkers.size(), 2u);
    Object* w1 = walkers[0];
    EXPECT_EQ(w1->name, "Walker");
    EXPECT_EQ(w1->getComponent<Sample>()->count, 9);
    EXPECT_EQ(walkers[1]->getComponent<Sample>()->count, 1) << "template default";
    EXPECT_EQ(w1->find("Head")->getComponent<Sample>()->text, "red");
    EXPECT_EQ(w1->getComponent<Sample>()->target, w1->find("Head")) << "template references stay inside the copy";
    // Overridden lists of references replace the template's, whose slots are gone.
    EXPECT_EQ(w1->getComponent<Sample>()->list, (std::vector<Object*>{walkers[1], w1->find("Head")}));
    ASSERT_EQ(w1->getComponent<Sample>()->onDone.size(), 2u);
    runActions(w1->getComponent<Sample>()->onDone);
    // Both overriding actions aim at w2's head, giving 1 + 2 = 3 hits.
    EXPECT_EQ(walkers[1]->find("Head")->getComponent<Sample>()->hits, 3);
    // w2 has no override, so it keeps the template's list, whose entry points at w2's own head and
    // not at w1's.
    EXPECT_EQ(walkers[1]->getComponent<Sample>()->list, (std::vector<Object*>{walkers[1]->find("Head")}));
    auto* watcher = scene().find("Watcher")->getComponent<Sample>();
    EXPECT_EQ(watcher->target, w1->find("Head"));
    EXPECT_EQ(watcher->peer, walkers[1]->getComponent<Sample>());
    // Runtime copies of a template.
    Object* w3 = instantiate(Prefab{"walker"}, Vec3(0, 0, 9), Quat(1, 0, 0, 0));
    ASSERT_NE(w3, nullptr);
    EXPECT_EQ(w3->getComponent<Sample>()->target, w3->find("Head"));
    EXPECT_FLOAT_EQ(w3->transform().position().z, 9);
    // At run time an unknown template yields null, whereas a scene file that names one fails to
    // load.
    EXPECT_EQ(instantiate(Prefab{"no_such"}), nullptr);
    // Settings rules see a copy as its overrides leave it.
    const std::string err = loadError(R"({"objects": [{"template": "walker", "id": "w", "override": {"Sample": {"text": "forbidden"}}}]})");
    EXPECT_NE(err.find("field \"Sample.text\": that text is not allowed"), std::string::npos) << err;
}

TEST_F(LoaderTest, ErrorsNameTheFileTheObjectAndTheField) {
    // Each row pairs a scene with a fragment of the message it must produce. Only the fragment has
    // to match, so wording around it may change, but the names of objects, fields and keys may
    // not.
    struct Case {
        const char* json;
        const char* expected;
    } cases[] = {
        {R"({"objects": [{"name": "x",)", "broken.json: bad JSON"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})", "object \"x\": unknown component type \"Nope\""},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "cuont": 1}]}]})",
         "object \"x\": field \"Sample.cuont\": unknown field"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "count": "seven"}]}]})",
         "field \"Sample.count\": expected integer, got string"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "target": "ghost"}]}]})",
         "field \"Sample.target\": dangling reference \"ghost\""},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "mood": "Happy"}]}]})",
         "\"Happy\" is not one of Calm, Angry, Scared"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "peer": "y"}]}, {"id": "y"}]})",
         "object \"y\" has no component of the field's type"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "onDone": [{"target": "x", "component": "Sample", "operation": "Fly"}]}]}]})",
         "Sample has no operation Fly"},
        {R"({"objects": [{"id": "x", "positon": [0, 0, 0]}]})", "unknown key \"positon\""},
        {R"({"objects": [{"id": "x"}, {"id": "x"}]})", "duplicate id \"x\""},
        {R"({"objects": [{"id": "x", "layer": "Nowhere"}]})", "unknown layer \"Nowhere\""},
        {R"({"objects": [{"template": "../../etc/passwd"}]})", "bad template name"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "spawn": "no_such"}]}]})", "no template named \"no_such\""},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "text": "forbidden"}]}]})",
         "object \"x\": field \"Sample.text\": that text is not allowed"},
        // Numbers beyond what the field or a double holds are load errors, never undefined casts.
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "count": 1e300}]}]})",
         "field \"Sample.count\": 1e+300 is out of range for an integer"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "count": 4294967299}]}]})",
         "field \"Sample.count\": 4294967299 is out of range for an integer"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "numbers": [1, -3.5e38]}]}]})",
         "field \"Sample.numbers\": -3.5e+38 is out of range for an integer"},
        {R"({"objects": [{"id": "x", "components": [{"type": "Sample", "speed": 3.5e38}]}]})",
         "field \"Sample.speed\": 3.5e+38 is out of range for a number field"},
        {R"({"objects": [{"id": "x", "position": [0, 1e39, 0]}]})", "out of range for a number field"},
        {"{\"objects\": [\n{\"id\": \"x\", \"scale\": 1e999}]}", "bad JSON at line 2, column 22: number 1e999 is out of range"},
    };
    // Some rows are chosen for their numbers. 4294967299 is 2^32 + 3, so cutting it to 32 bits
    // would quietly give 3. 3.5e38 fits a double but is just beyond the largest float, about
    // 3.4e38. For 1e999 the column starts again after the line break and counts from 1, so 22 is
    // the number's first digit.
    for (const Case& c : cases) {
        const std::string err = loadError(c.json);
        EXPECT_NE(err.find(c.expected), std::string::npos) << "for " << c.json << "\n got: " << err;
        // rfind with position 0 can match only at the very start, so this demands that the message
        // begins with the file name.
        EXPECT_EQ(err.rfind("broken.json", 0), 0u) << err;
    }
}

TEST_F(LoaderTest, RequiredReferencesLeftEmptyFailTheLoadEachOnItsLine) {
    struct Case {
        const char* what;
        // JSON members placed after the type inside the component. An empty string stands for no
        // members, and the comma in front is then left out to keep the JSON valid.
        const char* fields;
        std::vector<std::string> missing;  // field names, in description order
    } cases[] = {
        {"all wired", R"("door": "x", "exits": ["x"])", {}},
        {"nothing wired", "", {"door", "exits"}},
        {"an empty list", R"("door": "x", "exits": [])", {"exits"}},
        {"a list with an empty slot", R"("door": "x", "exits": ["x", null])", {"exits"}},
        {"the condition holds", R"("door": "x", "exits": ["x"], "useCutscene": true)", {"cutscene"}},
        {"the condition holds and it is wired", R"("door": "x", "exits": ["x"], "useCutscene": true, "cutscene": "x")", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string err =
            loadError(std::string(R"({"objects": [{"id": "x", "components": [{"type": "Needy")") +
                      (*c.fields ? std::string(", ") + c.fields : "") + "}]}]}");
        std::vector<std::string> lines;
        // Splits the message into lines. With no further line break find returns npos, which min
        // cuts to the length; at then moves past the end and the loop stops. For "ab\ncd" the ends
        // are 2 and 5. An empty message gives no lines, which is what the fully wired rows expect.
        for (size_t at = 0; at < err.size();) {
            const size_t end = std::min(err.find('\n', at), err.size());
            lines.push_back(err.substr(at, end - at));
            at = end + 1;
        }
        // Must be an ASSERT: it leaves the test on a mismatch, so the loop below cannot index past
        // the end of missing.
        ASSERT_EQ(lines.size(), c.missing.size()) << err;
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].rfind("broken.json: object \"x\": field \"Needy." + c.missing[i] + "\": required", 0), 0u)
                << lines[i];
        }
    }
    EXPECT_NE(loadError(R"({"objects": [{"id": "x", "components": [{"type": "Needy"}]}]})").find("(where the crowd runs)"),
              std::string::npos)
        << "the reason is part of the message";
}

TEST_F(LoaderTest, AWarningLoadKeepsTheSceneAndListsWhatIsMissing) {
    // The policy is a setting outside the scene being loaded and stays in force until it is set
    // again.
    setMissingRequiredPolicy(MissingRequired::Warn);
    std::unique_ptr<Scene> s;
    EXPECT_NO_THROW(s = loadSceneText(R"({"objects": [{"id": "x", "components": [{"type": "Needy", "door": "x"}]}]})", 2,
                                      "lenient.json"));
    // Restored before the ASSERTs, which could leave the test early and let later tests run with
    // the lenient policy. A throwing load still gets here, because EXPECT_NO_THROW catches the
    // exception.
    setMissingRequiredPolicy(MissingRequired::Fail);
    ASSERT_TRUE(s);
    // The door is wired and useCutscene is left false, so of the three references with a rule only
    // exits counts as missing.
    ASSERT_EQ(s->missingReferences().size(), 1u);
    EXPECT_NE(s->missingReferences()[0].find("field \"Needy.exits\""), std::string::npos);
}

TEST_F(LoaderTest, RequiredReferencesOfATemplateCopyAreCheckedAtRunTime) {
    engine.reset();
    EngineConfig cfg;
    // Templates are looked up under the content directory, so pointing it at the temporary
    // directory lets the test write its own.
    cfg.contentDir = dir.path();
    cfg.dataDir = dir.path();
    engine = std::make_unique<Engine>(cfg);
    clearPrefabCache();
    std::filesystem::create_directories(dir.file("templates"));
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it. Gate has no id, so "Gate" refers to the object by its name.
    std::ofstream(dir.file("templates/gate.json")) << R"({"name": "Gate", "components": [{"type": "Needy", "door": "Gate"}]})";
    std::ofstream(dir.file("templates/good_gate.json"))
        << R"({"name": "Gate", "components": [{"type": "Needy", "door": "Gate", "exits": ["Gate"]}]})";
    loadText(R"({"objects": []})");
    EXPECT_EQ(instantiate(Prefab{"gate"}), nullptr) << "a copy that misses a required reference is refused";
    EXPECT_NE(instantiate(Prefab{"good_gate"}), nullptr);
    // Leaves no templates from this test's temporary directory in the cache for later tests.
    clearPrefabCache();
}

TEST_F(LoaderTest, AFailedLoadKeepsThePreviousScene) {
    // Index 4 differs from the 5 used for the bad file, so the check on activeIndex shows that the
    // failed load left the index alone as well as the objects.
    loadText(R"({"name": "good", "objects": [{"name": "Keeper"}]})", 4);
    const std::string bad = dir.file("bad.json");
    // The JSON itself is valid, so the failure comes from the unknown component type and not from
    // parsing.
    std::ofstream(bad) << R"({"objects": [{"id": "x", "components": [{"type": "Nope"}]}]})";
    std::string error;
    EXPECT_FALSE(engine->scenes().loadFileNow(bad, 5, &error));
    EXPECT_NE(error.find("bad.json"), std::string::npos);
    EXPECT_EQ(engine->scenes().activeIndex(), 4);
    EXPECT_NE(scene().find("Keeper"), nullptr);
    EXPECT_EQ(engine->scenes().lastError(), error);
}

TEST_F(LoaderTest, OperationsTakeTheirArgumentsByName) {
    Object* o = scene().createObject("o");
    auto* s = o->addComponent<Sample>();
    EXPECT_TRUE(s->call("Hit", {3}));
    EXPECT_EQ(s->hits, 3);
    EXPECT_FALSE(s->call("Hit", {})) << "wrong argument count";
    EXPECT_FALSE(s->call("Hit", {"three"})) << "wrong argument type";
    EXPECT_FALSE(s->call("Nope"));
    EXPECT_FALSE(s->call("Hit", {1e300})) << "beyond int";
    // The low 32 bits of 2^40 are all zero, so a plain narrowing would call Hit(0) and leave hits
    // at 3. Only the false result tells a refusal from that.
    EXPECT_FALSE(s->call("Hit", {int64_t(1) << 40})) << "beyond int";
    EXPECT_EQ(s->hits, 3);
}

TEST_F(LoaderTest, DeepNestingIsALoadErrorNotAStackOverflow) {
    // 129 levels are already refused, so the limit is at most 128. The larger depths would risk
    // exhausting the stack in a parser that recursed without a limit.
    for (const int depth : {129, 20000, 200000}) {
        const std::string deep = std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
        const std::string err = loadError(R"({"objects": [{"id": "x", "components": [{"type": "Sample", "numbers": )" + deep + "}]}]}");
        EXPECT_NE(err.find("nested deeper than"), std::string::npos) << depth << ": " << err;
        std::string maps;
        // Builds nested objects by opening one more at each pass, then closes them all after the
        // innermost 1. This text stands alone, with no scene around it, so its depth is exactly
        // the loop count.
        for (int i = 0; i < depth; ++i) maps += "{\"a\":";
        maps += "1" + std::string(size_t(depth), '}');
        EXPECT_NE(loadError(maps).find("nested deeper than"), std::string::npos) << depth;
    }
    // Brackets inside texts are not nesting; a number too small for a double reads as 0.
    EXPECT_EQ(loadError(R"({"objects": [{"id": "x", "components": [{"type": "Sample", "text": "[[[[{{{{\"]]"}]}]})"), "");
    // -2147483648 is the lowest 32-bit int and has to be accepted, as the counterpart of the
    // out-of-range rows above.
    EXPECT_EQ(loadError(R"({"objects": [{"id": "x", "components": [{"type": "Sample", "speed": 1e-999, "count": -2147483648}]}]})"), "");
}

// Fields and operations by name follow one rule: a miss or a value that does not fit is one
// warning and a null or false result; objects may be named by their scene name.
TEST_F(LoaderTest, FieldsByNameFollowOneRuleForMisses) {
    Object* o = scene().createObject("o");
    Object* other = scene().createObject("Other");
    auto* s = o->addComponent<Sample>();
    std::string log;
    // Log text now goes into a local string, so the capture has to be removed before the test
    // returns, or later logging would write to a string that no longer exists.
    logging::setCapture(&log);
    struct Case {
        const char* what;
        // The lambdas capture by reference and run in table order on the same component, so the
        // values checked after the loop are those of the last successful set for each field.
        std::function<bool()> act;
        bool ok;
    } cases[] = {
        {"a known field", [&] { return s->set("count", 4); }, true},
        {"an enumeration by name", [&] { return s->set("mood", "Angry"); }, true},
        {"an object by pointer", [&] { return s->set("target", other); }, true},
        {"an object by its scene name", [&] { return s->set("target", "Other"); }, true},
        {"a missing field", [&] { return s->set("nope", 1); }, false},
        {"a value that does not fit", [&] { return s->set("count", "four"); }, false},
        {"an object that is not there", [&] { return s->set("target", "Nobody"); }, false},
        {"a missing operation", [&] { return s->call("Nope"); }, false},
    };
    for (const Case& c : cases) {
        // Emptied before each case, so that one case's warning is not counted against the next.
        log.clear();
        EXPECT_EQ(c.act(), c.ok) << c.what;
        if (c.ok) {
            EXPECT_EQ(log, "") << c.what;
        } else {
            EXPECT_FALSE(log.empty()) << c.what << ": the miss is logged";
            // The first and last line breaks are the same one, or neither exists, so the text
            // holds at most one line.
            EXPECT_EQ(log.find('\n'), log.rfind('\n')) << c.what << ": one line: " << log;
        }
    }
    // The failed "four" and "Nobody" came after the good values, so these checks also show that a
    // refused set leaves the field as it was.
    EXPECT_EQ(s->count, 4);
    EXPECT_EQ(s->mood, Mood::Angry);
    EXPECT_EQ(s->target, other);
    EXPECT_EQ(s->get("count"), Value(4));
    // An enumeration reads back as its name, not its number, which is also a form that set
    // accepts.
    EXPECT_EQ(s->get("mood"), Value("Angry"));
    EXPECT_TRUE(s->get("nope").isNull());
    std::string why;
    // Clears what the get of "nope" may have logged, so the check below concerns only the set that
    // follows.
    log.clear();
    EXPECT_FALSE(s->set("nope", 1, &why));
    EXPECT_EQ(why, "Sample has no field nope");
    EXPECT_EQ(log, "") << "a caller that takes the reason reports it itself";
    logging::setCapture(nullptr);
}

}  // namespace
}  // namespace zn::test
