// The process's translator roster on any bytes, as the viewer uses it for every file it
// opens: recognised by content, decoded into a bitmap stream.
#include <cstddef>
#include <cstdint>

#include "BitmapStream.h"
#include "DataIO.h"
#include "FuzzChecks.h"
#include "TranslatorRoster.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    BTranslatorRoster::Default()->SetMaxImagePixels(kFuzzMaxPixels);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BTranslatorRoster* roster = BTranslatorRoster::Default();
    BMemoryIO source(data, size);
    translator_info info;
    const status_t identified = roster->Identify(&source, nullptr, &info);
    Require(identified == B_OK || identified == B_NO_TRANSLATOR,
            "Identify returned a status outside its contract");

    BBitmapStream destination;
    const status_t translated =
        roster->Translate(&source, nullptr, nullptr, &destination, B_TRANSLATOR_BITMAP);
    // Both judge by the same first bytes: what nothing recognises, nothing decodes.
    Require(identified == B_OK || translated == B_NO_TRANSLATOR,
            "Translate decoded what Identify did not recognise");

    BBitmap* bitmap = nullptr;
    if (translated == B_OK)
        Require(destination.DetachBitmap(&bitmap) == B_OK, "success left no bitmap in the stream");
    CheckDecoded(translated, bitmap, roster->MaxImagePixels());
    return 0;
}
