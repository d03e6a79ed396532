/*
 * Runs a popup that pays a timed cash reward and shows pages with typed titles. The wait is stored
 * as a pair, the seconds left and the moment they were true; onStart subtracts the time since that
 * moment, onUpdate counts down in memory, and collecting or closing writes a new pair.
 * canCollectReward switches between the two states: while it is set the countdown rests and
 * CollectTimerReward pays. OpenPanel picks a page by its object's name and starts a routine that
 * types its title, and ClosePanel stops the routines or, for the main page, destroys the popup.
 */
#include "rewards/FreeCashPanel.h"

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/media/Animator.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Text.h"
#include "state/Constants.h"
#include "state/DateCodec.h"
#include "state/PrefKeys.h"

namespace {
// OpenPanel and ClosePanel compare these with the names of the page objects, so they must match
// exactly; a name that matches no page opens nothing and logs nothing.
constexpr const char* kMainPanel = "MainPanel";
constexpr const char* kTimerRunningPanel = "TimerRewardPanel_timer_running";
constexpr const char* kNoTimerPanel = "TimerRewardPanel_No_Timer";
}  // namespace

void FreeCashPanel::PanelSystem::Enable() { setActiveIfSet(panel, true); }
void FreeCashPanel::PanelSystem::Disable() { setActiveIfSet(panel, false); }

// The message is taken by value because the routine is suspended between characters and outlives
// the caller's string.
Routine FreeCashPanel::PanelSystem::typeMessage(std::string message) {
    // The page lives in a list that the console may resize while this types: keep copies, never `this`.
    Ref<Text> title = TitleMsg;
    const float speed = msgSpeed;
    if (title) title->text.clear();
    // Each character waits first and is then added, so "Free Cash" (9 characters) at 0.2 seconds
    // takes about 1.8 seconds. The label is tested again after each wait, as it may have gone in
    // the meantime.
    for (char c : message) {
        co_await seconds(speed);
        if (title) title->text += c;
    }
}

std::string FreeCashPanel::countdownText(float seconds) {
    // Fractions are dropped and negative input becomes 0. For 3725.9 seconds the total is 3725,
    // giving 01h 02m 05s; the hours are not wrapped at 24.
    const long long total = seconds > 0 ? static_cast<long long>(seconds) : 0;
    return fmt::format("Collect In:\n{:02}h {:02}m {:02}s", total / 3600, total / 60 % 60, total % 60);
}

void FreeCashPanel::showCollectable() {
    rewardTime = 0;
    // Forgetting the last shown second makes the next countdown write its label on its first
    // frame, replacing the "Collect!" text.
    shownSeconds_ = -1;
    canCollectReward = true;
    if (FreeCashTimeTxt) FreeCashTimeTxt->text = "Collect!\n" + std::to_string(TimerReward) + " Cash";
}

void FreeCashPanel::onStart() {
    anim = object().getComponentInChildren<Animator>(true);
    Prefs& prefs = Prefs::current();
    // Held until the method returns, so the writes of either branch and the moment written below
    // land together.
    Prefs::Transaction starting(prefs);
    if (!prefs.hasKey(PrefKeys::kRewardTimer)) {
        // The first reward is collectable at once; storing no wait (rather than the full one) keeps
        // it collectable when the popup is closed without collecting and opened again.
        prefs.setFloat(PrefKeys::kRewardTimer, 0);
        showCollectable();
        if (FreeCashTimeTxt) FreeCashTimeTxt->text += " ";
    } else {
        currentDate = Clock::localNow();
        const std::string last = prefs.getString(PrefKeys::kLastGameTime);
        const std::optional<std::int64_t> lastUtc = DateCodec::fromBinaryText(last);
        if (!lastUtc && !last.empty())
            Log::errorf("FreeCashPanel: the stored LastGameTime \"{}\" is not a date; the wait counts from now", last);
        // A clock set back before the stored moment counts as no time passed, so it never adds wait.
        const double elapsed = lastUtc ? static_cast<double>(Clock::utcMillis() - *lastUtc) / 1000.0 : 0.0;
        Difference = static_cast<float>(elapsed > 0 ? elapsed : 0);
        // With 1800 seconds stored and 600 passed, 1200 remain. With 2400 passed the result is
        // -600, which counts as collectable and is reset to 0 by showCollectable.
        rewardTime = prefs.getFloat(PrefKeys::kRewardTimer) - Difference;
        if (rewardTime > 0)
            canCollectReward = false;
        else
            showCollectable();
    }
    // An existing moment is left alone, because the stored wait was measured from it. Moving it
    // forward without also shortening the wait would throw away the time already served.
    if (!prefs.hasKey(PrefKeys::kLastGameTime))
        prefs.setString(PrefKeys::kLastGameTime, DateCodec::toBinaryText(Clock::utcMillis()));
    Log::debug("================================================================");
    Log::debugf("reward time : {}", rewardTime);
    Log::debugf("Last game time : {}", prefs.getString(PrefKeys::kLastGameTime));
    Log::debugf("Difference : {}", Difference);
    Log::debugf("Reward Time Pref : {}", prefs.getFloat(PrefKeys::kRewardTimer));
    Log::debug("================================================================");
    OpenPanel(kMainPanel);
}

