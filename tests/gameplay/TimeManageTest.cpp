// The mission countdown: whole-second ticks on game time, the time-out game over, pause, the
// continue bonus, stop, and a game over that stops the countdown from inside its own last tick.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "FreshRun.h"
#include "gameplay/PlayerController.h"
#include "gameplay/TimeManage.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

namespace {
// Starts the countdown from inside its own onCreate, the way a level activated by the bootstrap does
// before the timer further on in the scene has been created.
class TimerEarlyStarter : public Behaviour {
public:
    // The timer is looked up on the same object, so both components have to sit on one
    // SceneObject.
    void onCreate() override { object().getComponent<TimeManage>()->StartTime(30); }
};
REGISTER_CLASS(TimerEarlyStarter, Behaviour) {}

// The car's game over is counted by its log line; a test can add its own reaction to it (the line is
// written after the game over has paused the timer).
constexpr const char* kGameOverLine = "game over: time is up";

// Builds a small scene of timer, HUD widget and car, and lets a test act at the very moment of the
// game over. The log sink calls onGameOver when the game-over line is written, so the reaction
// runs while the timer is still inside its tick.
struct TimeManageTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    LogCapture log;
    std::function<void()> onGameOver;
    int sink = Log::addSink([this](LogLevel, std::string_view line) {
        // An empty onGameOver is skipped, so tests without a reaction only have the line counted.
        if (line.find(kGameOverLine) != std::string_view::npos && onGameOver) onGameOver();
    });
    TimeManage* timer = nullptr;
    SceneObject* timeObject = nullptr;
    Text* label = nullptr;

    // The destructor body runs before any member is destroyed, so a line logged while the engine
    // shuts down cannot reach an onGameOver that is already gone.
    ~TimeManageTest() override { Log::removeSink(sink); }

    // Levels root (the timer), the HUD widget (icon, then the seconds label) and the player car.
    void build(bool earlyStarter = false) {
        auto levels = std::make_unique<SceneObject>("Levels");
        // Attached ahead of the timer, so its onCreate comes first and StartTime reaches a timer
        // that has not been created yet.
        if (earlyStarter) levels->attach(std::make_unique<TimerEarlyStarter>());
        timer = static_cast<TimeManage*>(&levels->attach(std::make_unique<TimeManage>()));
        auto hud = std::make_unique<SceneObject>("Hud");
        timeObject = &hud->adoptChild(std::make_unique<SceneObject>("Timer"));
        timeObject->adoptChild(std::make_unique<SceneObject>("Icon"));
        auto& secondsLabel = timeObject->adoptChild(std::make_unique<SceneObject>("Seconds"));
        label = static_cast<Text*>(&secondsLabel.attach(std::make_unique<Text>()));
        // Hidden at first, so that seeing it active later proves StartTime showed it.
        timeObject->setActive(false);
        // Only the widget is handed over; the timer has to find the seconds label among its
        // children by itself.
        timer->timeObject = Ref<SceneObject>(timeObject);
        auto car = std::make_unique<SceneObject>("Car");
        car->attach(std::make_unique<PlayerController>());
        std::vector<std::unique_ptr<SceneObject>> roots;
        roots.push_back(std::move(hud));
        roots.push_back(std::move(levels));
        roots.push_back(std::move(car));
        // The engine takes ownership here. The raw pointers kept above stay usable only until the
        // objects are destroyed, so a test that calls clearAll must build again before using them.
        engine.addRoots(std::move(roots));
    }
    // Counts from the last log.clear(), which the looping tests call before each round.
    int gameOvers() const {
        int n = 0;
        for (const auto& l : log.lines()) n += l.text.find(kGameOverLine) != std::string::npos;
        return n;
    }
    void runSeconds(int s) { engine.runFrames(s * 60); }
};
}  // namespace

