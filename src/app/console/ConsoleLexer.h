#pragma once
// Splits one console line into words: spaces separate words, a double-quoted word keeps its spaces
// and its escapes (\n \t \" \\) and is always a string, and '#' at the start of a word begins a
// comment (inside a word it is part of it, as in the child index of /Menu/#2).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"

struct ConsoleWord {
    std::string text;
    bool quoted = false;
};

class ConsoleLexer {
public:
    // The words of the line; fails, naming the offending text, when the line cannot be split.
    static Result<std::vector<ConsoleWord>> split(std::string_view line);
};
