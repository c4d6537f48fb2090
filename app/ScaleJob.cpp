#include "ScaleJob.h"

#include "BitmapScaling.h"

CScaleJob::CScaleJob(std::shared_ptr<const BBitmap> source, int32 width, int32 height)
    : source(std::move(source)), width(width), height(height) {}

// The source goes as soon as the copy is made: the picture may have dropped it already.
void CScaleJob::Run() {
    copy = ScaleBitmap(*source, width, height, bitmap_scaling::smooth);
    source = nullptr;
}
