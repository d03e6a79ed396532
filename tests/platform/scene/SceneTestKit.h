#pragma once
// Test-only components that scene files under tests/assets name, a record of their callbacks, and
// a fixture with a fresh engine, the test asset root and a scratch asset root of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/scene/ClickTarget.h"

enum class LoaderMode { Career = 0, Free = 1, Offroad = 2 };

// Every callback of every probe, as "id:callback", in the order they ran.
std::vector<std::string>& loaderCalls();

// A plain record held by value in a list field.
struct LoaderStop {
    std::string label;
    float wait = 1.5f;
    Ref<SceneObject> at;
};
template <>
struct ValueTraits<LoaderStop> : RecordTraits<LoaderStop> {};

class LoaderWidget : public Component {
public:
    std::string label;
    void onFieldsLoaded() override { loaderCalls().push_back(label + ":widget-fields"); }
};

class LoaderProbe : public Behaviour {
public:
    std::string id;
    int count = 0;
    float speed = 0;
    bool flag = false;
    LoaderMode mode = LoaderMode::Career;
    Colour tint;
    Colour glow;
    Vec3 offset;
    Quat facing;
    Ref<SceneObject> target;
    Ref<LoaderProbe> peer;
    Ref<LoaderWidget> widget;
    Ref<SceneObject> prefab;
    Ref<SceneObject> activateOnCreate;
    std::vector<Ref<SceneObject>> waypoints;
    std::vector<Ref<LoaderProbe>> peers;
    std::vector<float> weights;
    std::vector<LoaderStop> stops;
    bool keep = false;
    std::string loadOnUpdate;
    std::string loadNowOnCreate;
    std::string appKey;

    int pings = 0;
    std::string said;
    void Ping() { ++pings; }
    void Ping(int n) { pings += n; }
    void Say(std::string s) { said = std::move(s); }

    void onFieldsLoaded() override { record("fields"); }
    void onCreate() override;
    void onEnable() override { record("enable"); }
    void onStart() override { record("start"); }
    void onUpdate() override;
    void onDestroy() override { record("destroy"); }

private:
    void record(const char* what) { loaderCalls().push_back(id + ":" + what); }
};

class LoaderButton : public Behaviour {
public:
    std::vector<ClickTarget> clicks;
};

// Its click list is found through its base class.
class LoaderFancyButton : public LoaderButton {};

struct SceneFixture : ::testing::Test {
    Engine engine;
    std::filesystem::path scratch;  // an asset root of this test's own

    SceneFixture();
    ~SceneFixture() override;
    // Writes `text` under the scratch root and returns the file's path.
    std::filesystem::path write(const std::string& relative, const std::string& text) const;
    static std::string testAsset(const std::string& relative);
};