void FreeCashPanel::onUpdate() {
    if (canCollectReward) return;
    // The test comes before the subtraction, so the frame in which the wait runs out still shows
    // 00h 00m 00s and the reward becomes collectable on the following frame.
    if (rewardTime <= 0) {
        showCollectable();
        return;
    }
    rewardTime -= Time::deltaTime();
    // The label changes once a second; writing it only then keeps the frame free of allocations.
    const long long shown = rewardTime > 0 ? static_cast<long long>(rewardTime) : 0;
    if (shown == shownSeconds_) return;
    shownSeconds_ = shown;
    if (FreeCashTimeTxt) FreeCashTimeTxt->text = countdownText(rewardTime);
}

void FreeCashPanel::CollectTimerReward() {
    // A press during the wait pays nothing and opens the page that tells the time left.
    if (!canCollectReward) {
        OpenPanel(kTimerRunningPanel);
        return;
    }
    Prefs& prefs = Prefs::current();
    {
        // The cash lands with the wait and the moment it started, so an app killed before the
        // popup closes counts the wait down instead of paying again, and never waits unpaid.
        Prefs::Transaction paying(prefs);
        Constants::SetTotalCash(TimerReward);
        prefs.setFloat(PrefKeys::kRewardTimer, TimeInSecondsToRewardAfter);
        prefs.setString(PrefKeys::kLastGameTime, DateCodec::toBinaryText(Clock::utcMillis()));
    }
    if (Ref<UIController> ui = Object::findSingle<UIController>()) ui->UpdateTotalCashUI();
    canCollectReward = false;
    // With canCollectReward cleared, onUpdate resumes counting from the wait just stored, 1800
    // seconds by default.
    rewardTime = prefs.getFloat(PrefKeys::kRewardTimer);
    OpenPanel(kNoTimerPanel);
}

std::string FreeCashPanel::titleFor(const std::string& page) const {
    if (page == kMainPanel) return "Free Cash";
    if (page == "TapjoyPanel") return "Complete offers to earn \n Free Cash";
    if (page == "VideoCashPanel") return "Watch video to earn \n" + std::to_string(videoReward) + " Cash";
    // The countdown is copied from the label as it reads when the page opens; the typed title does
    // not tick along with it.
    if (page == kTimerRunningPanel)
        return "Earn " + std::to_string(TimerReward) + " FREE CASH! \n" +
               (FreeCashTimeTxt ? FreeCashTimeTxt->text : "") + "\n \n Watch Video or Complete offer to earn more Cash";
    // The time to come back is fixed text that agrees with the default wait of 1800 seconds, so a
    // different TimeInSecondsToRewardAfter needs this text changed as well.
    if (page == kNoTimerPanel)
        return "Congratulations!\n You have earned " + std::to_string(TimerReward) + " Cash\nCome back in: \n 30m 00s";
    return "";
}

