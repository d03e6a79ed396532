#include "platform/ui/Canvas.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(Canvas, Component) { c.field("referenceSize", &Canvas::referenceSize); }
