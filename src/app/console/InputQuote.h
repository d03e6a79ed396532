#pragma once
// How an error line quotes the input it complains about: at most the first kMaxQuoted characters,
// with control characters escaped, so a runaway line or a stray escape sequence never floods or
// drives the terminal the report goes to.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class InputQuote {
public:
    static constexpr std::size_t kMaxQuoted = 200;  // characters (UTF-8 code points)
    // The longest a whole report may grow (bytes), whatever it quotes.
    static constexpr std::size_t kMaxMessage = 1000;

    // `text` with control characters escaped (\n, \t, \r, else \xNN), cut after kMaxQuoted characters
    // and then marked with "..." and the full length.
    static std::string clip(std::string_view text);
    // Escapes the control characters of `text` (a report already written).
    static std::string escape(std::string_view text);
    // A report made safe: every place it quotes one of `quoted` whole (the words of a line, longest
    // first) is clipped, control characters are escaped and the whole is cut at kMaxMessage.
    static std::string sanitize(std::string_view message, std::vector<std::string_view> quoted);
};
