// A failure stays a failure whatever its wording, and its reason travels unchanged to a caller
// that returns another type.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/Result.h"

namespace {
Result<std::unique_ptr<int>> made(bool fits) {
    if (!fits) return Failure("does not fit");
    return std::make_unique<int>(7);
}

Result<> handedOn(bool fits) {
    Result<std::unique_ptr<int>> r = made(fits);
    if (!r) return r.failure();
    return {};
}
}  // namespace

TEST(Result, AFailureWithoutWordsIsStillAFailureAndReasonsPassBetweenTypes) {
    EXPECT_FALSE(Result<>(Failure("")).ok());
    EXPECT_FALSE(Result<int>(Failure("")).ok());
    EXPECT_TRUE(Result<>().ok());
    EXPECT_EQ(Result<>().why(), "");

    Result<std::unique_ptr<int>> ok = made(true);
    ASSERT_TRUE(ok.ok());
    std::unique_ptr<int> moved = std::move(ok).value();
    EXPECT_EQ(*moved, 7);

    Result<> failed = handedOn(false);
    EXPECT_FALSE(failed.ok());
    EXPECT_EQ(failed.why(), "does not fit");
    EXPECT_TRUE(handedOn(true).ok());
}
