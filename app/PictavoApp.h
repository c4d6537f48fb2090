// The viewer's application object: turns command-line paths into references, creates the
// main window when the loop starts and forwards every references message to it.
#pragma once

#include "Application.h"
#include "Messenger.h"

class CPictavoWindow;
class CStartupLoader;

class CPictavoApp : public BApplication {
public:
    CPictavoApp();
    ~CPictavoApp() override;

    // Hands `loader`, which decodes the command line's images ahead, to the main window;
    // not owned, and must outlive the application. Call before Run.
    void UseStartupImages(CStartupLoader* loader) { startupImages = loader; }

    void ReadyToRun() override;
    void ArgvReceived(int32 argc, char** argv) override;
    void RefsReceived(BMessage* message) override;

protected:
    // The main window, null until ReadyToRun; not owned (a window deletes itself when it
    // quits). Reach it through windowMessenger, which stays safe once it has gone.
    CPictavoWindow* window;
    BMessenger windowMessenger;

private:
    CStartupLoader* startupImages = nullptr;
};
