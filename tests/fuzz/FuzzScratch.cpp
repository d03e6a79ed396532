/*
 * Makes one temporary folder per process on the first call to folder(), which also registers its
 * removal at exit; write() replaces a whole file in it and clear() empties it between inputs.
 */
#include "FuzzScratch.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "FuzzTargets.h"

namespace fs = std::filesystem;

namespace {
std::string makeFolder() {
    std::error_code ec;
    std::string base = fs::is_directory("/dev/shm", ec) && access("/dev/shm", W_OK) == 0
                           ? "/dev/shm"
                           : fs::temp_directory_path(ec).string();
    // mkdtemp overwrites the six X characters in place, so this string becomes the real path of
    // the new folder.
    std::string pattern = base + "/curbside-fuzz-XXXXXX";
    if (!mkdtemp(pattern.data())) FuzzTargets::broken("cannot make a scratch folder under " + base);
    return pattern;
}

void removeFolder() {
    std::error_code ec;
    fs::remove_all(FuzzScratch::folder(), ec);
}
}  // namespace

const std::string& FuzzScratch::folder() {
    // Never destroyed, so the exit hook can still read it.
    static const std::string& path = *new std::string([] {
        std::string p = makeFolder();
        std::atexit(removeFolder);
        return p;
    }());
    return path;
}

void FuzzScratch::write(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) FuzzTargets::broken("cannot write " + path);
    // An empty input skips fwrite but still leaves an empty file, because opening with "wb" has
    // already created or truncated it.
    if (size > 0 && std::fwrite(data, 1, size, f) != size) FuzzTargets::broken("cannot write " + path);
    std::fclose(f);
}

void FuzzScratch::clear() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder(), ec)) fs::remove_all(entry.path(), ec);
}
