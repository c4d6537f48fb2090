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

// Descriptors, memory, threads, time, exiting: what every loader was seen to use.
constexpr const char* kAllowed[] = {
    "read",
    "write",
    "readv",
    "writev",
    "pread64",
    "pwrite64",
    "lseek",
    "close",
    "fstat",
    "fcntl",
    "dup",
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
    "prlimit64",
    "getrlimit",
    "exit",
    "exit_group",
};

// Fontconfig and the fonts of an SVG's text: looking up and reading files.
constexpr const char* kSvgAllowed[] = {
    "access",     "faccessat", "faccessat2", "readlink",   "readlinkat",
    "getdents64", "stat",      "lstat",      "newfstatat", "statx",
    "statfs",     "fstatfs",   "fadvise64",  "uname",      "getcwd",
};

int Syscall(const char* name) {
    return seccomp_syscall_resolve_name(name);
}

bool Allow(scmp_filter_ctx filter, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        const int number = Syscall(name);
        if (number != __NR_SCMP_ERROR && seccomp_rule_add(filter, SCMP_ACT_ALLOW, number, 0) != 0)
            return false;
    }
    return true;
}

template <size_t n>
bool Allow(scmp_filter_ctx filter, const char* const (&names)[n]) {
    for (const char* name : names) {
        if (!Allow(filter, {name}))
            return false;
    }
    return true;
}

bool Fail(scmp_filter_ctx filter, const char* name, int error) {
    return seccomp_rule_add(filter, SCMP_ACT_ERRNO(uint16(error)), Syscall(name), 0) == 0;
}

// Threads only, which libraries name: a new process would escape the limits' accounting and the
// filter's purpose. clone3 passes its flags in memory, out of the filter's sight, so it fails as
// missing and the C library falls back to clone.
bool AllowThreads(scmp_filter_ctx filter) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("clone"), 1,
                            SCMP_A0(SCMP_CMP_MASKED_EQ, CLONE_THREAD, CLONE_THREAD)) == 0 &&
           Fail(filter, "clone3", ENOSYS) &&
           seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("prctl"), 1,
                            SCMP_A0(SCMP_CMP_EQ, PR_SET_NAME)) == 0;
}

// The C library's fstat is fstatat on the descriptor itself.
bool AllowFstat(scmp_filter_ctx filter) {
    return seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("newfstatat"), 1,
                            SCMP_A3(SCMP_CMP_MASKED_EQ, AT_EMPTY_PATH, AT_EMPTY_PATH)) == 0;
}

// Opening read-only is allowed for SVG's fonts; every other open fails as denied, which
// libraries take in their stride.
bool AllowOpening(scmp_filter_ctx filter, bool readOnly) {
    if (readOnly) {
        constexpr scmp_datum_t kWritingFlags[] = {O_WRONLY, O_RDWR, O_CREAT, O_TRUNC, O_APPEND};
        scmp_datum_t writing = 0;
        for (scmp_datum_t flag : kWritingFlags) {
            writing |= flag;
            if (seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), Syscall("openat"), 1,
                                 SCMP_A2(SCMP_CMP_MASKED_EQ, flag, flag)) != 0)
                return false;
        }
        if (seccomp_rule_add(filter, SCMP_ACT_ALLOW, Syscall("openat"), 1,
                             SCMP_A2(SCMP_CMP_MASKED_EQ, writing, 0)) != 0)
            return false;
    }
    return (readOnly || Fail(filter, "openat", EACCES)) && Fail(filter, "open", EACCES) &&
           Fail(filter, "unlink", ENOENT) && Fail(filter, "ioctl", ENOTTY);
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

SyscallFilter::SyscallFilter(std::string_view format) {
#ifdef KIT_HAVE_SECCOMP
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_KILL_PROCESS);
    if (filter == nullptr)
        return;
    const bool svg = format == "svg";
    const bool built = Allow(filter, kAllowed) &&
                       (svg ? Allow(filter, kSvgAllowed) : AllowFstat(filter)) &&
                       AllowThreads(filter) && AllowOpening(filter, svg);
    compiled_ = built && Export(filter, &program_);
    seccomp_release(filter);
#else
    (void)format;
    compiled_ = true;
#endif
}

bool SyscallFilter::Install() const {
#ifdef KIT_HAVE_SECCOMP
    if (!compiled_ || program_.empty() || program_.size() % sizeof(struct sock_filter) != 0)
        return false;
    struct sock_fprog program = {
        static_cast<unsigned short>(program_.size() / sizeof(struct sock_filter)),
        reinterpret_cast<struct sock_filter*>(const_cast<uint8*>(program_.data()))};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
#else
    return compiled_;
#endif
}

}  // namespace sandbox
