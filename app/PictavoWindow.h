// The viewer's main window: a menu bar with the File and Window menus above an MDI client
// area in a scroll view. Every references message it receives opens each file it names in
// a new child frame; "Open..." shows an Open panel for more, "Close" closes the active frame.
// Owns the panel.
#pragma once

#include <memory>

#include "Window.h"

class BFilePanel;
class BMenu;
class BMenuItem;
class BTranslatorRoster;
class CMDIClientView;
class CStartupLoader;
struct entry_ref;

inline constexpr uint32 MSG_FILE_OPEN = 'mFOP';

class CPictavoWindow : public BWindow {
public:
    explicit CPictavoWindow(BRect frame);
    ~CPictavoWindow() override;

    void MessageReceived(BMessage* message) override;
    // Asks the application to quit too: closing the main window ends the program.
    bool QuitRequested() override;
    // Rebuilds the Window menu's list of frames; "Close" is enabled while there is an active
    // frame that can be closed.
    void MenusBeginning() override;

    // Takes the images that `loader` decoded ahead instead of decoding them again; not
    // owned, and must outlive the window. Set before Show.
    void UseStartupImages(CStartupLoader* loader) { startupImages = loader; }

    // The panel, once "Open..." has made it; for tests.
    BFilePanel* OpenPanel() const { return filePanel.get(); }

private:
    BMenu* BuildFileMenu();
    BMenu* BuildWindowMenu();
    void LoadRefs(const BMessage* message);
    // A file that cannot be decoded is skipped silently.
    void OpenImage(const entry_ref& ref, const BTranslatorRoster& roster);
    void ShowOpenPanel();

    CMDIClientView* clientView;
    BMenuItem* closeItem = nullptr;  // in the File menu
    std::unique_ptr<BFilePanel> filePanel;
    CStartupLoader* startupImages = nullptr;
};
