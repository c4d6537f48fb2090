/*
 * Compares a view's list of children with its parallel list of their frames and with the parent,
 * index and frame that each child itself gives, and reports a mismatch through Fail.
 * BView::CheckChildren gathers one record per child in a range, then CheckChildRecords holds them
 * against the parent. It has to run once lists, numbering and parent pointer are all updated,
 * since a half-made change counts as a mismatch.
 */
#include "ViewCheck.h"

#include <string>
#include <vector>

#include "View.h"

namespace kit_checks {
namespace {

std::string Describe(const BRect& rect) {
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " +
           std::to_string(rect.right) + ", " + std::to_string(rect.bottom) + ")";
}

}  // namespace

void CheckChildRecords(const void* parent, size_t childCount, size_t frameCount, size_t first,
                       std::span<const ChildRecord> records) {
    if (childCount != frameCount)
        Fail("view child frames", std::to_string(childCount) + " children but " +
                                      std::to_string(frameCount) + " frames");
    for (size_t i = 0; i < records.size(); i++) {
        const ChildRecord& record = records[i];
        // Records start at child `first`, not at 0: with first = 3, records[1] must hold index 4.
        size_t index = first + i;
        if (record.parentOfChild != parent)
            Fail("view parent", "child " + std::to_string(index) + " names another parent");
        if (record.indexOfChild != index)
            Fail("view index in parent", "child " + std::to_string(index) + " holds it is child " +
                                             std::to_string(record.indexOfChild));
        if (!(record.keptFrame == record.expectedFrame))
            Fail("view child frames", "child " + std::to_string(index) + " is at " +
                                          Describe(record.expectedFrame) + " but kept at " +
                                          Describe(record.keptFrame));
    }
}

}  // namespace kit_checks

void BView::CheckChildren(size_t first, size_t end) const {
    if constexpr (!kit_checks::kEnabled)
        return;
    std::vector<kit_checks::ChildRecord> records;
    for (size_t i = first; i < end && i < children.size(); i++) {
        const BView* child = children[i];
        // A missing frame entry gives a default rectangle instead of a read past the end; the
        // comparison of the two counts reports the shortage.
        BRect kept = i < childFrames.size() ? childFrames[i] : BRect();
        records.push_back(
            {child, child->parentView, child->indexInParent, kept, child->FrameAsSeenByParent()});
    }
    kit_checks::CheckChildRecords(this, children.size(), childFrames.size(), first, records);
}
