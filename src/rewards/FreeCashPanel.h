#pragma once
// The free-cash popup of the main menu: a main page and sub-pages whose titles type themselves out,
// and a timed cash reward whose countdown keeps running while the app is closed (the moment and the
// wait left are kept in the store).
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Clock.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflect.h"

class Animator;
class Text;

class FreeCashPanel : public Behaviour {
public:
    enum class rewards { Cash, Gold };

    // One page of the popup.
    struct PanelSystem {
        Ref<SceneObject> panel;
        Ref<Text> TitleMsg;
        float msgSpeed = 0.2f;  // seconds per typed character

        void Enable();
        void Disable();
        Routine typeMessage(std::string message);
    };

    Ref<Animator> anim;  // found among the popup's children before the first frame
    rewards RewardType = rewards::Cash;
    Ref<Text> FreeCashTimeTxt;
    float TimeInSecondsToRewardAfter = 1800;
    int TimerReward = 250;
    int videoReward = 250;
    Ref<SceneObject> TapJoyPanel;
    float rewardTime = 0;       // seconds still to wait
    LocalDateTime currentDate;  // the moment of the start check
    float Difference = 0;       // seconds from "LastGameTime" to then, never below 0
    bool canCollectReward = false;
    std::vector<PanelSystem> Panels;
    std::string tempMsg;

    void onStart() override;
    void onUpdate() override;

    void OpenPanel(std::string name);
    void ClosePanel(std::string name);
    void CollectTimerReward();
    void TJPanel(bool enable);
    void setTitleMessage(int CurrentPanel, std::string TitleMessage);
    void TapJoyRewards() {}
    void VideoRewards() {}

    // "Collect In:\n00h 30m 00s" for 1800 seconds; never negative.
    static std::string countdownText(float seconds);

private:
    void showCollectable();
    std::string titleFor(const std::string& page) const;
    long long shownSeconds_ = -1;  // the whole seconds the label shows, -1 when it shows no countdown
};

template <>
struct ValueTraits<FreeCashPanel::PanelSystem> : RecordTraits<FreeCashPanel::PanelSystem> {};
