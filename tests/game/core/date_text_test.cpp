/*
 * Pins the date text in both directions: the fixed zero-padded form that is written, the looser
 * forms that are read, and the round trip between them.
 */
#include "game/core/Date_Text.h"

#include <gtest/gtest.h>

namespace {

TEST(DateText, WritesTheInvariantGeneralDateAndTime) {
    EXPECT_EQ(Date_Text({2019, 12, 31, 23, 59, 59}), "12/31/2019 23:59:59");
    EXPECT_EQ(Date_Text({2024, 2, 9, 7, 5, 0}), "02/09/2024 07:05:00");
}

TEST(DateText, ReadsLenientlyAndTakesAnythingElseAsTheEarliestDate) {
    // The parser signals failure by value: text it rejects comes back equal to a default DateTime,
    // so a caller cannot tell the two apart. A missing time or missing seconds is no failure and
    // reads as zero, while an impossible date, hour 24 or trailing text rejects the whole string.
    const lf::DateTime earliest{};
    const std::pair<const char*, lf::DateTime> cases[] = {
        {"12/31/2019 23:59:59", {2019, 12, 31, 23, 59, 59}},
        {"1/5/2020 3:04:05", {2020, 1, 5, 3, 4, 5}},
        {"  02/29/2024 00:00:00 ", {2024, 2, 29, 0, 0, 0}},
        {"12/31/2019", {2019, 12, 31, 0, 0, 0}},
        {"12/31/2019 23:59", {2019, 12, 31, 23, 59, 0}},
        {"2019-12-31 23:59:59", {2019, 12, 31, 23, 59, 59}},
        {"2019-12-31T23:59:59", {2019, 12, 31, 23, 59, 59}},
        {"", earliest},
        {"tomorrow", earliest},
        {"13/01/2020 10:00:00", earliest},
        {"02/30/2023 10:00:00", earliest},
        {"12/31/2019 24:00:00", earliest},
        {"12/31/2019 23:59:59 extra", earliest},
        {"12/31/2019x", earliest},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Parse_Date_Text(text), expected) << '"' << text << '"';
}

TEST(DateText, WhatIsWrittenReadsBackTheSame) {
    const lf::DateTime when{2031, 7, 4, 18, 30, 15};
    EXPECT_EQ(Parse_Date_Text(Date_Text(when)), when);
}

}  // namespace
