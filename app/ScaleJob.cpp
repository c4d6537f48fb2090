#include "ScaleJob.h"

#include "BitmapScaling.h"

CScaleJob::CScaleJob(std::shared_ptr<const BBitmap> givenSource, int32 givenWidth,
                     int32 givenHeight)
    : source(std::move(givenSource)), width(givenWidth), height(givenHeight) {}

// The source goes as soon as the copy is made: the picture may have dropped it already.
void CScaleJob::Run() {
    copy = ScaleBitmap(*source, width, height, bitmap_scaling::smooth);
    source = nullptr;
}
