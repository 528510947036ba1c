/*
 * Runs tables of texts and expected values through the reading and formatting of 32-bit signed
 * integers, checking the wording of the error for refused text and that a formatted number reads
 * back unchanged.
 */
#include "common/NumberText.h"
#include "common/Error.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

using pw::strToInt;

TEST(NumberText, ReadsTheAcceptedFormsAndRejectsTheRest) {
    struct Case {
        const char* text;
        std::optional<std::int32_t> value;
    };
    // Decimal text is bounded by its value, so leading zeros cost nothing, while hexadecimal is
    // bounded by eight digits: "$00000001" is 1, but the nine digits of "$000000001" are refused.
    // Eight digits fill the 32 bits as they stand, so "$FFFFFFFF" is -1. A sign goes with decimal
    // only, and only spaces in front are skipped, not tabs.
    const Case cases[] = {
        {"42", 42},
        {" 42", 42},
        {"   -7", -7},
        {"+15", 15},
        {"0100", 100},
        {"-0", 0},
        {"$2A", 42},
        {"$2a", 42},
        {"x10", 16},
        {"X10", 16},
        {"0x2a", 42},
        {"0X2A", 42},
        {" $FF", 255},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"$00000001", 1},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"00000000000000000000042", 42},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"$100000000", std::nullopt},
        {"$000000001", std::nullopt},
        {"-$1", std::nullopt},
        {"+$1", std::nullopt},
        {"-0x1", std::nullopt},
        {"42 ", std::nullopt},
        {"4 2", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"x", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"$G", std::nullopt},
        {"12a", std::nullopt},
        {"\t42", std::nullopt},
        {"1e3", std::nullopt},
        {"--1", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text: '") + c.text + "'");
        // This asks whether a value is present, not whether it is nonzero: "-0", which expects 0,
        // must take this branch.
        if (c.value) {
            EXPECT_EQ(strToInt(c.text), *c.value);
        } else {
            try {
                strToInt(c.text);
                ADD_FAILURE() << "accepted";
            } catch (const pw::Error& e) {
                EXPECT_EQ(std::string(e.what()),
                          std::string("'") + c.text + "' is not a valid integer value");
            }
        }
    }
}

TEST(NumberText, FormatsDecimalAndRoundTrips) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, "0"},
        {7, "7"},
        {-1, "-1"},
        {1000000, "1000000"},
        {INT32_MAX, "2147483647"},
        {INT32_MIN, "-2147483648"},
    };
    for (auto [value, text] : cases) {
        EXPECT_EQ(pw::intToStr(value), text);
        EXPECT_EQ(strToInt(pw::intToStr(value)), value);
    }
}
