// The quick reader against the JSON library, text by text: whatever it reads is the library's
// document to the last bit, and what it gives up on the library answers with its own message.
#include "platform/core/JsonReader.h"

#include <string>

#include <gtest/gtest.h>

#include "platform/core/JsonAsset.h"

namespace {

// Each text through both readers and both document kinds: the same document, or the same refusal.
enum class Reader { Quick, Library };

template <class Json>
void expectAsLibrary(const std::string& text, Reader by) {
    Json fast;
    const bool read = JsonReader<Json>(text).read(fast);
    Result<Json> library = JsonAsset::parseByLibrary<Json>(text);
    Result<Json> asset = JsonAsset::parse<Json>(text);
    EXPECT_EQ(read, by == Reader::Quick) << text;
    ASSERT_EQ(asset.ok(), library.ok()) << text;
    if (!library.ok()) {
        EXPECT_FALSE(read) << "read what the library refuses: " << text;
        EXPECT_EQ(asset.why(), library.why()) << text;
        return;
    }
    EXPECT_TRUE(JsonReader<Json>::same(*asset, *library)) << text << "\n" << asset->dump() << "\n" << library->dump();
    if (read) {
        EXPECT_TRUE(JsonReader<Json>::same(fast, *library)) << text;
    }
}

void expectAsLibrary(const std::string& text, Reader by) {
    expectAsLibrary<nlohmann::json>(text, by);
    expectAsLibrary<nlohmann::ordered_json>(text, by);
}

TEST(JsonReader, ReadsWhatTheLibraryReadsToTheSameBits) {
    const char* texts[] = {
        R"({"name": "Scene", "objects": [{"name": "A", "z": 1, "a": [true, false, null]}, {}], "e": []})",
        " \t\r\n[ 1 , -2,3 ]\n",
        // Numbers: every kind, the edges of the whole kinds, and doubles that round.
        "[0, -0, 0.0, -0.0, 1E2, 1e+2, 1e-2, 0.1, 2.5e-3, 123456789.123456789, 1.7976931348623157e308]",
        "[18446744073709551615, 18446744073709551616, 9223372036854775807, -9223372036854775808]",
        "[-9223372036854775809, 3.4028235e38, 0.30000000000000004]",
        // Strings: escapes, surrogate pairs, UTF-8 of every length, a NUL by escape.
        R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20AC\ud83d\ude00", "\u0000x", "caf\u00c3"])",
        "[\"caf\xc3\xa9\", \"\xe2\x82\xac\", \"\xf0\x9f\x98\x80\", \"\xef\xbf\xbf\", \"\xf4\x8f\xbf\xbf\"]",
        R"({"k": {"k": {"k": 1}}, "": ""})",
        "\"alone\"",
        "42",
    };
    for (const char* text : texts) expectAsLibrary(text, Reader::Quick);
    // Below the smallest double: the library takes the rounded value, and so does the reader.
    expectAsLibrary("[4.9e-324, 2e-324, 1e-400, -1e-400]", Reader::Quick);
}

TEST(JsonReader, LeavesTheLibraryEveryRefusalAndItsMessage) {
    const char* texts[] = {
        "", " ", "{", "[1,]", "{\"a\":1,}", "{\"a\" 1}", "{1: 2}", "[1 2]", "[01]", "[-]", "[1.]", "[.5]",
        "[1e]", "[+1]", "[1e999]", "[-1e999]", "[nul]", "[True]", "[1] x", "[1]]", "\"open", "[\"\\x\"]",
        "[\"\\u12\"]", "[\"\\ud800\"]", "[\"\\udc00\"]", "[\"\\ud800\\u0041\"]", "[\"tab\there\"]",
        "[\"\xc0\x80\"]", "[\"\xc2\"]", "[\"\xe0\x80\x80\"]", "[\"\xed\xa0\x80\"]", "[\"\xf0\x80\x80\x80\"]",
        "[\"\xf4\x90\x80\x80\"]", "[\"\xf5\x80\x80\x80\"]", "[\"\x80\"]", "[\"\xff\"]", "// note\n[1]",
        R"({"a": 1, "a": 2})", R"({"list": [{"x": 1}, {"y": 1, "z": 2, "y": 3}]})",
    };
    for (const char* text : texts) expectAsLibrary(text, Reader::Library);
    expectAsLibrary(std::string("[1,\0 2]", 7), Reader::Library);
}

TEST(JsonReader, HandsTheLibraryWhatItDoesNotTake) {
    // A byte order mark and nesting past its depth are fine JSON to the library.
    expectAsLibrary("\xef\xbb\xbf{\"a\": 1}", Reader::Library);
    expectAsLibrary(std::string(5000, '[') + std::string(5000, ']'), Reader::Library);
    expectAsLibrary(std::string(300, '[') + "{\"deep\": 1}" + std::string(300, ']'), Reader::Quick);
}

}  // namespace
