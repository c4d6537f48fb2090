// The viewer run without a display: it opens its arguments like the interactive program,
// waits until the main window has drawn them, writes the window to a PNG file and quits.
#pragma once

#include <string>

#include "PictavoApp.h"

class CScreenshotApp : public CPictavoApp {
public:
    explicit CScreenshotApp(std::string path);

    void ReadyToRun() override;
    void MessageReceived(BMessage* message) override;

    // The result of writing the file; B_NO_INIT before it is written.
    status_t WriteStatus() const { return writeStatus; }

private:
    void WriteWindow();
    bool WaitUntilSettled();

    std::string path;
    status_t writeStatus = B_NO_INIT;
};
