// What a decoding child runs under: resource limits, and system-call filters that leave it
// the descriptors it was given and its memory, and little else.
#pragma once

#include <string_view>
#include <vector>

#include "DecodeProtocol.h"

namespace sandbox {

// Library messages (GdkPixbuf's loaders, libheif, GLib itself) say nothing a user of the
// program can act on, so the helper drops them; its standard error is /dev/null as well.
void SilenceLibraryMessages();

// The address space (not under the sanitizers, whose shadow memory is reserved address
// space), the CPU time, no core files, and at most `fileBytes` written to any file.
bool ApplyLimits(const decode_protocol::Limits& limits, uint64 fileBytes);

// Whether decoding `format` looks up and reads files of its own: SVG does, for the fonts
// of its text.
bool ReadsFiles(std::string_view format);

// A child runs under two filters, stacked. The first, installed before the child waits for
// a request, allows reading and writing descriptors already open, memory, threads,
// exiting, taking one request from the control socket and setting the child's own limits,
// and opening files read-only: for the module of a loader that the server had not loaded
// yet, and for fonts. The second, installed once the child knows that its format reads no
// files, takes opening and looking up files away again. Both are compiled once, in the
// server, and the first is a binary tree over the system calls: the kernel runs a filter
// for every system call as it installs it, to cache its answers, and a filter as long as
// the first, searched in a line, takes it longer than a small picture's decoding.
class SyscallFilter {
public:
    enum class Kind { Child, NoFiles };
    explicit SyscallFilter(Kind kind);

    // False when the filter could not be installed, or could not be compiled; true
    // without doing anything in a build without libseccomp.
    bool Install() const;

private:
    std::vector<uint8> program;  // the filter's BPF instructions
    bool compiled = false;
};

}  // namespace sandbox
