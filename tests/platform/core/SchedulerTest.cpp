// Delayed calls, repeating calls and stepped routines on game ticks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Time.h"

namespace {
// Drives timed calls and coroutine routines by stepping the engine a fixed number of frames, at 60
// frames to a game second, and checks what ran and when. Ticker supplies the handlers and routines
// and records their effects in counters and a text trace. Handlers are invoked by name and so must
// be registered, while routines are started directly from their coroutine objects. The fixture
// gives each test a fresh engine with one Ticker, and several tests add small behaviours of their
// own to act from inside a frame.
class Ticker : public Behaviour {
public:
    int calls = 0;
    int waitsDone = 0;
    std::int64_t doneFrame = -1;
    std::vector<std::string> trace;
    void Tick() { ++calls; }
    // Cancels the repetition from within its own call, so the scheduler must cope with an entry
    // being removed while it is running.
    void StopTicking() {
        ++calls;
        cancelInvoke("StopTicking");
    }

    Routine sixtyWaits() {
        for (int i = 0; i < 60; ++i) {
            co_await seconds(1);
            ++waitsDone;
        }
        doneFrame = Time::frameCount();
    }
    // A countdown whose last tick calls code that stops the countdown.
    int remaining = 3;
    Routine countdown() {
        do {
            co_await seconds(1);
            --remaining;
            trace.push_back("tick");
        } while (remaining > 0);
        gameOver();
        trace.push_back("after-game-over");
    }
    // Called from inside countdown, so it stops the very routine that is executing. That
    // coroutine's frame has to survive until the current step ends, or the line after the call
    // would run on freed memory.
    void gameOver() { stopAllRoutines(); }

    Routine frames() {
        trace.push_back("f" + std::to_string(Time::frameCount()) + ":start");
        co_await nextFrame();
        trace.push_back("f" + std::to_string(Time::frameCount()) + ":next");
        co_await endOfFrame();
        trace.push_back("f" + std::to_string(Time::frameCount()) + ":eof");
        co_await endOfFrame();
        trace.push_back("f" + std::to_string(Time::frameCount()) + ":eof2");
    }
    // Has no end of its own: it stops only when it is stopped from outside or its object goes
    // away.
    Routine walk() {
        for (;;) {
            trace.push_back("w" + std::to_string(Time::frameCount()));
            co_await endOfFrame();
        }
    }
    int markedAt = -1, routineAt = -1;
    // Shared by all Tickers, so marks made on different objects can be put in one sequence. It is
    // not reset, so only comparisons between marks have meaning, not the numbers themselves.
    static inline int order = 0;
    void Mark() {
        trace.push_back(object().name + ":mark");
        markedAt = order++;
    }
    Routine markAfterOneSecond() {
        co_await seconds(1);
        trace.push_back(object().name + ":routine");
        routineAt = order++;
    }
    Routine forever() {
        for (;;) {
            co_await seconds(1);
            ++waitsDone;
        }
    }
};
REGISTER_CLASS(Ticker, Behaviour) {
    c.handler("Tick", &Ticker::Tick);
    c.handler("StopTicking", &Ticker::StopTicking);
    c.handler("Mark", &Ticker::Mark);
}

struct SchedulerTest : ::testing::Test {
    // The engine must be declared before the two references, because members are initialised in
    // order and both are obtained from it.
    Engine engine;
    SceneObject& obj = engine.createObject("T");
    Ticker& t = obj.addComponent<Ticker>();
};
}  // namespace

TEST_F(SchedulerTest, SixtyOneSecondWaitsEndAfterExactly3600Frames) {
    t.startRoutine(t.sixtyWaits());
    // Sixty waits of 60 frames each make 3600. Stopping one frame short catches rounding that lets
    // a wait end early; over many waits such an error would add up.
    engine.runFrames(3599);
    EXPECT_EQ(t.waitsDone, 59);
    engine.runFrame();
    EXPECT_EQ(t.waitsDone, 60);
    EXPECT_EQ(t.doneFrame, 3600);
}

