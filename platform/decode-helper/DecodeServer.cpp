#include "DecodeServer.h"

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "PixbufDecoder.h"
#include "Sandbox.h"

namespace {

using namespace decode_protocol;

constexpr int64 kNoDeadline = std::numeric_limits<int64>::max();

int64 NowMilliseconds() {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int OpenPidfd(pid_t pid) {
    return int(syscall(SYS_pidfd_open, pid, 0));
}

void CloseAll(const int descriptors[], int count) {
    for (int i = 0; i < count; i++)
        close(descriptors[i]);
}

void Refuse(status_t why) {
    Result refusal;
    refusal.status = why;
    [[maybe_unused]] const ssize_t written = write(kChildResultFd, &refusal, sizeof(refusal));
}

// The child keeps only the request's descriptors, in their places, and dies with the
// server, so that no decoding outlives the one that watches its time.
[[noreturn]] void RunChild(const Request& request, const int descriptors[],
                           const sandbox::SyscallFilter& filter, pid_t server) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != server)
        _exit(1);
    if (dup2(descriptors[kInput], kChildInputFd) < 0 ||
        dup2(descriptors[kResult], kChildResultFd) < 0 ||
        dup2(descriptors[kPixels], kChildPixelsFd) < 0)
        _exit(1);
    close_range(kChildPixelsFd + 1, ~0u, 0);
    struct stat pixels;
    if (fstat(kChildPixelsFd, &pixels) != 0)
        _exit(1);
    const uint64 fileBytes = std::max(uint64(pixels.st_size), request.limits.maxEncodedBytes);
    if (!sandbox::ApplyLimits(request.limits, fileBytes) ||
        !pixbuf_decoder::LoadModule(request.format) || !filter.Install()) {
        Refuse(B_NO_TRANSLATOR);
        _exit(1);
    }
    pixbuf_decoder::Decode(request, kChildInputFd, kChildResultFd, kChildPixelsFd);
    // Straight out: nothing of the decoding is worth tearing down, and the leak checker of
    // a sanitizer build could not run under the filter.
    _exit(0);
}

}  // namespace

int DecodeServer::Run() {
    for (;;) {
        std::vector<struct pollfd> watched{{control_, POLLIN, 0}};
        for (const Child& child : children_)
            watched.push_back({child.pidfd, POLLIN, 0});
        if (poll(watched.data(), watched.size(), PollTimeout(NowMilliseconds())) < 0 &&
            errno != EINTR) {
            KillAll();
            return 1;
        }
        std::vector<bool> ended(children_.size());
        for (size_t i = 0; i < children_.size(); i++)
            ended[i] = watched[i + 1].revents != 0;
        ReapEnded(ended);
        KillOverdue(NowMilliseconds());
        if (watched[0].revents != 0 && !Accept()) {
            KillAll();
            return 0;
        }
    }
}

bool DecodeServer::Accept() {
    Request request;
    int descriptors[kDescriptorCount];
    int count = 0;
    const ssize_t size = ReceiveRequest(control_, &request, descriptors, &count);
    if (size < 0)
        return errno == EINTR || errno == EAGAIN;
    if (size == 0)
        return false;
    if (size_t(size) == sizeof(Request) && count == kDescriptorCount && IsWellFormed(request))
        Start(request, descriptors);
    // The child has its own copies; the program sees the result pipe end once it ends.
    CloseAll(descriptors, count);
    return true;
}

void DecodeServer::Start(const Request& request, const int descriptors[]) {
    if (loadedFormats_.insert(request.format).second)
        pixbuf_decoder::LoadModule(request.format);
    const sandbox::SyscallFilter& filter = FilterFor(request.format);
    const pid_t server = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        RunChild(request, descriptors, filter, server);
    if (pid < 0)
        return;
    const int pidfd = OpenPidfd(pid);
    if (pidfd < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return;
    }
    children_.push_back({pid, pidfd, NowMilliseconds() + request.limits.wallMilliseconds});
}

const sandbox::SyscallFilter& DecodeServer::FilterFor(const std::string& format) {
    std::unique_ptr<sandbox::SyscallFilter>& filter = filters_[format];
    if (filter == nullptr)
        filter = std::make_unique<sandbox::SyscallFilter>(format);
    return *filter;
}

void DecodeServer::ReapEnded(const std::vector<bool>& ended) {
    std::vector<Child> running;
    for (size_t i = 0; i < children_.size(); i++) {
        if (!ended[i]) {
            running.push_back(children_[i]);
            continue;
        }
        waitpid(children_[i].pid, nullptr, 0);
        close(children_[i].pidfd);
    }
    children_.swap(running);
}

void DecodeServer::KillOverdue(int64 now) {
    for (Child& child : children_) {
        if (child.deadline <= now) {
            kill(child.pid, SIGKILL);  // not reaped yet, so the pid is still this child's
            child.deadline = kNoDeadline;
        }
    }
}

int DecodeServer::PollTimeout(int64 now) const {
    int64 nearest = kNoDeadline;
    for (const Child& child : children_)
        nearest = std::min(nearest, child.deadline);
    if (nearest == kNoDeadline)
        return -1;
    return int(std::clamp<int64>(nearest - now, 0, std::numeric_limits<int>::max()));
}

void DecodeServer::KillAll() {
    for (const Child& child : children_) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
        close(child.pidfd);
    }
    children_.clear();
}
