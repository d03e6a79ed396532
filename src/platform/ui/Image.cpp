/*
 * Clamps an image's fill to 0..1 and registers its fields and fill directions.
 */
#include "platform/ui/Image.h"

#include "platform/core/Reflect.h"

void Image::setFillAmount(float amount) {
    if (!(amount > 0)) amount = 0;  // also catches NaN
    fillAmount_ = amount > 1 ? 1 : amount;
}

REGISTER_CLASS(Image, Component) {
    Reflect::defineEnum<FillDirection>(
        "FillDirection",
        {{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}, {"Radial", 4}});
    c.field("sprite", &Image::sprite);
    c.field("colour", &Image::colour);
    // A property rather than a field, so values set by reflection pass the clamp too: 1.3 is
    // stored as 1.
    c.property("fillAmount", &Image::fillAmount, &Image::setFillAmount);
    c.field("fillDirection", &Image::fillDirection);
    c.field("raycastTarget", &Image::raycastTarget);
    c.field("cameraTarget", &Image::cameraTarget);
}
