#include "ImageFile.h"

#include "BitmapStream.h"
#include "File.h"

std::unique_ptr<BBitmap> DecodeImageFile(const entry_ref& ref, const BTranslatorRoster& roster) {
    BFile file(&ref, B_READ_ONLY);
    if (file.InitCheck() != B_OK)
        return nullptr;
    BBitmapStream stream;
    if (roster.Translate(&file, nullptr, nullptr, &stream, B_TRANSLATOR_BITMAP, 0, nullptr) != B_OK)
        return nullptr;
    BBitmap* bitmap = nullptr;
    if (stream.DetachBitmap(&bitmap) != B_OK)
        return nullptr;
    return std::unique_ptr<BBitmap>(bitmap);
}
