#include "BoxCut.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace box_cut {
namespace {

// Room for the regions a view's clipping is made of; larger ones go to pixman.
constexpr int kCapacity = 128;

// Which columns of a band a cut keeps.
enum class Keep { All, Outside, Inside };

// The cut region as it is built: bands appended from the top, each merged into the band
// before it when the two touch and have the same columns, as pixman keeps them.
class BandWriter {
public:
    // Appends a band of `boxes` as it is; false once the storage is full.
    bool Append(const pixman_box32_t* givenBoxes, int givenCount) {
        if (count + givenCount > kCapacity)
            return false;
        std::memcpy(boxes + count, givenBoxes, givenCount * sizeof(pixman_box32_t));
        count += givenCount;
        Coalesce(count - givenCount);
        return true;
    }

    // Appends the band [y1, y2) of `boxes`, keeping the columns `keep` names of `by`'s;
    // false once the storage is full.
    bool Append(int32_t y1, int32_t y2, const pixman_box32_t* givenBoxes, int givenCount, Keep keep,
                const pixman_box32_t& by) {
        // A box leaves at most two pieces, so one check covers the band.
        if (count + 2 * givenCount > kCapacity)
            return false;
        pixman_box32_t* out = boxes + count;
        const pixman_box32_t* end = givenBoxes + givenCount;
        switch (keep) {
            case Keep::All:
                for (const pixman_box32_t* box = givenBoxes; box != end; box++)
                    *out++ = {box->x1, y1, box->x2, y2};
                break;
            case Keep::Inside:
                for (const pixman_box32_t* box = givenBoxes; box != end; box++) {
                    int32_t x1 = std::max(box->x1, by.x1), x2 = std::min(box->x2, by.x2);
                    if (x1 < x2)
                        *out++ = {x1, y1, x2, y2};
                }
                break;
            case Keep::Outside:
                for (const pixman_box32_t* box = givenBoxes; box != end; box++) {
                    if (box->x1 < by.x1)
                        *out++ = {box->x1, y1, std::min(box->x2, by.x1), y2};
                    if (box->x2 > by.x2)
                        *out++ = {std::max(box->x1, by.x2), y1, box->x2, y2};
                }
                break;
        }
        int start = count;
        count = int(out - boxes);
        if (count > start)
            Coalesce(start);
        return true;
    }

    // Replaces the region's rectangles with those written.
    bool StoreIn(pixman_region32_t& region) const {
        if (count == 0) {
            pixman_region32_clear(&region);
            return true;
        }
        if (count == 1) {
            pixman_region32_reset(&region, &boxes[0]);
            return true;
        }
        // The rectangles are already banded as pixman keeps them, so pixman's check of them
        // changes nothing; it keeps the region's storage pixman's own business.
        pixman_region32_t built;
        if (!pixman_region32_init_rects(&built, boxes, count)) {
            pixman_region32_fini(&built);
            return false;
        }
        // A region is its extents plus a pointer to storage outside it, so two can trade
        // places.
        std::swap(region, built);
        pixman_region32_fini(&built);
        return true;
    }

private:
    // Merges the band just written, from `start`, into the one before it when they touch
    // and have the same columns.
    void Coalesce(int start) {
        int previous = lastBand;
        lastBand = start;
        if (previous < 0 || start - previous != count - start ||
            boxes[previous].y2 != boxes[start].y1)
            return;
        for (int i = 0; i < count - start; i++) {
            if (boxes[previous + i].x1 != boxes[start + i].x1 ||
                boxes[previous + i].x2 != boxes[start + i].x2)
                return;
        }
        for (int i = previous; i < start; i++)
            boxes[i].y2 = boxes[start].y2;
        count = start;
        lastBand = previous;
    }

    pixman_box32_t boxes[kCapacity];
    int count = 0;
    int lastBand = -1;
};

bool IsEmptyBox(const pixman_box32_t& box) {
    return box.x1 >= box.x2 || box.y1 >= box.y2;
}

bool Apart(const pixman_box32_t& a, const pixman_box32_t& b) {
    return a.x2 <= b.x1 || a.x1 >= b.x2 || a.y2 <= b.y1 || a.y1 >= b.y2;
}

// Calls `band(y1, y2, boxes, count)` for each band of `region`, until it returns false.
template <typename Band>
bool ForEachBand(const pixman_region32_t& region, Band band) {
    int count = 0;
    const pixman_box32_t* boxes = pixman_region32_rectangles(&region, &count);
    for (int first = 0, end; first < count; first = end) {
        int32_t y1 = boxes[first].y1;
        for (end = first + 1; end < count && boxes[end].y1 == y1;)
            end++;
        if (!band(y1, boxes[first].y2, boxes + first, end - first))
            return false;
    }
    return true;
}

}  // namespace

bool Subtract(pixman_region32_t& region, const pixman_box32_t& cut) {
    // A cut that lies wholly in the region's holes, as a view covered by those above it lies
    // in the clip carried down a z-order, leaves it as it is: rebuilt, it would only trade
    // its storage for a copy.
    if (!pixman_region32_not_empty(&region) || IsEmptyBox(cut) ||
        Apart(cut, *pixman_region32_extents(&region)) ||
        pixman_region32_contains_rectangle(&region, &cut) == PIXMAN_REGION_OUT)
        return true;
    BandWriter writer;
    bool stored =
        ForEachBand(region, [&](int32_t y1, int32_t y2, const pixman_box32_t* band, int count) {
            if (y2 <= cut.y1 || y1 >= cut.y2)
                return writer.Append(band, count);
            // The rows above and below the cut keep all their columns.
            int32_t top = std::max(y1, cut.y1), bottom = std::min(y2, cut.y2);
            return (y1 == top || writer.Append(y1, top, band, count, Keep::All, cut)) &&
                   writer.Append(top, bottom, band, count, Keep::Outside, cut) &&
                   (bottom == y2 || writer.Append(bottom, y2, band, count, Keep::All, cut));
        });
    return stored && writer.StoreIn(region);
}

bool Intersect(const pixman_region32_t& region, const pixman_box32_t& box,
               pixman_region32_t& result) {
    BandWriter writer;
    if (pixman_region32_not_empty(&region) && !IsEmptyBox(box) &&
        !Apart(box, *pixman_region32_extents(&region))) {
        bool written =
            ForEachBand(region, [&](int32_t y1, int32_t y2, const pixman_box32_t* band, int count) {
                if (y2 <= box.y1 || y1 >= box.y2)
                    return true;
                return writer.Append(std::max(y1, box.y1), std::min(y2, box.y2), band, count,
                                     Keep::Inside, box);
            });
        if (!written)
            return false;
    }
    return writer.StoreIn(result);
}

}  // namespace box_cut
