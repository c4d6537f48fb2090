/*
 * Exercises in-memory streams at their limits: a caller's fixed buffer, opened const or writable,
 * and a buffer that grows as it is written. Each test builds its own object, but the calls inside
 * a test depend on their order, because Read and Write move the position that later calls start
 * from, while ReadAt and WriteAt take an explicit offset.
 */
#include "DataIO.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

TEST(BMemoryIO, ReadsWithinTheBufferAndRefusesWritesWhenConst) {
    const char text[] = "abcdef";
    BMemoryIO io(static_cast<const void*>(text), 6);
    char buffer[8] = {};
    EXPECT_EQ(io.Read(buffer, 4), 4);
    EXPECT_EQ(std::string(buffer, 4), "abcd");
    // Four of the six bytes are used up, so this request for four gets the last two. The next one
    // gets 0, which means the end and not an error.
    EXPECT_EQ(io.Read(buffer, 4), 2);
    EXPECT_EQ(io.Read(buffer, 4), 0);
    EXPECT_EQ(io.ReadAt(1, buffer, 2), 2);
    EXPECT_EQ(std::string(buffer, 2), "bc");
    EXPECT_EQ(io.ReadAt(100, buffer, 2), 0);
    EXPECT_EQ(io.Write("x", 1), B_NOT_ALLOWED);
    off_t size = 0;
    ASSERT_EQ(io.GetSize(&size), B_OK);
    EXPECT_EQ(size, 6);
}

TEST(BMemoryIO, WritesStayInsideTheBuffer) {
    char storage[4] = {'.', '.', '.', '.'};
    BMemoryIO io(static_cast<void*>(storage), sizeof(storage));
    // Only offsets 2 and 3 exist from here, so three bytes are cut to two.
    EXPECT_EQ(io.WriteAt(2, "xyz", 3), 2);
    EXPECT_EQ(std::string(storage, 4), "..xy");
    EXPECT_EQ(io.WriteAt(4, "z", 1), 0);
    EXPECT_EQ(io.SetSize(5), B_BAD_VALUE);
}

TEST(BMallocIO, GrowsWithWritesAndFillsGapsWithZeros) {
    BMallocIO io;
    EXPECT_EQ(io.Write("ab", 2), 2);
    // The data ends at 2, so writing at 4 leaves bytes 2 and 3 to be zeroed and makes the length
    // 5. The position stays at 2.
    EXPECT_EQ(io.WriteAt(4, "c", 1), 1);
    ASSERT_EQ(io.BufferLength(), 5u);
    // The explicit length 5 keeps the expected string from ending at its first embedded NUL.
    EXPECT_EQ(std::string(static_cast<const char*>(io.Buffer()), 5), std::string("ab\0\0c", 5));
    EXPECT_EQ(io.Position(), 2);
    EXPECT_EQ(io.Seek(0, SEEK_END), 5);
    EXPECT_EQ(io.SetSize(1), B_OK);
    char byte = 0;
    EXPECT_EQ(io.ReadAt(0, &byte, 1), 1);
    EXPECT_EQ(byte, 'a');
    EXPECT_EQ(io.ReadAt(1, &byte, 1), 0);
}

TEST(BPositionIO, SeekRejectsPositionsBeforeTheStartAndUnknownOrigins) {
    BMallocIO io;
    io.Write("abc", 3);
    // With three bytes held, four back from the end would be position -1.
    EXPECT_EQ(io.Seek(-4, SEEK_END), B_BAD_VALUE);
    EXPECT_EQ(io.Seek(-1, SEEK_SET), B_BAD_VALUE);
    EXPECT_EQ(io.Seek(1, 7), B_BAD_VALUE);
    EXPECT_EQ(io.Position(), 3);           // a refused seek moves nothing
    EXPECT_EQ(io.Seek(10, SEEK_SET), 10);  // past the end is allowed, as with files
    EXPECT_EQ(io.Seek(-1, SEEK_CUR), 9);
}

}  // namespace
