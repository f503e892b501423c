// Timed sequences and delayed calls: game time, real time, pauses, stopping, endings.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/TypeRegistry.h"
#include "tests/support/EngineFixture.h"

namespace zn::test {
namespace {

// Drives timed coroutines and delayed calls on components by stepping the engine a set number of
// frames, then compares what each one recorded with what the elapsed time allows. Timer's
// sequences append to its log with the clock or frame number at which they resumed, so the order
// and timing of resumption can be read back afterwards. Tests start, stop and invoke them by the
// names given in describe, and ask the scheduler's running count whether anything is still
// waiting. The closing part starts sequences from within Update to pin down which frame they
// resume in.
class Timer : public Component {
public:
    std::vector<std::string> log;
    int pings = 0;
    Sequence GameWait(float s) {
        log.push_back("start");
        co_await wait(s);
        // Rounding to hundredths hides float drift: sixty steps of 1/60 may not add up to exactly
        // 1, yet still log "game:100".
        log.push_back("game:" + std::to_string(int(std::lround(time().time * 100))));
    }
    Sequence RealWait(float s) {
        co_await waitRealtime(s);
        log.push_back("real:" + std::to_string(int(std::lround(time().unscaledTime * 100))));
    }
    Sequence Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await nextFrame();
            log.push_back("frame:" + std::to_string(time().frameCount));
        }
    }
    Sequence Outer() {
        log.push_back("outer-begin");
        // Outer stays suspended here until Inner has finished, so "inner" lands between the two
        // outer entries.
        co_await Inner();
        log.push_back("outer-end");
    }
    Sequence Inner() {
        co_await wait(0.5f);
        log.push_back("inner");
    }
    Sequence Forever() {
        for (;;) co_await wait(0);
    }
    Sequence StopsItself() {
        log.push_back("before");
        // The coroutine is still executing when it asks to be stopped, so control returns here and
        // runs on to the wait below, where the sequence ends.
        stopSequence("StopsItself");
        co_await wait(0.1f);
        log.push_back("after");  // never reached: stopped at its wait
    }
    // Shared by every Timer, so it can still be read once the component that counted is gone; a
    // test that relies on it must zero it first.
    static inline int allPings = 0;
    void Ping() {
        ++pings;
        ++allPings;
    }
    // These names are what startSequence, stopSequence and invoke are given as strings. Inner has
    // no entry because Outer calls it directly.
    static void describe(Type<Timer>& t) {
        t.op("GameWait", &Timer::GameWait)
            .op("RealWait", &Timer::RealWait)
            .op("Frames", &Timer::Frames)
            .op("Outer", &Timer::Outer)
            .op("Forever", &Timer::Forever)
            .op("StopsItself", &Timer::StopsItself)
            .op("Ping", &Timer::Ping);
    }
};
ZN_COMPONENT(Timer)

class SequenceTest : public EngineTest {
protected:
    // Creates the component on first use and hands back the same one afterwards. The cached
    // pointer is not reset when the scene is replaced, so a test must not call this after loading
    // another scene.
    Timer* timer() {
        if (!timer_) timer_ = scene().createObject("timer")->addComponent<Timer>();
        return timer_;
    }
    Timer* timer_ = nullptr;
};

TEST_F(SequenceTest, StartsAtOnceAndWaitsInGameTime) {
    timer()->startSequence("GameWait", {1.0f});
    EXPECT_EQ(timer()->log, (std::vector<std::string>{"start"})) << "runs up to its first wait at once";
    // 59 frames of 1/60 s come to about 0.983 s, short of the 1 s wait; the 60th frame reaches it.
    frames(59, 1 / 60.f);
    EXPECT_EQ(timer()->log.size(), 1u);
    frames(1, 1 / 60.f);
    EXPECT_EQ(timer()->log.back(), "game:100");
}

