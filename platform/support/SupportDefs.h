// Fixed-width integer names and the status type shared by every kit header.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;

// Microseconds on a monotonic clock.
typedef int64 bigtime_t;

// A distinct type so that the kit's strerror(status_t) overload is chosen for kit codes;
// any int32 value (errno values included) can be held.
enum status_t : int32 {
    B_OK = 0,
    B_ERROR = -1,
};

bigtime_t system_time();
