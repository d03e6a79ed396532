#pragma once
// A picture on the UI canvas: a named sprite under assets/ui/ (or a plain colour when it has none),
// and a fill amount for bars and gauges that always stays within 0..1.
#include <string>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentList.h"

enum class FillDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom, Radial };

class Image : public Component {
public:
    std::string sprite;  // empty: a plain rectangle of `colour`
    Colour colour = Colour::white();
    FillDirection fillDirection = FillDirection::LeftToRight;
    bool raycastTarget = true;  // whether it catches touches
    // When set, the image shows what the camera with this `targetTexture` sees, instead of its sprite.
    std::string cameraTarget;

    float fillAmount() const { return fillAmount_; }
    // Bars are fed raw ratios (health over total, fuel over capacity), so out-of-range values are
    // clamped here rather than by every caller; NaN reads as empty.
    void setFillAmount(float amount);

private:
    float fillAmount_ = 1;
    ComponentList<Image> listed_{this};
};
