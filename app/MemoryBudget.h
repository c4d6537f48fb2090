// How much memory the pictures of the viewer may keep beyond their previews: a quarter of
// the physical memory, at most 1 GiB, unless the environment variable KIT_IMAGE_MEMORY_MB
// gives a whole number of megabytes (MiB) from 1 to kLargestMemoryBudgetMB. Any other value
// there means the default, and says so on standard error.
#pragma once

#include "SupportDefs.h"

inline constexpr uint64 kLargestMemoryBudgetMB = uint64(1) << 20;

// The default for a machine with `physicalBytes` of memory.
uint64 DefaultMemoryBudget(uint64 physicalBytes);
// Reads the setting anew at every call, saying at every call that a value is wrong.
uint64 MemoryBudgetFromEnvironment();
// The setting read once for the process, and said once.
uint64 MemoryBudget();
