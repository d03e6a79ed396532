/*
 * Puts the menu's yes/no questions through one shared dialog. A question method hands its texts
 * and an action to SetPopUpDetails, which clears the yes button, fills in the texts, adds the
 * listeners and only then shows the dialog. The action comes from the caller, from a built-in
 * link, or from a behaviour and a handler name that are resolved when the button is pressed. A
 * static reference, claimed in onStart, marks the live dialog.
 */
#include "frontend/MainMenuPopUp.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/services/AppServices.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace {
// A button's label is the first text among its children.
void setButtonLabel(const Ref<Button>& button, const std::string& label) {
    // The search goes child by child and stops at the first text found, so further texts on the
    // button keep their content. A missing button, or one without a text, is left alone.
    if (!button) return;
    for (const auto& child : button->object().children())
        if (Ref<Text> text = child->getComponentInChildren<Text>(true)) {
            text->text = label;
            return;
        }
}
}  // namespace

void MainMenuPopUp::onStart() {
    // Hiding comes before the duplicate check so that a second dialog does not stay on screen
    // after it stands down.
    hideDialog();
    if (instance && instance.get() != this) {
        // A second dialog stands down; the live one keeps serving the menu.
        setEnabled(false);
        // Returning here leaves the shared reference on the first dialog and adds no listeners for
        // this one.
        return;
    }
    instance = Ref<MainMenuPopUp>(this);
    Ref<MainMenuPopUp> self(this);
    // These listeners make both buttons close the dialog before a question has been set. The one
    // on the yes button lasts until the first ResetPopup, the one on the no button stays.
    if (positiveButton) positiveButton->addListener(self, [self] { self->PositiveButtonCallBack(); });
    if (negativeButton) negativeButton->addListener(self, [self] { self->NegativeButtonCallBack(); });
}

void MainMenuPopUp::hideDialog() { setActiveIfSet(Dialog, false); }

void MainMenuPopUp::PositiveButtonCallBack() { hideDialog(); }
void MainMenuPopUp::NegativeButtonCallBack() { hideDialog(); }

void MainMenuPopUp::ResetPopup() {
    // Only the yes button is cleared. Its listener from the previous question has to go, or one
    // press would run the old action along with the new one.
    if (positiveButton) positiveButton->removeAllListeners();
}

void MainMenuPopUp::SetPopUpDetails(std::string popUpName, std::string heading, std::string positiveButtonText,
                                    std::string negativeButtonText, std::string instruction, Action positiveCall,
                                    Action negativeCall) {
    // This must come before the new listener is added below, since it would otherwise remove that
    // one too.
    ResetPopup();
    // The scene object itself takes the name of the current question, so the object's name changes
    // with each call.
    object().name = std::move(popUpName);
    if (headingText) headingText->text = std::move(heading);
    if (instructionText) instructionText->text = std::move(instruction);
    setButtonLabel(positiveButton, positiveButtonText);
    setButtonLabel(negativeButton, negativeButtonText);
    Ref<MainMenuPopUp> self(this);
    auto hide = [self] { self->hideDialog(); };
    // ResetPopup has removed the closing listener of onStart, so an empty action needs `hide`
    // added again. A given action is the only listener added here, and closing the dialog is then
    // not part of the yes press.
    if (positiveButton) {
        if (positiveCall)
            positiveButton->addListener(self, std::move(positiveCall));
        else
            positiveButton->addListener(self, hide);
    }
    // The no button still has its closing listener from onStart, so a negativeCall runs in
    // addition to closing, not instead of it.
    if (negativeButton) {
        if (negativeCall)
            negativeButton->addListener(self, std::move(negativeCall));
        else
            negativeButton->addListener(self, hide);
    }
    // A missing root is only logged: the texts and listeners are already in place, and the call
    // below is still made.
    if (!Dialog) Log::error("MainMenuPopUp: the dialog has no root object to show");
    setActiveIfSet(Dialog, true);
}

// The heading doubles as the object's name, and the empty last action makes "No" just close the
// dialog. For example, Exit names the object "Exit" and shows "Exit" as its heading.
void MainMenuPopUp::question(const char* heading, const char* text, Action positiveCall) {
    SetPopUpDetails(heading, heading, "Yes", "No", text, std::move(positiveCall), {});
}

void MainMenuPopUp::PrivcyPolicy(Action positiveCall) {
    question("Privacy Policy", "Do you want to review our Privcy Policy ?", std::move(positiveCall));
}
void MainMenuPopUp::PrivcyPolicy() {
    // The address is a static read inside the lambda, so a value changed while the question is
    // open still takes effect when "Yes" is pressed.
    PrivcyPolicy([] { AppServices::openUrl(privacyPolicyUrl); });
}
void MainMenuPopUp::MoreGames(Action positiveCall) {
    question("More Games", "Do you want to try more games from our store ?", std::move(positiveCall));
}
void MainMenuPopUp::MoreGames() {
    MoreGames([] { AppServices::openUrl(developerPageUrl); });
}
void MainMenuPopUp::Rateus(Action positiveCall) {
    question("Rate Us", " Share your valuable feedback with us ?", std::move(positiveCall));
}
void MainMenuPopUp::Rateus() {
    // The link is joined at the press from the prefix and this app's identifier, so the prefix has
    // to end right where the identifier begins.
    Rateus([] { AppServices::openUrl(storePagePrefix + AppServices::appIdentifier()); });
}
void MainMenuPopUp::Exit(Action positiveCall) {
    question("Exit", " Sure! you want to quit ?", std::move(positiveCall));
}
void MainMenuPopUp::WatchVideo(Action positiveCall) {
    question("Watch Ad", "Do you want to watch AD to get extra cash ?", std::move(positiveCall));
}
void MainMenuPopUp::DoubleReward(Action positiveCall) {
    question("Double Reward", "You want to watch ad to double your reward ?", std::move(positiveCall));
}
void MainMenuPopUp::FreeGrenades(Action positiveCall) {
    question("Watch Ad", "You want to watch ad to get free Grenades ?", std::move(positiveCall));
}

