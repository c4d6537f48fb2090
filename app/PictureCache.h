// What the pictures of one window share: the memory budget for the pixels they keep beyond
// their previews (whole pictures and copies larger than their preview), the workers that
// decode and scale, and the translators. When room is needed, the least recently shown
// pixels go first; pixels a picture on screen is drawn from stay. Window thread only; the
// pictures keep the cache alive, since the window's views outlive its own members.
#pragma once

#include <list>
#include <memory>

#include "SupportDefs.h"

class BBitmap;
class BTranslatorRoster;
class CDecodePool;

// What keeps pixels in the cache: a picture.
class IPixelHolder {
public:
    virtual ~IPixelHolder() = default;
    // Lets go of `pixels`, which the cache has already forgotten; must not call the cache.
    virtual void DropPixels(const BBitmap* pixels) = 0;
    // Whether the holder cannot let go of `pixels` now: they are on screen, or they could
    // not be had again.
    virtual bool MustKeep(const BBitmap* pixels) const = 0;
    // Whether `pixels` are kept only until what replaces them is ready: a whole picture that
    // stands in for its preview in the making. Room is not made past them, so that pixels
    // shown after them do not go first while they wait.
    virtual bool KeptUntilReplaced(const BBitmap* pixels) const = 0;
};

class CPictureCache {
public:
    enum class Kind { Whole, Copy };

    // `pool` and `roster` serve every picture of the cache; `roster` must outlive it.
    CPictureCache(uint64 budgetBytes, std::shared_ptr<CDecodePool> pool,
                  const BTranslatorRoster& roster);
    ~CPictureCache();
    CPictureCache(const CPictureCache&) = delete;
    CPictureCache& operator=(const CPictureCache&) = delete;

    uint64 Budget() const { return budget; }
    // What is kept and what is set aside for pictures on their way.
    uint64 UsedBytes() const { return wholeBytes + copyBytes + reservedBytes; }
    uint64 WholeBytes() const { return wholeBytes; }
    uint64 CopyBytes() const { return copyBytes; }
    uint64 ReservedBytes() const { return reservedBytes; }

    CDecodePool& Pool() const { return *pool; }
    const BTranslatorRoster& Roster() const { return roster; }

    struct Entry {
        IPixelHolder* holder;
        const BBitmap* pixels;
        uint64 bytes;
        Kind kind;
    };
    typedef std::list<Entry>::iterator Slot;

    // Counts `pixels` as shown just now. Keeping may go over the budget: make room first.
    Slot Keep(IPixelHolder* holder, const BBitmap* pixels, Kind kind);
    // The pixels were shown (drawn, or read for a copy) just now.
    void Touch(Slot slot);
    // The holder let go of the pixels itself.
    void Forget(Slot slot);
    // Drops the least recently shown pixels, but none that are on screen, until `bytes`
    // more fit within the budget, or until pixels kept until replaced; false when they do
    // not fit even so.
    bool MakeRoom(uint64 bytes);

    // Room held for pixels being decoded, so that pictures on their way count.
    void Reserve(uint64 bytes) { reservedBytes += bytes; }
    void Unreserve(uint64 bytes) { reservedBytes -= bytes < reservedBytes ? bytes : reservedBytes; }

    // Work the pictures have handed to the workers and not yet taken back.
    void JobStarted() { pendingJobs++; }
    void JobEnded() { pendingJobs--; }
    int32 PendingJobs() const { return pendingJobs; }

private:
    uint64& BytesOf(Kind kind) { return kind == Kind::Whole ? wholeBytes : copyBytes; }

    const uint64 budget;
    std::shared_ptr<CDecodePool> pool;
    const BTranslatorRoster& roster;
    // Least recently shown first.
    std::list<Entry> entries;
    uint64 wholeBytes = 0;
    uint64 copyBytes = 0;
    uint64 reservedBytes = 0;
    int32 pendingJobs = 0;
};
