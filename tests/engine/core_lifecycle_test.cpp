// Frame order, lifecycle hooks, instantiate and destroy timing.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Shared by all Recorders, so the order of entries shows the order of hooks across objects. Tests
// clear it between phases to compare just the events of the step at hand.
std::vector<std::string> gEvents;

// Records every hook it sees as "name:Hook".
class Recorder : public Component {
public:
    // Hooks that run before a label is assigned are logged under this default, as "r:Awake" for
    // example.
    std::string label = "r";
    // This field and the two below cover three kinds of reference: an object, a list of objects
    // and a component. The tests on destroying and copying check how the engine updates them.
    Object* other = nullptr;
    std::vector<Object*> others;
    Recorder* peer = nullptr;
    void Awake() override { gEvents.push_back(label + ":Awake"); }
    void OnEnable() override { gEvents.push_back(label + ":OnEnable"); }
    void Start() override { gEvents.push_back(label + ":Start"); }
    void FixedUpdate() override { gEvents.push_back(label + ":FixedUpdate"); }
    void Update() override { gEvents.push_back(label + ":Update"); }
    void LateUpdate() override { gEvents.push_back(label + ":LateUpdate"); }
    void OnDisable() override { gEvents.push_back(label + ":OnDisable"); }
    void OnDestroy() override { gEvents.push_back(label + ":OnDestroy"); }
    // The names given here are the keys the scene JSON uses, and they also appear in load errors
    // such as "Recorder.label".
    static void describe(Type<Recorder>& t) {
        t.field("label", &Recorder::label).field("other", &Recorder::other).field("others", &Recorder::others).field("peer", &Recorder::peer);
    }
};
ZN_COMPONENT(Recorder)

class LifecycleTest : public EngineTest {
protected:
    // The base set-up runs first because it builds the engine. Clearing afterwards drops whatever
    // earlier tests left in the global list.
    void SetUp() override {
        EngineTest::SetUp();
        gEvents.clear();
    }
    // The label is set after addComponent has already run Awake and OnEnable, so those two are
    // logged as "r" and later hooks under the given label. Tests that check waking by name load
    // JSON instead.
    Recorder* make(const std::string& label, Transform* parent = nullptr) {
        Object* o = scene().createObject(label, parent);
        auto* r = o->addComponent<Recorder>();
        r->label = label;
        return r;
    }
};

TEST_F(LifecycleTest, OneFrameRunsHooksInOrder) {
    // A component made with addComponent gets Awake and OnEnable at once under its real
    // label only after the label is set, so re-create it through the loader for exact names.
    loadText(R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "label": "a"}]}]})");
    // Loading wakes and enables at once, while Start waits for the first frame.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    gEvents.clear();
    frames(1, 0.02f);  // exactly one fixed step
    EXPECT_EQ(gEvents, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    loadText(R"({"objects": [{"name": "a", "components": [{"type": "Recorder", "label": "a"}]}]})");
    auto fixedCount = [] { return std::count(gEvents.begin(), gEvents.end(), "a:FixedUpdate"); };
    // Each frame is as long as one fixed step, so 50 frames give 50 steps.
    frames(50, 0.02f);
    EXPECT_EQ(fixedCount(), 50);
    gEvents.clear();
    engine->time().timeScale = 0;
    frames(30, 0.02f);
    EXPECT_EQ(fixedCount(), 0) << "time scale 0 runs no fixed step";
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "a:Update"), 30) << "updates still run";
    gEvents.clear();
    engine->time().timeScale = 0.5f;
    // 40 frames of 0.02 s at half speed are 0.4 s of game time, which holds 20 steps of 0.02 s,
    // one every second frame.
    frames(40, 0.02f);
    EXPECT_EQ(fixedCount(), 20);
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenFirstActivated) {
    loadText(R"({"objects": [{"name": "p", "active": false, "children": [
        {"name": "c", "components": [{"type": "Recorder", "label": "c"}]}]}]})");
    frames(2);
    EXPECT_TRUE(gEvents.empty());
    // The second argument lets find return inactive objects, which p still is here.
    scene().find("p", true)->SetActive(true);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    gEvents.clear();
    frames(1, 0.001f);
    EXPECT_EQ(gEvents.front(), "c:Start");
    gEvents.clear();
    scene().find("p")->SetActive(false);
    // Deactivating the parent disables the child's component without destroying it. The child's
    // own active flag stays true, so just its state in the hierarchy changes, as the next two
    // checks show.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"c:OnDisable"}));
    EXPECT_FALSE(scene().find("p/c", true)->activeInHierarchy());
    EXPECT_TRUE(scene().find("p/c", true)->activeSelf());
}