// Turns a behaviour and a handler name into an action. Nothing is checked here: both are captured
// by value and looked up at the press, so a wrong name shows up as a log error only then.
MainMenuPopUp::Action MainMenuPopUp::handlerAction(Ref<Behaviour> target, std::string handler) {
    return [target, handler] {
        Behaviour* b = target.get();
        // The target may be gone by the time the button is pressed, in which case the press does
        // nothing.
        if (!b) return;
        // The 0 asks for the form without arguments, which matters for names registered with
        // several argument counts.
        if (const HandlerInfo* h = b->classInfo().findHandler(handler, 0))
            h->call(b, {});
        else
            Log::errorf("MainMenuPopUp: {} has no handler '{}'", b->classInfo().name, handler);
    };
}

void MainMenuPopUp::PrivcyPolicy(Ref<Behaviour> target, std::string handler) {
    PrivcyPolicy(handlerAction(target, std::move(handler)));
}
void MainMenuPopUp::MoreGames(Ref<Behaviour> target, std::string handler) {
    MoreGames(handlerAction(target, std::move(handler)));
}
void MainMenuPopUp::Rateus(Ref<Behaviour> target, std::string handler) {
    Rateus(handlerAction(target, std::move(handler)));
}
void MainMenuPopUp::Exit(Ref<Behaviour> target, std::string handler) {
    Exit(handlerAction(target, std::move(handler)));
}
void MainMenuPopUp::WatchVideo(Ref<Behaviour> target, std::string handler) {
    WatchVideo(handlerAction(target, std::move(handler)));
}
void MainMenuPopUp::DoubleReward(Ref<Behaviour> target, std::string handler) {
    DoubleReward(handlerAction(target, std::move(handler)));
}
void MainMenuPopUp::FreeGrenades(Ref<Behaviour> target, std::string handler) {
    FreeGrenades(handlerAction(target, std::move(handler)));
}

REGISTER_CLASS(MainMenuPopUp, Behaviour) {
    c.staticField("instance", &MainMenuPopUp::instance);
    c.staticField("privacyPolicyUrl", &MainMenuPopUp::privacyPolicyUrl);
    c.staticField("developerPageUrl", &MainMenuPopUp::developerPageUrl);
    c.staticField("storePagePrefix", &MainMenuPopUp::storePagePrefix);
    c.field("headingText", &MainMenuPopUp::headingText);
    c.field("instructionText", &MainMenuPopUp::instructionText);
    c.field("positiveButton", &MainMenuPopUp::positiveButton);
    c.field("negativeButton", &MainMenuPopUp::negativeButton);
    c.field("Dialog", &MainMenuPopUp::Dialog);
    c.handler("PositiveButtonCallBack", &MainMenuPopUp::PositiveButtonCallBack);
    c.handler("NegativeButtonCallBack", &MainMenuPopUp::NegativeButtonCallBack);
    c.handler("ResetPopup", &MainMenuPopUp::ResetPopup);
    // Three names are registered twice, with no argument and with two; the lookup by name and
    // argument count tells them apart. The casts are needed because the methods are overloaded.
    // The forms that take an Action are not registered.
    c.handler("PrivcyPolicy", static_cast<void (MainMenuPopUp::*)()>(&MainMenuPopUp::PrivcyPolicy));
    c.handler("MoreGames", static_cast<void (MainMenuPopUp::*)()>(&MainMenuPopUp::MoreGames));
    c.handler("Rateus", static_cast<void (MainMenuPopUp::*)()>(&MainMenuPopUp::Rateus));
    c.handler("PrivcyPolicy",
              static_cast<void (MainMenuPopUp::*)(Ref<Behaviour>, std::string)>(&MainMenuPopUp::PrivcyPolicy));
    c.handler("MoreGames",
              static_cast<void (MainMenuPopUp::*)(Ref<Behaviour>, std::string)>(&MainMenuPopUp::MoreGames));
    c.handler("Rateus", static_cast<void (MainMenuPopUp::*)(Ref<Behaviour>, std::string)>(&MainMenuPopUp::Rateus));
    // From here on the questions have no built-in action, so only the form with a target and a
    // handler name exists for them.
    c.handler("Exit", static_cast<void (MainMenuPopUp::*)(Ref<Behaviour>, std::string)>(&MainMenuPopUp::Exit));
    c.handler("WatchVideo",
              static_cast<void (MainMenuPopUp::*)(Ref<Behaviour>, std::string)>(&MainMenuPopUp::WatchVideo));
    c.handler("DoubleReward",
              static_cast<void (MainMenuPopUp::*)(Ref<Behaviour>, std::string)>(&MainMenuPopUp::DoubleReward));
    c.handler("FreeGrenades",
              static_cast<void (MainMenuPopUp::*)(Ref<Behaviour>, std::string)>(&MainMenuPopUp::FreeGrenades));
}
