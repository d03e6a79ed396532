/*
 * Registers the label's fields and the names of its alignments, and holds no other behaviour.
 */
#include "platform/ui/Text.h"

#include "platform/core/Reflect.h"

REGISTER_CLASS(Text, Component) {
    // The numbers must match the declaration order of TextAlignment, which counts from 0 by rows
    // of three: LowerCenter is 2 * 3 + 1 = 7. A value inserted there shifts those after it.
    Reflect::defineEnum<TextAlignment>("TextAlignment", {{"UpperLeft", 0},
                                                         {"UpperCenter", 1},
                                                         {"UpperRight", 2},
                                                         {"MiddleLeft", 3},
                                                         {"MiddleCenter", 4},
                                                         {"MiddleRight", 5},
                                                         {"LowerLeft", 6},
                                                         {"LowerCenter", 7},
                                                         {"LowerRight", 8}});
    c.field("text", &Text::text);
    c.field("colour", &Text::colour);
    c.field("fontSize", &Text::fontSize);
    c.field("alignment", &Text::alignment);
}
