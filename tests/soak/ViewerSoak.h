// The whole viewer run in the test's process as the program runs it: the application object
// on this thread with the start-up loader and sample pictures named on its command line, its
// main window on the offscreen display, and a user session on a thread of its own that ends
// the program with Ctrl+Q. Optionally a third thread keeps sending pictures to the
// application while the user works, as the desktop does for files opened with the program.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../app/AppFixtures.h"
#include "DisplaySelection.h"
#include "PictavoApp.h"
#include "StartupLoader.h"
#include "UserSession.h"

namespace soak {

// The settings a run by hand can change: PICTAVO_SOAK_SEED and PICTAVO_SOAK_EVENTS, each a
// positive decimal number; anything else keeps the default given.
inline SoakSettings SettingsFromEnvironment(uint32 seed, int64_t events) {
    auto read = [](const char* name, uint64_t fallback) {
        const char* text = std::getenv(name);
        if (text == nullptr || *text == '\0')
            return fallback;
        char* end = nullptr;
        const unsigned long long value = std::strtoull(text, &end, 10);
        if (*end != '\0' || value == 0 || text[0] == '-') {
            ADD_FAILURE() << name << "=" << text << " is not a positive number";
            return fallback;
        }
        return uint64_t(value);
    };
    SoakSettings settings;
    settings.seed = uint32(read("PICTAVO_SOAK_SEED", seed));
    settings.events = int64_t(read("PICTAVO_SOAK_EVENTS", uint64_t(events)));
    return settings;
}

// Sends one to three of the sample pictures to the application every few tens of
// milliseconds while fewer than kMostFrames frames are open. It holds `quiet` from each
// message until the window has opened its pictures.
class PictureSender {
public:
    PictureSender(harness::Harness& harness, CPictavoWindow* window, CMDIClientView* client,
                  SampleFolder& samples, uint32 seed, std::mutex& quiet)
        : harness_(harness),
          window_(window),
          client_(client),
          samples_(samples),
          random_(seed),
          quiet_(quiet),
          thread_([this](std::stop_token stop) { Send(stop); }) {}

    int Sent() const { return sent_; }

private:
    void Send(const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(random_.Uniform(5, 60)));
            std::lock_guard lock(quiet_);
            if (FrameCount() >= kMostFrames)
                continue;
            std::vector<std::string> paths;
            for (int count = random_.Uniform(1, 3); count > 0; count--)
                paths.push_back(samples_.FreshName(random_.Pick(samples_.Pictures())));
            BMessage refs = app_test::RefsTo(paths);
            EXPECT_EQ(be_app->PostMessage(&refs), B_OK);
            WaitUntilSettled(harness_, window_);
            sent_++;
        }
    }

    int32 FrameCount() const {
        harness::WindowLock lock(window_);
        return client_->CountMDIViews();
    }

    harness::Harness& harness_;
    CPictavoWindow* window_;
    CMDIClientView* client_;
    SampleFolder& samples_;
    SoakRandom random_;
    std::mutex& quiet_;
    std::atomic<int> sent_{0};
    // Last: it stops and is joined before the rest goes.
    std::jthread thread_;
};

enum class PicturesWhileClicking { none, sent };

struct SoakResult {
    std::string failure;  // empty when every check held
    int64_t events = 0;
    int picturesSent = 0;
    bool quitByCtrlQ = false;
};

class ViewerSoak {
public:
    ViewerSoak(const SoakSettings& settings, PicturesWhileClicking pictures)
        : settings_(settings), pictures_(pictures) {}

    // Runs the program until the user's Ctrl+Q ends it.
    SoakResult Run() {
        EXPECT_EQ(select_display(display_kind::offscreen), B_OK);
        const std::vector<std::string>& pictures = samples_.Pictures();
        EXPECT_GE(pictures.size(), kStartPictures) << "the sample pictures are missing";
        // The first few open at the start, as if named on the command line.
        app_test::Arguments arguments(
            {pictures.begin(), pictures.begin() + long(std::min(pictures.size(), kStartPictures))});
        CStartupLoader startup(arguments.Count(), arguments.Vector());
        auto app = std::make_unique<CPictavoApp>();
        app->UseStartupImages(&startup);
        app->ArgvReceived(arguments.Count(), arguments.Vector());
        harness::Harness harness;
        std::thread user([&] { User(harness); });
        app->Run();
        ended_ = true;
        user.join();
        EXPECT_EQ(be_app->CountWindows(), 0);
        return result_;
    }

private:
    static constexpr size_t kStartPictures = 4;

    // The window registers with the application while ReadyToRun still builds it: it is
    // whole once the application has finished that message.
    static CPictavoWindow* WaitForWindow() {
        for (int i = 0; i < 4000 && be_app->CountWindows() == 0; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (BMessenger(be_app).WaitForIdle(kIdleTimeout) != B_OK)
            return nullptr;
        return dynamic_cast<CPictavoWindow*>(be_app->WindowLooperAt(0));
    }

    static CMDIClientView* ClientOf(BWindow* window) {
        harness::WindowLock lock(window);
        return dynamic_cast<CMDIClientView*>(window->FindView("ClientView"));
    }

    void User(harness::Harness& harness) {
        CPictavoWindow* window = WaitForWindow();
        CMDIClientView* client = window != nullptr ? ClientOf(window) : nullptr;
        if (client == nullptr) {
            result_.failure = "the viewer's window did not appear";
            be_app->PostMessage(B_QUIT_REQUESTED);
            return;
        }
        WaitUntilSettled(harness, window);
        {
            harness::WindowLock lock(window);
            EXPECT_EQ(size_t(client->CountMDIViews()), kStartPictures)
                << "the pictures of the command line";
        }
        std::mutex quiet;
        std::optional<PictureSender> sender;
        if (pictures_ == PicturesWhileClicking::sent)
            sender.emplace(harness, window, client, samples_, settings_.seed + 1, quiet);
        UserSession session(harness, window, client, samples_, settings_,
                            sender ? &quiet : nullptr);
        result_.failure = session.Run();
        result_.events = session.Events();
        if (sender) {
            result_.picturesSent = sender->Sent();
            sender.reset();
        }
        Quit(harness, window);
    }

    // Ctrl+Q typed; the window quits on the press, and its release goes with its queue.
    void Quit(harness::Harness& harness, BWindow* window) {
        harness.KeyDown(window, "q", kCtrl);
        for (int i = 0; i < 4000 && !ended_; i++)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        result_.quitByCtrlQ = ended_;
        if (!ended_)
            be_app->PostMessage(B_QUIT_REQUESTED);
    }

    const SoakSettings settings_;
    const PicturesWhileClicking pictures_;
    SampleFolder samples_;
    std::atomic<bool> ended_{false};
    SoakResult result_;
};

// Runs a soak and expects what every one must end with: no check failed, the stream ran to
// its end and Ctrl+Q ended the program. Prints the seed and the count for the record.
inline SoakResult ExpectASoundSoak(const SoakSettings& settings, PicturesWhileClicking pictures) {
    const SoakResult result = ViewerSoak(settings, pictures).Run();
    std::printf("UI soak: seed %u, %lld events, %d messages of pictures sent meanwhile\n",
                settings.seed, static_cast<long long>(result.events), result.picturesSent);
    EXPECT_TRUE(result.failure.empty()) << result.failure;
    EXPECT_GE(result.events, settings.events);
    EXPECT_TRUE(result.quitByCtrlQ) << "Ctrl+Q did not end the program";
    return result;
}

}  // namespace soak
