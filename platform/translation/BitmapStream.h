// A positioned stream holding one bitmap. Translators deliver decoded pictures into it
// without copying; its bytes are the bitmap flattened (a TranslatorBitmap header, then the
// rows), so it can also be filled from, or copied to, any other stream. Owns its bitmap
// until DetachBitmap hands it over.
#pragma once

#include "Bitmap.h"
#include "DataIO.h"
#include "TranslationDefs.h"

class BBitmapStream : public BPositionIO {
public:
    // Takes ownership of `bitmap`, if any.
    explicit BBitmapStream(BBitmap* bitmap = nullptr);
    ~BBitmapStream() override;
    BBitmapStream(const BBitmapStream&) = delete;
    BBitmapStream& operator=(const BBitmapStream&) = delete;

    ssize_t ReadAt(off_t position, void* buffer, size_t size) override;
    // The header must come first, in order; once complete it creates the bitmap, which the
    // rows then fill. B_BAD_VALUE for a header that describes no bitmap the kit can make
    // or data out of order; B_NOT_ALLOWED for changing the header of an existing bitmap.
    ssize_t WriteAt(off_t position, const void* buffer, size_t size) override;
    off_t Seek(off_t position, uint32 whence) override;
    off_t Position() const override { return position; }
    status_t GetSize(off_t* size) const override;
    // A bitmap's size follows from its header: B_NOT_ALLOWED.
    status_t SetSize(off_t size) override;

    // Hands the bitmap to the caller, who then owns it, and leaves the stream empty.
    // B_BAD_VALUE for a null `outBitmap`, B_ERROR when the stream holds no bitmap.
    status_t DetachBitmap(BBitmap** outBitmap);

private:
    friend class BTranslatorRoster;
    // Takes a translated bitmap as it is, dropping whatever the stream held.
    void AdoptBitmap(BBitmap* bitmap);

    ssize_t WriteHeaderBytes(off_t position, const uint8* bytes, size_t size);
    status_t CreateBitmapFromHeader();
    void FlattenHeader(uint8* header) const;

    BBitmap* bitmap = nullptr;
    uint8 pendingHeader[kTranslatorBitmapHeaderSize] = {};
    size_t pendingHeaderLength = 0;
    off_t position = 0;
};
