// A menu item that names the key it answers to when the kit's shortcuts cannot express that
// key (Tab, the function keys): the key's name is drawn right-aligned where shortcuts stand.
// The item does not take the key itself; whoever handles the key sends the item's command.
#pragma once

#include <string>

#include "MenuItem.h"

class CKeyLabelMenuItem : public BMenuItem {
public:
    // Takes ownership of `message`; `keyLabel` is shown as given, e.g. "Ctrl+Tab".
    CKeyLabelMenuItem(const char* label, BMessage* message, const char* keyLabel);

    const char* KeyLabel() const { return keyLabel.c_str(); }

protected:
    // The label, a gap and the key's name.
    void GetContentSize(float* width, float* height) override;
    void DrawContent() override;

private:
    std::string keyLabel;
};
