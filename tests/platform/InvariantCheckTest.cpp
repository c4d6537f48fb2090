// The kit's invariant checks must end the program at a broken invariant, naming it, and let
// sound bookkeeping pass.
#include <gtest/gtest.h>

#include <vector>

#include "RegionCheck.h"
#include "ViewCheck.h"

namespace {

using kit_checks::ChildRecord;

// Stand-ins for a parent and its children: the checks compare addresses only.
const int kParent = 0;
const int kOther = 0;
const int kChildren[3] = {};

const BRect kFrames[3] = {BRect(0, 0, 9, 9), BRect(5, 5, 20, 20), BRect(30, 0, 40, 8)};

std::vector<ChildRecord> SoundRecords() {
    std::vector<ChildRecord> records;
    for (size_t i = 0; i < 3; i++)
        records.push_back({&kChildren[i], &kParent, i, kFrames[i], kFrames[i]});
    return records;
}

}  // namespace

TEST(InvariantCheck, SoundChildBookkeepingPasses) {
    std::vector<ChildRecord> records = SoundRecords();
    kit_checks::CheckChildRecords(&kParent, 3, 3, 0, records);
    // A check of the tail only: the records start at the index given.
    kit_checks::CheckChildRecords(&kParent, 3, 3, 1, std::span(records).subspan(1));
}

TEST(InvariantCheck, BrokenChildBookkeepingAbortsNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        void (*breakIt)(std::vector<ChildRecord>& records, size_t& frameCount);
        const char* message;
    };
    const Case cases[] = {
        {"a frame missing", [](std::vector<ChildRecord>&, size_t& count) { count = 2; },
         "broken invariant: view child frames: 3 children but 2 frames"},
        {"a child naming another parent",
         [](std::vector<ChildRecord>& records, size_t&) { records[1].parentOfChild = &kOther; },
         "broken invariant: view parent: child 1 "},
        {"a child in the list twice",
         [](std::vector<ChildRecord>& records, size_t&) { records[2] = records[0]; },
         "broken invariant: view index in parent: child 2 holds it is child 0"},
        {"a stale frame",
         [](std::vector<ChildRecord>& records, size_t&) { records[2].keptFrame.OffsetBy(3, 0); },
         "broken invariant: view child frames: child 2 is at"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<ChildRecord> records = SoundRecords();
        size_t frameCount = 3;
        c.breakIt(records, frameCount);
        EXPECT_DEATH(kit_checks::CheckChildRecords(&kParent, 3, frameCount, 0, records), c.message);
    }
}

TEST(InvariantCheck, RegionOutOfPixmansFormAborts) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const pixman_box32_t boxes[] = {{0, 0, 10, 5}, {0, 5, 4, 9}};
    pixman_region32_t region;
    ASSERT_TRUE(pixman_region32_init_rects(&region, boxes, 2));
    kit_checks::CheckRegionNow(region);
    // Extents that do not bound the rectangles, as a hand-made region could leave them.
    region.extents.x2 = 8;
    EXPECT_DEATH(kit_checks::CheckRegionNow(region),
                 "broken invariant: region self-check: 2 rectangles within \\(0, 0, 8, 9\\)");
    pixman_region32_fini(&region);
}
