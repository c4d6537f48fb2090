// The main window as the viewer tests drive it: made with the memory budget and the
// translators a test chooses, fed references messages, its frames' pictures and the pixels
// they show read back.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppDefs.h"
#include "AppFixtures.h"
#include "BitmapScaling.h"
#include "BitmapView.h"
#include "Harness.h"
#include "ImageFile.h"
#include "MDIClientView.h"
#include "MDIView.h"
#include "PictavoWindow.h"
#include "Picture.h"
#include "PictureCache.h"
#include "StartupLoader.h"
#include "TranslatorRoster.h"

namespace app_test {

using harness::WindowLock;

inline BMessage RefsTo(const std::vector<std::string>& paths) {
    BMessage refs(B_REFS_RECEIVED);
    for (const std::string& path : paths) {
        const entry_ref ref(path.c_str());
        refs.AddRef("refs", &ref);
    }
    return refs;
}

class ViewerTest : public ::testing::Test {
protected:
    // The windows go before the fixtures' members, such as the translators a test gives the
    // window, which its workers may be using still when a test ends early.
    void TearDown() override { harness.CloseAll(); }

    // Shows the main window, given `startup` when a test made it; with a `budget` of 0 it
    // keeps the default one.
    void Start(uint64 budget = 0, const BTranslatorRoster* roster = nullptr) {
        window = new CPictavoWindow(BRect(50, 50, 750, 750));
        if (startup)
            window->UseStartupImages(&*startup);
        if (budget > 0)
            window->SetPictureBudget(budget);
        if (roster != nullptr)
            window->UseRoster(roster);
        harness.Show(window);
        WindowLock lock(window);
        client = dynamic_cast<CMDIClientView*>(window->FindView("ClientView"));
        ASSERT_NE(client, nullptr);
    }

    void Send(const std::vector<std::string>& paths) {
        BMessage refs = RefsTo(paths);
        ASSERT_EQ(BMessenger(window).SendMessage(&refs), B_OK);
    }
    void Open(const std::vector<std::string>& paths) {
        Send(paths);
        WaitUntilSettled(harness, window);
    }

    // Front to back.
    std::vector<CMDIView*> Frames() {
        WindowLock lock(window);
        std::vector<CMDIView*> frames;
        for (CMDIView* frame = client->GetNextMDIView(nullptr); frame != nullptr;
             frame = client->GetNextMDIView(frame))
            frames.push_back(frame);
        return frames;
    }
    std::vector<std::string> Titles() {
        WindowLock lock(window);
        std::vector<std::string> titles;
        for (CMDIView* frame : Frames())
            titles.push_back(frame->Title());
        return titles;
    }

    // With the window locked.
    static CBitmapView* ContentOf(CMDIView* frame) {
        return dynamic_cast<CBitmapView*>(frame->ChildAt(0));
    }
    static CPicture& PictureOf(CMDIView* frame) { return ContentOf(frame)->Picture(); }
    const CPictureCache& Cache() { return *window->PictureCache(); }

    // Resizes the frame so that its picture is shown width x height pixels.
    void ShowAt(CMDIView* frame, int32 width, int32 height) {
        WindowLock lock(window);
        client->ResizeViewTo(frame, float(width + 9), float(height + 9));
    }
    void Activate(CMDIView* frame) {
        WindowLock lock(window);
        client->ActivateView(frame);
    }

    // The pixels the frame's picture shows, as 0x00rrggbb, row by row.
    std::vector<uint32> Shown(CMDIView* frame) {
        BRect area;
        {
            WindowLock lock(window);
            CBitmapView* content = ContentOf(frame);
            area = content->ConvertToWindow(content->Bounds());
        }
        std::vector<uint32> pixels;
        for (int32 y = int32(area.top); y <= int32(area.bottom); y++) {
            for (int32 x = int32(area.left); x <= int32(area.right); x++)
                pixels.push_back(window->PixelAt(x, y));
        }
        return pixels;
    }

    // The pixels of `bitmap` as Shown gives them, opaque colours only.
    static std::vector<uint32> PixelsOf(const BBitmap& bitmap) {
        std::vector<uint32> pixels;
        for (int32 y = 0; y <= bitmap.Bounds().IntegerHeight(); y++) {
            for (int32 x = 0; x <= bitmap.Bounds().IntegerWidth(); x++)
                pixels.push_back(Packed(fixtures::PixelAt(bitmap, x, y)));
        }
        return pixels;
    }

    // What a fresh smooth scaling of the file's whole picture gives.
    static std::vector<uint32> FreshScale(const std::string& path, int32 width, int32 height) {
        std::unique_ptr<BBitmap> whole =
            DecodeImageFile(entry_ref(path.c_str()), *BTranslatorRoster::Default());
        EXPECT_NE(whole, nullptr);
        if (whole == nullptr)
            return {};
        return PixelsOf(*ScaleBitmap(*whole, width, height, bitmap_scaling::smooth));
    }

    ImageFolder folder;
    // Declared before the harness, so that it outlives the window.
    std::optional<CStartupLoader> startup;
    harness::Harness harness;
    CPictavoWindow* window = nullptr;
    CMDIClientView* client = nullptr;
};

// A picture with detail in every pixel, so that any other scaling shows.
inline RgbaImage Noise(int32 width, int32 height, uint32 seed) {
    RgbaImage image(width, height);
    uint32 state = seed * 2654435761u + 1;
    for (int32 y = 0; y < height; y++) {
        for (int32 x = 0; x < width; x++) {
            state = state * 1664525u + 1013904223u;
            image.Set(x, y, Rgba{uint8(state >> 24), uint8(state >> 16), uint8(state >> 8), 255});
        }
    }
    return image;
}

}  // namespace app_test
