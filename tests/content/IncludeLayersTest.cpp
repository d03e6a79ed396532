// The layers stay apart: the engine and the game never include a host's header (app/), and only the
// hosts include the window's drawing and sound (platform/render/), which most builds may leave out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {
namespace fs = std::filesystem;

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

TEST(IncludeLayers, NoGameOrEngineCodeIncludesAHostHeader) {
    const fs::path src = fs::path(CURBSIDE_SOURCE_DIR) / "src";
    int files = 0;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(src)) {
        if (!e.is_regular_file()) continue;
        const std::string rel = fs::relative(e.path(), src).generic_string();
        if (startsWith(rel, "app/")) continue;
        const bool render = startsWith(rel, "platform/render/");
        std::ifstream in(e.path());
        std::string line;
        for (int n = 1; std::getline(in, line); ++n) {
            if (!startsWith(line, "#include \"")) continue;
            EXPECT_FALSE(startsWith(line, "#include \"app/")) << rel << ":" << n << ": " << line;
            if (!render) {
                EXPECT_FALSE(startsWith(line, "#include \"platform/render/")) << rel << ":" << n << ": " << line;
            }
        }
        ++files;
    }
    EXPECT_GT(files, 100);
}
