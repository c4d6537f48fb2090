#include "DecodeServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "RequestDecoder.h"

namespace {

using namespace decode_protocol;

// Enough to take a burst of pictures while the next spares start; a waiting spare shares
// nearly all of its memory with the server.
constexpr int kSpareChildren = 4;
constexpr int64 kNoDeadline = std::numeric_limits<int64>::max();
// Where a child parks the descriptors of its request before putting them in place.
constexpr int kParkedFd = 16;

// What a child tells the server once it has taken a request, before it reads any of it.
struct Report {
    char format[kFormatNameSize];
    uint32 wallMilliseconds;
};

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

// Keeps standard input, output and error (/dev/null), the control socket and the report
// socket, moved to its place; none of the server's other descriptors.
bool KeepOnly(int report) {
    if (report != kChildReportFd && dup2(report, kChildReportFd) < 0)
        return false;
    close_range(kChildReportFd + 1, ~0u, 0);
    return true;
}

// Tells the server, and lets go of the control socket at once: the other requests on it
// are not this child's to see.
bool TakeRequest(Request* request, int received[]) {
    int count = 0;
    const ssize_t size = ReceiveRequest(kServerControlFd, request, received, &count);
    close(kServerControlFd);
    if (size != ssize_t(sizeof(Request)) || count != kDescriptorCount || !IsWellFormed(*request))
        return false;
    Report report = {};
    std::memcpy(report.format, request->format, sizeof(report.format));
    report.wallMilliseconds = request->limits.wallMilliseconds;
    const bool told =
        send(kChildReportFd, &report, sizeof(report), MSG_NOSIGNAL) == ssize_t(sizeof(report));
    close(kChildReportFd);
    return told;
}

// Puts the request's descriptors where the decoding expects them and closes every other
// one. They are parked above the places first, so that putting one in place never
// overwrites another.
bool PlaceDescriptors(const int received[]) {
    constexpr int kPlaces[kDescriptorCount] = {kChildInputFd, kChildResultFd, kChildPixelsFd};
    int parked[kDescriptorCount];
    for (int i = 0; i < kDescriptorCount; i++) {
        parked[i] = fcntl(received[i], F_DUPFD_CLOEXEC, kParkedFd);
        if (parked[i] < 0)
            return false;
    }
    for (int i = 0; i < kDescriptorCount; i++) {
        if (dup2(parked[i], kPlaces[i]) < 0)
            return false;
    }
    close_range(kChildPixelsFd + 1, ~0u, 0);
    return true;
}

struct SpareSetup {
    const sandbox::SyscallFilter* filter;
    const sandbox::SyscallFilter* noFiles;
    const char* warmUpFormat;
    const std::vector<uint8>* sample;
    pid_t server;
};

// The request's limits, its loader's module (loaded already unless the server had not seen
// the format yet), and for a format that reads no files, the second filter: all before
// anything of the picture is read.
bool PrepareToDecode(const Request& request, const sandbox::SyscallFilter& noFiles) {
    struct stat pixels;
    if (fstat(kChildPixelsFd, &pixels) != 0)
        return false;
    const uint64 fileBytes = std::max(uint64(pixels.st_size), request.limits.maxEncodedBytes);
    return sandbox::ApplyLimits(request.limits, fileBytes) &&
           request_decoder::Prepare(request.format) &&
           (sandbox::ReadsFiles(request.format) || noFiles.Install());
}

// Waits for one request and decodes it. The child dies with the server, so that no
// decoding outlives the one that watches its time.
[[noreturn]] void RunSpare(int report, const SpareSetup& setup) {
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != setup.server || !KeepOnly(report) ||
        !setup.filter->Install())
        _exit(1);
    request_decoder::WarmUp(setup.warmUpFormat, *setup.sample);
    Request request;
    int received[kDescriptorCount];
    if (!TakeRequest(&request, received) || !PlaceDescriptors(received))
        _exit(1);
    if (!PrepareToDecode(request, *setup.noFiles)) {
        Refuse(B_NO_TRANSLATOR);
        _exit(1);
    }
    request_decoder::Decode(request, kChildInputFd, kChildResultFd, kChildPixelsFd);
    // Straight out: nothing of the decoding is worth tearing down, and the leak checker of
    // a sanitizer build could not run under the filter.
    _exit(0);
}

}  // namespace

DecodeServer::DecodeServer(int givenControl)
    : control(givenControl),
      childFilter(sandbox::SyscallFilter::Kind::Child),
      noFilesFilter(sandbox::SyscallFilter::Kind::NoFiles) {}

