/*
 * Pins down the text that NumberText writes for numbers and the texts it accepts when reading
 * them. The writers differ in how many digits they keep and in when they turn to exponent form, so
 * each has its own table, and general is also compared with snprintf. The parsers return whether
 * the whole text was a number in range and leave the output value alone when it was not. The last
 * two tests repeat a few conversions under locales with a decimal comma.
 */
#include "kernel/foundation/base/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>
#include <locale>

#include "support/CommaLocale.h"

namespace ravol {
namespace {

struct FormatCase {
    double value;
    const char* text;
};

TEST(NumberTextTest, GeneralFormatMatchesPrintfG) {
    const FormatCase cases[] = {
        {0.5, "0.5"},       {1e30, "1e+30"},      {4e-08, "4e-08"},           {0.0, "0"},
        {100.0, "100"},     {123456.0, "123456"}, {1234567.0, "1.23457e+06"}, {0.0001, "0.0001"},
        {0.00001, "1e-05"}, {-2.5, "-2.5"},       {1.0 / 3.0, "0.333333"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::general(c.value), c.text) << c.value;
}

// The values sit where the choice between plain digits and exponent form changes. With 6 digits
// 999999 stays as it is, but 999999.5 rounds up to 1000000, which needs seven digits and so reads
// 1e+06. Negative zero must keep its sign, and infinity must not enter an integer conversion.
TEST(NumberTextTest, WholeNumbersAroundTheIntegerFormMatchPrintfG) {
    const double inf = std::numeric_limits<double>::infinity();
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -1.0,
                             7.0,
                             999999.0,
                             -999999.0,
                             1e6,
                             -1e6,
                             999999.5,
                             99999.5,
                             1e15,
                             -4503599627370497.0,
                             1e300,
                             0.5,
                             -0.5,
                             1e-300,
                             inf,
                             -inf};
    for (const int digits : {1, 5, 6, 7, 17}) {
        for (const double value : values) {
            char expected[64];
            std::snprintf(expected, sizeof(expected), "%.*g", digits, value);
            EXPECT_EQ(NumberText::general(value, digits), expected) << value << " to " << digits << " digits";
        }
    }
}

TEST(NumberTextTest, FixedAndInteger) {
    EXPECT_EQ(NumberText::fixed(0.5, 2), "0.50");
    EXPECT_EQ(NumberText::fixed(-1.005, 0), "-1");
    EXPECT_EQ(NumberText::integer(-2147483648LL), "-2147483648");
}

// Amounts as small as rounding leftovers, such as 2.2e-16, read as a bare 0 without a sign, while
// -2e-9 is still shown. The limit thus lies somewhere between 1.3e-15 and 2e-9 in size. Elsewhere
// six significant digits hide the noise: 4.890000000000008 reads 4.89.
TEST(NumberTextTest, MetresReadZeroWhereSumsOfDepositsCancelAndSixDigitsElsewhere) {
    const FormatCase cases[] = {
        {2.220446049250313e-16, "0"},
        {-1.3322676295501878e-15, "0"},
        {-0.0, "0"},
        {0.0, "0"},
        {4.890000000000008, "4.89"},
        {-2.74, "-2.74"},
        {1e-6, "1e-06"},
        {-2e-9, "-2e-09"},
        {123.456789, "123.457"},
    };
    for (const FormatCase& c : cases) EXPECT_EQ(NumberText::metres(c.value), c.text) << c.value;
}

// Shortest means no digit beyond those needed to get the same double back: 500123.37 keeps all
// eight digits, where a six-digit form would give 500123, and one third needs sixteen.
TEST(NumberTextTest, RoundTripIsShortestAndReadsBackExactly) {
    const FormatCase cases[] = {
        {500123.37, "500123.37"},
        {4000123.51, "4000123.51"},
        {0.1, "0.1"},
        {1e30, "1e+30"},
        {100.0, "100"},
        {0.0, "0"},
        {-2.5, "-2.5"},
        {1.0 / 3.0, "0.3333333333333333"},
        {4e-08, "4e-08"},
        {31557600.0, "31557600"},
        {1e22, "1e+22"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::roundTrip(c.value), c.text) << c.value;

    // Values whose six-digit form loses them: each text reads back to the very same double.
    const double hard[] = {4000123.51 * 17.3,      0.30000000000000004,  5e-324,
                           1.7976931348623157e308, -123456789.123456789, std::nextafter(1.0, 2.0)};
    // The list includes the smallest subnormal, the largest finite double and the next double
    // after 1.0, which differs from 1.0 in its last bit alone.
    for (const double value : hard) {
        double back = 0.0;
        ASSERT_TRUE(NumberText::parseDoubleExact(NumberText::roundTrip(value), back)) << value;
        EXPECT_EQ(back, value) << NumberText::roundTrip(value);
    }
}

// Whole numbers keep their plain digits up to 999999999999999; from 1e15 on they take the exponent
// form. Unlike metres, exact keeps the sign of negative zero.
TEST(NumberTextTest, ExactWritesWholeNumbersInTheirDigitsAndTheRestInRoundTripForm) {
    const FormatCase cases[] = {
        {100000.0, "100000"},
        {1e8, "100000000"},
        {-2147483647.0, "-2147483647"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1e+15"},
        {1e30, "1e+30"},
        {100000.5, "100000.5"},
        {0.01, "0.01"},
        {-0.0, "-0"},
        {0.0, "0"},
        {5e-324, "5e-324"},
        {2147483648.0, "2147483648"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::exact(c.value), c.text) << c.value;
}

TEST(NumberTextTest, ReadsTheWholeTextOrNothing) {
    struct Case {
        const char* text;
        bool read;
        double value;
    };
    const Case cases[] = {
        {"1.0E30", true, 1e30}, {"+0.5", true, 0.5},    {".25", true, 0.25},
        {" 12 ", true, 12},     {"\t-3\r\n", true, -3}, {"4000123.51", true, 4000123.51},
        {"  12abc", false, 0},  {"45,5", false, 0},     {"0.5abc", false, 0},
        {"5 6", false, 0},      {"", false, 0},         {"   ", false, 0},
        {"abc", false, 0},      {"inf", false, 0},      {"nan", false, 0},
        {"--1", false, 0},      {"+-1", false, 0},      {"1e999", false, 0},
        {"-1e400", false, 0},   {"0x10", false, 0},     {"1e", false, 0},
        {".", false, 0},
    };
    for (const Case& c : cases) {
        // No row holds 7.0 as its value, so it shows whether a refused text wrote to d.
        double d = 7.0;
        EXPECT_EQ(NumberText::parseDoubleExact(c.text, d), c.read) << c.text;
        EXPECT_EQ(d, c.read ? c.value : 7.0) << c.text;
    }
    int32_t i = 0;
    EXPECT_TRUE(NumberText::parseIntExact(" -42 ", i));
    EXPECT_EQ(i, -42);
    // The two long numbers lie one step outside the int32_t range on either side. "1e3" is refused
    // although its value is whole, because the integer parsers take no exponent.
    for (const char* refused : {"-42x", "2147483648", "-2147483649", "0x10", "1e3", "", " 12 3"})
        EXPECT_FALSE(NumberText::parseIntExact(refused, i)) << refused;
    uint32_t u = 0;
    EXPECT_TRUE(NumberText::parseUIntExact("+7", u));
    EXPECT_EQ(u, 7u);
}

TEST(NumberTextTest, ExactParsingRefusesTrailingText) {
    double d = 0;
    EXPECT_TRUE(NumberText::parseDoubleExact(" 2.5 ", d));
    EXPECT_FALSE(NumberText::parseDoubleExact("2.5m", d));
    int32_t i = 0;
    EXPECT_TRUE(NumberText::parseIntExact("17", i));
    EXPECT_FALSE(NumberText::parseIntExact("17.5", i));
    uint32_t u = 0;
    EXPECT_TRUE(NumberText::parseUIntExact(" +4294967295 ", u));
    EXPECT_EQ(u, 4294967295u);
    // "-0" is refused for its sign even though zero would fit, and 4294967296 is one more than the
    // largest uint32_t.
    for (const char* refused : {"-1", "-0", "4294967296", "1e3", "0x10", "5.0", "5 6", ""}) {
        EXPECT_FALSE(NumberText::parseUIntExact(refused, u)) << refused;
    }
    // A refused text leaves the value as it was, even when it begins with a number.
    d = 7.0;
    i = 7;
    u = 7;
    int64_t l = 7;
    // A parser that stops at the first odd character would store 45, 0.5, 5 or 12 here, so these
    // texts catch a value written before the rest of the text was checked.
    for (const char* refused : {"45,5", "0.5abc", "5 6", "12abc"}) {
        EXPECT_FALSE(NumberText::parseDoubleExact(refused, d)) << refused;
        EXPECT_FALSE(NumberText::parseIntExact(refused, i)) << refused;
        EXPECT_FALSE(NumberText::parseUIntExact(refused, u)) << refused;
        EXPECT_FALSE(NumberText::parseInt64Exact(refused, l)) << refused;
    }
    EXPECT_FALSE(NumberText::parseIntExact("3.0", i));
    EXPECT_EQ(d, 7.0);
    EXPECT_EQ(i, 7);
    EXPECT_EQ(u, 7u);
    EXPECT_EQ(l, 7);
}

TEST(NumberTextTest, CommaDecimalGlobalLocaleChangesNothing) {
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale owns the facet and deletes it, so no delete is needed here. A locale built
    // this way has no name, and the standard does not promise that the C locale follows it; hence
    // the separate test for the C locale below.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    double d = 0;
    EXPECT_TRUE(NumberText::parseDoubleExact("0.5", d));
    EXPECT_EQ(d, 0.5);
    EXPECT_EQ(NumberText::general(0.5), "0.5");
    // The checks above are EXPECTs, which do not leave the test on failure, so this line is still
    // reached and later tests get their old locale back.
    std::locale::global(saved);
}

TEST(NumberTextTest, CommaDecimalCLocaleChangesNothing) {
    const test::CommaLocale comma;
    double d = 0;
    EXPECT_EQ(NumberText::general(0.5), "0.5");
    EXPECT_EQ(NumberText::roundTrip(4000123.51), "4000123.51");
    EXPECT_TRUE(NumberText::parseDoubleExact("0.5", d));
    EXPECT_EQ(d, 0.5);
}

}  // namespace
}  // namespace ravol
