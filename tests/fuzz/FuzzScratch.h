#pragma once
// A private folder for targets whose code under test reads files: made on first use (on tmpfs when
// the machine has one, so a million inputs cost no disk), removed when the process exits.
#include <cstddef>
#include <cstdint>
#include <string>

class FuzzScratch {
public:
    static const std::string& folder();
    static void write(const std::string& path, const std::uint8_t* data, std::size_t size);
    // Removes everything in the folder, keeping the folder.
    static void clear();
};
