// Reading input a line at a time with a bound: lines up to the limit, the one past it, the end.
#include <gtest/gtest.h>

#include <sstream>

#include "app/console/LineReader.h"

namespace {
using Status = LineReader::Status;
constexpr std::size_t kMax = LineReader::kMaxLineBytes;
}  // namespace

TEST(LineReader, LinesUpToTheLimitReadAndTheOnePastItIsRefused) {
    std::istringstream in("short\n" + std::string(kMax, 'a') + "\n" + std::string(kMax + 1, 'b') + "\nafter\nlast");
    LineReader reader(in);
    std::string line;
    EXPECT_EQ(reader.next(line), Status::Line);
    EXPECT_EQ(line, "short");
    EXPECT_EQ(reader.next(line), Status::Line);
    EXPECT_EQ(line.size(), kMax);
    EXPECT_EQ(reader.next(line), Status::TooLong);
    EXPECT_TRUE(line.empty());
    EXPECT_TRUE(reader.skipRest());
    EXPECT_EQ(reader.next(line), Status::Line);
    EXPECT_EQ(line, "after");
    EXPECT_EQ(reader.next(line), Status::Line);  // the last line needs no newline
    EXPECT_EQ(line, "last");
    EXPECT_EQ(reader.next(line), Status::End);
}

TEST(LineReader, EmptyLinesAndALineThatFillsTheInputExactly) {
    std::istringstream in("\n\n" + std::string(kMax, 'c'));
    LineReader reader(in);
    std::string line = "x";
    EXPECT_EQ(reader.next(line), Status::Line);
    EXPECT_EQ(line, "");
    EXPECT_EQ(reader.next(line), Status::Line);
    EXPECT_EQ(reader.next(line), Status::Line);
    EXPECT_EQ(line.size(), kMax);
    EXPECT_EQ(reader.next(line), Status::End);
}
