// A menu item that draws a small bitmap (its glyph) before its label and can show its label
// in bold. The Window menu uses it to show each frame's state. The item owns its glyph.
#pragma once

#include <memory>

#include "Bitmap.h"
#include "Font.h"
#include "MenuItem.h"

class CGlyphMenuItem : public BMenuItem {
public:
    // `glyph` may be null: the item then looks like a plain item. `glyphOffset` places the
    // glyph's top-left corner relative to the item's content location.
    CGlyphMenuItem(const char* label, BBitmap* glyph, bool bold, BMessage* message, char shortcut,
                   uint32 modifiers, BPoint glyphOffset);
    ~CGlyphMenuItem() override;

    // Returns the menu's font as it is and, for a bold item, gives the menu its bold face;
    // callers put the returned font back when done.
    BFont SetDrawFont();

protected:
    void GetContentSize(float* width, float* height) override;
    void DrawContent() override;

private:
    void RestoreFont(const BFont& font);

    std::unique_ptr<BBitmap> glyph;
    bool bold;
    BPoint glyphOffset;
};