TEST_F(LifecycleTest, DestroyHappensAtTheEndOfTheFrame) {
    Recorder* r = make("d");
    frames(1);
    gEvents.clear();
    // The id is taken while the object is alive, because r dangles once the frame ends. Looking up
    // by id then tells whether the object is gone.
    const uint64_t id = r->object().id();
    destroy(&r->object());
    EXPECT_NE(findLiveObject(id), nullptr) << "still there until the frame ends";
    frames(1, 0.001f);
    EXPECT_EQ(findLiveObject(id), nullptr);
    // A doomed object still gets its updates in its last frame. No FixedUpdate appears because the
    // two frames add up to about 0.0177 s, short of a 0.02 s step.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"d:Update", "d:LateUpdate", "d:OnDisable", "d:OnDestroy"}));
}

TEST_F(LifecycleTest, ReferencesToADestroyedObjectReadAsEmpty) {
    // A partner list naming a pedestrian that a swap destroyed must not point at freed memory.
    loadText(R"({"objects": [
        {"id": "keep", "name": "keep", "components": [{"type": "Recorder", "label": "keep"}]},
        {"id": "gone", "name": "gone", "components": [{"type": "Recorder", "label": "gone"}],
         "children": [{"id": "goneKid", "name": "goneKid"}]},
        {"id": "watcher", "name": "watcher", "components": [{"type": "Recorder", "label": "watcher", "other": "goneKid",
          "others": ["keep", "gone", "goneKid"], "peer": "gone"}]}]})");
    auto* w = scene().find("watcher")->getComponent<Recorder>();
    Object* keep = scene().find("keep");
    destroy(scene().find("gone"));
    EXPECT_NE(w->other, nullptr) << "untouched until the frame ends";
    frames(1, 0.001f);
    EXPECT_EQ(w->other, nullptr) << "a child of the destroyed object";
    EXPECT_EQ(w->peer, nullptr) << "a component on it";
    // Dead entries become null instead of being removed, so the list stays three long and an index
    // into it keeps its meaning.
    EXPECT_EQ(w->others, (std::vector<Object*>{keep, nullptr, nullptr})) << "list places are kept, emptied";
}

TEST_F(LifecycleTest, DelayedDestroyUsesGameTime) {
    Recorder* r = make("d");
    const uint64_t id = r->object().id();
    destroy(&r->object(), 1.0f);
    frames(30);  // 0.5 s
    EXPECT_NE(findLiveObject(id), nullptr);
    // 61 frames at 60 per second come to about 1.017 s. The one frame beyond 60 keeps rounding at
    // exactly 1 s from deciding the result.
    frames(31);
    EXPECT_EQ(findLiveObject(id), nullptr);
}

TEST_F(LifecycleTest, InstantiateCopiesFieldsAndRemapsInnerReferences) {
    loadText(R"({"objects": [
        {"id": "outside", "name": "outside"},
        {"id": "tpl", "name": "tpl", "active": false, "children": [
            {"id": "kid", "name": "kid", "components": [{"type": "Recorder", "label": "kid", "other": "tpl"}]},
            {"id": "kid2", "name": "kid2", "components": [{"type": "Recorder", "label": "kid2", "other": "outside"}]}]}]})");
    Object* tpl = scene().find("tpl", true);
    gEvents.clear();
    // The copy takes the template's inactive state, so fields can be set on it before any hook
    // runs.
    Object* copy = scene().instantiate(*tpl, Vec3(5, 0, 0), Quat(1, 0, 0, 0));
    EXPECT_TRUE(gEvents.empty()) << "the template is inactive, so is its copy";
    copy->SetActive(true);
    // Labels are copied with the other fields. The template itself stays inactive, so these events
    // come from the copy alone.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"kid:Awake", "kid:OnEnable", "kid2:Awake", "kid2:OnEnable"}));
    auto* kid = copy->find("kid")->getComponent<Recorder>();
    auto* kid2 = copy->find("kid2")->getComponent<Recorder>();
    EXPECT_EQ(kid->other, copy) << "a reference inside the tree points at the copy";
    EXPECT_EQ(kid2->other, scene().find("outside")) << "a reference outside stays";
    EXPECT_FLOAT_EQ(copy->transform().position().x, 5);
    gEvents.clear();
    frames(1, 0.001f);
    EXPECT_EQ(gEvents[0], "kid:Start");
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
    class Adder : public Component {
    public:
        // Limits the test to one added Recorder, however many frames run.
        bool added = false;
        void Update() override {
            if (added) return;
            added = true;
            auto* r = object().addComponent<Recorder>();
            // Start has not run yet at this point, so it will be logged as "late" even though
            // Awake and OnEnable were not.
            r->label = "late";
        }
    };
    scene().createObject("x")->addComponent<Adder>();
    frames(1, 0.001f);
    // Awake/OnEnable ran under the default label at addComponent time.
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "late:Start"), 0);
    frames(1, 0.001f);
    EXPECT_EQ(std::count(gEvents.begin(), gEvents.end(), "late:Start"), 1);
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateAndStartsWhenEnabled) {
    Recorder* r = make("e");
    // Disabled before the first frame, so Start is still owed. The clear below also drops the
    // OnDisable this causes.
    r->setEnabled(false);
    gEvents.clear();
    frames(2, 0.001f);
    EXPECT_TRUE(gEvents.empty());
    r->setEnabled(true);
    frames(1, 0.001f);
    // OnEnable runs inside setEnabled, and the owed Start follows in the next frame ahead of
    // Update. Awake is not repeated.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"e:OnEnable", "e:Start", "e:Update", "e:LateUpdate"}));
}

