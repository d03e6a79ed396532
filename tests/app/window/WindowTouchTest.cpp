// Fingers in the window, as SDL reports them: two at once hold gas and steering, and one that lands
// on no widget (or the mouse pressed there) is the touch the game reads, with its movement.
#include "WindowFixture.h"

#include "app/autoplay/Autopilot.h"
#include "app/autoplay/CareerAutoplay.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"

namespace {
// What the game saw of the touches in its last frame.
class TouchProbe : public Behaviour {
public:
    int count = 0;
    Touch first;
    void onUpdate() override {
        count = Input::touchCount();
        first = Input::getTouch(0);
    }
};

class WindowTouchTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Without the first level's steering question over the controls.
        skipSteeringQuestion();
        ASSERT_NO_FATAL_FAILURE(loadCareer(1, 1));
        SceneObject& o = host->engine().createObject("TouchProbe");
        probe = &o.addComponent<TouchProbe>();
        frames(1, 1);
        picture();
    }
    HoldButton* pedal(const char* name) {
        const UiNode* n = node(name, "Controls");
        return n ? n->holdButton : nullptr;
    }

    TouchProbe* probe = nullptr;
};
}  // namespace

REGISTER_CLASS(TouchProbe, Behaviour) {}

TEST_F(WindowTouchTest, TwoFingersHoldGasAndSteeringAtOnce) {
    const UiNode* gas = node("Accelerate", "Controls");
    const UiNode* right = node("Right", "Controls");
    ASSERT_TRUE(gas && right);
    const UiAffine::Point g = gas->centre(), r = right->centre();
    const Vec3 start = car->position();
    const float startYaw = car->eulerAngles().y;
    finger(SDL_FINGERDOWN, 1, g.x, g.y);
    finger(SDL_FINGERDOWN, 2, r.x, r.y);
    frames(150);
    EXPECT_TRUE(pedal("Accelerate")->held());
    EXPECT_TRUE(pedal("Right")->held());
    EXPECT_EQ(probe->count, 0) << "fingers on the controls are not the game's touches";
    EXPECT_GT(Vec3::distance(car->position(), start), 3.0f);
    float turned = std::fmod(car->eulerAngles().y - startYaw + 360.0f, 360.0f);
    EXPECT_GT(turned, 5.0f) << "a right turn";
    EXPECT_LT(turned, 180.0f) << "a right turn";

    finger(SDL_FINGERUP, 1, g.x, g.y);
    frames(1);
    EXPECT_FALSE(pedal("Accelerate")->held());
    EXPECT_TRUE(pedal("Right")->held()) << "each finger is its own";
    finger(SDL_FINGERUP, 2, r.x, r.y);
    frames(1);
    EXPECT_FALSE(pedal("Right")->held());
}

TEST_F(WindowTouchTest, AFingerOnNoWidgetIsTheGamesTouchWithItsMovement) {
    const float x = w * 0.5f, y = h * 0.4f;  // over the road, under no widget
    ASSERT_LT(layout.hit(x, y), 0) << "the probe point lies on a widget";
    const UiAffine::Point g = node("Accelerate", "Controls")->centre();

    finger(SDL_FINGERDOWN, 4, x, y);
    finger(SDL_FINGERDOWN, 5, g.x, g.y);  // and one on the pedal, which only the pedal sees
    frames(1);
    EXPECT_EQ(probe->count, 1);
    EXPECT_EQ(probe->first.phase, TouchPhase::Stationary);
    EXPECT_FLOAT_EQ(probe->first.x, x);

    // A drag to the right: the showroom's car turns by this movement once it reads it.
    finger(SDL_FINGERMOTION, 4, x + 30, y, 30, 0);
    frames(1);
    EXPECT_EQ(probe->count, 1);
    EXPECT_EQ(probe->first.phase, TouchPhase::Moved);
    EXPECT_NEAR(probe->first.deltaX, 30, 0.5f);
    frames(1);
    EXPECT_EQ(probe->first.phase, TouchPhase::Stationary) << "held still after the drag";

    finger(SDL_FINGERUP, 4, x + 30, y);
    frames(1);
    EXPECT_EQ(probe->count, 0);
    EXPECT_TRUE(pedal("Accelerate")->held());
    finger(SDL_FINGERUP, 5, g.x, g.y);
    frames(1);

    // The mouse is one finger: pressed on the road it is a touch, pressed on the pedal it is not.
    mouse(SDL_MOUSEBUTTONDOWN, x, y);
    frames(1);
    EXPECT_EQ(probe->count, 1);
    mouse(SDL_MOUSEBUTTONUP, x, y);
    mouse(SDL_MOUSEBUTTONDOWN, g.x, g.y);
    frames(1);
    EXPECT_EQ(probe->count, 0);
    EXPECT_TRUE(pedal("Accelerate")->held());
    mouse(SDL_MOUSEBUTTONUP, g.x, g.y);
    frames(1);
    EXPECT_FALSE(pedal("Accelerate")->held());
}

TEST_F(WindowTouchTest, TheHelpButtonShowsHowToPlayAndCloses) {
    const UiNode* help = node("HelpBtn", "Canvas");
    ASSERT_TRUE(help);
    tap(*help);
    frames(1, 1);
    picture("help");
    const UiNode* body = node("Body", "Help");
    ASSERT_TRUE(body && body->text);
    EXPECT_NE(body->text->text.find("Esc pause"), std::string::npos);
    const float lettering = share(box(*body), rgb(body->text->colour), 0.25f);
    EXPECT_GT(lettering, 0.02f) << "the text is drawn";
    EXPECT_LT(lettering, 0.5f);
    EXPECT_EQ(Time::timeScale(), 0) << "the game waits while the player reads";
    tap(*node("CloseBtn", "Help"));
    EXPECT_FALSE(node("Body", "Help"));
    EXPECT_EQ(Time::timeScale(), 1);
}
