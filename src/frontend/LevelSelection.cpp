/*
 * Drives the level menu: which levels can be chosen, how they look and which objectives are listed
 * for one. Progress is kept in Prefs under keys built from UIController's selected mission mode,
 * so that mode must be set before anything here reads or writes it. CheckToUpdateLevelsUnlock
 * turns the stored count into button states, and a click then stores the chosen level in
 * UIController, where the static progress functions look for it. Level numbers count from 1, while
 * the lists behind them count from 0.
 */
#include "frontend/LevelSelection.h"

#include <algorithm>

#include "audio/SoundController.h"
#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/PrefKeys.h"

// Gives 0 for a mode that has never been set up; Initialize stores 1 there, which opens the first
// level.
int LevelSelection::GetTotalUnlockLevels() {
    return Prefs::current().getInt(PrefKeys::missionMode(UIController::SelectedMissionMode), 0);
}

// Moves progress on only when the selected level is the highest one unlocked: with 4 unlocked,
// level 4 makes it 5, while replaying level 2 changes nothing. Levels above 9 are ignored, so
// selecting level 9 can raise the count to 10 at most.
void LevelSelection::SetTotalUnlockLevels() {
    if (UIController::SelectedLevel > 9) return;
    int unlocked = GetTotalUnlockLevels();
    if (UIController::SelectedLevel == unlocked)
        Prefs::current().setInt(PrefKeys::missionMode(UIController::SelectedMissionMode), unlocked + 1);
}

int LevelSelection::GetTotalStarsInEachLevel(int levelno) {
    return Prefs::current().getInt(PrefKeys::missionModeStars(UIController::SelectedMissionMode, levelno), 0);
}

// newVal is added to the stored stars rather than replacing them, and the sum is capped at 3: a
// stored 1 and a newVal of 1 give 2. Whether anything is written depends on
// UIController::LevelStar, which must exceed the stored count.
void LevelSelection::SetTotalStarsInEachLevel(int newVal) {
    int old = GetTotalStarsInEachLevel(UIController::SelectedLevel);
    if (UIController::LevelStar <= old) return;
    Prefs::current().setInt(PrefKeys::missionModeStars(UIController::SelectedMissionMode, UIController::SelectedLevel),
                            std::min(3, old + newVal));
}

void LevelSelection::onEnable() { setActiveIfSet(DiscriptionPanel, false); }

void LevelSelection::onStart() {
    Initialize();
    CheckToUpdateLevelsUnlock();
    uiController = Object::findSingle<UIController>();
    soundController = Object::findSingle<SoundController>();
}

// Writes only when the key is absent, so calling it again never resets progress.
void LevelSelection::Initialize() {
    std::string key = PrefKeys::missionMode(UIController::SelectedMissionMode);
    if (!Prefs::current().hasKey(key)) Prefs::current().setInt(key, 1);
}

namespace {
// A null face keeps the current sprite, which is how a short image list is handled. The level's
// first child is shown only when the level is unlocked.
void setLevelButton(SceneObject& level, const std::string* face, bool unlocked) {
    if (Ref<Button> button = level.getComponent<Button>()) button->interactable = unlocked;
    if (face)
        if (Ref<Image> image = level.getComponent<Image>()) image->sprite = *face;
    if (SceneObject* marker = level.child(0)) marker->setActive(unlocked);
}
}  // namespace

void LevelSelection::CheckToUpdateLevelsUnlock() {
    // Repeated here because this can also be called by itself, after a change to a mission mode
    // that has no stored count yet.
    Initialize();
    setActiveIfSet(DiscriptionPanel, false);
    // kLockedFace is the highest face index used for locking, so the list must be longer than that
    // before its entries are read.
    const bool hasFaces = LevelImgList.size() > static_cast<std::size_t>(kLockedFace);
    if (!hasFaces)
        Log::errorf("LevelSelection: {} level faces set, 4 needed; the faces stay as they are", LevelImgList.size());
    // Every button is locked first and the unlocked ones are opened afterwards, so no button keeps
    // a state from a mode shown earlier.
    for (const Ref<SceneObject>& level : levelList)
        if (level) setLevelButton(*level, hasFaces ? &LevelImgList[kLockedFace] : nullptr, false);

    int unlocked = GetTotalUnlockLevels();
    const int buttons = static_cast<int>(levelList.size());
    // The stored count may not fit this menu: 10 unlocked with 8 buttons would run past the end of
    // levelList below. Only the local value is clamped; the stored one is left as it is.
    if (unlocked > buttons || unlocked < 0) {
        Log::errorf("LevelSelection: {} levels unlocked but {} level buttons; showing what fits", unlocked, buttons);
        unlocked = std::clamp(unlocked, 0, buttons);
    }
    LocalCounter = 0;
    for (int i = 0; i < unlocked; ++i) {
        if (levelList[i]) setLevelButton(*levelList[i], hasFaces ? &LevelImgList[LocalCounter] : nullptr, true);
        // Unlocked levels take the first kUnlockedFaces faces in turn, starting again at 0. The
        // counter moves on even for an unset button, so the pattern still follows the level
        // number.
        LocalCounter = (LocalCounter + 1) % kUnlockedFaces;
    }
}

// The selection is stored in a static of UIController, which the unlock and star functions read
// later.
void LevelSelection::LevelsClick(int val) {
    UIController::SelectedLevel = val;
    if (soundController) soundController->ButtonSoundPlay();
}

