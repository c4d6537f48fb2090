// What a decoding child runs under: resource limits, and a system-call filter that leaves
// it the descriptors it was given and its memory, and nothing else.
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

// Allows what decoding needs: reading and writing descriptors already open, memory,
// threads, and exiting. SVG's loader also gets to open files read-only, for the fonts of
// its text. Compiled once, in the server, and installed in every child, where compiling
// would cost a good part of a small picture's time.
class SyscallFilter {
public:
    explicit SyscallFilter(std::string_view format);

    // False when the filter could not be installed, or could not be compiled; true
    // without doing anything in a build without libseccomp.
    bool Install() const;

private:
    std::vector<uint8> program_;  // the filter's BPF instructions
    bool compiled_ = false;
};

}  // namespace sandbox
