// Input as a host feeds it: queued for the next frame, gone after it; the tilt is kept.
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/input/Input.h"

namespace {
// Feeds keys, touches and tilt into Input as a host would and reads them back the way a game does.
// Presses and touches are queued first, become visible at beginFrame and are gone after endFrame,
// whereas tilt is a state that persists. All of it is static and shared by the process, so the
// fixture clears it before and after each test.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::clear(); }
    void TearDown() override { Input::clear(); }
};
}  // namespace

TEST_F(InputTest, KeysAndTouchesLastExactlyTheNextFrame) {
    Input::pressKey("C");
    // The arguments are the position followed by the movement. A non-zero movement makes the touch
    // Moved and a zero one Stationary; finger ids follow the order of adding.
    Input::addTouch(100, 200, 12, 0);
    Input::addTouch(300, 40, 0, 0);
    EXPECT_FALSE(Input::getKeyDown("C"));  // queued, not yet this frame
    EXPECT_EQ(Input::touchCount(), 0);

    Input::beginFrame();
    EXPECT_TRUE(Input::getKeyDown("C"));
    EXPECT_TRUE(Input::getKeyDown("c"));  // SDL names match in any case
    EXPECT_FALSE(Input::getKeyDown("Escape"));
    ASSERT_EQ(Input::touchCount(), 2);
    const Touch& drag = Input::getTouch(0);
    EXPECT_EQ(drag.phase, TouchPhase::Moved);
    EXPECT_EQ(drag.x, 100);
    EXPECT_EQ(drag.deltaX, 12);
    EXPECT_EQ(Input::getTouch(1).phase, TouchPhase::Stationary);  // a finger held still
    EXPECT_EQ(Input::getTouch(1).fingerId, 1);
    EXPECT_EQ(Input::getTouch(5).deltaX, 0);  // out of range: a blank touch
    Input::endFrame();

    Input::beginFrame();
    EXPECT_FALSE(Input::getKeyDown("C"));
    EXPECT_EQ(Input::touchCount(), 0);
    Input::endFrame();
}

TEST_F(InputTest, TiltIsKeptUntilChangedOrCleared) {
    Input::setTilt({0.3f, -0.9f, 0});
    for (int frame = 0; frame < 3; ++frame) {
        Input::beginFrame();
        EXPECT_EQ(Input::acceleration(), (Vec3{0.3f, -0.9f, 0}));
        Input::endFrame();
    }
    // This press is still queued when clear runs, so it must not appear in the next frame; clear
    // also returns the tilt to zero.
    Input::pressKey("Space");
    Input::clear();
    Input::beginFrame();
    EXPECT_EQ(Input::acceleration(), Vec3{});
    EXPECT_FALSE(Input::getKeyDown("Space"));
}

TEST_F(InputTest, ConsoleOperationsMapOneToOne) {
    const ClassInfo* cls = Reflect::find("Input");
    ASSERT_TRUE(cls);
    // Static operations are found by name and argument count, and take no target object.
    cls->findStaticOp("tilt", 3)->call(nullptr, std::vector<Value>{Value::of(0.5f), Value::of(0.0f), Value::of(-1.0f)});
    cls->findStaticOp("key", 1)->call(nullptr, std::vector<Value>{Value::of("Escape")});
    cls->findStaticOp("touch", 4)
        ->call(nullptr, std::vector<Value>{Value::of(1.0f), Value::of(2.0f), Value::of(3.0f), Value::of(4.0f)});
    Input::beginFrame();
    EXPECT_EQ(cls->findStaticField("acceleration")->get(nullptr).vec, (Vec3{0.5f, 0, -1}));
    EXPECT_TRUE(Input::getKeyDown("Escape"));
    // The fourth argument of touch is the vertical movement, which is why 4 is read back here.
    EXPECT_EQ(Input::getTouch(0).deltaY, 4);
    cls->findStaticOp("clear", 0)->call(nullptr, {});
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MoreThanAFrameHoldsIsDroppedWithAnError) {
    LogCapture log;
    // Counting up to and including the limit adds one touch too many, and the next loop does the
    // same with keys. Each excess entry is dropped and logged, which makes the two errors expected
    // below.
    for (int i = 0; i <= Input::kMaxTouches; ++i) Input::addTouch(static_cast<float>(i), 0, 0, 0);
    for (int i = 0; i <= Input::kMaxKeys; ++i) Input::pressKey("K" + std::to_string(i));
    // The key list is already full here, but a repeated name needs no new place, so no third error
    // is logged.
    Input::pressKey("K0");  // the same key twice in a frame is one press
    Input::beginFrame();
    EXPECT_EQ(Input::touchCount(), Input::kMaxTouches);
    EXPECT_TRUE(Input::getKeyDown("K0"));
    EXPECT_FALSE(Input::getKeyDown("K" + std::to_string(Input::kMaxKeys)));
    EXPECT_EQ(log.errorCount(), 2);
}