int DecodeServer::Run() {
    for (;;) {
        ForkSpares();
        std::vector<struct pollfd> watched = Watched();
        if (poll(watched.data(), watched.size(), PollTimeout(NowMilliseconds())) < 0 &&
            errno != EINTR) {
            KillAll();
            return 1;
        }
        if ((watched[0].revents & (POLLHUP | POLLERR)) != 0) {
            KillAll();
            return 0;
        }
        if ((watched[0].revents & POLLIN) != 0)
            DropRequest();
        Observe(watched, NowMilliseconds());
        KillOverdue(NowMilliseconds());
    }
}

void DecodeServer::ForkSpares() {
    static const std::vector<uint8> kNoSample;
    const auto sample = samples.find(lastFormat);
    const SpareSetup setup = {&childFilter, &noFilesFilter, lastFormat.c_str(),
                              sample != samples.end() ? &sample->second : &kNoSample, getpid()};
    for (int spares = SpareCount(); spares < kSpareChildren; spares++) {
        int ends[2];
        if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
            return;
        const pid_t pid = fork();
        if (pid == 0) {
            close(ends[0]);
            RunSpare(ends[1], setup);
        }
        close(ends[1]);
        const int pidfd = pid > 0 ? OpenPidfd(pid) : -1;
        if (pidfd < 0) {
            if (pid > 0) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
            }
            close(ends[0]);
            return;
        }
        children.push_back({pid, pidfd, ends[0], kNoDeadline});
    }
}

// The control socket first, for its hang-up, and for requests only when no spare is there
// to take them; then, child by child, its pidfd and its report socket.
std::vector<struct pollfd> DecodeServer::Watched() const {
    std::vector<struct pollfd> watched{{control, short(SpareCount() == 0 ? POLLIN : 0), 0}};
    for (const Child& child : children) {
        watched.push_back({child.pidfd, POLLIN, 0});
        watched.push_back({child.socket, POLLIN, 0});
    }
    return watched;
}

void DecodeServer::Observe(const std::vector<struct pollfd>& watched, int64 now) {
    std::vector<Child> running;
    for (size_t i = 0; i < children.size(); i++) {
        Child& child = children[i];
        if (watched[2 + 2 * i].revents != 0)
            TakeReport(&child, now);
        if (watched[1 + 2 * i].revents == 0) {
            running.push_back(child);
            continue;
        }
        waitpid(child.pid, nullptr, 0);
        close(child.pidfd);
        if (child.socket >= 0)
            close(child.socket);
    }
    children.swap(running);
}

// The child's wall time starts; a format not seen before gets its module loaded here,
// for the spares forked from now on.
void DecodeServer::TakeReport(Child* child, int64 now) {
    Report report;
    const ssize_t size = recv(child->socket, &report, sizeof(report), MSG_DONTWAIT);
    close(child->socket);
    child->socket = -1;
    if (size != ssize_t(sizeof(report)) ||
        std::memchr(report.format, '\0', sizeof(report.format)) == nullptr) {
        kill(child->pid, SIGKILL);  // not reaped yet, so the pid is still this child's
        return;
    }
    child->deadline = now + report.wallMilliseconds;
    lastFormat = report.format;
    Prepare(lastFormat);
}

// The module and what the decoder sets up on its first picture stay for the server's life.
void DecodeServer::Prepare(const std::string& format) {
    if (samples.count(format) != 0)
        return;
    std::vector<uint8>& sample = samples[format];
    sample = request_decoder::MakeSample(format.c_str());
    if (sample.empty())
        request_decoder::Prepare(format.c_str());
    else
        request_decoder::WarmUp(format.c_str(), sample);
}

// With no spare to take it, as when forking fails, a request is dropped at once: closing
// its descriptors ends its result pipe, so the program does not wait for its deadline.
void DecodeServer::DropRequest() {
    Request request;
    int descriptors[kDescriptorCount];
    int count = 0;
    if (ReceiveRequest(control, &request, descriptors, &count) >= 0)
        CloseAll(descriptors, count);
}

void DecodeServer::KillOverdue(int64 now) {
    for (Child& child : children) {
        if (child.deadline <= now) {
            kill(child.pid, SIGKILL);  // not reaped yet, so the pid is still this child's
            child.deadline = kNoDeadline;
        }
    }
}

int DecodeServer::PollTimeout(int64 now) const {
    int64 nearest = kNoDeadline;
    for (const Child& child : children)
        nearest = std::min(nearest, child.deadline);
    if (nearest == kNoDeadline)
        return -1;
    return int(std::clamp<int64>(nearest - now, 0, std::numeric_limits<int>::max()));
}

void DecodeServer::KillAll() {
    for (const Child& child : children) {
        kill(child.pid, SIGKILL);
        waitpid(child.pid, nullptr, 0);
        close(child.pidfd);
        if (child.socket >= 0)
            close(child.socket);
    }
    children.clear();
}

// Children that have not reported a request yet, whether or not they wait already.
int DecodeServer::SpareCount() const {
    return int(std::count_if(children.begin(), children.end(),
                             [](const Child& child) { return child.socket >= 0; }));
}
