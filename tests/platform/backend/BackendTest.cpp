// The one backend of the process as threads meet it: window threads may use the kit while
// the main thread starts the application, and any thread may wake the loop while the main
// thread lets the backend go at the end.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Backend.h"
#include "Errors.h"

namespace backend {
namespace {

// The loop runs on the backend the main thread got; a window thread given another one would
// queue its window where no loop ever looks.
TEST(Backend, ThreadsUsingItFirstAtOnceShareOneBackend) {
    ASSERT_EQ(Select(Kind::Offscreen), B_OK);
    for (int round = 0; round < 200; round++) {
        Shutdown();
        std::atomic<bool> go = false;
        std::vector<Backend*> seen(8, nullptr);
        std::vector<std::thread> threads;
        for (Backend*& slot : seen) {
            threads.emplace_back([&go, &slot] {
                while (!go)
                    std::this_thread::yield();
                slot = &Current();
            });
        }
        go = true;
        for (std::thread& thread : threads)
            thread.join();
        Backend* selected = &Current();
        for (Backend* backend : seen)
            ASSERT_EQ(backend, selected) << "round " << round;
    }
    Shutdown();
}

// Sanitizers judge this one: a Wake that met a backend being deleted would read freed memory.
TEST(Backend, WakingWhileTheBackendIsLetGoOfIsSafe) {
    std::atomic<bool> done = false;
    std::thread waker([&done] {
        while (!done)
            WakeIfSelected();
    });
    for (int round = 0; round < 1000; round++) {
        ASSERT_EQ(Select(Kind::Offscreen), B_OK);
        Shutdown();
    }
    done = true;
    waker.join();
    EXPECT_FALSE(IsSelected());
}

}  // namespace
}  // namespace backend
