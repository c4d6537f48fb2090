#include "MDIMouseAction.h"

CMDIMouseAction::CMDIMouseAction(BView* view) : view(view) {}

CMDIMouseAction::~CMDIMouseAction() = default;

void CMDIMouseAction::MouseDown(BPoint) {}

void CMDIMouseAction::MouseMoved(BPoint, uint32) {}

void CMDIMouseAction::MouseUp(BPoint) {}
