// The message filter a client view installs on its window while attached. The frames and
// title views are overlapping siblings whose real stacking only the client view's z-order
// knows, so the window's own choice of target for a mouse message can be a view hidden
// behind another. The filter gives every mouse-down, mouse-up and mouse-moved message to the
// view visible under the pointer instead, rewriting its view coordinates, and activates the
// frame whose content is pressed. It changes nothing while a drag or a held box has the
// pointer (CMDIClientView::mouseRedirect false, or a view capturing the pointer).
#pragma once

#include "MDIClientView.h"
#include "MessageFilter.h"

class CMDIClientView::CMDIWindowFilter : public BMessageFilter {
public:
    explicit CMDIWindowFilter(CMDIClientView* clientView);
    ~CMDIWindowFilter() override;

    // Always dispatches; may replace *target and rewrite "where" and "be:view_where".
    filter_result Filter(BMessage* message, BHandler** target) override;

protected:
    CMDIClientView* clientView;  // the view it works for; not owned

private:
    // Down and up: "where" is in the target view's coordinates, and both points are
    // rewritten into the new target's.
    void RoutePress(BMessage* message, BHandler** target);
    // Moved: "where" is in the window's coordinates and stays so; only "be:view_where" is
    // rewritten. An exit is routed by the last position, where the pointer was still inside.
    void RouteMove(BMessage* message, BHandler** target);
    // Whether a view of the window holds the pointer until the buttons are released.
    bool PointerCaptured() const;
};
