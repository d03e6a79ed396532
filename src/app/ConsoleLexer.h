#pragma once
// Splits one console line into words: spaces separate words, a double-quoted word keeps its spaces
// and its escapes (\n \t \" \\) and is always a string, and '#' at the start of a word begins a
// comment (inside a word it is part of it, as in the child index of /Menu/#2).
#include <string>
#include <string_view>
#include <vector>

struct ConsoleWord {
    std::string text;
    bool quoted = false;
};

class ConsoleLexer {
public:
    // False with `error` set (naming the offending text) when the line cannot be split.
    static bool split(std::string_view line, std::vector<ConsoleWord>& words, std::string& error);
};
