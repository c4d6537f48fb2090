#include "DecodeHelper.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "File.h"
#include "Orientation.h"
#include "Transfer.h"

extern char** environ;

namespace {

using namespace decode_protocol;

constexpr const char* kProgramName = "pictavo-decode";
constexpr size_t kCopyBlock = 64 * 1024;
// How much longer than a child's wall time the program waits before it takes the helper
// itself for stuck and starts another.
constexpr int64 kServerGraceMilliseconds = 2000;
// How long a closed helper gets to end its children before it is killed.
constexpr int kServerExitMilliseconds = 1000;
// The kit's bitmaps stay below 2 GiB.
constexpr uint64 kMaxPixelBytes = uint64(1) << 31;

class OwnedFd {
public:
    explicit OwnedFd(int givenFd = -1) : fd(givenFd) {}
    ~OwnedFd() { Reset(); }
    OwnedFd(OwnedFd&& other) : fd(other.Release()) {}
    OwnedFd(const OwnedFd&) = delete;
    OwnedFd& operator=(const OwnedFd&) = delete;

    int Get() const { return fd; }
    bool IsValid() const { return fd >= 0; }
    int Release() {
        const int released = fd;
        fd = -1;
        return released;
    }
    void Reset() {
        if (fd >= 0)
            close(fd);
        fd = -1;
    }

private:
    int fd;
};

int64 NowMilliseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool IsExecutable(const std::string& path) {
    return !path.empty() && access(path.c_str(), X_OK) == 0;
}

std::string FolderOf(const std::string& path) {
    return path.substr(0, path.rfind('/'));
}

std::string RealPath(const char* path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path, nullptr), &std::free);
    return resolved ? std::string(resolved.get()) : std::string();
}

std::string ExecutablePath() {
    return RealPath("/proc/self/exe");
}

// The executable or shared library that holds this code: the place the kit was installed
// to, or built in.
std::string KitBinaryPath() {
#ifdef KIT_SHARED_LIBRARY
    Dl_info info;
    if (dladdr(reinterpret_cast<void*>(&FolderOf), &info) != 0 && info.dli_fname != nullptr)
        return RealPath(info.dli_fname);
#endif
    return ExecutablePath();
}

bool IsInside(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() &&
           path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// A kit that runs from its build tree takes the helper built beside it, never an installed
// one of another version; an installed kit takes the helper installed with it, found from
// its own place first so that the whole installed tree can move.
std::string KitHelper() {
    const std::string binary = KitBinaryPath();
    if (IsInside(binary, KIT_BUILD_TREE))
        return IsExecutable(KIT_DECODE_HELPER_BUILD_PATH) ? KIT_DECODE_HELPER_BUILD_PATH : "";
    const std::string moved = FolderOf(binary) + "/" + KIT_DECODE_HELPER_FROM_BINARY;
    if (IsExecutable(moved))
        return moved;
    return IsExecutable(KIT_DECODE_HELPER_INSTALLED_PATH) ? KIT_DECODE_HELPER_INSTALLED_PATH : "";
}

}  // namespace

std::string DecodeHelper::DefaultProgram() {
    if (const char* setting = std::getenv("KIT_DECODE_HELPER"); setting != nullptr && *setting)
        return setting;
    if (std::string helper = KitHelper(); !helper.empty())
        return helper;
    const std::string beside = FolderOf(ExecutablePath()) + "/" + kProgramName;
    return IsExecutable(beside) ? beside : "";
}

