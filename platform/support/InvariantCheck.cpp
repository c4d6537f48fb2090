/*
 * Reports the broken rule and ends the process without returning.
 */
#include "InvariantCheck.h"

#include <cstdio>
#include <cstdlib>

namespace kit_checks {

void Fail(const char* invariant, const std::string& detail) {
    std::fprintf(stderr, "broken invariant: %s: %s\n", invariant, detail.c_str());
    // abort need not flush open streams.
    std::fflush(stderr);
    std::abort();
}

}  // namespace kit_checks