TEST_F(TimeManageTest, SixtySecondLimitReachesZeroOnTheSixtiethTickAndTimesOutOnce) {
    build();
    EXPECT_EQ(TimeManage::instance.get(), timer);
    timer->StartTime(60);
    EXPECT_TRUE(timeObject->activeSelf());
    EXPECT_EQ(label->text, "60");
    engine.runFrames(59);
    EXPECT_EQ(label->text, "60");
    engine.runFrames(1);
    EXPECT_EQ(label->text, "59");

    // 3599 frames in all: 59 whole ticks have passed and the sixtieth is one frame away.
    engine.runFrames(3599 - 60);
    EXPECT_FLOAT_EQ(timer->remainingTime, 1);
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(gameOvers(), 0);

    // The game over belongs to the tick that reaches 0, not to one a second later.
    engine.runFrame();  // frame 3600
    EXPECT_FLOAT_EQ(timer->remainingTime, 0);
    EXPECT_EQ(label->text, "0");
    EXPECT_EQ(gameOvers(), 1);
    EXPECT_EQ(timer->runningRoutineCount(), 0);

    runSeconds(10);
    EXPECT_EQ(gameOvers(), 1);
    EXPECT_EQ(label->text, "0");
    EXPECT_FLOAT_EQ(timer->totalTime, 60);
}

TEST_F(TimeManageTest, CountdownFreezesWhileTheTimeScaleIsZero) {
    build();
    timer->StartTime(45);
    engine.runFrames(30);
    Time::setTimeScale(0);
    runSeconds(20);
    EXPECT_EQ(label->text, "45");
    Time::setTimeScale(1);
    // 30 frames before the freeze and 29 after it make 59, so the half second already counted is
    // kept and the next frame completes the tick.
    engine.runFrames(29);
    EXPECT_EQ(label->text, "45");
    engine.runFrames(1);
    EXPECT_EQ(label->text, "44");
}

// A continue below 10 seconds sets the time to the limit less 20: 60 with 9 left resumes at 40. At
// exactly 10 the value is kept.
TEST_F(TimeManageTest, PauseKeepsTheValueAndAContinueGivesTheBonusOnlyBelowTenSeconds) {
    struct Case {
        float limit;
        int left;
        float resumedAt;
        const char* shown;
    } cases[] = {
        {60, 12, 12, "12"},
        {60, 10, 10, "10"},
        {60, 9, 40, "40"},
        {15, 5, -5, "-5"},  // the bonus is not guarded: nothing is left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.limit) + " with " + std::to_string(c.left) + " left");
        // Removes the previous round's objects, so the old timer neither ticks on nor adds game
        // overs to this round.
        engine.clearAll();
        log.clear();
        build();
        timer->StartTime(c.limit);
        // Runs the countdown down to c.left; for the first row that is 60 - 12 = 48 seconds.
        runSeconds(static_cast<int>(c.limit) - c.left);
        timer->PauseTime();
        runSeconds(5);
        EXPECT_FLOAT_EQ(timer->remainingTime, static_cast<float>(c.left));
        EXPECT_TRUE(timeObject->activeSelf());

        timer->ResumeTime();
        EXPECT_FLOAT_EQ(timer->remainingTime, c.resumedAt);
        EXPECT_EQ(label->text, c.shown);
        EXPECT_FLOAT_EQ(timer->totalTime, c.limit);
        runSeconds(1);
        EXPECT_FLOAT_EQ(timer->remainingTime, c.resumedAt - 1);
        // A tick that ends at 0 or less is a time-out. Only the last row gets there, going from -5
        // to -6.
        EXPECT_EQ(gameOvers(), c.resumedAt <= 1 ? 1 : 0);
    }
}

