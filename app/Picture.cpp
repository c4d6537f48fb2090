#include "Picture.h"

#include <algorithm>

#include "BitmapScaling.h"
#include "DecodePool.h"

namespace {

// Copies kept per picture: enough for going back and forth between arrangements.
constexpr size_t kMostCopies = 3;

constexpr uint32 kJobDone = 'pJOB';

int32 WidthOf(const BBitmap& bitmap) {
    return bitmap.Bounds().IntegerWidth() + 1;
}

int32 HeightOf(const BBitmap& bitmap) {
    return bitmap.Bounds().IntegerHeight() + 1;
}

bool IsSize(const BBitmap& bitmap, int32 width, int32 height) {
    return WidthOf(bitmap) == width && HeightOf(bitmap) == height;
}

// At least width x height: a copy of that size can be made from it.
bool Covers(const BBitmap& bitmap, int32 width, int32 height) {
    return WidthOf(bitmap) >= width && HeightOf(bitmap) >= height;
}

// At most width x height: shown at that size it is only stretched, and shows all it has.
bool FitsIn(const BBitmap& bitmap, int32 width, int32 height) {
    return WidthOf(bitmap) <= width && HeightOf(bitmap) <= height;
}

uint64 Area(const BBitmap& bitmap) {
    return uint64(WidthOf(bitmap)) * uint64(HeightOf(bitmap));
}

uint64 BytesFor(int32 width, int32 height) {
    return uint64(width) * uint64(height) * 4;
}

}  // namespace

CPicture::CPicture(std::shared_ptr<CPictureCache> givenCache,
                   std::shared_ptr<CDecodeJob> firstDecoding)
    : cache(std::move(givenCache)),
      ref(firstDecoding->Ref()),
      stamp(firstDecoding->Decoded().stamp),
      bounds(firstDecoding->Decoded().full->Bounds()),
      preview(firstDecoding->Decoded().full) {
    KeepWhole(firstDecoding->Decoded().full);
    // A new frame shows its picture whole as soon as it is drawn, so before its first draw
    // its pixels are what it is about to show.
    shown = whole.bitmap.get();
    decoding = std::move(firstDecoding);
    cache->JobStarted();
    // A preview made already is taken at once, but room is made by whoever puts the picture
    // in its window, once its frame is there: before that the frames it is to cover count as
    // on screen, and its own whole picture, about to be shown, as not.
    if (decoding->Done()) {
        const std::shared_ptr<CDecodeJob> decoded = decoding;
        EndJob();
        KeepPreview(decoded->Decoded());
    }
}

CPicture::CPicture(std::unique_ptr<BBitmap> bitmap)
    : bounds(bitmap->Bounds()), preview(std::move(bitmap)) {}

CPicture::~CPicture() {
    CancelJob();
    Release(whole);
    Release(meanwhile);
    for (Kept& copy : copies)
        Release(copy);
}

const BBitmap* CPicture::Final(int32 width, int32 height) {
    if (Kept* copy = CopyOf(width, height))
        return copy->bitmap.get();
    if (IsSize(*preview, width, height))
        return preview.get();
    std::shared_ptr<const BBitmap> source = WholeAtHand();
    // Nothing better can come from a file that cannot be read again.
    if (source == nullptr && !CanReadFileAgain())
        source = Largest();
    if (source != nullptr && FitsIn(*source, width, height))
        return source.get();
    return nullptr;
}

const BBitmap* CPicture::Meanwhile(int32 width, int32 height) {
    const BBitmap* nearest = Nearest(width, height);
    if (FitsIn(*nearest, width, height))
        return nearest;
    if (meanwhile.bitmap != nullptr && IsSize(*meanwhile.bitmap, width, height))
        return meanwhile.bitmap.get();
    Release(meanwhile);
    std::shared_ptr<const BBitmap> fast =
        ScaleBitmap(*nearest, width, height, bitmap_scaling::fast);
    if (fast == nullptr)
        return nearest;
    meanwhile.bitmap = std::move(fast);
    // Counted without making room: it goes as soon as the copy it stands in for comes.
    if (CountsInCache(*meanwhile.bitmap))
        Count(meanwhile, CPictureCache::Kind::Copy);
    return meanwhile.bitmap.get();
}

void CPicture::Shown(const BBitmap* bitmap) {
    shown = bitmap;
    if (bitmap != meanwhile.bitmap.get())
        Release(meanwhile);
    if (Kept* kept = Find(bitmap)) {
        kept->lastShown = ++showings;
        if (kept->slot.has_value())
            cache->Touch(*kept->slot);
    }
}

