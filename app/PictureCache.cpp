/*
 * Keeps a byte count per kind beside a list ordered by last showing, and frees room from the front
 * of that list. Slots are list iterators, so they stay valid while other entries move or go.
 */
#include "PictureCache.h"

#include "Bitmap.h"
#include "DecodePool.h"

CPictureCache::CPictureCache(uint64 budgetBytes, std::shared_ptr<CDecodePool> givenPool,
                             const BTranslatorRoster& givenRoster)
    : budget(budgetBytes), pool(std::move(givenPool)), roster(givenRoster) {}

CPictureCache::~CPictureCache() = default;

CPictureCache::Slot CPictureCache::Keep(IPixelHolder* holder, const BBitmap* pixels, Kind kind) {
    const uint64 bytes = uint64(pixels->BitsLength());
    BytesOf(kind) += bytes;
    return entries.insert(entries.end(), Entry{holder, pixels, bytes, kind});
}

void CPictureCache::Touch(Slot slot) {
    entries.splice(entries.end(), entries, slot);
}

void CPictureCache::Forget(Slot slot) {
    BytesOf(slot->kind) -= slot->bytes;
    entries.erase(slot);
}

bool CPictureCache::MakeRoom(uint64 bytes) {
    for (Slot slot = entries.begin(); slot != entries.end() && UsedBytes() + bytes > budget;) {
        if (slot->holder->KeptUntilReplaced(slot->pixels))
            break;
        if (slot->holder->MustKeep(slot->pixels)) {
            ++slot;
            continue;
        }
        // The entry is copied, erased and uncounted before its holder hears of it: the slot is
        // gone by then, and the holder must find the cache no longer counting the pixels.
        const Entry dropped = *slot;
        slot = entries.erase(slot);
        BytesOf(dropped.kind) -= dropped.bytes;
        dropped.holder->DropPixels(dropped.pixels);
    }
    return UsedBytes() + bytes <= budget;
}
