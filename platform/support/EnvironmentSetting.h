// Whole-number settings read from the environment, such as KIT_MAX_IMAGE_PIXELS, all under
// one rule: a value that is not a whole number in the setting's range means the default, and
// the program says so rather than reading it as something else.
#pragma once

#include "SupportDefs.h"

// `text` as a whole number from `minimum` to `maximum`: decimal digits only, without a sign,
// spaces or anything after them. False for anything else, numbers beyond 64 bits included.
bool ParseWholeNumber(const char* text, uint64 minimum, uint64 maximum, uint64* value);

// The environment variable `name` as a whole number from `minimum` to `maximum`; `fallback`
// when it is unset or empty. Any other value also gives `fallback`, and one line on standard
// error names the setting, its range and the default. The environment is read at every call:
// a setting read once per process is said once.
uint64 WholeNumberSetting(const char* name, uint64 fallback, uint64 minimum, uint64 maximum);
