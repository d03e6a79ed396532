// libFuzzer's entry point for a binary built from exactly one target file.
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const FuzzTargets::Run run = FuzzTargets::all().size() == 1 ? FuzzTargets::all().front().run : nullptr;
    if (!run) FuzzTargets::broken("a fuzz binary holds exactly one target");
    run(data, size);
    return 0;
}
