// The kit's checks of its own bookkeeping, built in with the KIT_CHECKS option. They run
// after each change to what they guard and end the program at the first broken invariant,
// naming it, where the fault was made rather than where it would show.
#pragma once

#include <string>

namespace kit_checks {

#ifdef KIT_CHECKS
inline constexpr bool kEnabled = true;
#else
inline constexpr bool kEnabled = false;
#endif

// Writes "broken invariant: <invariant>: <detail>" to standard error and aborts.
[[noreturn]] void Fail(const char* invariant, const std::string& detail);

}  // namespace kit_checks
