#pragma once
// A small canvas built in code for the UI tests: a 1280 x 720 canvas that stretches over the screen,
// widgets placed by anchor, anchored position and size, and a probe that records what the held
// buttons' wiring says. Statics (fingers, focus, screen size) start and end at their app-start values.
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Reflect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/HoldButton.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class UiProbe : public Behaviour {
public:
    std::vector<std::string> calls;
    void Say(std::string what) { calls.push_back(std::move(what)); }
};

struct UiStatics {
    UiStatics() { Reflect::resetStatics(); }
    ~UiStatics() { Reflect::resetStatics(); }
};

struct UiFixture {
    UiStatics statics;  // before the engine: reset again once every object is gone
    Engine engine;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    UiProbe* probe = nullptr;

    UiFixture() {
        canvasObject = &engine.createObject("Canvas");
        canvas = &canvasObject->addComponent<Canvas>();
        auto& rect = canvasObject->addComponent<RectTransform>();
        rect.anchorMin = {0, 0, 0};
        rect.anchorMax = {1, 1, 0};
        rect.sizeDelta = {0, 0, 0};
        probe = &engine.createObject("Probe").addComponent<UiProbe>();
    }

    // A rectangle anchored at one point of its parent (0,0 bottom-left .. 1,1 top-right).
    SceneObject& widget(const char* name, Vec3 anchor, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
        auto& o = engine.createObject(name, parent ? parent : canvasObject);
        auto& rect = o.addComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.sizeDelta = size;
        rect.setAnchoredPosition(position);
        return o;
    }
    // A rectangle stretched over its parent.
    SceneObject& panel(const char* name, Colour colour, SceneObject* parent = nullptr) {
        auto& o = engine.createObject(name, parent ? parent : canvasObject);
        auto& rect = o.addComponent<RectTransform>();
        rect.anchorMin = {0, 0, 0};
        rect.anchorMax = {1, 1, 0};
        rect.sizeDelta = {0, 0, 0};
        o.addComponent<Image>().colour = colour;
        return o;
    }
    // A clickable button: an image and a Button whose click the probe records as "click NAME".
    Button& button(const char* name, Vec3 anchor, Vec3 position, Vec3 size, SceneObject* parent = nullptr) {
        SceneObject& o = widget(name, anchor, position, size, parent);
        o.addComponent<Image>();
        auto& b = o.addComponent<Button>();
        b.setClickTargets({say(std::string("click ") + name)});
        return b;
    }
    // A held button whose press and release the probe records as "down NAME" and "up NAME".
    HoldButton& hold(const char* name, Vec3 anchor, Vec3 position, Vec3 size) {
        SceneObject& o = widget(name, anchor, position, size);
        o.addComponent<Image>();
        auto& h = o.addComponent<HoldButton>();
        h.setDownTargets({say(std::string("down ") + name)});
        h.setUpTargets({say(std::string("up ") + name)});
        return h;
    }
    ClickTarget say(std::string what) {
        return {Ref<SceneObject>(&probe->object()), "UiProbe", "Say", {Value::of(std::move(what))}};
    }
    std::vector<std::string> takeCalls() {
        std::vector<std::string> out;
        out.swap(probe->calls);
        return out;
    }
};

using Calls = std::vector<std::string>;
