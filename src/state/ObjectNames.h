#pragma once
// Names of objects the game looks up among an object's children.

struct ObjectNames {
    static constexpr const char* kCollision = "Collision";
    static constexpr const char* kYellowRingPaint = "YellowRing_Paint";
    static constexpr const char* kFinalDestination = "FinalDestination";
    // A pedestrian's animated figure has one of these in its name.
    static constexpr const char* kMale = "Male";
    static constexpr const char* kFemale = "Female";
    // The name of a pedestrian's animation controller.
    static constexpr const char* kCivilian = "Civilian";
    static constexpr const char* kCarArrow = "CarArrow";
};
