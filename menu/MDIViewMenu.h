// The "Window" menu of an MDI window: the owner's fixed command items, then, below a
// separator, one item per child frame of a client view, sorted by title, with an icon for
// the active, a visible or a hidden frame. Choosing a frame's item activates it. The list
// is a snapshot, rebuilt by UpdateViewItems whenever the owner's menus are about to open;
// the fixed items must therefore contain no separator.
#pragma once

#include "Menu.h"

class CMDIClientView;

class CMDIViewMenu : public BMenu {
public:
    // `clientView` is not owned; it receives the frame items' messages.
    CMDIViewMenu(CMDIClientView* clientView, const char* name, menu_layout layout);

    // Replaces the frame list with the client view's frames as they are now.
    void UpdateViewItems();
    // Appends a separator and the frame items, when there are frames.
    virtual void AddViewItems();
    // Deletes everything from the first separator on.
    virtual void RemoveViewItems();

protected:
    CMDIClientView* clientView;
};
