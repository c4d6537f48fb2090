/*
 * Runs DisplayName over a table of byte strings and compares each result with the exact bytes
 * expected.
 */
#include "DisplayName.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A std::string rather than a literal, so that the table can join it to literals with +.
const std::string R = "\xef\xbf\xbd";  // U+FFFD

struct NameCase {
    const char* what;
    std::string name;
    std::string shown;
};

TEST(DisplayName, KeepsWellFormedUtf8AndReplacesEachIllFormedPartOnce) {
    // A sequence cut short, such as E2 82, is one part and gives one mark. In E0 80 AF the 80 may
    // not follow E0, so no two bytes belong together and each gets its own: three marks.
    const NameCase cases[] = {
        {"ASCII", "sunset.png", "sunset.png"},
        {"two, three and four byte characters", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7",
         "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x93\xb7"},
        {"a Latin-1 byte", "caf\xe9.png", "caf" + R + ".png"},
        {"a lone continuation byte", "a\x80z", "a" + R + "z"},
        {"a sequence cut short by the end", "end\xe2\x82", "end" + R},
        {"a sequence cut short by ASCII", "\xe2\x82z", R + "z"},
        {"an overlong slash", "\xc0\xaf", R + R},
        {"an overlong three byte form", "\xe0\x80\xaf", R + R + R},
        {"a surrogate", "\xed\xa0\x80", R + R + R},
        {"above U+10FFFF", "\xf4\x90\x80\x80", R + R + R + R},
        {"bytes that never start a sequence", "\xfe\xff", R + R},
        {"empty", "", ""},
    };
    for (const NameCase& test : cases)
        EXPECT_EQ(DisplayName(test.name), test.shown) << test.what;
}

}  // namespace
