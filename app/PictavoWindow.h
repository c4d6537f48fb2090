// The viewer's main window: a menu bar with the File and Window menus above an MDI client
// area in a scroll view. Every references message it receives opens each file it names in
// a new child frame, in order, as the workers decode them, while the window goes on
// answering; "Open..." shows an Open panel for more, "Close" closes the active frame. Owns
// the panel and the loader; the frames' pictures share the window's picture cache.
#pragma once

#include <memory>
#include <vector>

#include "Window.h"

class BFilePanel;
class BMenu;
class BMenuItem;
class BTranslatorRoster;
class CMDIClientView;
class CPicture;
class CPictureCache;
class CPictureLoader;
class CStartupLoader;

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

    // Takes the decodings that `loader` started ahead instead of starting them again, and
    // uses its workers; not owned, and must outlive the window. Set before Show.
    void UseStartupImages(CStartupLoader* loader) { startupImages = loader; }
    // The memory the pictures may keep beyond their previews (MemoryBudget() unless set) and
    // the translators they are decoded with (the default roster unless set, which must then
    // outlive the window). Set before the first references message.
    void SetPictureBudget(uint64 bytes) { pictureBudget = bytes; }
    void UseRoster(const BTranslatorRoster* roster) { this->roster = roster; }

    // With the window locked: whether every file received is shown or skipped and every
    // picture drawn from what was made for its size, nothing left on the workers.
    bool PicturesSettled() const;
    // The pictures' cache, made by the first references message; null until then.
    const CPictureCache* PictureCache() const { return cache.get(); }

    // The panel, once "Open..." has made it; for tests.
    BFilePanel* OpenPanel() const { return filePanel.get(); }

private:
    BMenu* BuildFileMenu();
    BMenu* BuildWindowMenu();
    void LoadRefs(const BMessage* message);
    void MakeLoader();
    // Frames for the pictures, in their order; the last one ends active and in front.
    void AddFrames(std::vector<std::unique_ptr<CPicture>>&& pictures);
    void ShowOpenPanel();

    CMDIClientView* clientView;
    BMenuItem* closeItem = nullptr;  // in the File menu
    std::unique_ptr<BFilePanel> filePanel;
    CStartupLoader* startupImages = nullptr;
    uint64 pictureBudget;
    const BTranslatorRoster* roster;
    // Shared with the pictures, which outlive the window's own members.
    std::shared_ptr<CPictureCache> cache;
    std::unique_ptr<CPictureLoader> loader;
};
