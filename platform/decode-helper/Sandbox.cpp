#include "Sandbox.h"

#include <fcntl.h>
#include <glib.h>
#include <sched.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <string_view>

#ifdef KIT_HAVE_SECCOMP
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <seccomp.h>
#endif

namespace sandbox {

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void DropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

GLogWriterOutput DropStructuredMessage(GLogLevelFlags, const GLogField*, gsize, gpointer) {
    return G_LOG_WRITER_HANDLED;
}

bool SetLimit(int resource, rlim_t soft, rlim_t hard) {
    const struct rlimit limit = {soft, hard};
    return setrlimit(resource, &limit) == 0;
}

#ifdef KIT_HAVE_SECCOMP

using decode_protocol::kChildReportFd;
using decode_protocol::kServerControlFd;

// Descriptors, memory, threads, time, exiting: what every loader was seen to use, and what
// a child does with the descriptors of its request.
constexpr const char* kAllowed[] = {
    "read",
    "write",
    "readv",
    "writev",
    "pread64",
    "pwrite64",
    "lseek",
    "close",
    "close_range",
    "dup",
    "dup2",
    "dup3",
    "fstat",
    "fcntl",
    "memfd_create",
    "mmap",
    "munmap",
    "mremap",
    "mprotect",
    "brk",
    "madvise",
    "futex",
    "sched_yield",
    "sched_getaffinity",
    "set_robust_list",
    "rseq",
    "sigaltstack",
    "rt_sigprocmask",
    "rt_sigaction",
    "rt_sigreturn",
    "getrandom",
    "sysinfo",
    "getpid",
    "gettid",
    "clock_gettime",
    "clock_getres",
    "gettimeofday",
    "nanosleep",
    "clock_nanosleep",
    "getrlimit",
    "exit",
    "exit_group",
};

// Looking up files, for loading modules and, in SVG's text, fonts. fstat is the C
// library's newfstatat on the descriptor itself, the one use that stays without them.
constexpr const char* kFileLookups[] = {
    "access",     "faccessat", "faccessat2", "readlink",   "readlinkat",
    "getdents64", "stat",      "lstat",      "newfstatat", "statx",
    "statfs",     "fstatfs",   "fadvise64",  "uname",      "getcwd",
};

int Syscall(const char* name) {
    return seccomp_syscall_resolve_name(name);
}

bool Add(scmp_filter_ctx filter, uint32 action, const char* name) {
    const int number = Syscall(name);
    return number == __NR_SCMP_ERROR || seccomp_rule_add(filter, action, number, 0) == 0;
}

// Comparisons of one argument, every field filled: the library's macros leave the second
// datum out, which clang warns of.
scmp_arg_cmp ArgumentIs(unsigned int argument, scmp_datum_t value) {
    return scmp_arg_cmp{argument, SCMP_CMP_EQ, value, 0};
}

scmp_arg_cmp ArgumentMasked(unsigned int argument, scmp_datum_t mask, scmp_datum_t value) {
    return scmp_arg_cmp{argument, SCMP_CMP_MASKED_EQ, mask, value};
}

template <size_t n>
bool AddAll(scmp_filter_ctx filter, uint32 action, const char* const (&names)[n]) {
    for (const char* name : names) {
        if (!Add(filter, action, name))
            return false;
    }
    return true;
}

// Threads only, which libraries name: a new process would escape the limits' accounting
// and the filter's purpose. clone3 passes its flags in memory, out of the filter's sight,
// so it fails as missing and the C library falls back to clone.
bool AllowThreads(scmp_filter_ctx filter) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("clone"), 1,
                            ArgumentMasked(0, CLONE_THREAD, CLONE_THREAD)) == 0 &&
           Add(filter, SCMP_ACT_ERRNO(ENOSYS), "clone3") &&
           seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("prctl"), 1,
                            ArgumentIs(0, PR_SET_NAME)) == 0;
}

// Taking the request from the control socket, telling the server about it on the child's
// own socket, and the limits of the child itself, never another process's: setting those
// would reach the program.
bool AllowTakingARequest(scmp_filter_ctx filter) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("recvmsg"), 1,
                            ArgumentIs(0, scmp_datum_t(kServerControlFd))) == 0 &&
           seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("sendto"), 1,
                            ArgumentIs(0, scmp_datum_t(kChildReportFd))) == 0 &&
           seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("prlimit64"), 1,
                            ArgumentIs(0, 0)) == 0;
}

