// A z-ordered view with a title (its name) and at most one attached title view, which it
// keeps informed of activation, title changes, moves and resizes. The title view is a
// sibling, not a child, and is not owned.
#pragma once

#include "ZOrderedView.h"

class CTitleView;

class CTitledView : public CZOrderedView {
public:
    // `name` becomes the view's name and its first title.
    CTitledView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);

    void FrameMoved(BPoint where) override;
    void FrameResized(float width, float height) override;

    // The view's name, or "" when it has none; valid until the title is next set.
    virtual const char* Title() const;
    virtual void SetTitle(const char* title);
    virtual void SetTitleView(CTitleView* titleView);
    virtual CTitleView* TitleView() const;
    // Passes the news on to the title view; a frame overrides it to change its own state.
    virtual void Activate(bool active);

protected:
    CTitleView* titleView;
};
