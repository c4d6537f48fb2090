/*
 * Measures and draws the label through BMenuItem while the menu's own font is switched to bold.
 * That font is the menu's, not the item's, so each SetDrawFont needs its RestoreFont.
 * GetContentSize and DrawContent must count the same glyph width, gap and offset, or the label
 * would not fit the room reserved for it.
 */
#include "GlyphMenuItem.h"

#include <algorithm>

#include "Menu.h"

namespace {

// Between the glyph's right edge and the label.
constexpr float kGlyphLabelGap = 5;

}  // namespace

CGlyphMenuItem::CGlyphMenuItem(const char* label, BBitmap* givenGlyph, bool givenBold,
                               BMessage* message, char shortcut, uint32 modifiers,
                               BPoint givenGlyphOffset)
    : BMenuItem(label, message, shortcut, modifiers),
      glyph(givenGlyph),
      bold(givenBold),
      glyphOffset(givenGlyphOffset) {}

CGlyphMenuItem::~CGlyphMenuItem() = default;

BFont CGlyphMenuItem::SetDrawFont() {
    BFont font;
    BMenu* menu = Menu();
    if (menu == nullptr)
        return font;
    // Read before the bold face goes in, so that the caller gets the unchanged font to restore.
    menu->GetFont(&font);
    if (bold) {
        BFont boldFont(font);
        boldFont.SetFace(B_BOLD_FACE);
        menu->SetFont(&boldFont, B_FONT_ALL);
    }
    return font;
}

void CGlyphMenuItem::RestoreFont(const BFont& font) {
    if (Menu() != nullptr)
        Menu()->SetFont(&font, B_FONT_ALL);
}

void CGlyphMenuItem::GetContentSize(float* width, float* height) {
    const BFont font = SetDrawFont();
    float labelWidth = 0, labelHeight = 0;
    BMenuItem::GetContentSize(&labelWidth, &labelHeight);
    RestoreFont(font);
    if (glyph != nullptr) {
        const BRect bounds = glyph->Bounds();
        // A 23-pixel glyph has a Bounds().Width() of 22; with an offset of -15 and a label 60 wide
        // this gives 22 + 5 - 15 + 60 = 72.
        labelWidth = bounds.Width() + kGlyphLabelGap + glyphOffset.x + labelWidth;
        labelHeight = std::max(labelHeight, bounds.Height()) + glyphOffset.y;
    }
    if (width != nullptr)
        *width = labelWidth;
    if (height != nullptr)
        *height = labelHeight;
}

void CGlyphMenuItem::DrawContent() {
    BMenu* menu = Menu();
    if (menu == nullptr)
        return;
    const BPoint corner = ContentLocation() + glyphOffset;
    const BFont font = SetDrawFont();
    if (glyph != nullptr) {
        menu->SetDrawingMode(B_OP_COPY);
        // BMenuItem draws the label from the pen, so the pen moves first. The offset is part of
        // the corner and shifts label and glyph together.
        menu->MovePenTo(corner.x + glyph->Bounds().Width() + kGlyphLabelGap, corner.y);
        BMenuItem::DrawContent();
        // Over mode leaves the glyph's transparent-coloured background unpainted.
        menu->SetDrawingMode(B_OP_OVER);
        menu->DrawBitmap(glyph.get(), corner);
    } else {
        BMenuItem::DrawContent();
    }
    RestoreFont(font);
}