TEST_F(LifecycleTest, KeptObjectsSurviveSceneLoads) {
    Recorder* keep = make("keep");
    make("gone");
    engine->scenes().dontDestroyOnLoad(keep->object());
    gEvents.clear();
    loadText(R"({"objects": []})", 3);
    // The kept object logs nothing during the load: it is neither disabled nor enabled again.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"gone:OnDisable", "gone:OnDestroy"}));
    // Comparing addresses shows that the same object survived and not a copy of it.
    EXPECT_EQ(engine->scenes().find("keep"), &keep->object());
    gEvents.clear();
    frames(1, 0.001f);
    EXPECT_NE(std::find(gEvents.begin(), gEvents.end(), "keep:Update"), gEvents.end());
}

TEST_F(LifecycleTest, RequestedLoadHappensAtTheEndOfTheFrame) {
    const std::string path = dir.file("5_next.json");
    std::ofstream(path) << R"({"name": "next", "objects": [{"name": "n", "components": [{"type": "Recorder", "label": "n"}]}]})";
    engine->scenes().setBuildEntry(5, path);
    make("old");
    frames(1);
    gEvents.clear();
    engine->scenes().loadScene(5);
    // loadScene merely records the request, so the running scene keeps its index until the frame
    // is over.
    EXPECT_EQ(engine->scenes().activeIndex(), 2);
    frames(1, 0.001f);
    EXPECT_EQ(engine->scenes().activeIndex(), 5);
    // The new scene wakes after everything the old one logged, and its Start is left for the
    // following frame.
    EXPECT_EQ(gEvents.back(), "n:OnEnable");
}

TEST_F(LifecycleTest, MissingBuildIndexGoesToTheMenuOrEndsTheRun) {
    const std::string menu = dir.file("1_menu.json");
    std::ofstream(menu) << R"({"name": "menu", "objects": []})";
    // The menu file exists on disk but is not registered with setBuildEntry, so neither index 7
    // nor the fallback index 1 leads anywhere. The run then ends with exit code 3.
    engine->scenes().loadScene(7);
    frames(1);
    EXPECT_EQ(engine->scenes().activeIndex(), 2) << "no menu yet: the run ends";
    EXPECT_TRUE(engine->quitRequested());
    EXPECT_EQ(engine->exitCode(), 3);
}

TEST_F(LifecycleTest, MissingBuildIndexReturnsToMenuWhenThereIsOne) {
    const std::string menu = dir.file("1_menu.json");
    std::ofstream(menu) << R"({"name": "menu", "objects": []})";
    // This registration is what differs from the test above, and it turns the same missing index
    // into a return to the menu.
    engine->scenes().setBuildEntry(1, menu);
    engine->scenes().loadScene(7);
    frames(1);
    EXPECT_EQ(engine->scenes().activeIndex(), 1);
    EXPECT_FALSE(engine->quitRequested());
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

TEST_F(LifecycleTest, ABrokenSceneDuringPlayIsReportedAndTheGameStays) {
    const std::string bad = dir.file("6_bad.json");
    // The label is a number where the field takes a string, so the file parses as JSON but fails
    // when its fields are read.
    std::ofstream(bad) << R"({"objects": [{"id": "x", "components": [{"type": "Recorder", "label": 5}]}]})";
    engine->scenes().setBuildEntry(6, bad);
    std::string reported;
    engine->scenes().onLoadFailed = [&](const std::string& e) { reported = e; };
    make("stay");
    engine->scenes().loadScene(6);
    frames(1);
    EXPECT_EQ(engine->scenes().activeIndex(), 2);
    // The old scene must outlive the failed load, so its objects can't be torn down before the new
    // file has been read successfully.
    EXPECT_NE(scene().find("stay"), nullptr);
    // The message names the file, the object's id and the type with its field, enough to find the
    // bad value in a large scene.
    EXPECT_NE(reported.find("6_bad.json: object \"x\": field \"Recorder.label\""), std::string::npos) << reported;
    EXPECT_FALSE(engine->quitRequested());
}

}  // namespace
}  // namespace zn::test