// Level 1 reads element 0 of the selected mode's list. A mode other than 1 to 3 gives 0 without a
// message, while a level outside the list gives 0 and logs an error.
int LevelSelection::objectiveCount(int val) const {
    const std::vector<int>* tasks = nullptr;
    switch (UIController::SelectedMissionMode) {
        case 1: tasks = &EasyModeNoOfTask; break;
        case 2: tasks = &MediumModeNoOfTask; break;
        case 3: tasks = &HardModeNoOfTask; break;
        default: return 0;
    }
    if (val < 1 || val > static_cast<int>(tasks->size())) {
        Log::errorf("LevelSelection.LevelObjectiveDescription: no objective count for level {}", val);
        return 0;
    }
    return (*tasks)[val - 1];
}

void LevelSelection::hideObjectives() {
    for (const Ref<SceneObject>& objective : totalObjectivesList) setActiveIfSet(objective, false);
}

// The panel is hidden while its rows are replaced and shown again at the end. All rows are cleared
// first, since the level viewed before may have had more objectives than this one.
void LevelSelection::LevelObjectiveDescription(int val) {
    int count = objectiveCount(val);
    setActiveIfSet(DiscriptionPanel, false);
    hideObjectives();
    const int available = static_cast<int>(totalObjectivesList.size());
    // A level with 5 objectives on a panel with 4 rows shows 4; without the cap the loop would
    // read past the list.
    if (count > available) {
        Log::errorf("LevelSelection: level {} has {} objectives but the panel shows {}", val, count, available);
        count = available;
    }
    // A count of 0 lights no row, but the panel still opens.
    for (int i = 0; i < count; ++i) setActiveIfSet(totalObjectivesList[i], true);
    setActiveIfSet(DiscriptionPanel, true);
}

void LevelSelection::BackBtnClicked() {
    setActiveIfSet(DiscriptionPanel, false);
    // The panel is hidden at once, and its rows are cleared a little later by the routine.
    startRoutine(WaitForDelay(0));
    if (SceneObject* panel = LevelUIPanel.get()) {
        Vec3 p = panel->localPosition();
        // Changes x to the parked position and keeps y; z is set to 0 whatever it was.
        panel->setLocalPosition({kBackSlideX, p.y, 0});
    }
    setActiveIfSet(playBtn, false);
    if (soundController) soundController->ButtonSoundPlay();
}

// Only a val of 0 clears the rows after the wait; other values just let the time pass.
Routine LevelSelection::WaitForDelay(int val) {
    co_await seconds(kObjectivesHideSeconds);
    if (val == 0) hideObjectives();
}

// Clears the stars of all levels and leaves Prefs alone, so the stored counts remain.
void LevelSelection::DisableAllStars() {
    for (const Stars& level : levelwiseStars)
        for (const Ref<SceneObject>& star : level.totalStar) setActiveIfSet(star, false);
}

namespace {
// A namespace-scope object, so its constructor registers the nested record without being called
// from elsewhere.
const RecordRegistrar<LevelSelection::Stars> starsRecord("LevelSelection::Stars",
                                                         [](RecordBuilder<LevelSelection::Stars>& r) {
                                                             r.field("name", &LevelSelection::Stars::name);
                                                             r.field("totalStar", &LevelSelection::Stars::totalStar);
                                                         });
}  // namespace

// The four progress functions are static and registered as such, so they can be used without a
// menu instance.
REGISTER_CLASS(LevelSelection, Behaviour) {
    c.staticOp("GetTotalUnlockLevels", &LevelSelection::GetTotalUnlockLevels);
    c.staticOp("SetTotalUnlockLevels", &LevelSelection::SetTotalUnlockLevels);
    c.staticOp("GetTotalStarsInEachLevel", &LevelSelection::GetTotalStarsInEachLevel);
    c.staticOp("SetTotalStarsInEachLevel", &LevelSelection::SetTotalStarsInEachLevel);
    c.field("levelList", &LevelSelection::levelList);
    c.field("LevelImgList", &LevelSelection::LevelImgList);
    c.field("LocalCounter", &LevelSelection::LocalCounter);
    c.field("levelwiseStars", &LevelSelection::levelwiseStars);
    c.field("EasyModeNoOfTask", &LevelSelection::EasyModeNoOfTask);
    c.field("MediumModeNoOfTask", &LevelSelection::MediumModeNoOfTask);
    c.field("HardModeNoOfTask", &LevelSelection::HardModeNoOfTask);
    c.field("totalObjectivesList", &LevelSelection::totalObjectivesList);
    c.field("LevelUIPanel", &LevelSelection::LevelUIPanel);
    c.field("playBtn", &LevelSelection::playBtn);
    c.field("DiscriptionPanel", &LevelSelection::DiscriptionPanel);
    c.field("levelNumber", &LevelSelection::levelNumber);
    c.field("uiController", &LevelSelection::uiController);
    c.field("soundController", &LevelSelection::soundController);
    c.handler("Initialize", &LevelSelection::Initialize);
    c.handler("CheckToUpdateLevelsUnlock", &LevelSelection::CheckToUpdateLevelsUnlock);
    c.handler("LevelsClick", &LevelSelection::LevelsClick);
    c.handler("LevelObjectiveDescription", &LevelSelection::LevelObjectiveDescription);
    c.handler("BackBtnClicked", &LevelSelection::BackBtnClicked);
    c.handler("DisableAllStars", &LevelSelection::DisableAllStars);
    c.handler("PlayBtnClicked", &LevelSelection::PlayBtnClicked);
}
