// Height map pictures: how samples land on the map, every way a file can be wrong, and where named
// maps are found.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TestAssets.h"
#include "platform/physics/HeightMap.h"
#include "platform/prefs/TempDir.h"
#include "platform/scene/SceneManager.h"

namespace {
// Makes binary greyscale pictures (PGM, type P5) as byte strings and checks how HeightMap reads
// them, first from memory through parsePgm and then by name through find. The helpers put a
// picture together: a text header, then samples of one or two bytes depending on the largest
// value. Malformed cases change one part of that and look for the matching words in the refusal.
// The lookup test writes its files under an asset root before asking for them, since find works
// from a bare name to meshes/<name>.pgm.
std::string header(int w, int h, int maxValue) {
    return "P5\n" + std::to_string(w) + " " + std::to_string(h) + "\n" + std::to_string(maxValue) + "\n";
}

// Two-byte PGM samples go high byte first: 1000 is 0x03e8, written as 0x03 and then 0xe8. The
// count of samples is not checked against the size, which lets a test write too few on purpose.
std::string pgm16(int w, int h, std::vector<int> samples, int maxValue = 65535) {
    std::string out = header(w, h, maxValue);
    for (int v : samples) {
        out += static_cast<char>(v >> 8);
        out += static_cast<char>(v & 0xff);
    }
    return out;
}

// Makes the folder first, as opening a stream does not create one. Binary mode keeps bytes equal
// to a line feed from being changed on platforms that translate them.
void write(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}
}  // namespace

TEST(HeightMap, TheTopRowIsTheNorthEdgeAndSamplesAreFractionsOfTheLargestValue) {
    // Two columns, three rows, written top (north) row first; a comment in the header is allowed.
    std::string sixteen = pgm16(2, 3, {1000, 750, 500, 0, 0, 250}, 1000);
    // Position 3 is just after the P5 and its line end, so the comment sits between the type and
    // the size.
    sixteen.insert(3, "# made by hand\n");
    Result<HeightMap> m = HeightMap::parsePgm(sixteen, "test");
    ASSERT_TRUE(m) << m.why();
    EXPECT_EQ(m->columns(), 2);
    EXPECT_EQ(m->rows(), 3);
    EXPECT_FLOAT_EQ(m->at(0, 2), 1.0f);   // north-west
    // Row 0 is the southern edge, so a file row is turned round: at(1, 2) is the second sample of
    // the first written row, 750 / 1000 = 0.75.
    EXPECT_FLOAT_EQ(m->at(1, 2), 0.75f);  // north-east
    EXPECT_FLOAT_EQ(m->at(0, 1), 0.5f);   // middle row, west
    EXPECT_FLOAT_EQ(m->at(1, 0), 0.25f);  // south-east
    EXPECT_FLOAT_EQ(m->at(0, 0), 0.0f);

    // Eight bits a sample when the largest value fits in one byte.
    Result<HeightMap> eight = HeightMap::parsePgm(header(2, 2, 255) + std::string("\xff\x00\x33\x00", 4), "test");
    ASSERT_TRUE(eight) << eight.why();
    EXPECT_FLOAT_EQ(eight->at(0, 1), 1.0f);
    // 0x33 is 51, and 51 / 255 = 0.2. The length of 4 passed with the samples is needed because a
    // string built from the literal alone would end at its first zero byte.
    EXPECT_FLOAT_EQ(eight->at(0, 0), 0.2f);
}

TEST(HeightMap, MalformedPicturesAreRefusedWithTheReason) {
    // The size messages can be worked out: three two-byte samples make 6 bytes where 8 are due,
    // and four of them plus the x make 9.
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "starts with P5"},
        {"ASCII greyscale", "P2\n2 2\n255\n0 0 0 0\n", "starts with P5"},
        {"colour", "P6\n2 2\n255\n", "starts with P5"},
        {"no largest value", "P5\n2 2\n", "header"},
        {"words for numbers", "P5\ntwo 2\n255\n", "header"},
        {"a huge number", "P5\n99999999999 2\n255\n", "header"},
        {"one column", header(1, 4, 255) + "abcd", "2 to 4097 a side"},
        {"too wide", header(5000, 2, 255), "2 to 4097 a side"},
        {"largest value 0", header(2, 2, 0) + "abcd", "largest value 0"},
        {"largest value too big", header(2, 2, 70000) + "abcd", "largest value 70000"},
        {"cut short", pgm16(2, 2, {1, 2, 3}), "6 bytes of samples where 2 x 2 at 2 bytes each make 8"},
        {"trailing bytes", pgm16(2, 2, {1, 2, 3, 4}) + "x", "9 bytes of samples"},
        {"sample above the largest", pgm16(2, 2, {1, 2, 3, 1001}, 1000), "sample 1001"},
    };
    for (const Case& c : cases) {
        Result<HeightMap> m = HeightMap::parsePgm(c.bytes, "meshes/bad.pgm");
        ASSERT_FALSE(m) << c.what;
        EXPECT_NE(m.why().find("height map meshes/bad.pgm: "), std::string::npos) << c.what << ": " << m.why();
        EXPECT_NE(m.why().find(c.reason), std::string::npos) << c.what << ": " << m.why();
    }
}

