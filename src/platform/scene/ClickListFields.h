#pragma once
// Fields that hold click lists (a Button's onClick) cannot go through plain reflection: their
// classes register a setter here, and the scene loader hands them the parsed list.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/scene/ClickTarget.h"

class ClickListFields {
public:
    // Fails when the list does not fit.
    using Setter = std::function<Result<>(Component&, std::vector<ClickTarget>)>;

    static void add(std::string className, std::string field, Setter setter);
    // The setter for that class (or a base of it, by name chain) and field; null when none.
    static const Setter* find(std::string_view className, std::string_view field);
};
