// The helper's long-lived process. It waits for requests on its control socket and
// decodes each one in a child of its own, forked with the loader's module already in
// memory, under the request's limits and a system-call filter. The server itself never
// reads a picture; it kills a child that runs past its wall time and ends, with its
// children, when the program closes the control socket.
#pragma once

#include <sys/types.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DecodeProtocol.h"
#include "Sandbox.h"

class DecodeServer {
public:
    explicit DecodeServer(int control) : control_(control) {}

    // Serves until the control socket closes; returns the process's exit status.
    int Run();

private:
    struct Child {
        pid_t pid;
        int pidfd;       // readable once the child has ended
        int64 deadline;  // milliseconds on the monotonic clock
    };

    // False once the control socket is closed.
    bool Accept();
    void Start(const decode_protocol::Request& request, const int descriptors[]);
    void ReapEnded(const std::vector<bool>& ended);
    void KillOverdue(int64 now);
    int PollTimeout(int64 now) const;
    void KillAll();

    int control_;
    std::vector<Child> children_;
    const sandbox::SyscallFilter& FilterFor(const std::string& format);

    std::set<std::string> loadedFormats_;
    std::map<std::string, std::unique_ptr<sandbox::SyscallFilter>> filters_;
};
