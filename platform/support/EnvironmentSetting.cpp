/*
 * Reads a setting in two steps: a strict parser that accepts or refuses the whole text, and a
 * lookup that turns a refusal into the fallback plus a message.
 */
#include "EnvironmentSetting.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <limits>

bool ParseWholeNumber(const char* text, uint64 minimum, uint64 maximum, uint64* value) {
    if (text == nullptr || *text == '\0')
        return false;
    constexpr uint64 kLargest = std::numeric_limits<uint64>::max();
    uint64 number = 0;
    for (const char* digit = text; *digit != '\0'; digit++) {
        if (*digit < '0' || *digit > '9')
            return false;
        const uint64 next = uint64(*digit - '0');
        // Tests before multiplying, since unsigned overflow would wrap unnoticed. After
        // 1844674407370955161 a 5 still fits and gives the largest uint64, but for a 6 the limit
        // drops to 1844674407370955160 and the text is refused.
        if (number > (kLargest - next) / 10)
            return false;
        number = number * 10 + next;
    }
    if (number < minimum || number > maximum)
        return false;
    *value = number;
    return true;
}

uint64 WholeNumberSetting(const char* name, uint64 fallback, uint64 minimum, uint64 maximum) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0')
        return fallback;
    uint64 value = 0;
    if (ParseWholeNumber(text, minimum, maximum, &value))
        return value;
    // The value itself is left out: it may hold anything, terminal controls included.
    std::fprintf(stderr,
                 "%s is not a whole number from %" PRIu64 " to %" PRIu64
                 "; using the default, %" PRIu64 "\n",
                 name, minimum, maximum, fallback);
    return fallback;
}
