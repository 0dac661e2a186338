/*
 * Pins down the text conversions: numbers to text and back, printf-style formatting into fixed
 * buffers, lower-casing, and UTF-8 to UTF-16 in both directions. Larger input sets sit in tables,
 * with SCOPED_TRACE naming the failing row, and results are compared exactly. The locale test
 * changes process-wide state, so it saves the current locale first and puts it back before its
 * assertions.
 */
#include "engine/core/StringUtils.h"

#include "tests/support/CommaLocale.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

TEST(StringUtilsTest, NumbersFormatAsPrintfDoes)
{
    std::string out;
    IntToString(-5, out);
    EXPECT_EQ(out, "-5");
    FloatToString(1.0f, out);
    EXPECT_EQ(out, "1.000000");
    FloatToString(0.5f, out);
    EXPECT_EQ(out, "0.500000");
    UShortToString(65535, out);
    EXPECT_EQ(out, "65535");
    UIntToString(4294967295u, out);
    EXPECT_EQ(out, "4294967295");

    // -2147483647 - 1 spells the smallest int, because 2147483648 does not fit an int and the
    // minus sign would be applied only afterwards.
    EXPECT_EQ(ToString(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(ToString(-0.25f), "-0.250000");
    EXPECT_EQ(ToString(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(ToString(7u), "7");
    EXPECT_EQ(ToWString(-42), u"-42");
}

TEST(StringUtilsTest, FormattingIsCutAtTheBufferSize)
{
    const std::string longText(300, 'x');
    // The eight extra bytes are a guard: everything is filled with '#', so a write beyond the 256
    // bytes would show at buffer[256].
    char buffer[256 + 8];
    std::memset(buffer, '#', sizeof(buffer));
    // The result counts the characters stored, not the 300 that snprintf would report as needed:
    // 255 characters and the terminator fill the 256 bytes.
    EXPECT_EQ(FormatString256(buffer, "%s", longText.c_str()), 255);
    EXPECT_EQ(std::strlen(buffer), 255u);
    EXPECT_EQ(buffer[256], '#');

    char small[64 + 8];
    std::memset(small, '#', sizeof(small));
    EXPECT_EQ(FormatString64(small, "%s", longText.c_str()), 63);
    EXPECT_EQ(small[64], '#');

    char medium[200];
    EXPECT_EQ(FormatString200(medium, "%02x%s", 10, "ff"), 4);
    EXPECT_STREQ(medium, "0aff");
}

TEST(StringUtilsTest, NumbersIgnoreTheProcessLocale)
{
    // A null locale only queries. The returned text may be overwritten by a later setlocale call,
    // so it is copied before the switch.
    const char* previous = std::setlocale(LC_ALL, nullptr);
    const std::string saved = previous != nullptr ? previous : "C";
    if (!testsupport::SelectCommaLocale()) {
        GTEST_SKIP() << "no locale with a decimal comma can be selected";
    }
    char check[64];
    // The plain snprintf is the control: unless it prints 0,5, the locale is not in force and the
    // other results prove nothing.
    std::snprintf(check, sizeof(check), "%.1f", 0.5);
    const std::string formatted = ToString(0.5f);
    char buffer[64];
    FormatString64(buffer, "%f %f", 1.5, -2.25);
    const double parsed = StringToDouble("2.5");
    // Filled with 9.0, a value absent from the text, so that an untouched entry can be told from a
    // written one.
    float list[3] = { 9.0f, 9.0f, 9.0f };
    const int listed = StringToFloats(" 1.5 -0.25 x 4", list, 3);
    // Restored before the first assertion, because a failing ASSERT_STREQ leaves the test at once
    // and later tests would run with the comma locale.
    std::setlocale(LC_ALL, saved.c_str());

    ASSERT_STREQ(check, "0,5") << "the locale did not take effect";
    EXPECT_EQ(formatted, "0.500000");
    EXPECT_STREQ(buffer, "1.500000 -2.250000");
    EXPECT_EQ(parsed, 2.5);
    // A list ends at the first text that is no number; what follows keeps its value.
    EXPECT_EQ(listed, 2);
    EXPECT_FLOAT_EQ(list[0], 1.5f);
    EXPECT_FLOAT_EQ(list[1], -0.25f);
    EXPECT_FLOAT_EQ(list[2], 9.0f);
}

TEST(StringUtilsTest, TextToNumbersReadsTheLeadingNumber)
{
    struct IntCase {
        const char* text;
        int value;
    };
    // Blanks before the number are skipped and the first character that is no digit ends it, so
    // 3.9 gives 3. A blank after the sign leaves no number at all, hence 0. Values beyond the int
    // range are clamped to the nearest limit.
    const IntCase ints[] = {
        { "42", 42 },
        { "  -17", -17 },
        { "+8", 8 },
        { "12abc", 12 },
        { "abc", 0 },
        { "", 0 },
        { "3.9", 3 },
        { "- 1", 0 },
        { "99999999999", 2147483647 },
        { "-99999999999", -2147483647 - 1 },
    };
    for (const IntCase& test : ints) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(StringToInt(test.text), test.value);
    }

    struct DoubleCase {
        const char* text;
        double value;
    };
    // An incomplete tail is dropped without losing the number before it: 1e gives 1, and 0x gives
    // the 0 in front of the x. The comma in 1,5 ends the number at 1, and 1e-999 underflows to 0.
    const DoubleCase doubles[] = {
        { "0.5", 0.5 },
        { " \t-1.25", -1.25 },
        { "+2", 2.0 },
        { ".5", 0.5 },
        { "1e3", 1000.0 },
        { "1e", 1.0 },
        { "7.5px", 7.5 },
        { "0x10", 16.0 },
        { "0x", 0.0 },
        { "abc", 0.0 },
        { "", 0.0 },
        { "+-1", 0.0 },
        { "1,5", 1.0 },
        { "1e-999", 0.0 },
    };
    for (const DoubleCase& test : doubles) {
        SCOPED_TRACE(test.text);
        EXPECT_EQ(StringToDouble(test.text), test.value);
    }
    EXPECT_EQ(StringToDouble("1e999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(StringToDouble("-1e999"), -std::numeric_limits<double>::infinity());
    // NaN is unequal to itself, so it cannot be a row of the table compared with EXPECT_EQ.
    EXPECT_TRUE(std::isnan(StringToDouble("nan")));

    EXPECT_TRUE(StringToBool("1"));
    EXPECT_TRUE(StringToBool("true"));
    for (const char* text : { "True", "TRUE", "yes", "on", "2", " true", "true ", "" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(StringToBool(text));
    }
}

TEST(StringUtilsTest, ToLowerChangesOnlyAsciiLetters)
{
    EXPECT_EQ(ToLower("Data\\Textures\\Chip_01.TGA"), "data\\textures\\chip_01.tga");
    EXPECT_EQ(ToLower("09 !?-_[]@"), "09 !?-_[]@");
    // The bytes of a UTF-8 name are left alone.
    EXPECT_EQ(ToLower("\xC3\x89T\xC3\xA9"), "\xC3\x89t\xC3\xA9");
    std::string text = "MiXeD";
    ToLowerInPlace(text);
    EXPECT_EQ(text, "mixed");
}

TEST(StringUtilsTest, Utf8AndUtf16ConvertBothWays)
{
    struct Case {
        const char* name;
        WString wide;
        std::string utf8;
    };
    // The literal with the emoji is split before its b because a hex escape swallows all hex
    // digits that follow; \x80b would be read as one escape.
    const Case cases[] = {
        { "ascii", u"Orvalesca 2", "Orvalesca 2" },
        { "two bytes", u"\u00E9", "\xC3\xA9" },
        { "three bytes", u"\u20AC", "\xE2\x82\xAC" },
        { "cyrillic", u"\u041F\u0440\u0438", "\xD0\x9F\xD1\x80\xD0\xB8" },
        { "outside the BMP", u"a\U0001F600b",
            "a\xF0\x9F\x98\x80"
            "b" },
        { "highest code point", u"\U0010FFFF", "\xF4\x8F\xBF\xBF" },
        { "empty", u"", "" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ToUtf8(test.wide), test.utf8);
        // The old content shows that Utf8ToWide replaces its output instead of appending, even
        // when the input is empty.
        WString wide = u"stale";
        Utf8ToWide(test.utf8, wide);
        EXPECT_EQ(wide, test.wide);
    }
    EXPECT_EQ(WString(u"\U0001F600").size(), 2u);
}

TEST(StringUtilsTest, LoneSurrogatesBecomeReplacementCharacters)
{
    std::string out;
    // The high surrogate is followed by b and the low one has no high one before it, so neither
    // forms a pair. Each becomes U+FFFD, which is EF BF BD in UTF-8.
    WideToUtf8(WString { u'a', char16_t(0xD800), u'b', char16_t(0xDC00) }, out);
    EXPECT_EQ(out,
        "a\xEF\xBF\xBD"
        "b\xEF\xBF\xBD");
}

TEST(StringUtilsTest, Utf8ToWideTurnsBackslashNIntoLineBreaks)
{
    EXPECT_EQ(ToWide("a\\nb"), u"a\nb");
    EXPECT_EQ(ToWide("\\n1\\n2\\n"), u"\n1\n2\n");
    EXPECT_EQ(ToWide("a\\tb\\\\c"), u"a\\tb\\\\c");
    // Backslashes are not paired up as escapes: of the two before the n, the first is kept and the
    // second forms the line break with the n.
    EXPECT_EQ(ToWide("x\\\\ny"), u"x\\\ny");
    EXPECT_EQ(ToWide("end\\"), u"end\\");
}

TEST(StringUtilsTest, Utf8ToWideStopsAtZeroByte)
{
    EXPECT_EQ(ToWide(std::string("ab\0cd", 5)), u"ab");
    // The zero byte comes while C3 still waits for its continuation byte. The broken sequence
    // gives one U+FFFD, and the A9 behind the zero is not converted.
    EXPECT_EQ(ToWide(std::string("\xC3\0\xA9", 3)), u"\uFFFD");
}

TEST(StringUtilsTest, MalformedUtf8BecomesReplacementCharacters)
{
    struct Case {
        const char* name;
        std::string utf8;
        WString wide;
    };
    // A valid beginning that is cut short gives a single U+FFFD, as E2 82 does. Where the second
    // byte already rules the sequence out, each byte is replaced on its own, so E0 80 AF gives
    // three.
    const Case cases[] = {
        { "stray continuation byte",
            "a\x80"
            "b",
            u"a\uFFFDb" },
        { "truncated at the end", "a\xE2\x82", u"a\uFFFD" },
        { "truncated before ascii", "\xE2\x82z", u"\uFFFDz" },
        { "overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD" },
        { "overlong three bytes", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD" },
        { "encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD" },
        { "above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD" },
        { "invalid lead byte", "\xFF\xFE", u"\uFFFD\uFFFD" },
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(ToWide(test.utf8), test.wide);
    }
}
