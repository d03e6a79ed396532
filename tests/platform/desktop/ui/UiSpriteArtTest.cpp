// The HUD's painted sprites: every sprite the game's scenes name has a picture, painted or on disk (or
// is meant to draw its plain colour), and a painted one is real: sized, with solid and clear pixels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "platform/desktop/ui/UiSpriteArt.h"

namespace {
// Labelled buttons are their plain face colour, so their labels read.
const std::set<std::string> kPlain = {"button"};

std::set<std::string> spritesNamedInScenes() {
    std::set<std::string> names;
    const std::regex sprite("\"sprite\"\\s*:\\s*\"([^\"]+)\"");
    for (const auto& entry : std::filesystem::directory_iterator(std::string(CURBSIDE_SOURCE_DIR) + "/assets/scenes")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = text.str();
        for (auto it = std::sregex_iterator(s.begin(), s.end(), sprite); it != std::sregex_iterator(); ++it)
            names.insert((*it)[1]);
    }
    return names;
}
}  // namespace

TEST(UiSpriteArt, EverySpriteTheScenesNameIsPainted) {
    const std::set<std::string> names = spritesNamedInScenes();
    ASSERT_GT(names.size(), 10u);
    for (const std::string& name : names) {
        // The generator's own pictures (the front end's switches and level faces) are on disk.
        if (kPlain.count(name) ||
            std::filesystem::exists(std::string(CURBSIDE_SOURCE_DIR) + "/assets/ui/" + name + ".bmp"))
            continue;
        UiSpriteArt::Picture p;
        ASSERT_TRUE(UiSpriteArt::paint(name, p)) << name << " would draw as a blank square";
        ASSERT_GT(p.width, 0);
        ASSERT_EQ(p.rgba.size(), static_cast<std::size_t>(p.width) * p.height * 4) << name;
        int solid = 0, clear = 0;
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) {
            solid += p.rgba[i] == 255;
            clear += p.rgba[i] == 0;
        }
        EXPECT_GT(solid, p.width) << name << ": a glyph to see";
        EXPECT_GT(clear + solid, static_cast<int>(p.rgba.size() / 4) / 4) << name;
    }
    UiSpriteArt::Picture none;
    EXPECT_FALSE(UiSpriteArt::paint("no_such_picture", none));
}
