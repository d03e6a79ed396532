#pragma once
// Colours the map marker of an object (a ride point): the image on its first child, seen by the map
// camera. The colour is applied a moment after the object is enabled, so whoever enables the object
// can still pick the colour in the same step.
#include "platform/core/Behaviour.h"
#include "platform/core/Colour.h"
#include "platform/core/Ref.h"

class Image;

class makeMapObject : public Behaviour {
public:
    Ref<Image> image;                // the marker, found on child 0 when enabled
    Colour color = Colour::white();  // written by whoever places the object

    // Seconds between enabling and the colour reaching the marker.
    static constexpr float kShowDelay = 0.2f;

    void onEnable() override;
    void ShowItem();
};