TEST(HeightMap, NamedMapsAreFoundUnderTheAssetRootsAndSharedWhileHeld) {
    TestAssets assets;
    TempDir dir;
    SceneManager::addAssetRoot(dir.path());
    write(dir.path() / "meshes" / "bump.pgm", pgm16(2, 2, {0, 65535, 0, 0}));
    write(dir.path() / "meshes" / "broken.pgm", "P5\n2 2\n");

    Result<std::shared_ptr<const HeightMap>> a = HeightMap::find("bump");
    ASSERT_TRUE(a) << a.why();
    Result<std::shared_ptr<const HeightMap>> b = HeightMap::find("bump");
    ASSERT_TRUE(b);
    // One object serves both lookups while a still holds it.
    EXPECT_EQ(a->get(), b->get());
    // The second sample written is the top row's right one, column 1 of row 1, and 65535 / 65535 =
    // 1.
    EXPECT_FLOAT_EQ((*a)->at(1, 1), 1.0f);

    Result<std::shared_ptr<const HeightMap>> missing = HeightMap::find("nowhere");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.why().find("no meshes/nowhere.pgm under the asset roots"), std::string::npos) << missing.why();
    Result<std::shared_ptr<const HeightMap>> broken = HeightMap::find("broken");
    ASSERT_FALSE(broken);
    EXPECT_NE(broken.why().find("broken.pgm: its header"), std::string::npos) << broken.why();
    // Its header tells how large the file is: one of another size, or larger than the largest map
    // makes, is refused before it is read.
    write(dir.path() / "meshes" / "padded.pgm", header(2, 2, 255) + "abcd");
    // 1 << 24 is 16777216 bytes; the header takes 11 of them, which leaves the 16777205 in the
    // message.
    std::filesystem::resize_file(dir.path() / "meshes" / "padded.pgm", std::uintmax_t{1} << 24);
    write(dir.path() / "meshes" / "huge.pgm", header(4097, 4097, 65535));
    // 4097 a side is still an allowed size, so it is the one byte over the limit that gets this
    // file refused.
    std::filesystem::resize_file(dir.path() / "meshes" / "huge.pgm", HeightMap::kMaxFileBytes + 1);
    Result<std::shared_ptr<const HeightMap>> padded = HeightMap::find("padded");
    ASSERT_FALSE(padded);
    EXPECT_NE(padded.why().find("padded.pgm: 16777205 bytes of samples where 2 x 2 at 1 bytes each make 4"),
              std::string::npos)
        << padded.why();
    Result<std::shared_ptr<const HeightMap>> huge = HeightMap::find("huge");
    ASSERT_FALSE(huge);
    EXPECT_NE(huge.why().find("huge.pgm' is " + std::to_string(HeightMap::kMaxFileBytes + 1) +
                              " bytes, and a file of its kind is at most " + std::to_string(HeightMap::kMaxFileBytes)),
              std::string::npos)
        << huge.why();
    // Names with a slash or a dot are turned down as names, before any file is looked for; bump
    // does exist at the first path.
    for (const char* name : {"../meshes/bump", "/etc/passwd", "a.b", ""})
        EXPECT_NE(HeightMap::find(name).why().find("not a height map name"), std::string::npos) << name;

    // The game's own map is there too.
    Result<std::shared_ptr<const HeightMap>> hills = HeightMap::find("hills");
    ASSERT_TRUE(hills) << hills.why();
    EXPECT_EQ((*hills)->columns(), 257);
}
