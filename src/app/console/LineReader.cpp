#include "app/console/LineReader.h"

#include <limits>

LineReader::LineReader(std::istream& in, std::size_t maxLineBytes) : in_(in), buffer_(maxLineBytes + 1) {}

LineReader::Status LineReader::next(std::string& line) {
    line.clear();
    if (!in_.good()) return in_.bad() ? Status::Failed : Status::End;
    in_.getline(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    const auto count = static_cast<std::size_t>(in_.gcount());
    if (in_.bad()) return Status::Failed;
    if (in_.eof()) {
        // The last line without a newline still counts; an empty end is the end.
        if (count == 0) return Status::End;
        line.assign(buffer_.data(), count);
        return Status::Line;
    }
    if (in_.fail()) {
        // getline stopped with its buffer full and no newline seen.
        in_.clear();
        return Status::TooLong;
    }
    line.assign(buffer_.data(), count - 1);  // gcount counts the newline it took
    return Status::Line;
}

bool LineReader::skipRest() {
    in_.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    return in_.good();
}