void FreeCashPanel::OpenPanel(std::string name) {
    tempMsg.clear();
    for (std::size_t i = 0; i < Panels.size(); ++i) {
        PanelSystem& page = Panels[i];
        if (!page.panel) continue;
        if (page.panel->name == name) {
            page.Enable();
            tempMsg = titleFor(name);
            setTitleMessage(static_cast<int>(i), tempMsg);
        } else if (page.panel->name != kMainPanel) {
            page.Disable();
        }
    }
}

void FreeCashPanel::setTitleMessage(int CurrentPanel, std::string TitleMessage) {
    // OpenPanel passes a valid index, but this method is also registered as a handler, so an index
    // from elsewhere is checked before it reaches the list.
    if (CurrentPanel < 0 || CurrentPanel >= static_cast<int>(Panels.size())) return;
    startRoutine(Panels[static_cast<std::size_t>(CurrentPanel)].typeMessage(std::move(TitleMessage)));
}

void FreeCashPanel::ClosePanel(std::string name) {
    for (PanelSystem& page : Panels) {
        if (!page.panel || page.panel->name != name) continue;
        page.Disable();
        // Stops a title that is still being typed; this reaches all routines of the popup, the
        // main page's title included.
        stopAllRoutines();
    }
    if (name != kMainPanel) return;
    if (anim) anim->setTrigger("In");
    if (!canCollectReward) {
        Prefs& prefs = Prefs::current();
        Prefs::Transaction keeping(prefs);
        // The moment and the wait must change together: a new wait with the old moment would
        // subtract the same time twice at the next start. Closing with 1200 seconds left and
        // returning 300 seconds later leaves 900.
        prefs.setString(PrefKeys::kLastGameTime, DateCodec::toBinaryText(Clock::utcMillis()));
        prefs.setFloat(PrefKeys::kRewardTimer, rewardTime > 0 ? rewardTime : 0);
    }
    Object::destroy(object());
}

void FreeCashPanel::TJPanel(bool enable) { setActiveIfSet(TapJoyPanel, enable); }

// A nested record: registered by hand, as the registration macro takes a plain name.
static const RecordRegistrar<FreeCashPanel::PanelSystem> freeCashPageRegistrar(
    "FreeCashPanel.PanelSystem", [](RecordBuilder<FreeCashPanel::PanelSystem>& r) {
        r.field("panel", &FreeCashPanel::PanelSystem::panel);
        r.field("TitleMsg", &FreeCashPanel::PanelSystem::TitleMsg);
        r.field("msgSpeed", &FreeCashPanel::PanelSystem::msgSpeed);
    });

REGISTER_CLASS(FreeCashPanel, Behaviour) {
    // The numbers follow the order of the rewards enum and must be kept in step with it.
    Reflect::defineEnum<FreeCashPanel::rewards>("FreeCashPanel::rewards", {{"Cash", 0}, {"Gold", 1}});
    c.field("anim", &FreeCashPanel::anim);
    c.field("RewardType", &FreeCashPanel::RewardType);
    c.field("FreeCashTimeTxt", &FreeCashPanel::FreeCashTimeTxt);
    c.field("TimeInSecondsToRewardAfter", &FreeCashPanel::TimeInSecondsToRewardAfter);
    c.field("TimerReward", &FreeCashPanel::TimerReward);
    c.field("videoReward", &FreeCashPanel::videoReward);
    c.field("TapJoyPanel", &FreeCashPanel::TapJoyPanel);
    c.field("rewardTime", &FreeCashPanel::rewardTime);
    c.field("Difference", &FreeCashPanel::Difference);
    c.field("canCollectReward", &FreeCashPanel::canCollectReward);
    c.field("Panels", &FreeCashPanel::Panels);
    c.field("tempMsg", &FreeCashPanel::tempMsg);
    c.handler("OpenPanel", &FreeCashPanel::OpenPanel);
    c.handler("ClosePanel", &FreeCashPanel::ClosePanel);
    c.handler("CollectTimerReward", &FreeCashPanel::CollectTimerReward);
    c.handler("TJPanel", &FreeCashPanel::TJPanel);
    c.handler("setTitleMessage", &FreeCashPanel::setTitleMessage);
    c.handler("TapJoyRewards", &FreeCashPanel::TapJoyRewards);
    c.handler("VideoRewards", &FreeCashPanel::VideoRewards);
}
