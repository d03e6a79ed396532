#pragma once
// Reads console and script input a line at a time with a bound on the line: a line longer than
// kMaxLineBytes is refused after that many bytes, so endless input (a script of /dev/zero) costs a
// fixed buffer, never memory in proportion to what it sends.
#include <cstddef>
#include <istream>
#include <string>
#include <vector>

class LineReader {
public:
    static constexpr std::size_t kMaxLineBytes = 64 * 1024;

    enum class Status {
        Line,     // `line` holds the next line, without its newline
        TooLong,  // the line goes on past kMaxLineBytes; the rest of it is still unread
        End,      // no more input
        Failed    // the input cannot be read (a directory, an I/O error)
    };

    // `maxLineBytes`: a longer line is TooLong.
    explicit LineReader(std::istream& in, std::size_t maxLineBytes = kMaxLineBytes);

    Status next(std::string& line);
    // Drops the rest of a line that was too long, a bounded buffer at a time; false at end of input.
    bool skipRest();

private:
    std::istream& in_;
    std::vector<char> buffer_;
};