TEST_F(SequenceTest, TimeScaleZeroFreezesGameWaitsButNotRealWaits) {
    timer()->startSequence("GameWait", {0.5f});
    timer()->startSequence("RealWait", {0.5f});
    // The 60 frames add 1 s of real time and no game time, so only RealWait passes its 0.5 s. Once
    // the scale is 1 again, 30 frames supply the 0.5 s of game time that GameWait still needs.
    engine->time().timeScale = 0;
    frames(60, 1 / 60.f);
    EXPECT_EQ(timer()->log, (std::vector<std::string>{"start", "real:50"}));
    engine->time().timeScale = 1;
    frames(30, 1 / 60.f);
    EXPECT_EQ(timer()->log.back(), "game:50");
}

TEST_F(SequenceTest, NextFrameResumesOncePerFrame) {
    timer()->startSequence("Frames");
    // Read after the start, when the sequence is already parked at its first nextFrame, so the
    // three resumptions fall on f0 + 1 to f0 + 3.
    const uint64_t f0 = engine->time().frameCount;
    frames(3);
    EXPECT_EQ(timer()->log, (std::vector<std::string>{"frame:" + std::to_string(f0 + 1), "frame:" + std::to_string(f0 + 2),
                                                      "frame:" + std::to_string(f0 + 3)}));
}

TEST_F(SequenceTest, StopByNameAndByHandle) {
    const SequenceHandle a = timer()->startSequence("GameWait", {1.0f});
    timer()->startSequence("GameWait", {1.0f});
    const SequenceHandle c = timer()->startSequence("RealWait", {1.0f});
    EXPECT_TRUE(timer()->isSequenceRunning(a));
    // Ends both GameWait sequences, not just the one held by handle a: the final log has two
    // "start" entries and no "game:" entry.
    timer()->stopSequence("GameWait");
    EXPECT_FALSE(timer()->isSequenceRunning(a));
    EXPECT_TRUE(timer()->isSequenceRunning(c));
    timer()->stopSequence(c);
    frames(90);
    EXPECT_EQ(timer()->log, (std::vector<std::string>{"start", "start"})) << "nothing resumed after the stops";
}

TEST_F(SequenceTest, AwaitingAnotherSequenceRunsItAsASubStep) {
    timer()->startSequence("Outer");
    frames(20);
    EXPECT_EQ(timer()->log, (std::vector<std::string>{"outer-begin"}));
    frames(20);
    EXPECT_EQ(timer()->log, (std::vector<std::string>{"outer-begin", "inner", "outer-end"}));
}

