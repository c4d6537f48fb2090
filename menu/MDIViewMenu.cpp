/*
 * Keeps the menu's tail in step with the client view by deleting it and building it anew. The
 * separator added first marks where the tail starts, and RemoveViewItems relies on it. Each frame
 * item owns its glyph and sends the client view a message with the frame's pointer.
 */
#include "MDIViewMenu.h"

#include <array>
#include <vector>

#include "Bitmap.h"
#include "GlyphMenuItem.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "MDIViewsByTitle.h"
#include "Message.h"
#include "ViewIcons.h"

namespace {

// The glyph sits in the menu's left margin, before where the label would start.
const BPoint kGlyphOffset(-15, 0);

const std::array<uint8, icon_active_view_size>& IconFor(CMDIView* frame) {
    if (frame->Active())
        return icon_active_view;
    if (frame->IsHidden())
        return icon_hidden_view;
    return icon_visible_view;
}

BBitmap* MakeGlyph(CMDIView* frame) {
    auto* glyph = new BBitmap(BRect(0, 0, icon_width - 1, icon_height - 1), B_RGB32);
    const auto& icon = IconFor(frame);
    // The icon holds three bytes a pixel without row padding, which SetBits takes for B_RGB32
    // although the bitmap stores four.
    glyph->SetBits(icon.data(), int32(icon.size()), 0, B_RGB32);
    return glyph;
}

}  // namespace

CMDIViewMenu::CMDIViewMenu(CMDIClientView* givenClientView, const char* name, menu_layout layout)
    : BMenu(name, layout), clientView(givenClientView) {}

void CMDIViewMenu::UpdateViewItems() {
    RemoveViewItems();
    AddViewItems();
}

void CMDIViewMenu::RemoveViewItems() {
    // Going backwards makes the last cut fall at the first separator, and a cut moves no index
    // still to be visited. With two fixed items, a separator and three frames, index 2 removes 4
    // items.
    for (int32 index = CountItems() - 1; index >= 0; index--) {
        if (dynamic_cast<BSeparatorItem*>(ItemAt(index)) != nullptr)
            RemoveItems(index, CountItems() - index, true);
    }
}

void CMDIViewMenu::AddViewItems() {
    if (clientView == nullptr)
        return;
    const std::vector<CMDIView*> frames = MDIViewsByTitle(*clientView);
    if (!frames.empty())
        AddSeparatorItem();
    for (CMDIView* frame : frames) {
        auto* message = new BMessage(MDI_MSG_ACTIVATE);
        // The pointer refers to the live frame, so the list must be rebuilt once a frame is gone.
        message->AddPointer(MDI_MSG_DATA_VIEW, frame);
        auto* item = new CGlyphMenuItem(frame->Title(), MakeGlyph(frame), false, message, 0, 0,
                                        kGlyphOffset);
        item->SetTarget(clientView);
        AddItem(item);
    }
}
