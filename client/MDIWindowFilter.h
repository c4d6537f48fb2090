// The message filter a client view installs on its window while attached, through which the
// window's mouse messages are to reach the view visible under the pointer. Until that routing
// exists every message is dispatched as the window addressed it.
#pragma once

#include "MDIClientView.h"
#include "MessageFilter.h"

class CMDIClientView::CMDIWindowFilter : public BMessageFilter {
public:
    explicit CMDIWindowFilter(CMDIClientView* clientView);
    ~CMDIWindowFilter() override;

    filter_result Filter(BMessage* message, BHandler** target) override;

protected:
    CMDIClientView* clientView;  // the view it works for; not owned
};
