#pragma once
// The tags that mark kinds of scene objects, compared by exact string equality.

struct Tags {
    static constexpr const char* kTargetTask = "TargetTask";
    static constexpr const char* kFinalDestination = "FinalDestination";
    static constexpr const char* kFreeModeTask = "FreeModeTask";
    static constexpr const char* kFuel = "Fuel";
    static constexpr const char* kGreenPointer = "GreenPointer";
    static constexpr const char* kStar = "Star";
    static constexpr const char* kHurdles = "Hurdles";
    static constexpr const char* kUntagged = "Untagged";
    static constexpr const char* kPlayer = "Player";
    static constexpr const char* kTrafficVehicle = "TrafficVehicle";
};
