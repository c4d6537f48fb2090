// The frame operations that users of multiple-document programs reach from the keyboard, as
// a filter the client view installs on its window next to its mouse filter: Ctrl+Tab and
// Ctrl+F6 (with Shift: backwards) step through the frames, Ctrl+W closes the active one,
// Ctrl+M minimizes it, Ctrl+Shift+M maximizes or restores it, and Escape cancels a drag.
// Each key becomes the command message that the matching menu item sends, handed to the
// client view, so that keys and menus act through one path. A key it does not act on, or one
// with nothing to act on, passes on untouched; while a drag holds the pointer only Escape
// acts. Menu shortcuts are matched before any filter runs, so a menu item that names one of
// these keys takes it first, with the same effect.
//
// Page Up, Page Down, Home and End scroll the client area through its scroll view, which
// takes them as they come up the view tree from the focus view: a frame's content that
// handles them itself keeps them. While no view has the focus they would reach only the
// window, so the filter sends them to the client view instead.
#pragma once

#include <optional>

#include "MDIClientView.h"
#include "Message.h"
#include "MessageFilter.h"

class CMDIKeyFilter : public BMessageFilter {
public:
    explicit CMDIKeyFilter(CMDIClientView* clientView);

    filter_result Filter(BMessage* message, BHandler** target) override;

private:
    // The command a frame key stands for now, or none when the key is not one of them or
    // there is no frame for it to act on.
    std::optional<BMessage> CommandFor(const BMessage& key) const;
    // Hands a paging key meant for the window itself (no view has the focus) to the client
    // view.
    void RouteUnfocusedPaging(const BMessage& key, BHandler** target) const;
    std::optional<BMessage> StepCommand(bool backwards) const;
    // The active frame, or null when there is none or `refusingFlag` keeps it from the key's
    // operation, as the same flag keeps its title bar from offering it.
    CMDIView* ActiveFrameAllowing(uint32 refusingFlag) const;
    // The frame command for `frame`; none for null.
    static std::optional<BMessage> FrameCommand(uint32 what, CMDIView* frame);

    CMDIClientView* clientView;  // not owned
};
