#pragma once
// A behaviour used only by the console's test scenes and tests: a field of every kind the console
// reads and writes, handlers with overloads and results, and records of the callbacks it got.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"

enum class ProbeMode { Idle, Running, Done };

class ConsoleProbe : public Behaviour {
public:
    static inline int globalCount = 0;
    static inline ProbeMode defaultMode = ProbeMode::Idle;
    static inline Ref<ConsoleProbe> instance;  // the last one created

    int count = 0;
    float speed = 1.5f;  // metres per second
    bool flag = false;
    std::string label = "probe";
    ProbeMode mode = ProbeMode::Idle;
    Colour tint{1, 0.5f, 0.25f, 1};
    Vec3 offset{};
    Quat turn{};
    Ref<SceneObject> target;
    Ref<ConsoleProbe> partner;
    std::vector<int> numbers;
    std::vector<Ref<SceneObject>> items;
    std::string apiKey = "probe-secret-0451";  // registered as secret
    bool logUpdates = false;                   // writes a debug line every frame when set

    // Callback records.
    int starts = 0;
    int updates = 0;
    int pauses = 0;
    bool paused = false;
    int quits = 0;
    long long bumpFrame = -1;  // the frame and step the last Bump ran in
    int bumpStep = -2;
    int touchesSeen = 0;   // Input::touchCount() in the last update
    bool keySeen = false;  // whether "C" went down in the last update

    void onCreate() override { instance = this; }
    void onStart() override;
    void onUpdate() override;
    void onAppPause(bool isPaused) override;
    void onAppQuit() override { ++quits; }

    void Bump();
    void Add(int n) { count += n; }
    int Add(int a, int b) const { return a + b; }
    void Say(std::string text);
    void BumpLater(float seconds) { invoke("Bump", seconds); }
    void LoadLater(std::string scene);
    void SetMode(ProbeMode m) { mode = m; }
    void Aim(Ref<SceneObject> at) { target = at; }
    float Scaled(float factor) const { return speed * factor; }
    int Roll(int high) const;

    static int Twice(int n) { return n * 2; }
    static void CountUp() { ++globalCount; }
};
