#include "MDIWindowFilter.h"

CMDIClientView::CMDIWindowFilter::CMDIWindowFilter(CMDIClientView* clientView)
    : BMessageFilter(B_ANY_DELIVERY, B_ANY_SOURCE), clientView(clientView) {}

CMDIClientView::CMDIWindowFilter::~CMDIWindowFilter() = default;

filter_result CMDIClientView::CMDIWindowFilter::Filter(BMessage*, BHandler**) {
    return B_DISPATCH_MESSAGE;
}
