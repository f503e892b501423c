// The controller state machine as plain data and logic: transitions on bools, triggers
// and integers, exit times, any-state transitions, cross-fade lengths and events.
#include <gtest/gtest.h>

#include "engine/anim/StateMachine.h"

namespace zn {
namespace {

// States without motions have exact lengths, which keeps the arithmetic readable.
const char* kController = R"({
  "parameters": [
    {"name": "Crouch", "type": "bool"},
    {"name": "Punch", "type": "trigger"},
    {"name": "GetHit", "type": "trigger"},
    {"name": "Recoil_ID", "type": "int"},
    {"name": "Speed", "type": "float", "default": 0.25}
  ],
  "defaultState": "Free Movement",
  "states": [
    {"name": "Free Movement", "length": 2.0},
    {"name": "Free Crouch", "length": 1.0},
    {"name": "Punch", "length": 0.5, "loop": false,
     "events": [{"time": 0.4, "call": "SetHittingTrue"}, {"time": 0.8, "call": "SetHittingFalse"}]},
    {"name": "Recoil", "length": 1.0, "loop": false},
    {"name": "Hit", "length": 1.0, "loop": false, "events": [{"time": 0.0, "call": "OnHitStart", "args": [5, "x"]}]},
    {"name": "Step", "length": 1.0, "events": [{"time": 0.5, "call": "Footstep"}]}
  ],
  "transitions": [
    {"from": "Any", "to": "Hit", "when": [{"if": "GetHit"}], "toSelf": true},
    {"from": "Free Movement", "to": "Free Crouch", "when": [{"if": "Crouch"}], "duration": 0.25},
    {"from": "Free Crouch", "to": "Free Movement", "when": [{"ifNot": "Crouch"}], "duration": 0.5},
    {"from": "Free Movement", "to": "Punch", "when": [{"if": "Punch"}]},
    {"from": "Punch", "to": "Free Movement", "exitTime": 1.0, "duration": 0.2},
    {"from": "Free Movement", "to": "Recoil", "when": [{"param": "Recoil_ID", "equals": 1}]},
    {"from": "Recoil", "to": "Free Movement", "exitTime": 0.5, "when": [{"param": "Recoil_ID", "less": 1}]},
    {"from": "Hit", "to": "Free Movement", "exitTime": 1.0}
  ]
})";

// Drives the state machine directly, with no scene or rig. Each test gets a fresh machine with the
// controller above, standing in its default state.
struct StateMachineTest : ::testing::Test {
    StateMachine sm;
    // Holds borrowed pointers to events, refilled at each update; run() copies the names out and
    // so can return them safely after later updates.
    std::vector<const AnimEvent*> fired;
    void SetUp() override {
        sm.setController(std::make_shared<const AnimatorController>(parseController(kController, "test")));
    }
    // Runs n updates of dt seconds, collecting event names.
    std::vector<std::string> run(int n, float dt) {
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) {
            // Emptied before each update, so that an event is collected once and not again with
            // the next step.
            fired.clear();
            sm.update(dt, fired);
            for (auto* e : fired) names.push_back(e->call);
        }
        return names;
    }
};

TEST_F(StateMachineTest, StartsInTheDefaultStateWithDefaults) {
    EXPECT_EQ(sm.currentStateName(), "Free Movement");
    EXPECT_FLOAT_EQ(sm.getFloat("Speed"), 0.25f);
    EXPECT_FALSE(sm.getBool("Crouch"));
    run(10, 0.1f);
    // Ten steps of 0.1 s.
    EXPECT_NEAR(sm.normalizedTime(), 0.5f, 1e-4f);  // 1 s of a 2 s state
}

TEST_F(StateMachineTest, BoolTransitionCrossFadesByAFractionOfTheStateLeft) {
    sm.setBool("Crouch", true);
    run(1, 0.1f);
    ASSERT_TRUE(sm.inTransition());
    EXPECT_EQ(sm.currentStateName(), "Free Movement");  // still the state being left
    EXPECT_EQ(sm.nextStateName(), "Free Crouch");
    EXPECT_NEAR(sm.transitionDuration(), 0.5f, 1e-5f);  // 0.25 of the 2 s state
    // The update that starts a fade does not advance it. Four more steps make 0.4 s of 0.5 s,
    // hence 0.8, and the fifth ends it.
    run(4, 0.1f);
    EXPECT_TRUE(sm.inTransition());
    EXPECT_NEAR(sm.transitionProgress(), 0.8f, 1e-4f);
    run(1, 0.1f);
    EXPECT_FALSE(sm.inTransition());
    EXPECT_EQ(sm.currentStateName(), "Free Crouch");
    // The five fade steps gave the new state 0.5 s of its 1 s length, so it does not start from
    // zero when the fade ends.
    EXPECT_NEAR(sm.normalizedTime(), 0.5f, 1e-4f);  // it ran during the fade

    sm.setBool("Crouch", false);
    run(1, 0.1f);
    EXPECT_NEAR(sm.transitionDuration(), 0.5f, 1e-5f);  // 0.5 of the 1 s crouch
}

