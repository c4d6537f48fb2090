// The screen held against the painter's algorithm. The client view's visible children are
// drawn again by their own Draw, each whole and alone, back to front over the client view's
// background: while one child draws unclipped, every other one is held to an empty clip. What
// that leaves in the client area is what the screen must have shown there. Afterwards the
// framework recomputes every clip from its z-order, as it does after a restore, and the
// screen shows the same picture again. While a frame is maximized, its content drawn again
// whole is what the screen must show. The open menus lie over the client area and are left
// out of the comparison.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../client/ClientInvariants.h"
#include "Harness.h"
#include "ImageWriters.h"
#include "MDIClientView.h"
#include "OffscreenBackend.h"
#include "ViewerTargets.h"

namespace soak {

// A copy of a window's pixels as 0x00rrggbb.
class Snapshot {
public:
    explicit Snapshot(BWindow* window) {
        std::shared_ptr<backend::BackBuffer> buffer =
            backend::OffscreenBackend::Instance()->BufferOf(window);
        std::lock_guard lock(buffer->Mutex());
        width_ = buffer->Width();
        height_ = buffer->Height();
        pixels_.resize(size_t(width_) * size_t(height_));
        const auto* rows = reinterpret_cast<const uint8*>(buffer->Pixels());
        for (int32 y = 0; y < height_; y++) {
            const auto* row = reinterpret_cast<const uint32*>(rows + size_t(y) * buffer->Stride());
            for (int32 x = 0; x < width_; x++)
                pixels_[size_t(y) * size_t(width_) + size_t(x)] = row[x] & 0xffffff;
        }
    }

    // 0 outside the pixels.
    uint32 At(int32 x, int32 y) const {
        if (x < 0 || y < 0 || x >= width_ || y >= height_)
            return 0;
        return pixels_[size_t(y) * size_t(width_) + size_t(x)];
    }

    // Writes the pixels `colour` gives for each of this snapshot's as a PNG file.
    bool Save(const std::string& path, const std::function<uint32(int32, int32)>& colour) const {
        RgbaImage image(width_, height_);
        for (int32 y = 0; y < height_; y++) {
            for (int32 x = 0; x < width_; x++) {
                uint32 pixel = colour(x, y);
                image.Set(x, y, Rgba{uint8(pixel >> 16), uint8(pixel >> 8), uint8(pixel), 255});
            }
        }
        return WriteFile(path, EncodePng(image));
    }

private:
    int32 width_ = 0;
    int32 height_ = 0;
    std::vector<uint32> pixels_;
};

class PaintersPicture {
public:
    PaintersPicture(harness::Harness& harness, BWindow* window, CMDIClientView* client,
                    ViewerTargets& targets)
        : harness_(harness), window_(window), client_(client), targets_(targets) {}

    // Call with the window idle and nothing else about to reach it. `label` names the
    // pictures written when the two differ.
    ::testing::AssertionResult ScreenAgrees(const std::string& label) {
        const Snapshot screen(window_);
        BRegion area;
        {
            harness::WindowLock lock(window_);
            area = targets_.ClientArea();
        }
        Repaint();
        const Snapshot painted(window_);
        return Compare(screen, painted, area, label);
    }

private:
    // A constraint binds one view only: the whole tree is held to the same one.
    static void ConstrainTree(BView* view, BRegion* region) {
        view->ConstrainClippingRegion(region);
        for (int32 i = 0; i < view->CountChildren(); i++)
            ConstrainTree(view->ChildAt(i), region);
    }

    void Repaint() {
        std::vector<CZOrderedView*> backToFront;
        {
            harness::WindowLock lock(window_);
            if (client_->SomeViewMaximized()) {
                client_test::ClientState::Content(*client_)->Invalidate();
            } else {
                std::vector<CZOrderedView*> order;
                client_test::ReadZOrder(*client_, order);
                for (auto view = order.rbegin(); view != order.rend(); ++view) {
                    if (!(*view)->IsHidden())
                        backToFront.push_back(*view);
                }
                for (CZOrderedView* view : backToFront)
                    ConstrainTree(view, &nothing_);
                client_->Invalidate();
            }
        }
        harness_.WaitIdle(window_);
        for (CZOrderedView* view : backToFront)
            DrawAlone(view);
        if (!backToFront.empty()) {
            harness::WindowLock lock(window_);
            client_->Z_RecalcClipping(client_test::ClientState::Top(*client_));
        }
    }

    void DrawAlone(CZOrderedView* view) {
        {
            harness::WindowLock lock(window_);
            ConstrainTree(view, nullptr);
            client_->Invalidate(view->Frame());
        }
        harness_.WaitIdle(window_);
        harness::WindowLock lock(window_);
        ConstrainTree(view, &nothing_);
    }

    ::testing::AssertionResult Compare(const Snapshot& screen, const Snapshot& painted,
                                       const BRegion& area, const std::string& label) const {
        int64_t differing = 0;
        BRect spread;
        BPoint first;
        for (int32 i = 0; i < area.CountRects(); i++) {
            const BRect rect = area.RectAt(i);
            for (int32 y = int32(rect.top); y <= int32(rect.bottom); y++) {
                for (int32 x = int32(rect.left); x <= int32(rect.right); x++) {
                    if (screen.At(x, y) == painted.At(x, y))
                        continue;
                    if (differing++ == 0) {
                        first = BPoint(x, y);
                        spread = BRect(first, first);
                    }
                    spread = spread | BRect(x, y, x, y);
                }
            }
        }
        if (differing == 0)
            return ::testing::AssertionSuccess();
        const std::string paintedPath = harness::SaveWindow(window_, label + "-painter");
        auto besidePainted = [&](const char* suffix) {
            std::string path = paintedPath;
            return path.replace(path.rfind("-painter"), std::string("-painter").size(), suffix);
        };
        const std::string screenPath = besidePainted("-screen");
        screen.Save(screenPath, [&](int32 x, int32 y) { return screen.At(x, y); });
        // The differing pixels in magenta over the screen darkened.
        const std::string differencePath = besidePainted("-difference");
        screen.Save(differencePath, [&](int32 x, int32 y) {
            return screen.At(x, y) != painted.At(x, y) ? 0xff00ffu
                                                       : (screen.At(x, y) >> 2) & 0x3f3f3f;
        });
        std::ostringstream text;
        text << differing << " pixels of the client area differ from "
             << "the painter's algorithm, within " << ::testing::PrintToString(spread)
             << "; first at " << ::testing::PrintToString(first) << ": screen #" << std::hex
             << screen.At(int32(first.x), int32(first.y)) << ", painter #"
             << painted.At(int32(first.x), int32(first.y)) << std::dec << "; written to "
             << screenPath << ", " << paintedPath << " and " << differencePath;
        return ::testing::AssertionFailure() << text.str();
    }

    harness::Harness& harness_;
    BWindow* window_;
    CMDIClientView* client_;
    ViewerTargets& targets_;
    BRegion nothing_;
};

}  // namespace soak
