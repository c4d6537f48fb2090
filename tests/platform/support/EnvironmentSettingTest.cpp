/*
 * Checks the strict reading of whole numbers from text, and the setting lookup that falls back to
 * a default. ParseWholeNumber is called directly with a table of texts. WholeNumberSetting runs in
 * a child process per case, so that its environment changes and its message on standard error can
 * be observed separately.
 */
#include "EnvironmentSetting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

namespace {

// The largest 64-bit value ends in 615; the table also holds the number one above it, which must
// be refused and not wrap round to 0.
constexpr uint64 kLargest = std::numeric_limits<uint64>::max();

TEST(EnvironmentSetting, OnlyPlainNumbersWithinTheRangeAreRead) {
    struct Case {
        const char* text;
        uint64 minimum, maximum;
        bool read;
        uint64 value;
    } cases[] = {
        {"1000", 1, 1 << 20, true, 1000},
        {"007", 1, 1 << 20, true, 7},
        {"1", 1, 1 << 20, true, 1},
        {"1048576", 1, 1 << 20, true, 1 << 20},
        {"1048577", 1, 1 << 20, false, 0},
        {"0", 1, 1 << 20, false, 0},
        {"0", 0, 10, true, 0},
        {"18446744073709551615", 1, kLargest, true, kLargest},
        {"18446744073709551616", 1, kLargest, false, 0},
        {"99999999999999999999", 1, kLargest, false, 0},
        {"-5", 1, kLargest, false, 0},
        {"+5", 1, kLargest, false, 0},
        {" 5", 1, kLargest, false, 0},
        {"5 ", 1, kLargest, false, 0},
        {"12abc", 1, kLargest, false, 0},
        {"0x10", 1, kLargest, false, 0},
        {"1e6", 1, kLargest, false, 0},
        {"abc", 1, kLargest, false, 0},
        {"", 1, kLargest, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No accepted case expects 12345, so finding it afterwards proves that nothing was
        // written.
        uint64 value = 12345;
        EXPECT_EQ(ParseWholeNumber(c.text, c.minimum, c.maximum, &value), c.read);
        EXPECT_EQ(value, c.read ? c.value : 12345) << "a refused text leaves the value alone";
    }
}

TEST(EnvironmentSetting, MalformedValuesMeanTheDefaultAndSaySoInOneLine) {
    // In this style the test program is started afresh for each child instead of only being
    // forked.
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // each case in a fresh environment
    struct Case {
        const char* value;  // null: unset
        uint64 expected;
        const char* standardError;
    } cases[] = {
        {nullptr, 50, "^$"},
        {"", 50, "^$"},
        {"70", 70, "^$"},
        {"100", 100, "^$"},
        {"101", 50,
         "^KIT_TEST_SETTING is not a whole number from 1 to 100; using the "
         "default, 50\n$"},
        {"0", 50,
         "^KIT_TEST_SETTING is not a whole number from 1 to 100; using the "
         "default, 50\n$"},
        {"99999999999999999999", 50, "^KIT_TEST_SETTING is not[^\n]*default, 50\n$"},
        {"7 apples", 50, "^KIT_TEST_SETTING is not[^\n]*default, 50\n$"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value != nullptr ? c.value : "(unset)");
        // The block runs in the child, so setenv and unsetenv never touch this process. The
        // comparison travels back as the exit code, and the pattern is matched against the child's
        // standard error: "^$" demands silence, also for an empty value.
        EXPECT_EXIT(
            {
                if (c.value != nullptr)
                    setenv("KIT_TEST_SETTING", c.value, 1);
                else
                    unsetenv("KIT_TEST_SETTING");
                const uint64 value = WholeNumberSetting("KIT_TEST_SETTING", 50, 1, 100);
                std::exit(value == c.expected ? 0 : 1);
            },
            testing::ExitedWithCode(0), c.standardError);
    }
}

}  // namespace
