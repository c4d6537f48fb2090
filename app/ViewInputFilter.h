// The View menu's input that no menu shortcut can carry, as a filter on the main window:
// F11 switches full screen, Escape leaves it, and Ctrl with the wheel zooms the frame under
// the pointer, a step per notch (a precise wheel adds its fractions up to whole steps),
// away from the person zooming in. Each becomes the View command message that the menu
// sends, posted to the window. Everything else passes on untouched.
#pragma once

#include "MessageFilter.h"

class BWindow;
class CMDIClientView;

inline constexpr uint32 MSG_VIEW_ACTUAL_SIZE = 'vACT';
inline constexpr uint32 MSG_VIEW_FIT = 'vFIT';
// Both act on the frame in the field "MDI:View" when there is one, else the active frame.
inline constexpr uint32 MSG_VIEW_ZOOM_IN = 'vZIN';
inline constexpr uint32 MSG_VIEW_ZOOM_OUT = 'vZOU';
inline constexpr uint32 MSG_VIEW_ROTATE_LEFT = 'vRLE';
inline constexpr uint32 MSG_VIEW_ROTATE_RIGHT = 'vRRI';
inline constexpr uint32 MSG_VIEW_KEEP_PROPORTIONS = 'vKPR';
inline constexpr uint32 MSG_VIEW_FIT_NEW = 'vFNP';
inline constexpr uint32 MSG_VIEW_FULL_SCREEN = 'vFSC';

class CViewInputFilter : public BMessageFilter {
public:
    CViewInputFilter(BWindow* window, CMDIClientView* clientView);

    filter_result Filter(BMessage* message, BHandler** target) override;

private:
    filter_result FilterKey(const BMessage& key);
    filter_result FilterWheel(const BMessage& wheel);

    BWindow* window;             // not owned
    CMDIClientView* clientView;  // not owned
    // The part of a notch that a precise wheel has turned so far; down is positive.
    float wheelTurned = 0;
};
