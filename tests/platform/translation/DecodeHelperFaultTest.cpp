// Helpers that fail: missing, dying, hanging, or answering nonsense. The scripted ones are
// shell scripts; those that speak the protocol are this test program itself, started again
// with FAKE_DECODE_SERVER naming how it misbehaves.
#include "DecodeHelper.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "ScratchFolder.h"
#include "DecodeFixtures.h"
#include "File.h"
#include "GifWriter.h"

namespace {

using namespace decode_protocol;

// In the kit's byte order this is blue 10, green 20, red 30, alpha 255. The honest answer is
// checked by comparing the bitmap's first four bytes with these, so they must come through
// unchanged.
constexpr uint8 kFakePixel[4] = {10, 20, 30, 255};

// Writes `count` pixels back to back from offset 0, whatever the descriptor's own position. A
// failed or short write ends the process with status 3, so a half-filled picture never goes out
// under a good record.
void WritePixels(int pixels, uint32 count) {
    for (uint32 i = 0; i < count; i++) {
        if (pwrite(pixels, kFakePixel, sizeof(kFakePixel), off_t(i) * 4) != 4)
            _exit(3);
    }
}

// Answers one request as `mode` says: a result record is written as it stands, whatever
// its lies.
void Answer(const std::string& mode, int input, int result, int pixels) {
    Result record = SuccessResult(3, 2);
    if (mode == "pixels") {
        WritePixels(pixels, 6);
    } else if (mode == "scribble") {
        // What a child taken over could try with the picture's file: it answers honestly
        // afterwards, so that only the file shows whether the attempt got anywhere.
        [[maybe_unused]] const ssize_t written = pwrite(input, "XXXX", 4, 0);
        // A plain write and lseek work at the position kept in the open file description. If the
        // child's descriptor shared that with the caller's file, the caller would find its own
        // position moved.
        [[maybe_unused]] const ssize_t appended = write(input, "XXXX", 4);
        lseek(input, 0, SEEK_END);
        WritePixels(pixels, 6);
    } else if (mode == "oversized") {
        // 65536 x 65536 is 2^32 pixels, far over the 2^20 that DecodeFrom allows, and a product
        // that wraps to 0 in 32 bits.
        record = SuccessResult(1 << 16, 1 << 16);
    } else if (mode == "padded") {
        // Three pixels need 12 bytes a row; the record now claims 16.
        record.bytesPerRow += 4;
    } else if (mode == "garbage") {
        char noise[sizeof(Result)];
        std::memset(noise, 0x5a, sizeof(noise));
        std::memcpy(&record, noise, sizeof(record));
    } else if (mode == "long") {
        // The same record goes out again at the end of the function, so the reader meets two where
        // one is due.
        [[maybe_unused]] const ssize_t written = write(result, &record, sizeof(record));
    } else if (mode == "short") {
        [[maybe_unused]] const ssize_t written = write(result, &record, sizeof(record) / 2);
        return;
    } else if (mode == "silent") {
        // No record at all. ServeFake goes on to close the descriptors and wait for the next
        // request, so the process stays alive with nothing said.
        return;
    }
    [[maybe_unused]] const ssize_t written = write(result, &record, sizeof(record));
}

int ServeFake(const std::string& mode) {
    for (;;) {
        Request request;
        int descriptors[kDescriptorCount];
        int count = 0;
        if (ReceiveRequest(kServerControlFd, &request, descriptors, &count) <= 0)
            return 0;
        // Checked before the descriptors are picked out by index, since with fewer received some
        // elements would be uninitialised.
        if (count != kDescriptorCount)
            return 1;
        if (mode == "crash")
            abort();
        if (mode == "hang") {
            pause();
            return 0;
        }
        Answer(mode, descriptors[kInput], descriptors[kResult], descriptors[kPixels]);
        for (int descriptor : descriptors)
            close(descriptor);
    }
}

// Runs before the tests when this program was started as a fake helper.
[[maybe_unused]] const bool kIsFake = [] {
    // A namespace-scope initialiser runs before main, so a fake never reaches the test runner, and
    // _exit leaves without running static destructors or exit handlers. Initialisers in other
    // source files may not have run yet, so nothing ServeFake reaches should depend on them.
    if (const char* mode = std::getenv("FAKE_DECODE_SERVER"))
        _exit(ServeFake(mode));
    return false;
}();

std::string ThisProgram() {
    char path[4096];
    // readlink adds no terminating zero, so the string is built from the returned length. On
    // failure the name is empty.
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    return length > 0 ? std::string(path, size_t(length)) : "";
}

std::string Script(const ScratchFolder& scratch, const char* name, const char* body) {
    const std::string path = scratch.MakeFile(name, std::string("#!/bin/sh\n") + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
}

struct Outcome {
    status_t status;
    std::unique_ptr<BBitmap> bitmap;
};

Outcome DecodeFrom(DecodeHelper& helper, BPositionIO* source) {
    BBitmap* bitmap = nullptr;
    const status_t status = helper.Decode("gif", source, 1 << 20, &bitmap);
    return {status, std::unique_ptr<BBitmap>(bitmap)};
}

Outcome DecodeWith(DecodeHelper& helper) {
    const Bytes bytes = EncodeGif(fixtures::Quadrants(8, 8));
    BMemoryIO source(static_cast<const void*>(bytes.data()), bytes.size());
    return DecodeFrom(helper, &source);
}

DecodeHelper::Limits ShortWallTime() {
    DecodeHelper::Limits limits;
    limits.wallMilliseconds = 200;
    return limits;
}

TEST(DecodeHelperFaults, HelpersThatCannotServeFailTheDecodingQuietly) {
    ScratchFolder scratch;
    // `kill -SEGV $$` makes the shell itself die of the signal, and `exec` puts sleep in the
    // shell's place, so ending that one process leaves no sleeper behind.
    struct Case {
        const char* name;
        std::string program;
        status_t expected;
    } cases[] = {
        {"no program", "", B_NO_TRANSLATOR},
        {"a missing program", scratch / "missing", B_NO_TRANSLATOR},
        {"a program that exits at once", Script(scratch, "exits", "exit 0"), B_ILLEGAL_DATA},
        {"a program that crashes", Script(scratch, "crashes", "kill -SEGV $$"), B_ILLEGAL_DATA},
        {"a program that never answers", Script(scratch, "hangs", "exec sleep 30"), B_ILLEGAL_DATA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::internal::CaptureStderr();
        DecodeHelper helper(c.program, ShortWallTime());
        // The second request finds the helper gone and starts it afresh. A program that
        // dies at once may or may not have taken the request before it went.
        for (int attempt = 0; attempt < 2; attempt++) {
            Outcome outcome = DecodeWith(helper);
            if (c.expected == B_ILLEGAL_DATA)
                EXPECT_TRUE(outcome.status == B_ILLEGAL_DATA || outcome.status == B_NO_TRANSLATOR)
                    << strerror(outcome.status);
            else
                EXPECT_EQ(outcome.status, c.expected);
            EXPECT_EQ(outcome.bitmap, nullptr);
        }
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// Runs this program as a helper that misbehaves as `mode` says. The variable is set before the
// helper exists and cleared after it is destroyed, because each start of the child reads it. It
// belongs to the whole process: a later FakeServer replaces the mode and clears it on leaving, so
// an earlier one must not need a new child after that.
class FakeServer {
public:
    explicit FakeServer(const char* mode) {
        setenv("FAKE_DECODE_SERVER", mode, 1);
        helper_ = std::make_unique<DecodeHelper>(ThisProgram(), ShortWallTime());
    }
    ~FakeServer() {
        helper_.reset();
        unsetenv("FAKE_DECODE_SERVER");
    }
    DecodeHelper& Helper() { return *helper_; }

private:
    std::unique_ptr<DecodeHelper> helper_;
};

TEST(DecodeHelperFaults, AnswersAreCheckedBeforeTheirPixelsAreUsed) {
    // A working answer comes first: were the fake broken in itself, the lies below would be
    // refused for the wrong reason.
    FakeServer honest("pixels");
    Outcome outcome = DecodeWith(honest.Helper());
    ASSERT_EQ(outcome.status, B_OK) << "the fake helper itself works";
    EXPECT_EQ(fixtures::Width(*outcome.bitmap), 3);
    EXPECT_EQ(fixtures::Height(*outcome.bitmap), 2);
    EXPECT_EQ(outcome.bitmap->ColorSpace(), B_RGB32);
    EXPECT_EQ(std::memcmp(outcome.bitmap->Bits(), kFakePixel, 4), 0);

    const char* lies[] = {"oversized", "padded", "garbage", "long",
                          "short",     "silent", "crash",   "hang"};
    for (const char* mode : lies) {
        SCOPED_TRACE(mode);
        FakeServer fake(mode);
        Outcome lied = DecodeWith(fake.Helper());
        EXPECT_EQ(lied.status, B_ILLEGAL_DATA) << strerror(lied.status);
        EXPECT_EQ(lied.bitmap, nullptr);
    }
}

TEST(DecodeHelperFaults, AChildCanNeitherChangeThePicturesFileNorMoveItsPosition) {
    ScratchFolder scratch;
    const Bytes gif = EncodeGif(fixtures::Quadrants(8, 8));
    const std::string path = scratch / "picture.gif";
    ASSERT_TRUE(WriteFile(path, gif));
    BFile file(path.c_str(), B_READ_WRITE);
    ASSERT_EQ(file.InitCheck(), B_OK);
    // Five is neither the start nor the end, so a position rewound to 0 or moved to the end would
    // show.
    ASSERT_EQ(file.Seek(5, SEEK_SET), 5);
    FakeServer scribbler("scribble");
    Outcome outcome = DecodeFrom(scribbler.Helper(), &file);
    EXPECT_EQ(outcome.status, B_OK) << "the fake helper answers after its attempt";
    EXPECT_EQ(file.Position(), 5);
    off_t size = 0;
    ASSERT_EQ(file.GetSize(&size), B_OK);
    ASSERT_EQ(size, off_t(gif.size()));
    Bytes now(gif.size());
    ASSERT_EQ(file.ReadAt(0, now.data(), now.size()), ssize_t(now.size()));
    EXPECT_TRUE(now == gif) << "the child wrote to the picture's file";
}

}  // namespace
