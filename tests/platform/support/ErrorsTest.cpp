/*
 * Checks that each listed status code has a text of its own, and that codes made from errno values
 * give the same text as the C library. The first test walks one table of codes and gathers the
 * texts in a set to find duplicates.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <set>
#include <string>

#include "Errors.h"

namespace {

// Kept by hand: a code that is not listed here is not checked for a missing or repeated text.
constexpr status_t kKitCodes[] = {
    B_OK,
    B_ERROR,
    B_NO_MEMORY,
    B_IO_ERROR,
    B_PERMISSION_DENIED,
    B_BAD_INDEX,
    B_BAD_TYPE,
    B_BAD_VALUE,
    B_MISMATCHED_VALUES,
    B_NAME_NOT_FOUND,
    B_NAME_IN_USE,
    B_TIMED_OUT,
    B_INTERRUPTED,
    B_WOULD_BLOCK,
    B_BUSY,
    B_NOT_ALLOWED,
    B_UNSUPPORTED,
    B_BAD_PORT_ID,
    B_BAD_HANDLER,
    B_BAD_THREAD_ID,
    B_DUPLICATE_REPLY,
    B_ENTRY_NOT_FOUND,
    B_FILE_ERROR,
    B_IS_A_DIRECTORY,
    B_NOT_A_DIRECTORY,
    B_NO_TRANSLATOR,
    B_ILLEGAL_DATA,
    B_NO_INIT,
    B_NO_DISPLAY,
};

TEST(Errors, EveryKitCodeHasItsOwnText) {
    std::set<std::string> texts;
    for (status_t code : kKitCodes) {
        const char* text = strerror(code);
        ASSERT_NE(text, nullptr) << code;
        // The C library words its answer for a number it does not know this way, so finding it
        // means the code has no text.
        EXPECT_EQ(std::string(text).find("Unknown error"), std::string::npos) << code;
        EXPECT_TRUE(texts.insert(text).second) << "duplicate text for " << code << ": " << text;
    }
}

TEST(Errors, TextsCallersPrint) {
    EXPECT_STREQ(strerror(B_BAD_PORT_ID), "Bad port ID");
    EXPECT_STREQ(strerror(B_OK), "No error");
}

TEST(Errors, ErrnoValuesFallBackToTheCLibrary) {
    for (int error : {ENOENT, EACCES, EINVAL, ENOSPC}) {
        // Copied into a string at once, because a later strerror call may reuse the library's
        // buffer.
        std::string libc = ::strerror(error);
        EXPECT_EQ(strerror(status_from_errno(error)), libc);
    }
}

}  // namespace
