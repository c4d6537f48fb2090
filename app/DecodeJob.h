// Decoding one picture file on a worker: the whole picture and, the first time, its preview;
// or, when decoding again for a picture shown smaller, only a copy at the size shown, made
// while the picture is at hand and let go of at once (a JPEG decoded for it at the smallest
// of 1/2, 1/4 and 1/8 of its size that still covers the copy). A file
// decoded again must still be the one read the first time (the same stamp before and after
// reading, a picture of the same size); otherwise the result says that it changed and holds
// no pixels, so that what is kept of it stays as it was.
#pragma once

#include <memory>
#include <optional>

#include "Bitmap.h"
#include "EntryRef.h"
#include "FileStamp.h"
#include "PictureJob.h"

class BTranslatorRoster;

// The longest side of a preview.
inline constexpr int32 kPreviewSide = 512;

// The size of the preview of a width x height picture: the picture's own when it is no
// larger, otherwise its longest side is kPreviewSide and the other in proportion, at least 1.
void PreviewSize(int32 width, int32 height, int32* previewWidth, int32* previewHeight);

class CDecodeJob : public CPictureJob {
public:
    enum class Outcome { Decoded, Unreadable, Changed };

    struct Result {
        Outcome outcome = Outcome::Unreadable;
        // None when decoded again for a copy.
        std::shared_ptr<const BBitmap> full;
        // The first decoding's preview: `full` itself when the picture is no larger; null
        // when there was no memory for it.
        std::shared_ptr<const BBitmap> preview;
        // Only when a copy was asked for and could be made.
        std::shared_ptr<const BBitmap> copy;
        // The file as it was read; none when it changed while being read.
        std::optional<FileStamp> stamp;
    };

    // The first decoding of `ref`. `roster` must outlive the job.
    CDecodeJob(const BTranslatorRoster& roster, entry_ref ref);
    // Decoding `ref` again: it must still be `stamp` and give a picture of `bounds`. With
    // both copy sides positive the result is a copy of that size, without the whole picture.
    CDecodeJob(const BTranslatorRoster& roster, entry_ref ref, FileStamp stamp, BRect bounds,
               int32 copyWidth, int32 copyHeight);

    const entry_ref& Ref() const { return ref; }
    bool IsFirstDecoding() const { return !expected.has_value(); }
    // Once Done(); `full` and `stamp` of a first decoding already once WholeReady().
    const Result& Decoded() const { return result; }

    // A first decoding tells as soon as the whole picture is decoded, before its preview is
    // made, or once the decoding has failed (a null `full`): a picture can be shown before
    // anything else is done with it. See CJobNotice.
    void NotifyWhenWholeReady(const BMessenger& target, const BMessage& message) {
        wholeReady.NotifyTo(target, message, Ticket());
    }
    bool WholeReady() const { return wholeReady.Raised(); }

protected:
    void Run() override;

private:
    void DecodeWhole();
    bool IsWhatWasRead(const BBitmap& picture) const;
    static std::shared_ptr<const BBitmap> PreviewOf(const std::shared_ptr<const BBitmap>& full);

    const BTranslatorRoster& roster;
    const entry_ref ref;
    const std::optional<FileStamp> expected;
    const BRect expectedBounds;
    const int32 copyWidth;
    const int32 copyHeight;
    Result result;
    CJobNotice wholeReady;
};
