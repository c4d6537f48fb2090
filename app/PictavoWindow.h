// The viewer's main window: a menu bar with the File, Window and View menus above an MDI
// client area in a scroll view. The View menu resizes, zooms and turns the active frame's
// picture, switches full screen, and holds two choices kept in the settings file: pictures
// drawn with their proportions kept, and new pictures fitted into the window. Every references message it receives opens each file it names in
// a new child frame, in order, as the workers decode them, while the window goes on
// answering; "Open..." shows an Open panel for more, "Close" closes the active frame. Owns
// the panel and the loader; the frames' pictures share the window's picture cache.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "PictureViewCommands.h"
#include "ViewSettings.h"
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
class CViewInputFilter;

inline constexpr uint32 MSG_FILE_OPEN = 'mFOP';

class CPictavoWindow : public BWindow {
public:
    explicit CPictavoWindow(BRect frame);
    ~CPictavoWindow() override;

    void MessageReceived(BMessage* message) override;
    // Asks the application to quit too: closing the main window ends the program.
    bool QuitRequested() override;
    // Rebuilds the Window menu's list of frames; "Close" is enabled while there is an active
    // frame that can be closed, the View menu's frame items while there is an active frame
    // that is shown, Tile and Stack while a frame is shown.
    void MenusBeginning() override;
    // Enables every item again, so that a shortcut finds its item whatever changed since;
    // the commands themselves check that they have something to act on.
    void MenusEnded() override;

    // Reads the View menu's choices from `path` and keeps them there from then on; without
    // it they start off and are not kept. Set before Show.
    void UseSettingsFile(const std::string& path);
    const ViewSettings& Settings() const { return settings; }

    // Takes the decodings that `loader` started ahead instead of starting them again, and
    // uses its workers; not owned, and must outlive the window. Set before Show.
    void UseStartupImages(CStartupLoader* newLoader) { startupImages = newLoader; }
    // The memory the pictures may keep beyond their previews (MemoryBudget() unless set) and
    // the translators they are decoded with (the default roster unless set, which must then
    // outlive the window). Set before the first references message.
    void SetPictureBudget(uint64 bytes) { pictureBudget = bytes; }
    void UseRoster(const BTranslatorRoster* newRoster) { roster = newRoster; }

    // With the window locked: whether every file received is shown or skipped and every
    // picture drawn from what was made for its size, nothing left on the workers.
    bool PicturesSettled() const;
    // The pictures' cache, made by the first references message; null before it.
    const CPictureCache* PictureCache() const { return cache.get(); }

    // The panel, once "Open..." has made it; for tests.
    BFilePanel* OpenPanel() const { return filePanel.get(); }

private:
    BMenu* BuildFileMenu();
    BMenu* BuildWindowMenu();
    BMenu* BuildViewMenu();
    // A View command; false when `message` is none.
    bool HandleViewCommand(BMessage* message);
    // The frame a View command acts on: the one it names, if that is one of the client
    // area's frames, else the active frame; null when there is none.
    CMDIView* CommandFrame(const BMessage* message) const;
    void ApplySettings();
    void SaveSettings();
    void ToggleFullScreen();
    void LoadRefs(const BMessage* message);
    void MakeLoader();
    // Frames for the pictures, in their order; the last one ends active and in front.
    void AddFrames(std::vector<std::unique_ptr<CPicture>>&& pictures);
    void ShowOpenPanel();

    CMDIClientView* clientView;
    BMenuItem* closeItem = nullptr;  // in the File menu
    // Enabled while the active frame is shown.
    std::vector<BMenuItem*> frameItems;
    // Enabled while a frame is shown: Tile, Stack.
    std::vector<BMenuItem*> arrangeItems;
    BMenuItem* keepProportionsItem = nullptr;
    BMenuItem* fitNewItem = nullptr;
    BMenuItem* fullScreenItem = nullptr;
    CPictureViewCommands viewCommands;
    std::unique_ptr<CViewInputFilter> inputFilter;
    ViewSettings settings;
    std::string settingsPath;  // empty: the settings are not kept
    std::unique_ptr<BFilePanel> filePanel;
    CStartupLoader* startupImages = nullptr;
    uint64 pictureBudget;
    const BTranslatorRoster* roster;
    // Shared with the pictures, which outlive the window's own members.
    std::shared_ptr<CPictureCache> cache;
    std::unique_ptr<CPictureLoader> loader;
};