TEST_F(StateMachineTest, TriggerFiresOnceAndIsConsumed) {
    sm.setTrigger("Punch");
    // A waiting trigger reads as true, and as false once a transition has used it up.
    EXPECT_TRUE(sm.getBool("Punch"));
    run(1, 0.01f);
    EXPECT_EQ(sm.currentStateName(), "Punch");  // no duration: an immediate switch
    EXPECT_FALSE(sm.getBool("Punch"));
    // Exit time 1.0 of the 0.5 s clip, then a 0.1 s fade back.
    run(49, 0.01f);
    // The switch itself used no time, so 49 steps make 0.49 s, just short of the exit at 0.5 s.
    EXPECT_EQ(sm.currentStateName(), "Punch");
    EXPECT_FALSE(sm.inTransition());
    // One step reaches 0.5 s; the second leaves room for rounding in the summed steps.
    run(2, 0.01f);
    EXPECT_TRUE(sm.inTransition());
    // 0.2 of the 0.5 s punch. The 11 steps below cover these ten hundredths with one to spare.
    EXPECT_NEAR(sm.transitionDuration(), 0.1f, 1e-5f);
    run(11, 0.01f);
    EXPECT_EQ(sm.currentStateName(), "Free Movement");
}

TEST_F(StateMachineTest, ResetTriggerCancelsAPendingTrigger) {
    sm.setTrigger("Punch");
    // Cancelled before an update could see it, so the punch transition never starts.
    sm.resetTrigger("Punch");
    run(3, 0.1f);
    EXPECT_EQ(sm.currentStateName(), "Free Movement");
}

TEST_F(StateMachineTest, IntegerConditionsWithExitTime) {
    sm.setInteger("Recoil_ID", 1);
    run(1, 0.1f);
    EXPECT_EQ(sm.currentStateName(), "Recoil");
    EXPECT_EQ(sm.getInteger("Recoil_ID"), 1);
    // The way out needs both Recoil_ID < 1 and the exit time 0.5.
    run(3, 0.1f);
    // The condition holds from here on, but the clock reads only 0.3, so the state must still
    // wait. The next step makes 0.4 and the one after it 0.5, where both demands are met.
    sm.setInteger("Recoil_ID", 0);
    run(1, 0.1f);
    EXPECT_EQ(sm.currentStateName(), "Recoil");  // 0.4 < 0.5
    run(1, 0.1f);
    EXPECT_EQ(sm.currentStateName(), "Free Movement");
}

TEST_F(StateMachineTest, AnyStateTransitionWinsAndCanRestartItself) {
    // Both the crouch and the hit transition could start on the same update; the one from "Any" is
    // taken although "Free Movement" has its own.
    sm.setBool("Crouch", true);
    sm.setTrigger("GetHit");
    run(1, 0.1f);
    EXPECT_EQ(sm.currentStateName(), "Hit");
    run(3, 0.1f);
    EXPECT_NEAR(sm.normalizedTime(), 0.3f, 1e-4f);
    // "toSelf" in the controller is what lets a state be entered again while it is playing.
    // Without the restart the time would go on from 0.3 to 0.4.
    sm.setTrigger("GetHit");
    run(1, 0.1f);
    EXPECT_EQ(sm.currentStateName(), "Hit");
    EXPECT_NEAR(sm.normalizedTime(), 0.0f, 1e-4f);  // restarted
}

TEST_F(StateMachineTest, EventsFireOncePerPassIncludingAtTimeZero) {
    sm.setTrigger("Punch");
    run(1, 0.001f);
    // 0.6 s covers the 0.5 s punch, with its events at 0.2 s and 0.4 s, and runs into the fade
    // back. The punch does not loop, so neither event may come a second time.
    auto names = run(60, 0.01f);  // through the whole punch
    EXPECT_EQ(names, (std::vector<std::string>{"SetHittingTrue", "SetHittingFalse"}));

    // An event at time 0 is not passed over although the state already stands at 0 when the first
    // update begins. The update is called directly because run() keeps only names, and the
    // arguments matter here.
    sm.play("Hit");
    fired.clear();
    sm.update(0.01f, fired);
    ASSERT_EQ(fired.size(), 1u);
    EXPECT_EQ(fired[0]->call, "OnHitStart");
    EXPECT_EQ(fired[0]->args, (ValueList{Value(5), Value("x")}));
}

TEST_F(StateMachineTest, LoopingEventsFireEveryCycleEvenOnLongSteps) {
    sm.play("Step");
    // The event sits at 0.5 of the cycle and is passed at 0.5, 1.5 and 2.5 s.
    EXPECT_EQ(run(30, 0.1f).size(), 3u);  // 3 cycles of 1 s
    // Going from 3 s to 5 s in one step passes 3.5 and 4.5. Events fire for the stretch of time
    // covered, not only when a step lands on them.
    EXPECT_EQ(run(1, 2.0f).size(), 2u);   // one long step crosses two cycles
}

