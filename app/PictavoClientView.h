// The viewer's MDI client area: tells a frame's picture when a resize by hand begins and
// ends, so that the picture is drawn from what is at hand while the size changes and from a
// copy made for the final size once it stops.
#pragma once

#include "MDIClientView.h"

class CPictavoClientView : public CMDIClientView {
public:
    using CMDIClientView::CMDIClientView;

    void BeginViewResize(CMDIView* view) override;
    void EndViewResize(CMDIView* view) override;

private:
    static void SetLiveResize(CMDIView* view, bool live);
};
