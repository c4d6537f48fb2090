// The soak's one source of chance, seeded so that a run can be repeated exactly.
#pragma once

#include <random>
#include <utility>
#include <vector>

#include "Rect.h"
#include "Region.h"

namespace soak {

class SoakRandom {
public:
    explicit SoakRandom(uint32 seed) : engine_(seed) {}

    int Uniform(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(engine_);
    }
    bool Chance(int percent) { return Uniform(1, 100) <= percent; }
    template <typename T>
    const T& Pick(const std::vector<T>& items) {
        return items[size_t(Uniform(0, int(items.size()) - 1))];
    }
    // The index of one of `weights`, each as likely as its weight; -1 when all are 0.
    int Weighted(const std::vector<int>& weights) {
        int total = 0;
        for (int weight : weights)
            total += weight;
        if (total <= 0)
            return -1;
        int draw = Uniform(1, total);
        for (size_t i = 0; i < weights.size(); i++) {
            draw -= weights[i];
            if (draw <= 0)
                return int(i);
        }
        return -1;
    }
    // A whole-pixel point of `region`, every pixel as likely; the region must not be empty.
    BPoint PointIn(const BRegion& region) {
        std::vector<int> areas;
        for (int32 i = 0; i < region.CountRects(); i++) {
            BRect rect = region.RectAt(i);
            areas.push_back((rect.IntegerWidth() + 1) * (rect.IntegerHeight() + 1));
        }
        BRect rect = region.RectAt(Weighted(areas));
        return BPoint(Uniform(int(rect.left), int(rect.right)),
                      Uniform(int(rect.top), int(rect.bottom)));
    }
    BPoint PointIn(BRect rect) { return PointIn(BRegion(rect)); }

private:
    std::mt19937 engine_;
};

}  // namespace soak
