// Reading asset JSON: a key given twice anywhere is refused naming the entry, malformed text says
// where it breaks, and everything else reads as the JSON library reads it.
#include "platform/core/JsonAsset.h"

#include <gtest/gtest.h>

namespace {

TEST(JsonAsset, KeyGivenTwiceIsRefusedNamingWhereAtAnyDepth) {
    struct Case {
        const char* text;
        // The start of the expected reason rather than all of it, so a malformed text can be
        // listed without the library's own wording of the details.
        const char* error;
    } cases[] = {
        {R"({"a": 1, "a": 2})", "key 'a' is given twice"},
        {R"({"list": [{"x": 1}, {"y": 1, "z": 2, "y": 3}]})", "list[1]: key 'y' is given twice"},
        {R"({"list": [1, [2, 3], "four", {"n": {"deep": [0, {"k": 1, "k": 1}]}}]})",
         "list[3].n.deep[1]: key 'k' is given twice"},
        {R"([{"a": 1}, {"b": {"a": 1, "b": 2}, "b": 3}])", "[1]: key 'b' is given twice"},
        {R"({"a": 1, "b": 2)", "malformed JSON: parse error at line 1"},
        {"", "malformed JSON"},
    };
    for (const Case& c : cases) {
        Result<nlohmann::json> plain = JsonAsset::parse<nlohmann::json>(c.text);
        Result<nlohmann::ordered_json> ordered = JsonAsset::parse<nlohmann::ordered_json>(c.text);
        ASSERT_FALSE(plain.ok()) << c.text;
        ASSERT_FALSE(ordered.ok()) << c.text;
        // rfind from position 0 can match only at the very start, so this asks whether the reason
        // begins with the expected text.
        EXPECT_EQ(plain.why().rfind(c.error, 0), 0u) << c.text << ": " << plain.why();
        // Both document kinds must be refused in the same words, whichever one a caller asks for.
        EXPECT_EQ(ordered.why(), plain.why());
    }
}

TEST(JsonAsset, SameKeysInDifferentObjectsAreFine) {
    Result<nlohmann::ordered_json> doc =
        JsonAsset::parse<nlohmann::ordered_json>(R"({"objects": [{"name": "A", "children": [{"name": "B"}]},
                                                                 {"name": "A"}], "name": "Scene"})");
    ASSERT_TRUE(doc.ok()) << doc.why();
    EXPECT_EQ((*doc)["objects"][1]["name"], "A");
    // The ordered kind keeps the keys as written; the plain kind sorts them and would put "name"
    // first.
    EXPECT_EQ(doc->begin().key(), "objects");
}

}  // namespace
