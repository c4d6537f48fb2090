#include "DecodeJob.h"

#include <algorithm>
#include <cmath>

#include "BitmapScaling.h"
#include "DecodeStop.h"
#include "ImageFile.h"

void PreviewSize(int32 width, int32 height, int32* previewWidth, int32* previewHeight) {
    const int32 longest = std::max(width, height);
    if (longest <= kPreviewSide) {
        *previewWidth = width;
        *previewHeight = height;
        return;
    }
    const double scale = double(kPreviewSide) / longest;
    *previewWidth = std::max(1, int32(std::lround(width * scale)));
    *previewHeight = std::max(1, int32(std::lround(height * scale)));
}

CDecodeJob::CDecodeJob(const BTranslatorRoster& givenRoster, entry_ref givenRef)
    : roster(givenRoster), ref(std::move(givenRef)), copyWidth(0), copyHeight(0) {}

CDecodeJob::CDecodeJob(const BTranslatorRoster& givenRoster, entry_ref givenRef, FileStamp stamp,
                       BRect bounds, int32 givenCopyWidth, int32 givenCopyHeight)
    : roster(givenRoster),
      ref(std::move(givenRef)),
      expected(stamp),
      expectedBounds(bounds),
      copyWidth(givenCopyWidth),
      copyHeight(givenCopyHeight) {}

// A job cancelled meanwhile stops the decoding under way and does nothing more: its result
// is never read.
void CDecodeJob::Run() {
    {
        const DecodeStop stop(CancelledFlag());
        DecodeWhole();
    }
    if (IsFirstDecoding()) {
        wholeReady.Raise();
        if (result.full != nullptr && !Cancelled())
            result.preview = PreviewOf(result.full);
        return;
    }
    if (result.full != nullptr && copyWidth > 0 && copyHeight > 0 && !Cancelled()) {
        result.copy = ScaleBitmap(*result.full, copyWidth, copyHeight, bitmap_scaling::smooth);
        result.full = nullptr;
    }
}

// The stamp is taken before and after reading: a file replaced or rewritten meanwhile may
// have given a mixture of both, which is then not kept as this file's picture.
void CDecodeJob::DecodeWhole() {
    const std::optional<FileStamp> before = StampOf(ref);
    if (expected.has_value() && before != expected) {
        result.outcome = before.has_value() ? Outcome::Changed : Outcome::Unreadable;
        return;
    }
    std::unique_ptr<BBitmap> picture = DecodeImageFile(ref, roster, copyWidth, copyHeight);
    const std::optional<FileStamp> after = StampOf(ref);
    if (picture == nullptr) {
        result.outcome =
            expected.has_value() && after != expected ? Outcome::Changed : Outcome::Unreadable;
        return;
    }
    const bool unchanged = before == after && IsWhatWasRead(*picture);
    if (!unchanged && expected.has_value()) {
        result.outcome = Outcome::Changed;
        return;
    }
    // A first decoding that saw the file change is shown all the same; without a stamp it
    // is never decoded again.
    if (unchanged)
        result.stamp = after;
    result.full = std::move(picture);
    result.outcome = Outcome::Decoded;
}

// Decoded for a copy, the picture may have come reduced.
bool CDecodeJob::IsWhatWasRead(const BBitmap& picture) const {
    if (!expected.has_value())
        return true;
    if (copyWidth <= 0 || copyHeight <= 0)
        return picture.Bounds() == expectedBounds;
    return IsWholeOrReduced(picture.Bounds().IntegerWidth() + 1,
                            picture.Bounds().IntegerHeight() + 1, expectedBounds);
}

std::shared_ptr<const BBitmap> CDecodeJob::PreviewOf(const std::shared_ptr<const BBitmap>& full) {
    const int32 width = full->Bounds().IntegerWidth() + 1;
    const int32 height = full->Bounds().IntegerHeight() + 1;
    int32 previewWidth, previewHeight;
    PreviewSize(width, height, &previewWidth, &previewHeight);
    if (previewWidth == width && previewHeight == height)
        return full;
    return ScaleBitmap(*full, previewWidth, previewHeight, bitmap_scaling::smooth);
}
