#include "PictavoApp.h"

#include <cstdio>

#include "PathArguments.h"
#include "PictavoWindow.h"
#include "ViewSettings.h"

namespace {

const BRect kMainWindowFrame(50, 50, 750, 750);

}  // namespace

CPictavoApp::CPictavoApp() : BApplication("application/x-vnd.corvinel"), window(nullptr) {}

CPictavoApp::~CPictavoApp() = default;

void CPictavoApp::ReadyToRun() {
    window = new CPictavoWindow(kMainWindowFrame);
    window->UseStartupImages(startupImages);
    window->UseSettingsFile(ViewSettingsPath());
    windowMessenger = BMessenger(window);
    window->Show();
}

// Posted even without a single valid path, so that every start takes the same road.
void CPictavoApp::ArgvReceived(int32 argc, char** argv) {
    BMessage refs = RefsFromArguments(argc, argv);
    PostMessage(&refs);
}

// Through the messenger: the window may have quit already, and then posting fails cleanly
// instead of touching a deleted window.
void CPictavoApp::RefsReceived(BMessage* message) {
    const status_t status = windowMessenger.SendMessage(message);
    if (status != B_OK)
        std::printf("PostMessage failed: %s\n", strerror(status));
}
