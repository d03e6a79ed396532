// The binary date and the culture text kept in the store.
#include <gtest/gtest.h>

#include "state/DateCodec.h"

// Checks both date texts in each direction: a signed decimal number holding a flagged tick count,
// and a US-style date with AM or PM. Both decoders return an empty result for text they cannot
// read.
TEST(DateCodec, BinaryDateMarksLocalTimeAndRoundTrips) {
    LocalDateTime t{2026, 12, 23, 10, 15, 30, 250};
    std::int64_t utc = Clock::fromDateTime(t);
    std::string text = DateCodec::toBinaryText(utc);
    EXPECT_EQ(text.front(), '-');  // bit 63 marks a local time
    auto back = DateCodec::fromBinaryText(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, utc);
    // The same instant as ticks since 0001-01-01: 2026-12-23T10:15:30.25Z.
    std::uint64_t bits = static_cast<std::uint64_t>(std::stoll(text));
    // The mask drops the top two bits, where the local-time flag sits, and leaves the ticks of 100
    // ns.
    EXPECT_EQ(bits & 0x3FFFFFFFFFFFFFFFULL, 639336177302500000ULL);
    // A plain (unflagged) tick count decodes too.
    EXPECT_EQ(DateCodec::fromBinaryText("621355968000000000"), 0);
}

TEST(DateCodec, BadBinaryTextIsRejected) {
    // The long number does not fit 64 bits; a leading space and trailing letters are refused
    // rather than skipped.
    for (const char* bad : {"", "abc", "12x", "99999999999999999999999", " 1"})
        EXPECT_FALSE(DateCodec::fromBinaryText(bad)) << bad;
}

TEST(DateCodec, CultureTextIsEnUsGeneralForm) {
    LocalDateTime t{2026, 12, 3, 21, 5, 7, 0};
    EXPECT_EQ(DateCodec::toCultureText(t), "12/3/2026 9:05:07 PM");
    EXPECT_EQ(DateCodec::toCultureText({2026, 1, 1, 0, 0, 0, 0}), "1/1/2026 12:00:00 AM");
    EXPECT_EQ(DateCodec::toCultureText({2026, 1, 1, 12, 30, 0, 0}), "1/1/2026 12:30:00 PM");
    auto back = DateCodec::fromCultureText("12/3/2026 9:05:07 PM");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hour, 21);
    EXPECT_EQ(back->day, 3);
    EXPECT_EQ(DateCodec::fromCultureText("1/1/2026 12:00:00 AM")->hour, 0);
    // Month 13, 30 February, hour 13 beside PM, a missing AM or PM and trailing text all fail.
    for (const char* bad : {"", "2026-12-03 21:05:07", "13/1/2026 1:00:00 PM", "2/30/2026 1:00:00 PM",
                            "1/1/2026 13:00:00 PM", "1/1/2026 1:00:00", "1/1/2026 1:00:00 PMX"})
        EXPECT_FALSE(DateCodec::fromCultureText(bad)) << bad;
}