// The countdown's routine is still running when its game over pauses, stops or even destroys the
// timer, and it must end without a second game over.
TEST_F(TimeManageTest, GameOverThatStopsTheCountdownInsideItsLastTickFinishesSafely) {
    enum class Way { Pause, Stop, DestroyTimer };
    for (Way way : {Way::Pause, Way::Stop, Way::DestroyTimer}) {
        SCOPED_TRACE(static_cast<int>(way));
        engine.clearAll();
        log.clear();
        build();
        // Set after build(), because the reaction goes through TimeManage::instance, which must
        // name this round's timer.
        onGameOver = [&, way] {
            switch (way) {
                case Way::Pause: TimeManage::instance->PauseTime(); break;
                case Way::Stop: TimeManage::instance->StopTime(); break;
                case Way::DestroyTimer: Object::destroyNow(TimeManage::instance->object()); break;
            }
        };
        timer->StartTime(3);
        runSeconds(3);
        EXPECT_EQ(gameOvers(), 1);
        runSeconds(5);
        EXPECT_EQ(gameOvers(), 1);
        // Cleared so that the second game over below does not trigger the reaction again.
        onGameOver = nullptr;
        // The timer pointer dangles after this way, so only the instance handle may be checked
        // before moving on.
        if (way == Way::DestroyTimer) {
            EXPECT_FALSE(TimeManage::instance);
            continue;
        }
        EXPECT_EQ(timer->runningRoutineCount(), 0);
        // Pausing leaves the display up, stopping hides it.
        EXPECT_EQ(timeObject->activeSelf(), way == Way::Pause);
        // A continue after the time-out: the full limit minus 20, here nothing, so it times out again.
        timer->ResumeTime();
        EXPECT_FLOAT_EQ(timer->remainingTime, -17);
        runSeconds(1);
        EXPECT_EQ(gameOvers(), 2);
    }
}

TEST_F(TimeManageTest, ContinueAfterATimeOutRestartsFromTheLimitLessTwenty) {
    build();
    // The timer is paused at 0, which is below 10, so the continue gives 60 - 20 = 40 seconds and
    // the second time-out comes on the fortieth tick.
    onGameOver = [] { TimeManage::instance->PauseTime(); };
    timer->StartTime(60);
    runSeconds(60);
    ASSERT_EQ(gameOvers(), 1);
    timer->ResumeTime();
    EXPECT_EQ(label->text, "40");
    runSeconds(39);
    EXPECT_EQ(label->text, "1");
    EXPECT_EQ(gameOvers(), 1);
    runSeconds(1);
    EXPECT_EQ(gameOvers(), 2);
}

TEST_F(TimeManageTest, StopHidesTheDisplayAndNoTimeOutFollows) {
    build();
    timer->StartTime(5);
    runSeconds(2);
    timer->StopTime();
    EXPECT_FALSE(timeObject->activeSelf());
    runSeconds(10);
    EXPECT_EQ(gameOvers(), 0);
    // Stopping keeps the remaining value, 5 - 2 = 3, rather than clearing it.
    EXPECT_FLOAT_EQ(timer->remainingTime, 3);

    // A new mission starts it again with its own limit.
    timer->StartTime(20);
    EXPECT_TRUE(timeObject->activeSelf());
    EXPECT_EQ(label->text, "20");
}

TEST_F(TimeManageTest, RestTimeRestartsFromTheGivenSecondsKeepingTheLimit) {
    build();
    timer->StartTime(60);
    runSeconds(5);
    timer->PauseTime();
    // Counting starts again without ResumeTime, and no bonus is added although 7.5 is below 10.
    timer->RestTime(7.5f);
    EXPECT_EQ(label->text, "7.5");
    EXPECT_FLOAT_EQ(timer->totalTime, 60);
    runSeconds(7);
    EXPECT_EQ(label->text, "0.5");
    EXPECT_EQ(gameOvers(), 0);
    // The eighth tick goes from 0.5 to -0.5 without ever being 0, so the time-out has to test for
    // zero or less, not for equality.
    runSeconds(1);
    EXPECT_EQ(label->text, "-0.5");
    EXPECT_EQ(gameOvers(), 1);
}

TEST_F(TimeManageTest, StartedBeforeItWasCreatedFindsItsLabelAndCountsDown) {
    build(/*earlyStarter=*/true);
    EXPECT_EQ(TimeManage::instance.get(), timer);
    // No frame has run yet: the label was found and filled while the roots were being added.
    EXPECT_EQ(label->text, "30");
    EXPECT_TRUE(timeObject->activeSelf());
    runSeconds(1);
    EXPECT_EQ(label->text, "29");
    // Being created after the start must not launch a second countdown, which would take off two
    // seconds at a time.
    EXPECT_EQ(timer->runningRoutineCount(), 1);
}
