// The order in which frames are shown to the user by title: the Window menu lists them so,
// and the keyboard steps through them so. Titles compare byte by byte as unsigned values, a
// prefix first; equal titles keep a stable order by the frames' addresses.
#pragma once

#include <vector>

class CMDIClientView;
class CMDIView;

// Every frame of `clientView`, hidden ones included.
std::vector<CMDIView*> MDIViewsByTitle(const CMDIClientView& clientView);