TEST_F(SequenceTest, StoppingTheOuterSequenceStopsItsSubStep) {
    timer()->startSequence("Outer");
    timer()->stopSequence("Outer");
    frames(60);
    EXPECT_EQ(timer()->log, (std::vector<std::string>{"outer-begin"}));
    EXPECT_EQ(engine->scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, ASequenceMayStopItself) {
    timer()->startSequence("StopsItself");
    frames(30);
    EXPECT_EQ(timer()->log, (std::vector<std::string>{"before"}));
    EXPECT_EQ(engine->scheduler().runningCount(), 0u);
}

TEST_F(SequenceTest, WaitZeroLoopsYieldEachFrame) {
    timer()->startSequence("Forever");
    frames(10);  // would hang if wait(0) resumed within the same pass
    EXPECT_EQ(engine->scheduler().runningCount(), 1u);
}

TEST_F(SequenceTest, DeactivationEndsSequencesButDisablingDoesNot) {
    timer()->startSequence("GameWait", {0.5f});
    timer()->setEnabled(false);
    frames(31);
    EXPECT_EQ(timer()->log.back(), "game:50") << "a disabled component's sequence runs on";
    timer()->setEnabled(true);
    timer()->startSequence("GameWait", {0.5f});
    timer()->object().SetActive(false);
    // Reactivating does not bring the sequence back. The log stays at "start", "game:50", "start",
    // which is the size of 3 checked below.
    timer()->object().SetActive(true);
    frames(60);
    EXPECT_EQ(std::count(timer()->log.begin(), timer()->log.end(), "start"), 2);
    EXPECT_EQ(timer()->log.size(), 3u) << "the deactivated object's sequence never finished";
}

TEST_F(SequenceTest, SequencesCannotStartOnInactiveObjects) {
    timer()->object().SetActive(false);
    // The returned handle tests false and the body is not entered at all, or GameWait would have
    // logged "start" before its first wait.
    EXPECT_FALSE(timer()->startSequence("GameWait", {0.1f}));
    EXPECT_TRUE(timer()->log.empty());
}

TEST_F(SequenceTest, LeavingTheSceneEndsItsSequences) {
    timer()->startSequence("GameWait", {0.5f});
    timer()->startSequence("RealWait", {0.5f});
    loadText(R"({"objects": []})", 3);
    EXPECT_EQ(engine->scheduler().runningCount(), 0u);
    frames(60);  // nothing resumes into the destroyed component
}

TEST_F(SequenceTest, DelayedCallsRunInGameTimeAndSurviveDeactivation) {
    timer()->invoke("Ping", 0.5f);
    timer()->invoke("Ping", 1.0f);
    timer()->object().SetActive(false);  // a delayed call is never cancelled
    engine->time().timeScale = 0;
    frames(120);
    EXPECT_EQ(timer()->pings, 0);
    // The 120 frozen frames counted for nothing, so the delays begin to run down here: the first
    // call comes within 31 frames and the second within 61.
    engine->time().timeScale = 1;
    frames(31);
    EXPECT_EQ(timer()->pings, 1);
    frames(30);
    EXPECT_EQ(timer()->pings, 2);
}

TEST_F(SequenceTest, DelayedCallToADestroyedComponentIsSkipped) {
    Timer::allPings = 0;
    timer()->invoke("Ping", 0.1f);
    destroy(&timer()->object());
    frames(30);
    EXPECT_EQ(Timer::allPings, 0) << "the call found no live component";
}

TEST_F(SequenceTest, ManyWaitingSequencesCostNothingUntilDue) {
    // Waits run from 1 to 10 s with 200 sequences on each, so passing the 1 s mark leaves 2000 -
    // 200 = 1800.
    for (int i = 0; i < 2000; ++i) timer()->startSequence("GameWait", {float(i % 10) + 1.0f});
    EXPECT_EQ(engine->scheduler().runningCount(), 2000u);
    frames(61);  // 1.0 s: the first 200 are due
    EXPECT_EQ(engine->scheduler().runningCount(), 1800u);
}

}  // namespace
}  // namespace zn::test

namespace zn::test {
namespace {

// A sequence started from Update that waits a frame resumes in the next frame, not later
// in the same one.
class StartsInUpdate : public Component {
public:
    uint64_t startedFrame = 0, resumedFrame = 0, zeroResumedFrame = 0;
    void Update() override {
        // Zero stands for "not started yet", which keeps later updates from starting the pair
        // again and overwriting the recorded frames.
        if (startedFrame) return;
        startedFrame = time().frameCount;
        // Passes the Sequence itself rather than a name, so this component needs no describe or
        // registration.
        startSequence(WaitOne());
        startSequence(WaitZero());
    }
    Sequence WaitOne() {
        co_await nextFrame();
        resumedFrame = time().frameCount;
    }
    Sequence WaitZero() {
        co_await wait(0);
        zeroResumedFrame = time().frameCount;
    }
};

TEST_F(SequenceTest, WaitsAskedForInUpdateResumeNextFrame) {
    auto* c = scene().createObject("u")->addComponent<StartsInUpdate>();
    frames(3);
    ASSERT_NE(c->startedFrame, 0u);
    EXPECT_EQ(c->resumedFrame, c->startedFrame + 1);
    EXPECT_EQ(c->zeroResumedFrame, c->startedFrame + 1);
}

}  // namespace
}  // namespace zn::test
