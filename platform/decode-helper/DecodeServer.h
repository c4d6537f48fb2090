// The helper's long-lived process. It keeps spare children: forked beforehand, with the
// loaders' modules that the server had loaded by then, each installs the first of its
// system-call filters, warms up on a picture of the latest format, and waits on the control
// socket itself to take one request from it. Forking, filtering and a new process's first
// wait for a processor thus happen between pictures rather than while one waits, and a
// request goes from the program straight to the child that decodes it. A child lets go of
// the control socket, tells the server which format it took and its wall time, and decodes
// under the request's limits, then ends. The server itself never reads a picture; it loads
// the modules of the formats its children report, kills a child that runs past its wall
// time, and ends, with its children, when the program closes the control socket.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

#include "DecodeProtocol.h"
#include "Sandbox.h"

class DecodeServer {
public:
    explicit DecodeServer(int control);

    // Serves until the control socket closes; returns the process's exit status.
    int Run();

private:
    struct Child {
        pid_t pid;
        int pidfd;       // readable once the child has ended
        int socket;      // the server's end of the child's report socket, until it reported
        int64 deadline;  // milliseconds on the monotonic clock, once it has a request
    };

    void ForkSpares();
    std::vector<struct pollfd> Watched() const;
    void Observe(const std::vector<struct pollfd>& watched, int64 now);
    void TakeReport(Child* child, int64 now);
    void Prepare(const std::string& format);
    void DropRequest();
    void KillOverdue(int64 now);
    int PollTimeout(int64 now) const;
    void KillAll();
    int SpareCount() const;

    int control;
    const sandbox::SyscallFilter childFilter;
    const sandbox::SyscallFilter noFilesFilter;
    std::vector<Child> children;
    // The formats whose modules the server has loaded, with a picture of each to warm up
    // a spare child on.
    std::map<std::string, std::vector<uint8>> samples;
    std::string lastFormat;  // the one the spares warm up on
};
