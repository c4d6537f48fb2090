// What one frame keeps of its picture: the preview (longest side 512) always; the whole
// picture and copies at the sizes it was shown while the cache has room for them; and how to
// get them back: from the preview, from the whole picture on a worker, or by decoding the
// file again on a worker. A file that changed or went away since is never read again: the
// picture is then shown from what it keeps. Window thread only; its bitmaps are shared with
// the jobs that read them on the workers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Bitmap.h"
#include "DecodeJob.h"
#include "EntryRef.h"
#include "Messenger.h"
#include "PictureCache.h"
#include "ScaleJob.h"

class CPicture : public IPixelHolder {
public:
    // The picture its first decoding gave, kept in `cache`, once the whole picture is ready:
    // while its preview is still being made the whole picture stands in for it and stays.
    CPicture(std::shared_ptr<CPictureCache> cache, std::shared_ptr<CDecodeJob> firstDecoding);
    // A picture of no file and no cache: kept whole, its copies made when asked.
    explicit CPicture(std::unique_ptr<BBitmap> bitmap);
    // Cancels the work on its way and lets go of everything it kept.
    ~CPicture() override;
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    const entry_ref& Ref() const { return ref; }
    // The whole picture's bounds, whether it is kept or not.
    BRect Bounds() const { return bounds; }
    bool HasAlpha() const { return preview->ColorSpace() == B_RGBA32; }

    // What to draw for width x height pixels once nothing better is on its way: a copy of
    // that size, the whole picture when it is shown at least as large as it is, or, when
    // the file cannot be read again, the largest kept bitmap if none is larger. Null when a
    // better one has yet to be made (see Request).
    const BBitmap* Final(int32 width, int32 height);
    // Something to draw for width x height meanwhile, at once and never null: the preview or
    // copy nearest in size, or a fast copy of it at that size when it is larger.
    const BBitmap* Meanwhile(int32 width, int32 height);
    // Records that `bitmap`, from Final or Meanwhile, is what is on screen now.
    void Shown(const BBitmap* bitmap);
    // The bitmap that `bitmap`, from Final or Meanwhile, points to, shared; null for any
    // other pointer. Whoever keeps something made from it can tell by a weak pointer when it
    // is gone.
    std::shared_ptr<const BBitmap> Share(const BBitmap* bitmap) const;

    // Sets going what makes Final(width, height) return a bitmap: a job on the workers that
    // makes a copy of the preview when it is large enough (shrinking it further costs a
    // fraction of a millisecond where the whole picture costs a pass over all its pixels),
    // else of the whole picture, or, when that was dropped, decodes the file again. Without
    // a cache every copy is made at once. One job at a time: while one runs nothing new
    // starts. Its end is sent to `notify` as a 'pJOB' message; hand it to TakeResult.
    void Request(int32 width, int32 height, const BMessenger& notify);
    // Takes what the job of `ticket` brought; false when the ticket is not this picture's.
    bool TakeResult(uint64 ticket);
    bool HasJob() const { return scaling != nullptr || decoding != nullptr; }

    // Says whether the picture is on screen, for keeping what it is drawn from.
    void SetOnScreenTest(std::function<bool()> test) { onScreen = std::move(test); }
    // Where the end of the work begun before the picture was shown goes: the preview's.
    void NotifyTo(const BMessenger& notify);

    bool KeepsWhole() const { return whole.bitmap != nullptr; }
    int32 CountCopies() const { return int32(copies.size()); }
    bool CanReadFileAgain() const { return stamp.has_value(); }

    // IPixelHolder.
    void DropPixels(const BBitmap* pixels) override;
    bool MustKeep(const BBitmap* pixels) const override;
    bool KeptUntilReplaced(const BBitmap* pixels) const override;

private:
    // A bitmap kept, with its place in the cache when it counts there.
    struct Kept {
        std::shared_ptr<const BBitmap> bitmap;
        std::optional<CPictureCache::Slot> slot;
        uint64 lastShown = 0;
    };

    void KeepWhole(std::shared_ptr<const BBitmap> bitmap);
    void AddCopy(std::shared_ptr<const BBitmap> bitmap);
    void DropOldestCopy();
    void Count(Kept& kept, CPictureCache::Kind kind);
    void Release(Kept& kept);
    Kept* Find(const BBitmap* bitmap);
    // The copy of exactly that size, if kept.
    Kept* CopyOf(int32 width, int32 height);
    std::shared_ptr<const BBitmap> WholeAtHand() const;
    std::shared_ptr<const BBitmap> Largest() const;
    const BBitmap* Nearest(int32 width, int32 height) const;
    void Submit(std::shared_ptr<CPictureJob> newJob, uint64 reserve, const BMessenger& notify);
    void CancelJob();
    void EndJob();
    void TakeDecoded(const CDecodeJob::Result& decoded);
    void TakePreview(const CDecodeJob::Result& decoded);
    void KeepPreview(const CDecodeJob::Result& decoded);
    bool AwaitsPreview() const { return decoding != nullptr && decoding->IsFirstDecoding(); }
    bool CountsInCache(const BBitmap& bitmap) const;

    std::shared_ptr<CPictureCache> cache;
    const entry_ref ref;
    // The file as it was read; none once it cannot be read again.
    std::optional<FileStamp> stamp;
    const BRect bounds;
    std::shared_ptr<const BBitmap> preview;
    Kept whole;
    std::vector<Kept> copies;
    // The fast copy drawn while a better one is made.
    Kept meanwhile;
    const BBitmap* shown = nullptr;
    uint64 showings = 0;
    std::function<bool()> onScreen;
    // The one job on its way, if any: a copy, or a decoding.
    std::shared_ptr<CScaleJob> scaling;
    std::shared_ptr<CDecodeJob> decoding;
    uint64 jobReserve = 0;
};