TEST_F(SchedulerTest, DelayedCallRunsOnceAfterItsDelayAndZeroDelayWaitsForTheNextFrame) {
    t.invoke("Tick", 4.0f);
    // Four seconds are 240 frames, so the call is still pending after 239.
    engine.runFrames(239);
    EXPECT_EQ(t.calls, 0);
    engine.runFrame();
    EXPECT_EQ(t.calls, 1);
    engine.runFrames(300);
    EXPECT_EQ(t.calls, 1);

    // Made during a frame's update, a 0-second call runs in the next frame's step 4.
    t.calls = 0;
    engine.runFrame();
    struct Caller : Behaviour {
        Ticker* target = nullptr;
        bool done = false;
        void onUpdate() override {
            if (!done) target->invoke("Tick", 0), done = true;
        }
    };
    auto& caller = engine.createObject("C").addComponent<Caller>();
    caller.target = &t;
    // Caller's update makes the request during this frame, and the delayed call must not run in
    // the same frame even though its delay is zero.
    engine.runFrame();
    EXPECT_EQ(t.calls, 0);
    engine.runFrame();
    EXPECT_EQ(t.calls, 1);
}

TEST_F(SchedulerTest, RepeatingCallsAndCancelByName) {
    // The first call comes after 1 second and the rest every half second: frames 60, 90 and 120,
    // so one call in the first 60 frames and three after 120.
    t.invokeRepeating("Tick", 1.0f, 0.5f);
    EXPECT_TRUE(t.isInvoking("Tick"));
    engine.runFrames(60);
    EXPECT_EQ(t.calls, 1);
    engine.runFrames(60);
    EXPECT_EQ(t.calls, 3);
    t.cancelInvoke("Tick");
    EXPECT_FALSE(t.isInvoking("Tick"));
    engine.runFrames(120);
    EXPECT_EQ(t.calls, 3);
    // A repeating handler may cancel itself.
    t.invokeRepeating("StopTicking", 0.1f, 0.1f);
    // Sixty frames leave room for about ten calls at this interval, yet the count rises only from
    // 3 to 4 because the first call cancels the rest.
    engine.runFrames(60);
    EXPECT_EQ(t.calls, 4);
}

TEST_F(SchedulerTest, UnknownHandlerIsReportedWithClassAndName) {
    LogCapture log;
    t.invoke("NoSuchHandler", 1.0f);
    EXPECT_TRUE(log.containsError("Ticker"));
    EXPECT_TRUE(log.containsError("NoSuchHandler"));
}

TEST_F(SchedulerTest, TimeScaleZeroFreezesWaitsAndDelayedCalls) {
    t.invoke("Tick", 1.0f);
    t.startRoutine(t.forever());
    engine.runFrames(30);
    // Half of the one-second delay has passed when time stops. The 600 frozen frames add nothing,
    // and the remaining 30 frames complete it.
    Time::setTimeScale(0);
    engine.runFrames(600);
    EXPECT_EQ(t.calls, 0);
    EXPECT_EQ(t.waitsDone, 0);
    Time::setTimeScale(1);
    engine.runFrames(30);
    EXPECT_EQ(t.calls, 1);
    EXPECT_EQ(t.waitsDone, 1);
}

TEST_F(SchedulerTest, DeactivationStopsRoutinesButNotDelayedCalls) {
    t.invoke("Tick", 1.0f);
    t.startRoutine(t.forever());
    // The two kinds of work differ here: the routine is dropped for good, while the delayed call
    // stays queued and still runs on the inactive object.
    obj.setActive(false);
    engine.runFrames(120);
    EXPECT_EQ(t.calls, 1);
    EXPECT_EQ(t.waitsDone, 0);
    EXPECT_EQ(Scheduler::get().routineCount(), 0u);
}

