// Runs a program and prints its peak resident set in bytes, or nothing when it does not end
// with status 0. A child's ru_maxrss counts the memory of the process it was forked from
// (the kernel keeps the old address space's high-water mark across exec), so a large
// benchmark process must not start the measured program itself: it starts this small one,
// whose own child then starts with a small address space.
// Usage: peak-rss PROGRAM [ARGUMENT]...
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s PROGRAM [ARGUMENT]...\n", argv[0]);
        return 2;
    }
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(usage.ru_maxrss) * 1024);  // kilobytes
    return 0;
}