// Opening read-only; every other open fails as denied, which libraries take in their
// stride.
bool AllowOpeningReadOnly(scmp_filter_ctx filter) {
    constexpr scmp_datum_t kWritingFlags[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND};
    scmp_datum_t writing = 0;
    for (scmp_datum_t flag : kWritingFlags) {
        writing |= flag;
        if (seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), Syscall("openat"), 1,
                             ArgumentMasked(2, flag, flag)) != 0)
            return false;
    }
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("openat"), 1,
                            ArgumentMasked(2, writing, 0)) == 0 &&
           Add(filter, SCMP_ACT_ERRNO(EACCES), "open") &&
           Add(filter, SCMP_ACT_ERRNO(ENOENT), "unlink") &&
           Add(filter, SCMP_ACT_ERRNO(ENOTTY), "ioctl");
}

// Filters may be added, which can only take more away.
bool AllowStackingFilters(scmp_filter_ctx filter) {
    for (int option : {PR_SET_NO_NEW_PRIVS, PR_SET_SECCOMP}) {
        if (seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("prctl"), 1,
                             ArgumentIs(0, scmp_datum_t(option))) != 0)
            return false;
    }
    return true;
}

bool BuildChild(scmp_filter_ctx filter) {
    constexpr uint32 kBinaryTree = 2;
    return seccomp_attr_set(filter, SCMP_FLTATR_CTL_OPTIMIZE, kBinaryTree) == 0 &&
           AddAll(filter, SCMP_ACT_ALLOW, kAllowed) &&
           AddAll(filter, SCMP_ACT_ALLOW, kFileLookups) && AllowThreads(filter) &&
           AllowTakingARequest(filter) && AllowOpeningReadOnly(filter) &&
           AllowStackingFilters(filter);
}

// Stacked on the first, whose answer stands unless this one's is stricter.
bool BuildNoFiles(scmp_filter_ctx filter) {
    for (const char* name : kFileLookups) {
        if (std::string_view(name) != "newfstatat" && !Add(filter, SCMP_ACT_KILL_PROCESS, name))
            return false;
    }
    return seccomp_rule_add(filter, SCMP_ACT_KILL_PROCESS, Syscall("newfstatat"), 1,
                            ArgumentMasked(3, AT_EMPTY_PATH, 0)) == 0 &&
           Add(filter, SCMP_ACT_ERRNO(EACCES), "openat");
}

// The compiled instructions, which libseccomp writes only to a descriptor.
bool Export(scmp_filter_ctx filter, std::vector<uint8>* program) {
    const int memory = memfd_create("syscall-filter", MFD_CLOEXEC);
    if (memory < 0)
        return false;
    bool exported = seccomp_export_bpf(filter, memory) == 0;
    const off_t size = lseek(memory, 0, SEEK_END);
    if (exported && size > 0) {
        program->resize(size_t(size));
        exported = pread(memory, program->data(), program->size(), 0) == ssize_t(size);
    }
    close(memory);
    return exported && size > 0;
}

#endif

}  // namespace

void SilenceLibraryMessages() {
    g_log_set_default_handler(DropMessage, nullptr);
    g_log_set_writer_func(DropStructuredMessage, nullptr, nullptr);
}

bool ApplyLimits(const decode_protocol::Limits& limits, uint64 fileBytes) {
    bool applied = SetLimit(RLIMIT_CORE, 0, 0) &&
                   SetLimit(RLIMIT_CPU, limits.cpuSeconds, limits.cpuSeconds + 1) &&
                   SetLimit(RLIMIT_FSIZE, fileBytes, fileBytes);
    if (!kSanitized)
        applied =
            applied && SetLimit(RLIMIT_AS, limits.addressSpaceBytes, limits.addressSpaceBytes);
    return applied;
}

bool ReadsFiles(std::string_view format) {
    return format == "svg";
}

SyscallFilter::SyscallFilter(Kind kind) {
#ifdef KIT_HAVE_SECCOMP
    const bool child = kind == Kind::Child;
    scmp_filter_ctx filter = seccomp_init(child ? SCMP_ACT_KILL_PROCESS : SCMP_ACT_ALLOW);
    if (filter == nullptr)
        return;
    const bool built = child ? BuildChild(filter) : BuildNoFiles(filter);
    compiled = built && Export(filter, &program);
    seccomp_release(filter);
#else
    (void)kind;
    compiled = true;
#endif
}

bool SyscallFilter::Install() const {
#ifdef KIT_HAVE_SECCOMP
    if (!compiled || program.empty() || program.size() % sizeof(struct sock_filter) != 0)
        return false;
    struct sock_fprog filterProgram = {
        static_cast<unsigned short>(program.size() / sizeof(struct sock_filter)),
        reinterpret_cast<struct sock_filter*>(const_cast<uint8*>(program.data()))};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filterProgram) == 0;
#else
    return compiled;
#endif
}

}  // namespace sandbox
