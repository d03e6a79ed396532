/*
 * Sets up a gameplay scene in one pass when its object is created. The stored vehicle and colour,
 * the mission mode and the selected level become indices into lists, and the entries they name are
 * switched on or applied. The car comes first, then the career level or free-roam content, then
 * sky, sun, fog and rain. An index outside its list is logged and only the step that needed it is
 * skipped, so the later steps still run.
 */
#include "gameplay/LevelManager.h"

#include "frontend/UIController.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/media/Light.h"
#include "platform/media/MeshRenderer.h"
#include "platform/media/RenderSettings.h"
#include "platform/media/Skybox.h"
#include "platform/prefs/Prefs.h"
#include "state/Constants.h"
#include "state/LevelIndex.h"
#include "state/PrefKeys.h"

namespace {
// The bootstrap trusts the scene to fit the stored selection; an index outside a list is a scene
// defect, reported and skipped rather than followed into memory that is not there.
template <class T>
const T* at(const std::vector<T>& list, int index, const char* what) {
    // Null means the index is outside the list. An entry inside it can still be an empty Ref, so
    // callers looking up Refs test both the pointer and what it points to.
    if (index >= 0 && index < static_cast<int>(list.size())) return &list[static_cast<std::size_t>(index)];
    Log::errorf("LevelManager: {} has no entry {} (it holds {})", what, index, list.size());
    return nullptr;
}
}  // namespace

void LevelManager::onCreate() {
    CarEnable();
    Log::debugf(" Name {}", Constants::modeText(Constants::gameMode));
    switch (Constants::gameMode) {
        case Constants::GameMode::Career:
            setActiveIfSet(FreeMode, false);
            CheckLevelToEnable();
            if (SceneObject* second = object().child(1)) second->setActive(false);
            break;
        case Constants::GameMode::Free:
        case Constants::GameMode::Offroad:
        case Constants::GameMode::Village:
            if (SceneObject* second = object().child(1)) second->setActive(true);
            break;
    }
    ChangeSkyBox();
}

void LevelManager::CarEnable() {
    CarIndex = Prefs::current().getInt(PrefKeys::kSelectedVehicle, 0);
    const Ref<SceneObject>* car = at(CarsList, CarIndex, "CarsList");
    // A stored choice that names no car (a damaged or hand-edited store) would leave the level with
    // nobody to drive: the first car stands in, and the store keeps what it holds.
    if ((!car || !*car) && CarIndex != 0) {
        Log::errorf("LevelManager: stored vehicle {} names no car; driving car 0", CarIndex);
        // CarIndex itself is changed because CarColorChange() finds the body with it: a stored 9
        // with five cars activates car 0 and paints body 0.
        CarIndex = 0;
        car = at(CarsList, CarIndex, "CarsList");
    }
    if (!car || !*car) return;
    (*car)->setActive(true);
    CarColorChange();
    // The car of vehicle index 1 keeps the pose the scene gives it.
    if (CarIndex == 1) return;
    // Mission modes count from 1, so mode 3 reads entry 2. Mode 0 would ask for entry -1, which is
    // logged, and the car stays where the scene put it.
    const Ref<SceneObject>* pose = at(CarInitPos, UIController::SelectedMissionMode - 1, "CarInitPos");
    if (!pose || !*pose) return;
    (*car)->setPosition((*pose)->position());
    (*car)->setRotation((*pose)->rotation());
}

// Needs CarIndex settled by CarEnable(). A stored colour outside the list leaves both carColorGen
// and the body material as they were.
void LevelManager::CarColorChange() {
    int colourIndex = Prefs::current().getInt(PrefKeys::kSelectedVehicleColor, 0);
    const Colour* colour = at(CarColorList, colourIndex, "CarColorList");
    if (!colour) return;
    carColorGen = *colour;
    const Ref<MeshRenderer>* body = at(CarsBodyList, CarIndex, "CarsBodyList");
    // The shared material changes, so every renderer sharing it takes the colour too.
    if (body && *body) (*body)->sharedMaterial().colour = carColorGen;
}

void LevelManager::CheckLevelToEnable() {
    const Ref<SceneObject>* level =
        at(LevelList, LevelIndex::of(UIController::SelectedMissionMode, UIController::SelectedLevel), "LevelList");
    if (level && *level) (*level)->setActive(true);
}

// Rain is cleared first and only theme 3 turns it back on. Free mode draws its theme at random,
// while the other modes use the mission mode; a value other than 1 to 3 keeps the scene's sky, sun
// and fog.
void LevelManager::ChangeSkyBox() {
    int theme = UIController::SelectedMissionMode;
    setActiveIfSet(rain, false);
    if (Constants::gameMode == Constants::GameMode::Free) theme = Random::range(1, 4);
    switch (theme) {
        case 1: setSky(0, sunny); break;
        case 2: setSky(1, night); break;
        case 3:
            setSky(2, rainy);
            setActiveIfSet(rain, true);
            break;
        default: break;
    }
}

// The theme is a zero-based index here, one less than the case label that chose it. Sky, sun and
// fog are applied independently, so a missing sky entry still lets the other two change.
void LevelManager::setSky(std::size_t theme, Colour fog) {
    if (const Material* sky = at(skyList, static_cast<int>(theme), "skyList")) {
        if (mainCamSkybox) mainCamSkybox->setMaterial(*sky);
        RenderSettings::skybox = *sky;
    }
    if (const Colour* sun = at(lightColorList, static_cast<int>(theme), "lightColorList"); sun && directionalLight)
        directionalLight->colour = *sun;
    RenderSettings::fogColour = fog;
}

REGISTER_CLASS(LevelManager, Behaviour) {
    c.field("FreeMode", &LevelManager::FreeMode);
    c.field("CarsList", &LevelManager::CarsList);
    c.field("CarsBodyList", &LevelManager::CarsBodyList);
    c.field("CarColorList", &LevelManager::CarColorList);
    c.field("LevelList", &LevelManager::LevelList);
    c.field("currlevel", &LevelManager::currlevel);
    c.field("CarIndex", &LevelManager::CarIndex);
    c.field("carColorGen", &LevelManager::carColorGen);
    c.field("skyList", &LevelManager::skyList);
    c.field("lightColorList", &LevelManager::lightColorList);
    c.field("mainCamSkybox", &LevelManager::mainCamSkybox);
    c.field("directionalLight", &LevelManager::directionalLight);
    c.field("CarInitPos", &LevelManager::CarInitPos);
    c.field("rain", &LevelManager::rain);
    c.field("rainy", &LevelManager::rainy);
    c.field("night", &LevelManager::night);
    c.field("sunny", &LevelManager::sunny);
}
