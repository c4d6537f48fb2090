// A copy of a picture at another size, made the smooth way on a worker. The source is shared
// with the picture that keeps it, which may draw it meanwhile or let it go.
#pragma once

#include <memory>

#include "Bitmap.h"
#include "PictureJob.h"

class CScaleJob : public CPictureJob {
public:
    CScaleJob(std::shared_ptr<const BBitmap> source, int32 width, int32 height);

    int32 Width() const { return width; }
    int32 Height() const { return height; }
    // Once Done(): the copy, null when it could not be made.
    const std::shared_ptr<const BBitmap>& Copy() const { return copy; }

protected:
    void Run() override;

private:
    std::shared_ptr<const BBitmap> source;
    const int32 width;
    const int32 height;
    std::shared_ptr<const BBitmap> copy;
};
