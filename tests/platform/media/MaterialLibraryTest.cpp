// Loading the shared materials from a materials file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/media/MaterialLibrary.h"
#include "platform/prefs/TempDir.h"

namespace {
// Writes small JSON files and loads them into the static MaterialLibrary, then looks the materials
// up by name. A good file has to define its entries with defaults filled in, and a bad one has to
// leave the library as it was and give a reason that points at the entry. The library is shared by
// the whole process, so the fixture's destructor forgets the definitions after each test; without
// that, a material from one test could be found by the next.
struct MaterialLibraryFile : ::testing::Test {
    TempDir dir;  // the tests of this suite run side by side, each with its own file
    std::filesystem::path path = dir.file("materials.json");

    ~MaterialLibraryFile() override { MaterialLibrary::reset(/*forgetDefinitions=*/true); }
    void write(const std::string& text) { std::ofstream(path) << text; }
};

TEST_F(MaterialLibraryFile, DefinesEveryEntryWithItsLook) {
    write(R"({"materials": [
        {"name": "Brick", "colour": [0.6, 0.3, 0.2], "texture": "brick"},
        {"name": "Sky", "colour": [0.1, 0.2, 0.9, 1], "horizonColour": [0.8, 0.9, 1, 1]},
        {"name": "Glow", "colour": [1, 1, 0, 0.5], "emissive": true}]})");
    Result<> loaded = MaterialLibrary::loadFile(path.string());
    ASSERT_TRUE(loaded.ok()) << loaded.why();
    const Material* brick = MaterialLibrary::find("Brick");
    ASSERT_NE(brick, nullptr);
    EXPECT_FLOAT_EQ(brick->colour.r, 0.6f);
    // Brick lists only three numbers, so its alpha comes from the default of 1.
    EXPECT_FLOAT_EQ(brick->colour.a, 1.0f);
    EXPECT_EQ(brick->texture, "brick");
    EXPECT_FALSE(brick->emissive);
    EXPECT_FLOAT_EQ(MaterialLibrary::find("Sky")->horizonColour.g, 0.9f);
    EXPECT_TRUE(MaterialLibrary::find("Glow")->emissive);
    // A run-time recolour is undone by a reset, back to the file's colour.
    MaterialLibrary::shared("Brick").colour = Colour{0, 0, 1, 1};
    // Without the argument the definitions stay and only run-time changes go; the fixture's
    // destructor passes true to drop the definitions as well.
    MaterialLibrary::reset();
    EXPECT_FLOAT_EQ(MaterialLibrary::find("Brick")->colour.r, 0.6f);
}

TEST_F(MaterialLibraryFile, BadContentDefinesNothingAndSaysWhere) {
    struct Case {
        const char* text;
        const char* says;
    };
    // The colour cases cover a wrong type, a number far beyond a float (1e300), and values just
    // outside 0 to 1 at either end (1.5 and -0.1).
    const Case cases[] = {
        {"not json", "malformed JSON"},
        {R"([1, 2])", "expected {\"materials\""},
        {R"({"materials": [{"name": "A"}, {"colour": [1, 1, 1]}]})", "materials[1]: has no \"name\""},
        {R"({"materials": [{"name": "A", "colour": [1, "x", 1]}]})", "materials[0]: \"colour\""},
        {R"({"materials": [{"name": "A", "shine": 2}]})", "unknown key 'shine'"},
        {R"({"materials": [{"name": "A", "colour": [1, 1e300, 1]}]})", "materials[0]: \"colour\""},
        {R"({"materials": [{"name": "A", "colour": [1, 1.5, 1]}]})", "materials[0]: \"colour\""},
        {R"({"materials": [{"name": "A", "horizonColour": [1, 1, 1, -0.1]}]})", "materials[0]: \"horizonColour\""},
        {R"({"materials": [{"name": "A"}, {"name": "B"}, {"name": "A", "emissive": true}]})",
         "materials[2]: a second material named 'A'"},
        {R"({"materials": [{"name": "A", "colour": [1, 1, 1], "colour": [0, 0, 0]}]})",
         "materials[0]: key 'colour' is given twice"},
    };
    for (const Case& c : cases) {
        // Opening the stream truncates the file and the temporary closes it at the end of the
        // statement, so the loader sees just this case's text.
        write(c.text);
        Result<> loaded = MaterialLibrary::loadFile(path.string());
        EXPECT_FALSE(loaded.ok()) << c.text;
        EXPECT_NE(loaded.why().find(c.says), std::string::npos) << loaded.why();
        // In several cases a sound entry A comes before the bad one, so finding no A shows that
        // nothing is defined until the whole file has passed.
        EXPECT_EQ(MaterialLibrary::find("A"), nullptr) << c.text;
    }
    Result<> missing = MaterialLibrary::loadFile(path.string() + ".missing");
    EXPECT_FALSE(missing.ok());
    EXPECT_NE(missing.why().find("cannot be read"), std::string::npos);
}
}  // namespace
