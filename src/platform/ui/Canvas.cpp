#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Reflect.h"

namespace {
std::vector<Canvas*>& registry() {
    // Never destroyed: a canvas held by a static cache may outlive every other static at exit.
    static auto* canvases = new std::vector<Canvas*>;
    return *canvases;
}
}  // namespace

Canvas::Canvas() { registry().push_back(this); }

Canvas::~Canvas() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
}

const std::vector<Canvas*>& Canvas::all() { return registry(); }

REGISTER_CLASS(Canvas, Component) {
    Reflect::defineEnum<CanvasScaleMode>("CanvasScaleMode",
                                         {{"Letterbox", 0}, {"MatchWidth", 1}, {"MatchHeight", 2}, {"Expand", 3}});
    c.field("referenceSize", &Canvas::referenceSize);
    c.field("scaleMode", &Canvas::scaleMode);
    c.field("sortOrder", &Canvas::sortOrder);
}
