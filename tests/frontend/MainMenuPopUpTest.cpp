// The menu's yes/no dialog: its texts, "Yes" wired only to the latest question's action, "No"
// always closing, the questions' links, one live dialog, and a dialog with parts missing.
#include <gtest/gtest.h>

#include "FreshRun.h"
#include "frontend/MainMenuPopUp.h"
#include "frontend/UIController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// The labels are raw pointers into objects the engine holds, and they stay null until make() has
// run.
struct MainMenuPopUpTest : ::testing::Test {
    FreshRun run;
    Engine engine;
    MainMenuPopUp* dialog = nullptr;
    Text* yesLabel = nullptr;
    Text* noLabel = nullptr;

    // Hands back the button and, through label, its text. The dialog has no field for that text,
    // so it must find it beneath the button.
    Button& button(SceneObject& parent, const char* name, Text*& label) {
        auto& o = engine.createObject(name, &parent);
        label = &engine.createObject("Label", &o).addComponent<Text>();
        return o.addComponent<Button>();
    }
    MainMenuPopUp& make() {
        auto& o = engine.createObject("Dialogs");
        dialog = &o.addComponent<MainMenuPopUp>();
        // A child of the component's own object, so hiding it leaves the component active. It
        // starts visible, which lets the test see that starting closes it.
        dialog->Dialog = childObject(engine, o, "Dialog", true);
        dialog->headingText = Ref<Text>(&engine.createObject("Heading", dialog->Dialog.get()).addComponent<Text>());
        dialog->instructionText =
            Ref<Text>(&engine.createObject("Question", dialog->Dialog.get()).addComponent<Text>());
        dialog->positiveButton = Ref<Button>(&button(*dialog->Dialog, "Yes", yesLabel));
        dialog->negativeButton = Ref<Button>(&button(*dialog->Dialog, "No", noLabel));
        // The parts are all assigned before this frame, in which the dialog starts.
        engine.runFrame();
        return *dialog;
    }
};
}  // namespace

TEST_F(MainMenuPopUpTest, AQuestionFillsTheTextsAndItsActionKeepsTheDialogOpen) {
    make();
    EXPECT_FALSE(dialog->Dialog->activeSelf());
    EXPECT_EQ(MainMenuPopUp::instance.get(), dialog);
    int privacy = 0, video = 0;
    dialog->PrivcyPolicy([&] { ++privacy; });
    // The heading also becomes the name of the object that carries the component.
    EXPECT_EQ(dialog->object().name, "Privacy Policy");
    EXPECT_EQ(dialog->headingText->text, "Privacy Policy");
    EXPECT_EQ(dialog->instructionText->text, "Do you want to review our Privcy Policy ?");
    EXPECT_EQ(yesLabel->text, "Yes");
    EXPECT_EQ(noLabel->text, "No");
    EXPECT_TRUE(dialog->Dialog->activeSelf());

    // Asked while the first question is still open. Its action must replace the earlier one, since
    // adding to it would make Yes run both.
    dialog->WatchVideo([&] { ++video; });
    EXPECT_EQ(dialog->instructionText->text, "Do you want to watch AD to get extra cash ?");
    dialog->positiveButton->press();
    EXPECT_EQ(privacy, 0);  // the earlier question's action is gone
    EXPECT_EQ(video, 1);
    EXPECT_TRUE(dialog->Dialog->activeSelf());
    dialog->negativeButton->press();
    EXPECT_FALSE(dialog->Dialog->activeSelf());
}

TEST_F(MainMenuPopUpTest, TheMenusQuestionsOpenTheirLinksOnYes) {
    make();
    // Each link is different, so a question that opens the wrong one, or none at all, fails the
    // comparison with the latest link.
    MainMenuPopUp::privacyPolicyUrl = "https://example.org/p";
    MainMenuPopUp::developerPageUrl = "https://example.org/d";
    struct Case {
        // A pointer to a member function lets one loop put all three of the menu's questions.
        void (UIController::*ask)();
        const char* heading;
        std::string url;
    };
    // The menu is given no reference to the dialog, so its questions have to find the live one
    // themselves.
    auto& menu = engine.createObject("Menu").addComponent<UIController>();
    for (Case c : {Case{&UIController::PrivcyPolicy, "Privacy Policy", "https://example.org/p"},
                   {&UIController::MoreGames, "More Games", "https://example.org/d"},
                   {&UIController::Rateus, "Rate Us", "market://details?id=" + AppServices::appIdentifier()}}) {
        SCOPED_TRACE(c.heading);
        (menu.*c.ask)();
        EXPECT_EQ(dialog->headingText->text, c.heading);
        dialog->positiveButton->press();
        EXPECT_EQ(AppServices::openedUrls.back(), c.url);
        EXPECT_TRUE(dialog->Dialog->activeSelf());  // opening a link does not close it
    }
}

TEST_F(MainMenuPopUpTest, AYesWithoutActionCloses) {
    make();
    // With an empty action, Yes behaves like No and closes the dialog. With a real action the
    // dialog stays open.
    dialog->Exit({});
    // Compared character by character, including the leading space.
    EXPECT_EQ(dialog->instructionText->text, " Sure! you want to quit ?");
    dialog->positiveButton->press();
    EXPECT_FALSE(dialog->Dialog->activeSelf());
}

TEST_F(MainMenuPopUpTest, ASecondDialogStandsDownWhileTheFirstLives) {
    make();
    auto& second = engine.createObject("Second").addComponent<MainMenuPopUp>();
    engine.runFrame();
    EXPECT_EQ(MainMenuPopUp::instance.get(), dialog);
    // The second copy only disables itself, and its object remains in the scene.
    EXPECT_FALSE(second.enabled());
    // Once the first is gone, a new copy takes over.
    Object::destroy(dialog->object());
    // Lets the destruction take effect before the third dialog starts and looks for a live one.
    engine.runFrame();
    auto& third = engine.createObject("Third").addComponent<MainMenuPopUp>();
    engine.runFrame();
    EXPECT_EQ(MainMenuPopUp::instance.get(), &third);
}

TEST_F(MainMenuPopUpTest, ADialogWithPartsMissingStillAsksWithoutCrashing) {
    // None of the fields is assigned, so both questions run without a root, texts or buttons.
    auto& bare = engine.createObject("Bare").addComponent<MainMenuPopUp>();
    engine.runFrame();
    LogCapture log;
    bare.Rateus();
    bare.WatchVideo([] {});
    EXPECT_TRUE(log.containsError("no root object"));
    // The name still follows the latest question, although there is no heading text to fill.
    EXPECT_EQ(bare.object().name, "Watch Ad");
}