namespace {

// Room for the largest picture the request allows, sized once and sealed, so that the
// child can neither grow it past what was promised nor shrink it under the program.
OwnedFd MakePixelMemory(uint64 bytes) {
    OwnedFd memory(memfd_create("pictavo-decoded", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!memory.IsValid() || ftruncate(memory.Get(), off_t(bytes)) != 0 ||
        fcntl(memory.Get(), F_ADD_SEALS, F_SEAL_GROW | F_SEAL_SHRINK | F_SEAL_SEAL) != 0)
        return OwnedFd();
    return memory;
}

uint64 PixelRoom(uint64 maxPixels) {
    return maxPixels >= kMaxPixelBytes / 4 ? kMaxPixelBytes : maxPixels * 4;
}

// A stream that is no file, copied into a memfd as far as one byte past the cap, which
// tells a picture that goes on past the cap from one that ends there.
OwnedFd CopyToMemory(BPositionIO* source, uint64 maxBytes) {
    OwnedFd memory(memfd_create("pictavo-encoded", MFD_CLOEXEC));
    if (!memory.IsValid())
        return memory;
    const uint64 limit = maxBytes < std::numeric_limits<uint64>::max() ? maxBytes + 1 : maxBytes;
    std::vector<uint8> block(kCopyBlock);
    for (uint64 at = 0; at < limit;) {
        const ssize_t got = source->ReadAt(off_t(at), block.data(),
                                           size_t(std::min<uint64>(block.size(), limit - at)));
        if (got <= 0)
            break;
        if (!transfer::WriteAllAt(memory.Get(), block.data(), size_t(got), off_t(at)))
            return OwnedFd();
        at += uint64(got);
    }
    return memory;
}

// The child reads the picture's own file through a descriptor of its own, opened anew
// read-only: it can neither write to the file nor move the position of the caller's
// descriptor. Any other stream is copied.
OwnedFd InputFor(BPositionIO* source, uint64 maxBytes) {
    if (auto* file = dynamic_cast<BFile*>(source); file != nullptr && file->IsReadable()) {
        const std::string path = "/proc/self/fd/" + std::to_string(file->FileDescriptor());
        OwnedFd reopened(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
        if (reopened.IsValid())
            return reopened;
    }
    return CopyToMemory(source, maxBytes);
}

// Waits until the child's result pipe ends, once the child has answered or has died, and
// takes what it holds. Waiting for the end alone wakes this thread once, not once for the
// record and again for the end. B_TIMED_OUT when `deadline` comes first.
status_t AwaitResult(int result, int64 deadline, std::vector<uint8>* answer) {
    for (;;) {
        const int64 left = deadline - NowMilliseconds();
        if (left <= 0)
            return B_TIMED_OUT;
        struct pollfd watched = {result, 0, 0};
        const int ready =
            poll(&watched, 1, int(std::min<int64>(left, std::numeric_limits<int>::max())));
        if (ready < 0 && errno != EINTR)
            return B_IO_ERROR;
        if (ready > 0)
            break;
    }
    // More than a record is garbage anyway; keeping one byte past it says so.
    uint8 buffer[sizeof(Result) + 1];
    for (;;) {
        const ssize_t got = read(result, buffer, sizeof(Result) + 1 - answer->size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return B_IO_ERROR;
        answer->insert(answer->end(), buffer, buffer + got);
        if (got == 0 || answer->size() > sizeof(Result))
            return B_OK;
    }
}

// Reads `count` stored rows from byte `offset` of the memfd on into `rows`, in one read for
// each run of rows that lie end to end.
bool ReadRows(int memory, uint8* const* rows, int32 count, size_t rowBytes, off_t offset) {
    for (int32 i = 0; i < count;) {
        int32 run = 1;
        while (i + run < count && rows[i + run] == rows[i] + size_t(run) * rowBytes)
            run++;
        if (!transfer::ReadAllAt(memory, rows[i], size_t(run) * rowBytes,
                                 offset + off_t(i) * off_t(rowBytes)))
            return false;
        i += run;
    }
    return true;
}

// Copies the stored rows band by band into their upright places, so that a turned picture
// costs the program its bitmap and one band, never a second copy.
status_t CopyPixels(int memory, const Result& result, BBitmap** outBitmap) {
    const color_space space = result.layout == PixelLayout::Translucent ? B_RGBA32 : B_RGB32;
    const auto orientation = static_cast<ImageOrientation>(result.orientation);
    const bool swaps = SwapsAxes(orientation);
    const float right = float(swaps ? result.height : result.width) - 1;
    const float bottom = float(swaps ? result.width : result.height) - 1;
    auto bitmap = std::make_unique<BBitmap>(BRect(0, 0, right, bottom), B_BITMAP_NO_CLEAR, space);
    if (bitmap->InitCheck() != B_OK)
        return bitmap->InitCheck();
    UprightRows upright(bitmap.get(), int32(result.width), int32(result.height), orientation);
    if (upright.InitCheck() != B_OK)
        return upright.InitCheck();
    const size_t rowBytes = result.bytesPerRow;
    off_t offset = 0;
    int32 count = 0;
    for (uint8** rows = upright.NextRows(&count); count > 0; rows = upright.NextRows(&count)) {
        if (!ReadRows(memory, rows, count, rowBytes, offset))
            return B_IO_ERROR;
        upright.RowsDone(count);
        offset += off_t(count) * off_t(rowBytes);
    }
    *outBitmap = bitmap.release();
    return B_OK;
}

Request MakeRequest(const char* format, uint64 maxPixels, const Limits& limits) {
    Request request;
    std::strncpy(request.format, format, sizeof(request.format) - 1);
    request.maxPixels = maxPixels;
    request.limits = limits;
    return request;
}

}  // namespace

DecodeHelper& DecodeHelper::Default() {
    // Never destroyed: a picture may still be decoding on some thread while the process
    // exits, and the helper ends by itself once the process has gone.
    static DecodeHelper* helper = new DecodeHelper(DefaultProgram());
    return *helper;
}

DecodeHelper::DecodeHelper(std::string givenProgram, const Limits& givenLimits)
    : program(std::move(givenProgram)), limits(givenLimits) {}

DecodeHelper::~DecodeHelper() {
    std::lock_guard<std::mutex> lock(mutex);
    StopServer();
}

status_t DecodeHelper::Decode(const char* format, BPositionIO* source, uint64 maxPixels,
                              BBitmap** outBitmap) {
    if (format == nullptr || std::strlen(format) >= kFormatNameSize || maxPixels == 0)
        return B_NO_TRANSLATOR;
    OwnedFd input = InputFor(source, limits.maxEncodedBytes);
    if (!input.IsValid())
        return B_NO_MEMORY;
    const uint64 room = PixelRoom(maxPixels);
    int result[2];
    if (pipe2(result, O_CLOEXEC) != 0)
        return B_NO_MEMORY;
    OwnedFd ourResult(result[0]), theirResult(result[1]);
    OwnedFd memory = MakePixelMemory(room);
    if (!memory.IsValid())
        return B_NO_MEMORY;
    const int descriptors[kDescriptorCount] = {input.Get(), theirResult.Get(), memory.Get()};
    if (!Send(MakeRequest(format, maxPixels, limits), descriptors))
        return B_NO_TRANSLATOR;
    // Only the child may hold the writing end, or the pipe would never end.
    input.Reset();
    theirResult.Reset();

    std::vector<uint8> answer;
    const int64 deadline = NowMilliseconds() + limits.wallMilliseconds + kServerGraceMilliseconds;
    const status_t awaited = AwaitResult(ourResult.Get(), deadline, &answer);
    if (awaited == B_TIMED_OUT) {
        std::lock_guard<std::mutex> lock(mutex);
        StopServer();
    }
    if (awaited != B_OK)
        return B_ILLEGAL_DATA;
    Result parsed;
    const status_t status = ParseResult(answer.data(), answer.size(), room, maxPixels, &parsed);
    if (status != B_OK)
        return status;
    return CopyPixels(memory.Get(), parsed, outBitmap);
}

bool DecodeHelper::Send(const Request& request, const int descriptors[]) {
    std::lock_guard<std::mutex> lock(mutex);
    const int failure = control >= 0 ? SendRequest(control, request, descriptors) : EPIPE;
    if (failure == 0)
        return true;
    if (failure == EAGAIN)
        return false;  // the helper is busy with more requests than its socket holds
    // Not started yet, or ended since: one fresh start.
    StopServer();
    return StartServer() && SendRequest(control, request, descriptors) == 0;
}

bool DecodeHelper::StartServer() {
    if (program.empty())
        return false;
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return false;
    OwnedFd ours(ends[0]), theirs(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, theirs.Get(), kServerControlFd);
    posix_spawn_file_actions_addclosefrom_np(&actions, kServerControlFd + 1);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    char* arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    pid_t pid = -1;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    server = pid;
    control = ours.Release();
    return true;
}

void DecodeHelper::StopServer() {
    if (control >= 0)
        close(control);
    control = -1;
    if (server < 0)
        return;
    for (int waited = 0; waited < kServerExitMilliseconds; waited += 10) {
        if (waitpid(server, nullptr, WNOHANG) == server) {
            server = -1;
            return;
        }
        usleep(10 * 1000);
    }
    kill(server, SIGKILL);
    waitpid(server, nullptr, 0);
    server = -1;
}