std::shared_ptr<const BBitmap> CPicture::Share(const BBitmap* bitmap) const {
    if (bitmap == nullptr)
        return nullptr;
    for (const std::shared_ptr<const BBitmap>* kept : {&preview, &whole.bitmap, &meanwhile.bitmap}) {
        if (kept->get() == bitmap)
            return *kept;
    }
    for (const Kept& copy : copies) {
        if (copy.bitmap.get() == bitmap)
            return copy.bitmap;
    }
    return nullptr;
}

void CPicture::Request(int32 width, int32 height, const BMessenger& notify) {
    if (HasJob() || Final(width, height) != nullptr)
        return;
    std::shared_ptr<const BBitmap> source =
        Covers(*preview, width, height) ? preview : WholeAtHand();
    if (source == nullptr && !CanReadFileAgain())
        source = Largest();
    if (source != nullptr) {
        if (cache == nullptr) {
            AddCopy(ScaleBitmap(*source, width, height, bitmap_scaling::smooth));
            return;
        }
        if (whole.slot.has_value())
            cache->Touch(*whole.slot);
        scaling = std::make_shared<CScaleJob>(std::move(source), width, height);
        Submit(scaling, 0, notify);
        return;
    }
    // Decoded again: for the whole picture, kept once decoded, room is made at once; for a
    // copy, made on the worker while the whole picture is at hand, the room is only held
    // for the while the worker has it, as a copy from a whole picture kept would be.
    const int32 wholeWidth = bounds.IntegerWidth() + 1, wholeHeight = bounds.IntegerHeight() + 1;
    const bool shownSmaller = width < wholeWidth || height < wholeHeight;
    const int32 copyWidth = shownSmaller ? width : 0, copyHeight = shownSmaller ? height : 0;
    const uint64 bytes = BytesFor(wholeWidth, wholeHeight) + BytesFor(copyWidth, copyHeight);
    if (!shownSmaller)
        cache->MakeRoom(bytes);
    decoding =
        std::make_shared<CDecodeJob>(cache->Roster(), ref, *stamp, bounds, copyWidth, copyHeight);
    Submit(decoding, bytes, notify);
}

// Urgent: it is for a picture on screen, ahead of pictures still loading.
void CPicture::Submit(std::shared_ptr<CPictureJob> newJob, uint64 reserve,
                      const BMessenger& notify) {
    jobReserve = reserve;
    cache->Reserve(reserve);
    cache->JobStarted();
    newJob->NotifyWhenDone(notify, BMessage(kJobDone));
    cache->Pool().Submit(std::move(newJob), CDecodePool::Priority::Urgent);
}

void CPicture::CancelJob() {
    if (!HasJob())
        return;
    if (scaling != nullptr)
        scaling->Cancel();
    if (decoding != nullptr)
        decoding->Cancel();
    EndJob();
}

void CPicture::EndJob() {
    scaling = nullptr;
    decoding = nullptr;
    cache->Unreserve(jobReserve);
    cache->JobEnded();
    jobReserve = 0;
}

bool CPicture::TakeResult(uint64 ticket) {
    const std::shared_ptr<CScaleJob> scaled = scaling;
    const std::shared_ptr<CDecodeJob> decoded = decoding;
    const CPictureJob* current =
        scaled != nullptr ? static_cast<CPictureJob*>(scaled.get()) : decoded.get();
    if (current == nullptr || current->Ticket() != ticket || !current->Done())
        return false;
    EndJob();
    if (scaled != nullptr)
        AddCopy(scaled->Copy());
    else if (decoded->IsFirstDecoding())
        TakePreview(decoded->Decoded());
    else
        TakeDecoded(decoded->Decoded());
    return true;
}

void CPicture::NotifyTo(const BMessenger& notify) {
    if (AwaitsPreview())
        decoding->NotifyWhenDone(notify, BMessage(kJobDone));
}

// Without memory for a preview the whole picture stays the preview, and is never dropped.
// With one, the whole picture may go, and if the budget had to hold it meanwhile, it goes now.
void CPicture::TakePreview(const CDecodeJob::Result& decoded) {
    KeepPreview(decoded);
    cache->MakeRoom(0);
}

void CPicture::KeepPreview(const CDecodeJob::Result& decoded) {
    if (decoded.preview == nullptr)
        return;
    preview = decoded.preview;
    if (preview == whole.bitmap)
        Release(whole);
}

// A file that changed or went away since is not read again: what is kept is all there is.
void CPicture::TakeDecoded(const CDecodeJob::Result& decoded) {
    if (decoded.outcome != CDecodeJob::Outcome::Decoded) {
        stamp.reset();
        return;
    }
    if (decoded.full != nullptr) {
        cache->MakeRoom(uint64(decoded.full->BitsLength()));
        KeepWhole(decoded.full);
    }
    AddCopy(decoded.copy);
}

