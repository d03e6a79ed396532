#pragma once
// SDL and Mesa unload the libraries they opened (Xlib, the GL driver, LLVM) when the window closes,
// and the leak checker, which runs at exit, then cannot name a single frame of what those libraries
// kept: nothing could be suppressed by name. Keeping every library loaded now in memory to the end
// lets the suppression file match them by module.
#include <dlfcn.h>
#include <link.h>

#include <cstddef>

inline void pinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0') {
                // NOLOAD only finds the library already there; NODELETE keeps it past its last dlclose.
                if (void* handle = dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE)) dlclose(handle);
            }
            return 0;
        },
        nullptr);
}
