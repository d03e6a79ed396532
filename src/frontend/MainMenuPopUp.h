#pragma once
// The main menu's one yes/no dialog: each question fills in its heading, question and button texts
// and wires "Yes" to the caller's action; "No" always closes it.
#include <functional>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Button;
class Text;

class MainMenuPopUp : public Behaviour {
public:
    using Action = std::function<void()>;

    static inline Ref<MainMenuPopUp> instance;

    // Where the dialog's own questions lead; settings of the build, apart from the menu's direct links.
    static inline std::string privacyPolicyUrl = "https://curbside.example.com/privacy";
    static inline std::string developerPageUrl = "https://curbside.example.com/games";
    static inline std::string storePagePrefix = "market://details?id=";

    // Set in the scene.
    Ref<Text> headingText;
    Ref<Text> instructionText;
    Ref<Button> positiveButton;
    Ref<Button> negativeButton;
    Ref<SceneObject> Dialog;

    void onStart() override;

    // Either action may be empty: an empty one closes the dialog.
    void SetPopUpDetails(std::string popUpName, std::string heading, std::string positiveButtonText,
                         std::string negativeButtonText, std::string instruction, Action positiveCall,
                         Action negativeCall);
    void PositiveButtonCallBack();
    void NegativeButtonCallBack();
    void ResetPopup();

    void PrivcyPolicy(Action positiveCall);
    void PrivcyPolicy();
    void MoreGames(Action positiveCall);
    void MoreGames();
    void Rateus(Action positiveCall);
    void Rateus();
    void Exit(Action positiveCall);
    void WatchVideo(Action positiveCall);
    void DoubleReward(Action positiveCall);
    void FreeGrenades(Action positiveCall);

    // The same questions for buttons and the console: the yes action is a handler (no arguments)
    // of a behaviour, held weakly.
    void PrivcyPolicy(Ref<Behaviour> target, std::string handler);
    void MoreGames(Ref<Behaviour> target, std::string handler);
    void Rateus(Ref<Behaviour> target, std::string handler);
    void Exit(Ref<Behaviour> target, std::string handler);
    void WatchVideo(Ref<Behaviour> target, std::string handler);
    void DoubleReward(Ref<Behaviour> target, std::string handler);
    void FreeGrenades(Ref<Behaviour> target, std::string handler);

    static Action handlerAction(Ref<Behaviour> target, std::string handler);

private:
    void question(const char* heading, const char* text, Action positiveCall);
    void hideDialog();
};