TEST_F(StateMachineTest, PlayAndCrossFade) {
    // The second argument is the starting point as a share of the state's length.
    EXPECT_TRUE(sm.play("Free Crouch", 0.5f));
    EXPECT_EQ(sm.currentStateName(), "Free Crouch");
    EXPECT_FLOAT_EQ(sm.normalizedTime(), 0.5f);

    struct Case { float normalized; float seconds; };
    // The last case shows that a fade may be longer than the state it leaves; the share is not cut
    // to 1.
    for (Case c : {Case{0.3f, 0.3f}, Case{0.07f, 0.07f}, Case{1.5f, 1.5f}}) {
        // Puts the machine back into a 1 s state, so that each share equals its seconds and the
        // fade of the previous round is gone.
        sm.play("Free Crouch");
        ASSERT_TRUE(sm.crossFade("Hit", c.normalized));
        EXPECT_TRUE(sm.inTransition());
        EXPECT_NEAR(sm.transitionDuration(), c.seconds, 1e-5f) << c.normalized;  // of the 1 s state
    }
    // Zero is an immediate switch.
    sm.play("Free Movement");
    sm.crossFade("Hit", 0);
    EXPECT_FALSE(sm.inTransition());
    EXPECT_EQ(sm.currentStateName(), "Hit");
    // Asking again for the target of a running fade lets it run on.
    sm.play("Free Movement");
    sm.crossFade("Free Crouch", 0.5f);
    run(5, 0.1f);
    float progress = sm.transitionProgress();
    // The fade lasts 0.5 of 2 s and is well under way. Had this second request restarted it, the
    // progress would drop back to 0.
    sm.crossFade("Free Crouch", 0.5f);
    EXPECT_FLOAT_EQ(sm.transitionProgress(), progress);
    // Unknown states change nothing.
    EXPECT_FALSE(sm.play("Nope"));
    // The fade from above is still running, so the current state below is the one being left.
    EXPECT_FALSE(sm.crossFade("Nope", 0.1f));
    EXPECT_EQ(sm.currentStateName(), "Free Movement");
}

TEST_F(StateMachineTest, UnknownParametersAreIgnored) {
    // Setting an unknown name does not create the parameter; reading it gives false or 0.
    sm.setBool("NoSuch", true);
    sm.setTrigger("NoSuch");
    EXPECT_FALSE(sm.getBool("NoSuch"));
    EXPECT_EQ(sm.getInteger("NoSuch"), 0);
    EXPECT_FALSE(sm.hasParameter("NoSuch"));
    EXPECT_TRUE(sm.hasParameter("Crouch"));
}

TEST(ControllerParse, BadControllersNameTheProblem) {
    // Each case pairs a faulty controller with a piece of text its error has to contain, so the
    // message points at the fault and is not just some failure.
    struct Case { const char* json; const char* mentions; };
    const Case cases[] = {
        {"{", "JSON"},
        {R"({"states": []})", "at least one state"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "twice"},
        {R"({"states": [{"name": "A", "motion": "moonwalk"}]})", "moonwalk"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "\"B\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "C", "exitTime": 1}]})", "\"C\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "when": [{"if": "X"}]}]})", "\"X\""},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "Any", "to": "A"}]})", "every frame"},
        {R"({"parameters": [{"name": "P", "type": "vector"}], "states": [{"name": "A"}]})", "vector"},
        {R"({"parameters": [{"name": "B", "type": "bool"}], "states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "when": [{"param": "B", "equals": 1}]}]})", "\"if\""},
        {R"({"states": [{"name": "A", "length": -1}]})", "above 0"},
    };
    for (const Case& c : cases) {
        try {
            parseController(c.json, "bad");
            // Reached only when the parser did not throw.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}

TEST(ControllerParse, BlendStateSortsThresholdsAndBlendsLengths) {
    auto c = std::make_shared<const AnimatorController>(parseController(R"({
      "parameters": [{"name": "Speed", "type": "float"}],
      "states": [{"name": "Move", "blend": "Speed",
                  "motions": [{"motion": "run", "threshold": 1}, {"motion": "idle", "threshold": 0},
                              {"motion": "walk", "threshold": 0.5}]}]})", "blend"));
    ASSERT_EQ(c->states[0].motions.size(), 3u);
    // The thresholds were listed as 1, 0, 0.5, so 0 in front shows that the parser sorted them.
    // Finding the two neighbours of a value depends on that order.
    EXPECT_EQ(c->states[0].motions[0].threshold, 0);
    StateMachine sm;
    sm.setController(c);
    sm.setFloat("Speed", 0.5f);
    EXPECT_NEAR(sm.stateLength(0), 1.0f, 1e-5f);  // walk
    EXPECT_NEAR(sm.rootSpeed(), 1.5f, 1e-5f);
    // No update runs between these lines: length and root speed follow the parameter as soon as it
    // is set.
    sm.setFloat("Speed", 0.75f);
    // 0.75 is midway between thresholds 0.5 and 1, so the length is (1.0 + 0.7) / 2 = 0.85.
    EXPECT_NEAR(sm.stateLength(0), 0.85f, 1e-5f);  // halfway between walk 1.0 and run 0.7
    sm.setFloat("Speed", 5);
    EXPECT_NEAR(sm.rootSpeed(), 4.5f, 1e-5f);  // clamped to run
}

}  // namespace
}  // namespace zn
