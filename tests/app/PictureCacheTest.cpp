// The pictures' cache on its own: what it counts, what it drops to make room and what it
// leaves alone.
#include "PictureCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "Bitmap.h"
#include "DecodePool.h"
#include "TranslatorRoster.h"

namespace {

// 1000 bytes of pixels.
std::unique_ptr<BBitmap> Block() {
    return std::make_unique<BBitmap>(BRect(0, 0, 9, 24), B_RGB32);
}

// Holds blocks as a picture would and records what the cache makes it drop.
class Holder : public IPixelHolder {
public:
    void DropPixels(const BBitmap* pixels) override { dropped.push_back(pixels); }
    bool MustKeep(const BBitmap* pixels) const override {
        return kept.count(pixels) > 0 || awaiting.count(pixels) > 0;
    }
    bool KeptUntilReplaced(const BBitmap* pixels) const override {
        return awaiting.count(pixels) > 0;
    }

    std::vector<const BBitmap*> dropped;
    std::set<const BBitmap*> kept;
    std::set<const BBitmap*> awaiting;
};

class PictureCacheTest : public ::testing::Test {
protected:
    explicit PictureCacheTest(uint64 budget = 3500)
        : cache(budget, std::make_shared<CDecodePool>(1), *BTranslatorRoster::Default()) {
        for (auto& block : blocks)
            block = Block();
    }

    CPictureCache::Slot Keep(int index, CPictureCache::Kind kind = CPictureCache::Kind::Whole) {
        return cache.Keep(&holder, blocks[index].get(), kind);
    }
    const BBitmap* B(int index) const { return blocks[index].get(); }

    CPictureCache cache;
    Holder holder;
    std::unique_ptr<BBitmap> blocks[5];
};

TEST_F(PictureCacheTest, CountsWholePicturesCopiesAndReservationsApart) {
    const CPictureCache::Slot whole = Keep(0);
    Keep(1, CPictureCache::Kind::Copy);
    Keep(2, CPictureCache::Kind::Copy);
    cache.Reserve(700);
    EXPECT_EQ(cache.WholeBytes(), 1000u);
    EXPECT_EQ(cache.CopyBytes(), 2000u);
    EXPECT_EQ(cache.ReservedBytes(), 700u);
    EXPECT_EQ(cache.UsedBytes(), 3700u);
    cache.Forget(whole);
    cache.Unreserve(900);
    EXPECT_EQ(cache.UsedBytes(), 2000u);
    EXPECT_TRUE(holder.dropped.empty());
}

// Kept 0, 1, 2, 3 in turn, then 0 and 2 shown again: the order of showing is 1, 3, 0, 2.
TEST_F(PictureCacheTest, MakingRoomDropsTheLeastRecentlyShownFirst) {
    std::vector<CPictureCache::Slot> slots;
    for (int i = 0; i < 4; i++)
        slots.push_back(Keep(i));
    cache.Touch(slots[0]);
    cache.Touch(slots[2]);
    EXPECT_TRUE(cache.MakeRoom(0));
    EXPECT_EQ(holder.dropped, (std::vector<const BBitmap*>{B(1)}));
    EXPECT_TRUE(cache.MakeRoom(1000));
    EXPECT_EQ(holder.dropped, (std::vector<const BBitmap*>{B(1), B(3)}));
    EXPECT_EQ(cache.UsedBytes(), 2000u);
}

TEST_F(PictureCacheTest, PixelsTheHolderMustKeepStayAndRoomMayThenFallShort) {
    for (int i = 0; i < 3; i++)
        Keep(i);
    holder.kept = {B(0), B(2)};
    EXPECT_FALSE(cache.MakeRoom(2000));
    EXPECT_EQ(holder.dropped, (std::vector<const BBitmap*>{B(1)}));
    EXPECT_EQ(cache.UsedBytes(), 2000u);
    // Once let go, the oldest goes first.
    holder.kept.clear();
    EXPECT_TRUE(cache.MakeRoom(1600));
    EXPECT_EQ(holder.dropped, (std::vector<const BBitmap*>{B(1), B(0)}));
}

TEST_F(PictureCacheTest, RoomSetAsideForPicturesOnTheirWayIsMadeLikeAnyOther) {
    Keep(0);
    Keep(1);
    cache.Reserve(1000);
    EXPECT_TRUE(cache.MakeRoom(1000));
    EXPECT_EQ(holder.dropped, (std::vector<const BBitmap*>{B(0)}));
    // What is set aside is never dropped: with nothing left to drop there is no room.
    cache.Reserve(2000);
    EXPECT_TRUE(cache.MakeRoom(0));
    EXPECT_EQ(holder.dropped, (std::vector<const BBitmap*>{B(0), B(1)}));
    cache.Reserve(1000);
    EXPECT_FALSE(cache.MakeRoom(0));
    EXPECT_EQ(cache.UsedBytes(), 4000u);
}

// Pixels that wait for their replacement (a picture shown before its preview is made) stop
// the dropping: what was shown after them stays, over the budget, until they may go too.
TEST_F(PictureCacheTest, RoomIsNotMadePastPixelsKeptUntilReplaced) {
    for (int i = 0; i < 4; i++)
        Keep(i);
    holder.awaiting.insert(B(1));
    EXPECT_FALSE(cache.MakeRoom(1000));
    EXPECT_EQ(holder.dropped, (std::vector<const BBitmap*>{B(0)}));
    EXPECT_EQ(cache.UsedBytes(), 3000u);
    holder.awaiting.clear();
    EXPECT_TRUE(cache.MakeRoom(1000));
    EXPECT_EQ(holder.dropped, (std::vector<const BBitmap*>{B(0), B(1)}));
}

}  // namespace
