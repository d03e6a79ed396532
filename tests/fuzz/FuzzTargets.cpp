/*
 * Keeps the table of named targets that static Add objects fill during static initialisation, for
 * lookup by name or as a whole list.
 */
#include "FuzzTargets.h"

#include <cstdio>
#include <cstdlib>

namespace {
std::vector<FuzzTargets::Target>& registry() {
    // Built on first use, so it exists for the first Add whatever order the files' static objects
    // are constructed in.
    static std::vector<FuzzTargets::Target> targets;
    return targets;
}
}  // namespace

FuzzTargets::Add::Add(std::string_view name, Run run) { registry().push_back({name, run}); }

const std::vector<FuzzTargets::Target>& FuzzTargets::all() { return registry(); }

const FuzzTargets::Target* FuzzTargets::find(std::string_view name) {
    for (const Target& t : registry())
        if (t.name == name) return &t;
    return nullptr;
}

void FuzzTargets::broken(std::string_view what) {
    std::fprintf(stderr, "fuzz property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}
