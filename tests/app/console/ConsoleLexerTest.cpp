// Words split at spaces; quotes keep spaces and take escapes; '#' starts a comment only at the
// start of a word, so child indexes in paths survive.
#include <gtest/gtest.h>

#include "app/console/ConsoleLexer.h"

namespace {
// Checks ConsoleLexer::split with tables of lines, one table for lines that must split and one for
// lines that must be refused. The helper flattens the words to strings and puts Q: before a quoted
// one, so a single vector comparison covers both the text and the quoted flag.
std::vector<std::string> texts(const std::vector<ConsoleWord>& words) {
    std::vector<std::string> out;
    for (const auto& w : words) out.push_back((w.quoted ? "Q:" : "") + w.text);
    return out;
}
}  // namespace

TEST(ConsoleLexer, SplitsWordsQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // In "/Menu/#2.name # the third child" the first '#' stands inside a word and stays, while the
    // second begins a word and drops the rest. An empty pair of quotes still yields a word, and a
    // trailing carriage return yields none.
    const Case cases[] = {
        {"", {}},
        {"   \t ", {}},
        {"# a comment", {}},
        {"frames 10", {"frames", "10"}},
        {"  get   @A.b  ", {"get", "@A.b"}},
        {"get /Menu/#2.name # the third child", {"get", "/Menu/#2.name"}},
        {"expect-log \"two  words\"", {"expect-log", "Q:two  words"}},
        {"set @A.s \"40\"", {"set", "@A.s", "Q:40"}},
        {R"(say "a\"b\\c\nd\te")", {"say", "Q:a\"b\\c\nd\te"}},
        {"say \"\"", {"say", "Q:"}},
        {"say \"# not a comment\"", {"say", "Q:# not a comment"}},
        {"frames 1\r", {"frames", "1"}},
    };
    for (const Case& c : cases) {
        Result<std::vector<ConsoleWord>> words = ConsoleLexer::split(c.line);
        // Stops here on failure, because the next check dereferences the result.
        ASSERT_TRUE(words.ok()) << c.line << ": " << words.why();
        EXPECT_EQ(texts(*words), c.words) << c.line;
    }
}

TEST(ConsoleLexer, RefusesBrokenQuotesNamingTheText) {
    struct Case {
        const char* line;
        const char* mentions;
    };
    // Each fragment is the offending text itself, such as the lone escape \q or the whole glued
    // word.
    const Case cases[] = {
        {"say \"open", "\"open"},
        {"say \"bad \\q escape\"", "\\q"},
        {"say \"glued\"on", "\"glued\"on"},
        {"say \"ends in backslash\\", "ends in backslash"},
    };
    for (const Case& c : cases) {
        Result<std::vector<ConsoleWord>> words = ConsoleLexer::split(c.line);
        EXPECT_FALSE(words.ok()) << c.line;
        EXPECT_NE(words.why().find(c.mentions), std::string::npos) << c.line << " -> " << words.why();
    }
}