TEST_F(SchedulerTest, DestroyingEndsRoutinesAndDelayedCalls) {
    t.invoke("Tick", 1.0f);
    t.invokeRepeating("Tick", 0.5f, 0.5f);
    t.startRoutine(t.forever());
    Object::destroyNow(obj);
    EXPECT_EQ(Scheduler::get().routineCount(), 0u);
    engine.runFrames(120);  // ASan would catch a call into the freed behaviour
    SUCCEED();
}

TEST_F(SchedulerTest, RoutineThatStopsItselfThroughWhatItCallsFinishesItsStep) {
    t.startRoutine(t.countdown());
    // The ticks fall at frames 60, 120 and 180, so 200 frames cover the whole countdown.
    engine.runFrames(200);
    EXPECT_EQ(t.trace, (std::vector<std::string>{"tick", "tick", "tick", "after-game-over"}));
    EXPECT_EQ(Scheduler::get().routineCount(), 0u);
}

TEST_F(SchedulerTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    struct Walker : Behaviour {
        int steps = 0;
        Routine run() {
            co_await seconds(0.5f);
            ++steps;
            // Deactivation stops the routine, but the step in progress runs on to its next wait.
            // That is why steps reaches 2 and the third increment never happens.
            object().setActive(false);  // the walk deactivates its own level
            ++steps;
            co_await seconds(0.5f);
            ++steps;
        }
    };
    auto& w = engine.createObject("W").addComponent<Walker>();
    w.startRoutine(w.run());
    engine.runFrames(120);
    EXPECT_EQ(w.steps, 2);
}

TEST_F(SchedulerTest, StartingOnAnInactiveObjectIsAnErrorAndStartsNothing) {
    obj.setActive(false);
    LogCapture log;
    RoutineHandle h = t.startRoutine(t.forever());
    EXPECT_FALSE(h);
    EXPECT_EQ(log.errorCount(), 1);
    EXPECT_EQ(Scheduler::get().routineCount(), 0u);
}

TEST_F(SchedulerTest, RoutineRunsToFirstWaitInsideStartAndNextFrameAndEndOfFrameRules) {
    engine.runFrame();  // frame 1 done
    t.startRoutine(t.frames());
    EXPECT_EQ(t.trace, (std::vector<std::string>{"f1:start"}));
    engine.runFrame();  // frame 2: next-frame wait resumes in step 4, then the end of frame in step 5
    // A wait for the end of frame that is made at the end of a frame is met by the following
    // frame, so the second one resumes in frame 3.
    engine.runFrame();
    EXPECT_EQ(t.trace, (std::vector<std::string>{"f1:start", "f2:next", "f2:eof", "f3:eof2"}));
}

TEST_F(SchedulerTest, EndOfFrameWalkTakesTwoStepsInItsFirstFrameThenOneAFrame) {
    struct Starter : Behaviour {
        Ticker* t = nullptr;
        bool done = false;
        void onUpdate() override {
            // Starting the routine runs it to its first wait at once, which writes the first "w1";
            // the end of the same frame writes the second.
            if (!done) t->startRoutine(t->walk()), done = true;
        }
    };
    auto& s = engine.createObject("S").addComponent<Starter>();
    s.t = &t;
    engine.runFrame();  // frame 1: started in step 3, resumes in step 5
    engine.runFrame();
    EXPECT_EQ(t.trace, (std::vector<std::string>{"w1", "w1", "w2"}));
}

TEST_F(SchedulerTest, TiesFallDueInOrderOfScheduling) {
    auto& other = engine.createObject("O").addComponent<Ticker>();
    other.invoke("Mark", 1.0f);
    // The routine reaches its wait inside this call, so its one-second wait is queued between the
    // two delayed calls. All three are due on the same frame and must keep that order.
    t.startRoutine(t.markAfterOneSecond());
    t.invoke("Mark", 1.0f);
    engine.runFrames(60);
    EXPECT_EQ(other.trace, (std::vector<std::string>{"O:mark"}));
    EXPECT_EQ(t.trace, (std::vector<std::string>{"T:routine", "T:mark"}));
    EXPECT_LT(other.markedAt, t.routineAt);
    EXPECT_LT(t.routineAt, t.markedAt);
}
