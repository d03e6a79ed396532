#pragma once
// The fuzz targets by name: each is one function over a byte string that must neither crash, leak,
// hang nor break the property it checks. libFuzzer drives one of them per binary; the sanitizer
// build replays the committed corpora through all of them.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class FuzzTargets {
public:
    using Run = void (*)(const std::uint8_t* data, std::size_t size);
    struct Target {
        std::string_view name;
        Run run;
    };

    // Registration, from a static object beside each target.
    struct Add {
        Add(std::string_view name, Run run);
    };

    static const std::vector<Target>& all();
    static const Target* find(std::string_view name);
    // Stops the process the way a sanitizer would, so a broken property counts as a crash.
    [[noreturn]] static void broken(std::string_view what);
};
