#pragma once
// Prepares a gameplay scene when it is created: the chosen car (coloured, on the mission mode's
// start pose), the one career level, or the free-roam content, and the sky, sun, fog and rain.
// Afterwards the other gameplay parts find the level being played here.
#include <vector>

#include "gameplay/levelLimoSimulator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Ref.h"
#include "platform/media/Material.h"

class MeshRenderer;
class Skybox;
class Light;

class LevelManager : public Behaviour {
public:
    Ref<SceneObject> FreeMode;
    std::vector<Ref<SceneObject>> CarsList;       // by vehicle index; all inactive in the scene
    std::vector<Ref<MeshRenderer>> CarsBodyList;  // the body renderer of each car
    std::vector<Colour> CarColorList;             // by colour index
    std::vector<Ref<SceneObject>> LevelList;      // the 30 career levels by level index
    Ref<levelLimoSimulator> currlevel;
    int CarIndex = 0;
    Colour carColorGen;
    std::vector<Material> skyList;       // by sky theme - 1
    std::vector<Colour> lightColorList;  // by sky theme - 1
    Ref<Skybox> mainCamSkybox;
    Ref<Light> directionalLight;
    std::vector<Ref<SceneObject>> CarInitPos;  // by mission mode - 1
    Ref<SceneObject> rain;
    Colour rainy, night, sunny;  // fog colours of themes 3, 2 and 1

    void onCreate() override;

    void CarEnable();
    void CarColorChange();
    void CheckLevelToEnable();
    void ChangeSkyBox();

private:
    void setSky(std::size_t theme, Colour fog);
};
