/*
 * Cuts a command line into words at white space in one pass from left to right. A word that opens
 * with a double quote may hold spaces and the escapes \n, \t, \" and \\, and is marked as quoted
 * so that commands can tell text from a bare name or number. Malformed quoting fails the whole
 * line, with a clipped piece of it in the message.
 */
#include "app/console/ConsoleLexer.h"

#include "app/console/InputQuote.h"

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

Result<std::vector<ConsoleWord>> ConsoleLexer::split(std::string_view line) {
    std::vector<ConsoleWord> words;
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (i < n) {
        if (isSpace(line[i])) {
            ++i;
            continue;
        }
        // Starts a comment only where a word would begin: "a #b" gives the word a, while "a#b" is
        // one word.
        if (line[i] == '#') return words;
        ConsoleWord word;
        if (line[i] == '"') {
            word.quoted = true;
            std::size_t start = i++;
            bool closed = false;
            while (i < n) {
                char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c != '\\') {
                    word.text += c;
                    continue;
                }
                // A backslash as the last character leaves the string open and is reported as
                // unterminated below.
                if (i >= n) break;
                char e = line[i++];
                switch (e) {
                    case 'n': word.text += '\n'; break;
                    case 't': word.text += '\t'; break;
                    case '"': word.text += '"'; break;
                    case '\\': word.text += '\\'; break;
                    default:
                        return Failure("unknown escape '\\" + InputQuote::escape(std::string_view(&e, 1)) + "' in " +
                                       InputQuote::clip(line.substr(start, i - start)));
                }
            }
            if (!closed) return Failure("unterminated string " + InputQuote::clip(line.substr(start)));
            // A quote glued to more text would be read two ways by two people; refuse it.
            if (i < n && !isSpace(line[i])) {
                std::size_t end = i;
                while (end < n && !isSpace(line[end])) ++end;
                return Failure("text after a closing quote in " + InputQuote::clip(line.substr(start, end - start)));
            }
        } else {
            while (i < n && !isSpace(line[i])) word.text += line[i++];
        }
        // An empty pair of quotes still adds a word, with empty text.
        words.push_back(std::move(word));
    }
    return words;
}
