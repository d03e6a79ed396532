/*
 * Registers the two members of a minimap entry by name.
 */
#include "minimap/MapObject.h"

#include "platform/ui/Image.h"

REGISTER_RECORD(MapObject) {
    r.field("icon", &MapObject::icon);
    r.field("owner", &MapObject::owner);
}
