#include "ScreenshotApp.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "AppDefs.h"
#include "Message.h"
#include "PictavoWindow.h"

namespace {

constexpr uint32 kWriteWindow = 'shot';

}  // namespace

CScreenshotApp::CScreenshotApp(std::string givenPath) : path(std::move(givenPath)) {}

// Posted behind the references that ArgvReceived queued, so the window has them in its
// queue by the time the picture is taken.
void CScreenshotApp::ReadyToRun() {
    CPictavoApp::ReadyToRun();
    PostMessage(kWriteWindow);
}

void CScreenshotApp::MessageReceived(BMessage* message) {
    if (message->what == kWriteWindow)
        WriteWindow();
    else
        CPictavoApp::MessageReceived(message);
}

void CScreenshotApp::WriteWindow() {
    writeStatus = WaitUntilSettled() ? window->SaveAsPNG(path.c_str()) : B_BAD_PORT_ID;
    if (writeStatus != B_BAD_PORT_ID)
        window->Unlock();
    if (writeStatus != B_OK)
        std::fprintf(stderr, "pictavo: cannot write %s: %s\n", path.c_str(), strerror(writeStatus));
    PostMessage(B_QUIT_REQUESTED);
}

// The pictures are decoded and scaled on the workers while the window is idle: it is
// settled once nothing is left there and it has drawn what they brought. True with the
// window locked, false once it has gone.
bool CScreenshotApp::WaitUntilSettled() {
    for (;;) {
        windowMessenger.WaitForIdle();
        if (!windowMessenger.LockTarget())
            return false;
        if (window->PicturesSettled())
            return true;
        window->Unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
