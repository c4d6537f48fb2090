/*
 * Opens real files through BFile and checks the open status, sequential and positioned reading,
 * creation and erasing, and the lifetime of the descriptor. Files are made in a ScratchFolder,
 * opened by path or entry_ref, and read back through ReadAll. Reads and seeks share one position
 * per file, so the steps within a test build on each other.
 */
#include "File.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "ScratchFolder.h"

namespace {

// Makes one Read of at most 64 bytes from the current position, which is enough for the short
// texts used here. Both an error and the end of the file give an empty string.
std::string ReadAll(BFile& file) {
    std::string text(64, '\0');
    const ssize_t got = file.Read(text.data(), text.size());
    text.resize(got > 0 ? size_t(got) : 0);
    return text;
}

TEST(BFile, OpenFailuresSayWhy) {
    ScratchFolder scratch;
    const std::string folder = scratch.MakeFolder("album");
    // Opening a pipe for reading normally waits until a writer appears, and none does here, so
    // this case also needs the open to come back at all.
    mkfifo((scratch / "pipe").c_str(), 0600);
    struct Case {
        const char* name;
        std::string path;
        status_t expected;
    } cases[] = {
        {"missing file", scratch / "gone.png", B_ENTRY_NOT_FOUND},
        {"missing folder", scratch / "gone/photo.png", B_ENTRY_NOT_FOUND},
        {"folder", folder, B_IS_A_DIRECTORY},
        {"pipe", scratch / "pipe", B_NOT_ALLOWED},
        {"empty path", "", B_BAD_VALUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BFile file(c.path.c_str(), B_READ_ONLY);
        EXPECT_EQ(file.InitCheck(), c.expected);
        EXPECT_FALSE(file.IsReadable());
        char byte;
        // A file that failed to open must answer with a negative error; 0 would look like the end
        // of an empty file.
        EXPECT_LT(file.Read(&byte, 1), 0);
    }
    EXPECT_EQ(BFile(static_cast<const entry_ref*>(nullptr), B_READ_ONLY).InitCheck(), B_BAD_VALUE);
    EXPECT_EQ(BFile().InitCheck(), B_NO_INIT);
}

TEST(BFile, UnreadableFileIsRefused) {
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads every file";
    ScratchFolder scratch;
    const std::string path = scratch.MakeFile("secret.png");
    chmod(path.c_str(), 0);
    EXPECT_EQ(BFile(path.c_str(), B_READ_ONLY).InitCheck(), B_PERMISSION_DENIED);
}

TEST(BFile, ReadsSequentiallyAndAtPositions) {
    ScratchFolder scratch;
    const std::string path = scratch.MakeFile("text", "0123456789");
    entry_ref ref(path.c_str());
    BFile file(&ref, B_READ_ONLY);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_TRUE(file.IsReadable());
    EXPECT_FALSE(file.IsWritable());

    off_t size = 0;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    EXPECT_EQ(size, 10);

    char buffer[4] = {};
    EXPECT_EQ(file.Read(buffer, 3), 3);
    EXPECT_EQ(std::string(buffer, 3), "012");
    EXPECT_EQ(file.Position(), 3);
    EXPECT_EQ(file.ReadAt(7, buffer, 4), 3);  // only three bytes are left there
    EXPECT_EQ(std::string(buffer, 3), "789");
    EXPECT_EQ(file.Position(), 3);  // ReadAt leaves the position alone

    // Two back from the end of ten bytes is position 8, which leaves "89" to read.
    EXPECT_EQ(file.Seek(-2, SEEK_END), 8);
    EXPECT_EQ(ReadAll(file), "89");
    EXPECT_EQ(file.Read(buffer, 1), 0);  // at the end
    EXPECT_EQ(file.Seek(2, SEEK_SET), 2);
    EXPECT_EQ(file.Seek(3, SEEK_CUR), 5);
    EXPECT_EQ(ReadAll(file), "56789");
    EXPECT_LT(file.Seek(-1, SEEK_SET), 0);
    EXPECT_EQ(file.Seek(0, 99), B_BAD_VALUE);
    EXPECT_EQ(file.Write("x", 1), B_FILE_ERROR);  // a read-only descriptor refuses writes
}

TEST(BFile, WritesCreateAndEraseFiles) {
    ScratchFolder scratch;
    const std::string path = scratch / "new.txt";
    {
        // The inner block destroys the writing file before the path is opened again for reading.
        BFile file(path.c_str(), B_WRITE_ONLY | B_CREATE_FILE);
        ASSERT_EQ(file.InitCheck(), B_OK);
        EXPECT_EQ(file.Write("hello", 5), 5);
        // Overwrites only the first byte, so "hello" becomes "Jello" and keeps its length.
        EXPECT_EQ(file.WriteAt(0, "J", 1), 1);
    }
    BFile reread(path.c_str(), B_READ_ONLY);
    EXPECT_EQ(ReadAll(reread), "Jello");

    // The file exists by now, so the flag that demands a new one must refuse it, and must do so
    // before the erasing open below.
    EXPECT_EQ(BFile(path.c_str(), B_READ_WRITE | B_FAIL_IF_EXISTS).InitCheck(), B_NAME_IN_USE);
    BFile erased(path.c_str(), B_READ_WRITE | B_ERASE_FILE);
    // Starts at -1 so that a 0 afterwards can only have come from GetSize.
    off_t size = -1;
    ASSERT_EQ(erased.GetSize(&size), B_OK);
    EXPECT_EQ(size, 0);
}

// The descriptors of this process that are open on `path`.
std::vector<int> DescriptorsOn(const std::string& path) {
    std::vector<int> found;
    // Each entry here is a link from a descriptor number to the file it has open. This includes
    // the descriptor the iteration itself uses, but that one leads to another path.
    for (const auto& link : std::filesystem::directory_iterator("/proc/self/fd")) {
        // With an error code, a link that cannot be read gives an empty path, which does not
        // match, instead of throwing.
        std::error_code error;
        if (std::filesystem::read_symlink(link.path(), error) == path)
            found.push_back(std::stoi(link.path().filename().string()));
    }
    return found;
}

TEST(BFile, DescriptorIsClosedOnExecAndOnDestruction) {
    ScratchFolder scratch;
    // The links under /proc show resolved paths, so the name to compare with must be resolved too.
    const std::string path = std::filesystem::canonical(scratch.MakeFile("photo.png")).string();
    {
        BFile file(path.c_str(), B_READ_ONLY);
        ASSERT_EQ(file.InitCheck(), B_OK);
        const std::vector<int> open = DescriptorsOn(path);
        ASSERT_EQ(open.size(), 1u);
        // Close-on-exec keeps the open file from leaking into programs that this process starts.
        EXPECT_TRUE(fcntl(open[0], F_GETFD) & FD_CLOEXEC);
    }
    EXPECT_TRUE(DescriptorsOn(path).empty());
}

TEST(BFile, NamesThatAreNotUtf8Open) {
    ScratchFolder scratch;
    // The first byte announces a two-byte UTF-8 sequence, but the second is a plain "(", so the
    // name is malformed.
    const std::string path = scratch.MakeFile("\xc3\x28-bad.png", "bytes");
    BFile file(path.c_str(), B_READ_ONLY);
    ASSERT_EQ(file.InitCheck(), B_OK);
    EXPECT_EQ(ReadAll(file), "bytes");
}

}  // namespace