void CPicture::DropPixels(const BBitmap* pixels) {
    if (shown == pixels)
        shown = nullptr;
    for (Kept* kept : {&whole, &meanwhile}) {
        if (kept->bitmap.get() == pixels) {
            *kept = Kept();
            return;
        }
    }
    std::erase_if(copies, [pixels](const Kept& copy) { return copy.bitmap.get() == pixels; });
}

bool CPicture::MustKeep(const BBitmap* pixels) const {
    if (!CanReadFileAgain() || pixels == preview.get())
        return true;
    return pixels == shown && onScreen && onScreen();
}

bool CPicture::KeptUntilReplaced(const BBitmap* pixels) const {
    return AwaitsPreview() && pixels == preview.get() && CanReadFileAgain();
}

void CPicture::KeepWhole(std::shared_ptr<const BBitmap> bitmap) {
    Release(whole);
    whole.bitmap = std::move(bitmap);
    if (cache != nullptr)
        Count(whole, CPictureCache::Kind::Whole);
}

// Room is made before the copy joins the list: making room may drop other pixels of this
// very picture.
void CPicture::AddCopy(std::shared_ptr<const BBitmap> bitmap) {
    if (bitmap == nullptr)
        return;
    const int32 width = WidthOf(*bitmap), height = HeightOf(*bitmap);
    if (meanwhile.bitmap != nullptr && IsSize(*meanwhile.bitmap, width, height))
        Release(meanwhile);
    if (Kept* same = CopyOf(width, height)) {
        Release(*same);
        std::erase_if(copies, [](const Kept& copy) { return copy.bitmap == nullptr; });
    }
    if (copies.size() >= kMostCopies)
        DropOldestCopy();
    const bool counts = cache != nullptr && CountsInCache(*bitmap);
    if (counts)
        cache->MakeRoom(uint64(bitmap->BitsLength()));
    copies.push_back(Kept{std::move(bitmap), std::nullopt, ++showings});
    if (counts)
        Count(copies.back(), CPictureCache::Kind::Copy);
}

void CPicture::DropOldestCopy() {
    auto oldest = std::min_element(copies.begin(), copies.end(), [](const Kept& a, const Kept& b) {
        return a.lastShown < b.lastShown;
    });
    if (shown == oldest->bitmap.get())
        shown = nullptr;
    Release(*oldest);
    copies.erase(oldest);
}

void CPicture::Count(Kept& kept, CPictureCache::Kind kind) {
    kept.slot = cache->Keep(this, kept.bitmap.get(), kind);
}

void CPicture::Release(Kept& kept) {
    if (kept.slot.has_value())
        cache->Forget(*kept.slot);
    kept = Kept();
}

CPicture::Kept* CPicture::Find(const BBitmap* bitmap) {
    if (bitmap == nullptr)
        return nullptr;
    for (Kept* kept : {&whole, &meanwhile}) {
        if (kept->bitmap.get() == bitmap)
            return kept;
    }
    for (Kept& copy : copies) {
        if (copy.bitmap.get() == bitmap)
            return &copy;
    }
    return nullptr;
}

CPicture::Kept* CPicture::CopyOf(int32 width, int32 height) {
    for (Kept& copy : copies) {
        if (IsSize(*copy.bitmap, width, height))
            return &copy;
    }
    return nullptr;
}

// The whole picture, if at hand: kept, or the preview of a picture no larger than that.
std::shared_ptr<const BBitmap> CPicture::WholeAtHand() const {
    if (whole.bitmap != nullptr)
        return whole.bitmap;
    return preview->Bounds() == bounds ? preview : nullptr;
}

std::shared_ptr<const BBitmap> CPicture::Largest() const {
    std::shared_ptr<const BBitmap> largest = whole.bitmap != nullptr ? whole.bitmap : preview;
    for (const Kept& copy : copies) {
        if (Area(*copy.bitmap) > Area(*largest))
            largest = copy.bitmap;
    }
    return largest;
}

// The smallest of the preview and the copies that covers the size, which shrinks with the
// least loss; the largest of them when none does. Never the whole picture: a pass over all
// its pixels is what drawing meanwhile is there to avoid.
const BBitmap* CPicture::Nearest(int32 width, int32 height) const {
    const BBitmap* covering = nullptr;
    const BBitmap* largest = preview.get();
    auto consider = [&](const BBitmap* bitmap) {
        if (Area(*bitmap) > Area(*largest))
            largest = bitmap;
        if (Covers(*bitmap, width, height) &&
            (covering == nullptr || Area(*bitmap) < Area(*covering)))
            covering = bitmap;
    };
    consider(preview.get());
    for (const Kept& copy : copies)
        consider(copy.bitmap.get());
    return covering != nullptr ? covering : largest;
}

bool CPicture::CountsInCache(const BBitmap& bitmap) const {
    return bitmap.BitsLength() > preview->BitsLength();
}
