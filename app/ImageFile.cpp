/*
 * Opens a file, has the roster translate it into a bitmap stream and hands the detached bitmap to
 * the caller; a failure at any step gives null.
 */
#include "ImageFile.h"

#include "BitmapStream.h"
#include "File.h"
#include "Message.h"

std::unique_ptr<BBitmap> DecodeImageFile(const entry_ref& ref, const BTranslatorRoster& roster,
                                         int32 coverWidth, int32 coverHeight) {
    BFile file(&ref, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return nullptr;
    BMessage wanted;
    // Unless both sides are positive, the message stays empty and asks for no reduction.
    if (coverWidth > 0 && coverHeight > 0) {
        wanted.AddInt32(B_TRANSLATOR_EXT_COVER_WIDTH, coverWidth);
        wanted.AddInt32(B_TRANSLATOR_EXT_COVER_HEIGHT, coverHeight);
    }
    BBitmapStream stream;
    if (roster.Translate(&file, nullptr, &wanted, &stream, B_TRANSLATOR_BITMAP, 0, nullptr) !=
        B_OK)
        return nullptr;
    BBitmap* bitmap = nullptr;
    if (stream.DetachBitmap(&bitmap) != B_OK)
        return nullptr;
    return std::unique_ptr<BBitmap>(bitmap);
}

bool IsWholeOrReduced(int32 width, int32 height, BRect wholeBounds) {
    const int32 wholeWidth = wholeBounds.IntegerWidth() + 1;
    const int32 wholeHeight = wholeBounds.IntegerHeight() + 1;
    for (int32 reduction : {1, 2, 4, 8}) {
        // Both sides must match at the same reduction: for a 1001 x 600 image, 251 x 150 passes at
        // 4, but 250 x 150 does not.
        if (width == (wholeWidth + reduction - 1) / reduction &&
            height == (wholeHeight + reduction - 1) / reduction)
            return true;
    }
    return false;
}
