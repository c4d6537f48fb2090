#include "ScreenshotApp.h"

#include <cstdio>

#include "AppDefs.h"
#include "Message.h"
#include "PictavoWindow.h"

namespace {

constexpr uint32 kWriteWindow = 'shot';

}  // namespace

CScreenshotApp::CScreenshotApp(std::string path) : path(std::move(path)) {}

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
    windowMessenger.WaitForIdle();
    if (windowMessenger.LockTarget()) {
        writeStatus = window->SaveAsPNG(path.c_str());
        window->Unlock();
    } else {
        writeStatus = B_BAD_PORT_ID;
    }
    if (writeStatus != B_OK)
        std::fprintf(stderr, "pictavo: cannot write %s: %s\n", path.c_str(), strerror(writeStatus));
    PostMessage(B_QUIT_REQUESTED);
}
