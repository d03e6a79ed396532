#pragma once
// A text label on the UI canvas: what it says, how large and in which colour, and how it sits in its
// rectangle. Headless it only holds the state; the window draws it.
#include <string>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Component {
public:
    std::string text;
    Colour colour = Colour::white();
    int fontSize = 24;  // reference pixels
    TextAlignment alignment = TextAlignment::MiddleCenter;
};
