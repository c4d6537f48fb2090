#include "BoxCut.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace box_cut {
namespace {

// Room for the regions a view's clipping is made of; larger ones go to pixman.
constexpr int kCapacity = 64;

// The cut region as it is built: bands appended from the top, each merged into the band
// before it when the two touch and have the same columns, as pixman keeps them.
class BandWriter {
public:
    // Appends the band [y1, y2) of `boxes`, less the columns of `cut` when it is given;
    // false once the storage is full.
    bool Append(int32_t y1, int32_t y2, const pixman_box32_t* boxes, int count,
                const pixman_box32_t* cut) {
        int start = count_;
        for (int i = 0; i < count; i++) {
            const pixman_box32_t& box = boxes[i];
            if (cut == nullptr || box.x2 <= cut->x1 || box.x1 >= cut->x2) {
                if (!Put(box.x1, box.x2, y1, y2))
                    return false;
                continue;
            }
            if (box.x1 < cut->x1 && !Put(box.x1, cut->x1, y1, y2))
                return false;
            if (cut->x2 < box.x2 && !Put(cut->x2, box.x2, y1, y2))
                return false;
        }
        if (count_ > start)
            Coalesce(start);
        return true;
    }

    // Replaces the region's rectangles with those written.
    bool StoreIn(pixman_region32_t& region) const {
        if (count_ == 0) {
            pixman_region32_clear(&region);
            return true;
        }
        if (count_ == 1) {
            pixman_region32_reset(&region, &boxes_[0]);
            return true;
        }
        // pixman keeps a region's rectangles after a header in one malloc'ed block, and frees
        // it only when its capacity is not zero (the shared empty block's is); the block the
        // region has is reused when it is large enough.
        pixman_region32_data_t* data = region.data;
        if (data == nullptr || data->size < count_) {
            auto* grown = static_cast<pixman_region32_data_t*>(
                std::malloc(sizeof(pixman_region32_data_t) + count_ * sizeof(pixman_box32_t)));
            if (grown == nullptr)
                return false;
            if (data != nullptr && data->size != 0)
                std::free(data);
            data = grown;
            data->size = count_;
            region.data = data;
        }
        data->numRects = count_;
        std::memcpy(reinterpret_cast<pixman_box32_t*>(data + 1), boxes_,
                    count_ * sizeof(pixman_box32_t));
        region.extents = Extents();
        return true;
    }

private:
    bool Put(int32_t x1, int32_t x2, int32_t y1, int32_t y2) {
        if (count_ == kCapacity)
            return false;
        boxes_[count_++] = {x1, y1, x2, y2};
        return true;
    }

    // Merges the band just written, from `start`, into the one before it when they touch
    // and have the same columns.
    void Coalesce(int start) {
        int previous = lastBand_;
        lastBand_ = start;
        if (previous < 0 || start - previous != count_ - start ||
            boxes_[previous].y2 != boxes_[start].y1)
            return;
        for (int i = 0; i < count_ - start; i++) {
            if (boxes_[previous + i].x1 != boxes_[start + i].x1 ||
                boxes_[previous + i].x2 != boxes_[start + i].x2)
                return;
        }
        for (int i = previous; i < start; i++)
            boxes_[i].y2 = boxes_[start].y2;
        count_ = start;
        lastBand_ = previous;
    }

    pixman_box32_t Extents() const {
        pixman_box32_t extents = {boxes_[0].x1, boxes_[0].y1, boxes_[0].x2,
                                  boxes_[count_ - 1].y2};
        for (int i = 1; i < count_; i++) {
            extents.x1 = std::min(extents.x1, boxes_[i].x1);
            extents.x2 = std::max(extents.x2, boxes_[i].x2);
        }
        return extents;
    }

    pixman_box32_t boxes_[kCapacity];
    int count_ = 0;
    int lastBand_ = -1;
};

}  // namespace

bool Subtract(pixman_region32_t& region, const pixman_box32_t& cut) {
    const pixman_box32_t& extents = region.extents;
    if (!pixman_region32_not_empty(&region) || cut.x1 >= cut.x2 || cut.y1 >= cut.y2 ||
        cut.x2 <= extents.x1 || cut.x1 >= extents.x2 || cut.y2 <= extents.y1 ||
        cut.y1 >= extents.y2)
        return true;
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
    BandWriter writer;
    for (int first = 0, end; first < count; first = end) {
        int32_t y1 = boxes[first].y1, y2 = boxes[first].y2;
        for (end = first + 1; end < count && boxes[end].y1 == y1;)
            end++;
        const pixman_box32_t* band = boxes + first;
        int width = end - first;
        if (y2 <= cut.y1 || y1 >= cut.y2) {
            if (!writer.Append(y1, y2, band, width, nullptr))
                return false;
            continue;
        }
        int32_t top = std::max(y1, cut.y1), bottom = std::min(y2, cut.y2);
        if ((y1 < top && !writer.Append(y1, top, band, width, nullptr)) ||
            !writer.Append(top, bottom, band, width, &cut) ||
            (bottom < y2 && !writer.Append(bottom, y2, band, width, nullptr)))
            return false;
    }
    return writer.StoreIn(region);
}

}  // namespace box_cut
