/*
 * Ends the process on the first broken promise and checks what a decoder hands back. CheckDecoded
 * goes from the status to the bitmap's layout, its sides and its buffer sizes, and reads the
 * pixels only after those have passed.
 */
#include "FuzzChecks.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ImageTranslator.h"

void FuzzFailure(const char* what, const char* detail) {
    std::fprintf(stderr, "fuzz check failed: %s%s%s\n", what, detail ? ": " : "",
                 detail ? detail : "");
    std::abort();
}

namespace {

bool IsDecoderStatus(status_t status) {
    return status == B_OK || status == B_NO_TRANSLATOR || status == B_ILLEGAL_DATA ||
           status == B_NO_MEMORY;
}

// Reads every byte of the pixels, so that the sanitizer sees a bitmap smaller than it says.
void ReadAllPixels(const BBitmap& bitmap) {
    const uint8* bits = static_cast<const uint8*>(bitmap.Bits());
    uint8 folded = 0;
    for (int32 i = 0; i < bitmap.BitsLength(); i++)
        folded ^= bits[i];
    // The volatile write uses the folded value, so the compiler cannot drop the loop and its
    // reads.
    volatile uint8 sink = folded;
    (void)sink;
}

}  // namespace

void CheckDecoded(status_t status, BBitmap* bitmap, uint64 maxPixels) {
    // Owned from the start, so that the early return for a failed decode frees a bitmap too.
    std::unique_ptr<BBitmap> owned(bitmap);
    if (!IsDecoderStatus(status))
        FuzzFailure("a decoder returned a status outside its contract", strerror(status));
    if (status != B_OK)
        return;
    Require(bitmap != nullptr, "success without a bitmap");
    Require(bitmap->IsValid() && bitmap->Bits() != nullptr, "success with an invalid bitmap");
    Require(bitmap->ColorSpace() == B_RGB32 || bitmap->ColorSpace() == B_RGBA32,
            "a decoded bitmap outside the 32-bit layouts");
    const BRect bounds = bitmap->Bounds();
    // Bounds are inclusive: 0 to 99 is a width of 99 but 100 pixels, which need rows of at least
    // 400 bytes. The 64-bit types keep the later products from overflowing.
    const uint64 width = uint64(bounds.IntegerWidth()) + 1;
    const uint64 height = uint64(bounds.IntegerHeight()) + 1;
    Require(bounds.left == 0 && bounds.top == 0, "decoded bounds not at the origin");
    Require(width <= uint64(BBitmap::kMaxSide) && height <= uint64(BBitmap::kMaxSide),
            "a decoded side beyond the longest a bitmap may have");
    Require(FitsPixelLimit(width, height, maxPixels), "a decoded picture over the pixel limit");
    Require(uint64(bitmap->BytesPerRow()) >= width * 4, "rows shorter than the picture");
    Require(uint64(bitmap->BitsLength()) >= uint64(bitmap->BytesPerRow()) * height,
            "pixels shorter than their rows");
    ReadAllPixels(*bitmap);
}
