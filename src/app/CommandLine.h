#pragma once
// The command line of the curbside executable: which host runs and how it is set up.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

struct HostOptions {
    bool headless = false;
    std::string script;
    bool console = false;
    bool demo = false;
    // --autoplay career:M:L: mission mode and level to play (0 when not asked for).
    int autoplayMissionMode = 0;
    int autoplayLevel = 0;
    bool verbose = false;
    std::optional<std::string> scene;
    std::optional<std::uint64_t> seed;
    std::string prefsPath;  // empty: the store's default path
    std::vector<std::string> assetRoots;
};

class CommandLine {
public:
    static constexpr std::uint64_t kScriptSeed = 1;

    // Fills `options`; returns -1 to go on, else the exit code to leave with (0 after --help, 2 on a
    // bad command line, with the message written to `out` or `err`).
    static int parse(int argc, const char* const* argv, HostOptions& options, std::ostream& out, std::ostream& err);
};
