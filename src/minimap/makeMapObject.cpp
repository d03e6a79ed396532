/*
 * Finds the marker image on enabling and colours it after a delay through ShowItem, which invoke
 * reaches by its registered name.
 */
#include "minimap/makeMapObject.h"

#include "platform/core/Log.h"
#include "platform/core/Reflect.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Image.h"

void makeMapObject::onEnable() {
    SceneObject* marker = object().childCount() > 0 ? object().child(0) : nullptr;
    image = marker ? marker->getComponent<Image>() : Ref<Image>();
    if (!image) Log::errorf("makeMapObject '{}': no marker image on its first child", object().name);
    invoke("ShowItem", kShowDelay);
}

void makeMapObject::ShowItem() {
    // Reads color now rather than at enabling, so a later choice still counts; without a marker
    // nothing happens.
    if (image) image->colour = color;
}

REGISTER_CLASS(makeMapObject, Behaviour) {
    c.field("image", &makeMapObject::image);
    c.field("color", &makeMapObject::color);
    c.handler("ShowItem", &makeMapObject::ShowItem);
}
