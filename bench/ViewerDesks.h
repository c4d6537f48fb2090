// The viewer's main window on the offscreen display, as the benchmarks of arranging,
// dragging and resizing photo frames use it: 12-megapixel photographs written as JPEG files
// (a few distinct pictures, each copied under several names), opened as the program opens
// files and waited for until every picture is drawn from what was made for its size; and
// beside it the baseline, the same window whose frames hold bitmaps that already have the
// size they are shown at.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppDefs.h"
#include "BenchPhotos.h"
#include "BitmapView.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "Message.h"
#include "PictavoWindow.h"
#include "PictureCache.h"

namespace bench {

constexpr int32 kPhotoWidth = 4000, kPhotoHeight = 3000;

// `count` photo files made from `distinct` pictures; removed with the folder.
class PhotoFiles {
public:
    PhotoFiles(int count, int distinct)
        : pictures(distinct, kPhotoWidth, kPhotoHeight, PhotoFormat::Jpeg) {
        for (int i = 0; i < count; i++) {
            const std::string path = pictures.Folder() + "/copy-" + std::to_string(i) + ".jpg";
            std::filesystem::copy_file(pictures.Paths()[size_t(i % distinct)], path);
            paths.push_back(path);
        }
    }
    const std::vector<std::string>& Paths() const { return paths; }

private:
    PhotoFolder pictures;
    std::vector<std::string> paths;
};

// A shown main window of the viewer; the caller works on it with the window locked.
class ViewerDesk {
public:
    ViewerDesk() : ViewerDesk(new CPictavoWindow(BRect(50, 50, 750, 750))) {}
    // Takes a main window made but not shown yet.
    explicit ViewerDesk(CPictavoWindow* made) : window(made) {
        window->Show();
        window->WaitForIdle();
        window->Lock();
        client = dynamic_cast<CMDIClientView*>(window->FindView("ClientView"));
        window->Unlock();
    }
    ~ViewerDesk() {
        window->Lock();
        window->Quit();
    }
    ViewerDesk(const ViewerDesk&) = delete;
    ViewerDesk& operator=(const ViewerDesk&) = delete;

    // Opens the files as the program does and waits until their pictures settle.
    void Open(const std::vector<std::string>& paths) {
        BMessage refs(B_REFS_RECEIVED);
        for (const std::string& path : paths) {
            const entry_ref ref(path.c_str());
            refs.AddRef("refs", &ref);
        }
        window->PostMessage(&refs);
        Settle();
    }
    // Frames around bitmaps of these bounds, added as the viewer adds them: the first ends at
    // the back.
    void AddBitmapFrames(const std::vector<BRect>& contents) {
        window->Lock();
        {
            CZOrderBatch batch(client);
            for (size_t i = 0; i < contents.size(); i++) {
                const BRect bounds = contents[i].OffsetToCopy(0, 0);
                client->AddMDIView(new CMDIView(BRect(30, 50, 40, 60), "photo",
                                                new CBitmapView(bounds, Picture(bounds, i)), 0,
                                                CMDIView::kFitToClient));
            }
        }
        window->Unlock();
        Settle();
    }

    // Waits until the window is idle and its pictures settled.
    void Settle() {
        for (;;) {
            window->WaitForIdle();
            window->Lock();
            const bool settled = window->PicturesSettled();
            window->Unlock();
            if (settled)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Front to back; with the window locked.
    std::vector<CMDIView*> Frames() const {
        std::vector<CMDIView*> frames;
        for (CMDIView* frame = client->GetNextMDIView(nullptr); frame != nullptr;
             frame = client->GetNextMDIView(frame))
            frames.push_back(frame);
        return frames;
    }
    // The pixels each frame's content covers in the window, as bitmap bounds, back to front
    // as AddBitmapFrames takes them.
    std::vector<BRect> ShownSizes() {
        window->Lock();
        std::vector<BRect> sizes;
        for (CMDIView* frame : Frames()) {
            BView* content = frame->ChildAt(0);
            int32 pixels[4] = {0, 0, 0, 0};
            content->ConvertToWindow(content->Bounds()).PixelEdges(pixels);
            sizes.insert(sizes.begin(),
                         BRect(0, 0, float(pixels[2] - pixels[0]), float(pixels[3] - pixels[1])));
        }
        window->Unlock();
        return sizes;
    }

    CPictavoWindow* window;
    CMDIClientView* client;

private:
    // A bitmap with detail in every row, as a decoded picture has.
    static BBitmap* Picture(BRect bounds, size_t seed) {
        auto* bitmap = new BBitmap(bounds, B_BITMAP_NO_CLEAR, B_RGB32);
        auto* row = static_cast<uint8*>(bitmap->Bits());
        const int32 width = bounds.IntegerWidth() + 1, height = bounds.IntegerHeight() + 1;
        for (int32 y = 0; y < height; y++, row += bitmap->BytesPerRow()) {
            for (int32 x = 0; x < width; x++) {
                uint8* pixel = row + x * 4;
                pixel[0] = uint8(x * 7 + y + seed);
                pixel[1] = uint8((x ^ y) * 3);
                pixel[2] = uint8(y * 5 - x);
                pixel[3] = 255;
            }
        }
        return bitmap;
    }
};

}  // namespace bench
