// A rectangular area of a window that draws itself and takes input. Views form a tree: a
// parent owns and destroys its children. Sibling views are not clipped against each other;
// a view's drawing is limited to its own area inside its ancestors, minus its children.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "Font.h"
#include "GraphicsDefs.h"
#include "Handler.h"
#include "InterfaceDefs.h"
#include "Rect.h"
#include "Region.h"

class BBitmap;
class BMessage;
class BScrollBar;
class BScrollView;
class BWindow;

// How a view follows its parent's resizing: one horizontal and one vertical choice.
enum : uint32 {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = 0x0001,
    B_FOLLOW_RIGHT = 0x0002,
    B_FOLLOW_LEFT_RIGHT = 0x0003,
    B_FOLLOW_H_CENTER = 0x0004,
    B_FOLLOW_TOP = 0x0010,
    B_FOLLOW_BOTTOM = 0x0020,
    B_FOLLOW_TOP_BOTTOM = 0x0030,
    B_FOLLOW_V_CENTER = 0x0040,
    B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
    B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags.
enum : uint32 {
    B_WILL_DRAW = 0x01000000,
    B_PULSE_NEEDED = 0x02000000,
    B_NAVIGABLE = 0x04000000,
    B_FRAME_EVENTS = 0x08000000,
    B_FULL_UPDATE_ON_RESIZE = 0x10000000,
    B_NAVIGABLE_JUMP = 0x20000000,
    B_SUBPIXEL_PRECISE = 0x40000000,
    B_DRAW_ON_CHILDREN = 0x80000000,
};

class BView : public BHandler {
public:
    BView(BRect frame, const char* name, uint32 resizingMode, uint32 flags);
    // Removes the view from its parent and destroys its children.
    ~BView() override;

    // Hooks.
    virtual void AttachedToWindow();
    virtual void AllAttached();
    virtual void DetachedFromWindow();
    virtual void AllDetached();
    virtual void Draw(BRect updateRect);
    virtual void FrameMoved(BPoint newPosition);
    virtual void FrameResized(float newWidth, float newHeight);
    virtual void WindowActivated(bool active);
    virtual void MouseDown(BPoint where);
    virtual void MouseUp(BPoint where);
    virtual void MouseMoved(BPoint where, uint32 transit, const BMessage* dragMessage);
    // The focus view gets the keys; the defaults pass a key on to the parent, so a view takes
    // a key by not calling them.
    virtual void KeyDown(const char* bytes, int32 numBytes);
    virtual void KeyUp(const char* bytes, int32 numBytes);
    virtual void TargetedByScrollView(BScrollView* scrollView);
    virtual void MakeFocus(bool focus = true);
    bool IsFocus() const;

    // The tree. AddChild appends, or inserts before `sibling`; in a window the child is
    // attached (AttachedToWindow for it and its descendants).
    virtual void AddChild(BView* child, BView* sibling = nullptr);
    virtual bool RemoveChild(BView* child);
    bool RemoveSelf();
    BView* Parent() const;
    BWindow* Window() const { return ownerWindow; }
    BView* ChildAt(int32 index) const;
    int32 CountChildren() const { return static_cast<int32>(children.size()); }
    BView* NextSibling() const;
    BView* PreviousSibling() const;
    // This view or the first descendant with that name, depth first.
    BView* FindView(const char* name) const;

    // Geometry. Bounds are local (their left-top is the scroll position); Frame is in the
    // parent's coordinates.
    BRect Bounds() const;
    BRect Frame() const { return frameRect; }
    void MoveTo(BPoint where);
    void MoveTo(float x, float y) { MoveTo(BPoint(x, y)); }
    void MoveBy(float dx, float dy);
    void ResizeTo(float width, float height);
    void ResizeBy(float dx, float dy);
    virtual void GetPreferredSize(float* width, float* height);
    virtual void ResizeToPreferred();
    virtual void ScrollTo(BPoint where);
    void ScrollTo(float x, float y) { ScrollTo(BPoint(x, y)); }
    void ScrollBy(float dx, float dy);
    // The scroll bar of that orientation that targets this view, or null. Scrolling the
    // view by any means moves that bar's value along.
    BScrollBar* ScrollBar(orientation direction) const;

    // Points and rects convert in floats; the pixels they cover are taken only where they
    // end up (the rule of Pixel.h).
    BPoint ConvertToParent(BPoint point) const;
    BRect ConvertToParent(BRect rect) const;
    BPoint ConvertFromParent(BPoint point) const;
    BRect ConvertFromParent(BRect rect) const;
    BPoint ConvertToWindow(BPoint point) const;
    BRect ConvertToWindow(BRect rect) const;
    BPoint ConvertFromWindow(BPoint point) const;
    BRect ConvertFromWindow(BRect rect) const;
    void ConvertToScreen(BPoint* point) const;
    BPoint ConvertToScreen(BPoint point) const;
    void ConvertToScreen(BRect* rect) const;
    BRect ConvertToScreen(BRect rect) const;
    void ConvertFromScreen(BPoint* point) const;
    BPoint ConvertFromScreen(BPoint point) const;
    void ConvertFromScreen(BRect* rect) const;
    BRect ConvertFromScreen(BRect rect) const;
    // Regions are whole pixels and move by the pixel in which this view's origin lies: local
    // pixel (x, y) is window pixel (x, y) plus that pixel, so a region converted stands for the
    // pixels that drawing and clipping of this view cover there.
    void ConvertToWindow(BRegion* region) const;
    void ConvertFromWindow(BRegion* region) const;
    void ConvertToScreen(BRegion* region) const;
    void ConvertFromScreen(BRegion* region) const;

    // Visibility: hidden by its own Hide, a hidden ancestor or a hidden window.
    virtual void Show();
    virtual void Hide();
    bool IsHidden() const;
    bool IsHidden(const BView* lookingFrom) const;

    virtual void SetFlags(uint32 flags);
    uint32 Flags() const { return flagBits; }
    virtual void SetResizingMode(uint32 mode);
    uint32 ResizingMode() const { return followMode; }

    // Drawing state.
    virtual void SetViewColor(rgb_color color);
    void SetViewColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
        SetViewColor(make_color(r, g, b, a));
    }
    rgb_color ViewColor() const { return viewColor; }
    virtual void SetHighColor(rgb_color color);
    void SetHighColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
        SetHighColor(make_color(r, g, b, a));
    }
    rgb_color HighColor() const { return highColor; }
    virtual void SetLowColor(rgb_color color);
    void SetLowColor(uint8 r, uint8 g, uint8 b, uint8 a = 255) {
        SetLowColor(make_color(r, g, b, a));
    }
    rgb_color LowColor() const { return lowColor; }
    virtual void SetDrawingMode(drawing_mode mode);
    drawing_mode DrawingMode() const { return drawingMode; }
    // Shifts the drawing coordinates: a point p drawn lands at local p + origin.
    virtual void SetOrigin(BPoint origin);
    void SetOrigin(float x, float y) { SetOrigin(BPoint(x, y)); }
    BPoint Origin() const { return drawingOrigin; }
    void MovePenTo(BPoint where) { penLocation = where; }
    void MovePenTo(float x, float y) { penLocation = BPoint(x, y); }
    void MovePenBy(float dx, float dy) { penLocation += BPoint(dx, dy); }
    BPoint PenLocation() const { return penLocation; }
    virtual void SetFont(const BFont* font, uint32 mask = B_FONT_ALL);
    void GetFont(BFont* font) const;
    void SetFontSize(float size);
    float StringWidth(const char* string) const;
    float StringWidth(const char* string, int32 length) const;
    void GetFontHeight(font_height* height) const;

    // Limits this view's drawing (not its children's) to `region`, in local coordinates,
    // replacing an earlier limit; null lifts it.
    void ConstrainClippingRegion(BRegion* region);
    // What this view may draw now, in local coordinates.
    void GetClippingRegion(BRegion* region) const;

    // Drawing, in drawing coordinates (local coordinates shifted by the origin). A line and
    // a rect include their end points and edges.
    void StrokeLine(BPoint start, BPoint end, pattern p = B_SOLID_HIGH);
    void StrokeLine(BPoint end, pattern p = B_SOLID_HIGH);
    void StrokeRect(BRect rect, pattern p = B_SOLID_HIGH);
    void FillRect(BRect rect, pattern p = B_SOLID_HIGH);
    void FillRegion(BRegion* region, pattern p = B_SOLID_HIGH);
    void BeginLineArray(int32 count);
    void AddLine(BPoint start, BPoint end, rgb_color color);
    void EndLineArray();
    // Draws on the base line starting at `where` (or the pen) and moves the pen past the end.
    void DrawString(const char* string, BPoint where);
    void DrawString(const char* string);
    void DrawString(const char* string, int32 length, BPoint where);
    void DrawString(const char* string, int32 length);
    // At its own size with its left-top at `where`, or the `source` part scaled into
    // `destination` with a smoothing filter.
    void DrawBitmap(const BBitmap* bitmap, BPoint where);
    void DrawBitmap(const BBitmap* bitmap);
    void DrawBitmap(const BBitmap* bitmap, BRect destination);
    void DrawBitmap(const BBitmap* bitmap, BRect source, BRect destination);

    // Has Draw called later for the area, limited to this view. Invalidate() and the region
    // form go through the virtual Invalidate(BRect), one call a rectangle, so that a view can
    // observe what is asked of it.
    void Invalidate();
    virtual void Invalidate(BRect rect);
    void Invalidate(const BRegion* region);
    // Presents what has been drawn so far, outside of an update pass.
    void Flush() const;
    void Sync() const { Flush(); }

    // Input.
    status_t SetMouseEventMask(uint32 mask, uint32 options = 0);
    uint32 EventMask() const { return eventMask; }
    uint32 EventOptions() const { return eventOptions; }
    // The pointer in local coordinates and the buttons held, as they are now.
    void GetMouse(BPoint* location, uint32* buttons, bool checkMessageQueue = true);

    void MessageReceived(BMessage* message) override;

private:
    friend class BWindow;
    friend class BScrollBar;
    struct LineArrayEntry {
        BPoint start;
        BPoint end;
        rgb_color color;
    };

    void AttachTo(BWindow* window);
    void DetachFromWindow();
    void NotifyAllAttached();
    void NotifyAllDetached();
    enum class Repaint { Everything, ChangedPartOnly };
    void SetFrame(BRect frame, Repaint repaint);
    void ApplyResizingModeOfChildren(float dx, float dy);
    BRect FrameAsSeenByParent() const;
    void UpdateFrameInParent();
    // Tells the children from `index` on where they are in children.
    void NumberChildrenFrom(size_t index);
    // With KIT_CHECKS, aborts unless the children from `first` to `end` and their entries
    // agree with where they are (ViewCheck.cpp).
    void CheckChildren(size_t first, size_t end) const;
    BScrollBar*& ScrollBarSlot(orientation direction);
    struct Pixel {
        int32 x;
        int32 y;
    };
    // Where this view's local (0, 0) lies: in window coordinates, added up from the root down
    // as the update pass adds it up, so that both reach the same floats and so the same pixels;
    // and the pixel it lies in there and on the screen, whose pixels lie the window's own
    // pixel away. Kept for one layout generation of the window.
    struct Location {
        uint64 generation = 0;
        BPoint inWindow;
        Pixel pixelInWindow{};
        Pixel pixelOnScreen{};
    };
    const Location& CurrentLocation() const;
    const Location& UpdateLocation() const;
    // Moves a region, when there is one, by the pixel `by` (direction 1) or back (-1).
    static void MoveRegion(BRegion* region, const Pixel& by, int32 direction);
    // The inWindow of CurrentLocation.
    BPoint OriginInWindow() const;
    // The frame in window coordinates.
    BRect FrameInWindow() const;
    struct Placement {
        BPoint origin;  // as OriginInWindow
        BRect visible;  // the frame in window coordinates, cut by every ancestor's
    };
    Placement PlacementInWindow() const;
    BRegion VisibleAreaInWindow() const;
    BRect VisibleRectInWindow() const;
    bool IsVisibleInTree() const;
    const BRegion& DrawingClip() const;
    BRegion ComputeClip() const;
    // Appends to `indices` the index of each child from `from` on that shares a pixel with
    // `area`, both in window coordinates; `origin` is this view's local (0, 0) there.
    void CollectChildrenMeeting(BRect area, BPoint origin, size_t from,
                                std::vector<uint32>& indices) const;
    // Removes the children's frames from a region in window coordinates; `origin` is this
    // view's local (0, 0) in window coordinates.
    void ExcludeChildren(BRegion& region, BPoint origin) const;
    // The same with only the `candidates`, which must include every child meeting the region.
    void ExcludeChildren(BRegion& region, BPoint origin, std::span<const uint32> candidates) const;
    void ApplyConstraint(BRegion& region) const;
    // Whether a constraint is set and leaves nothing of `rect` (window coordinates; `origin`
    // is this view's local (0, 0) there).
    bool ConstraintExcludes(BRect rect, BPoint origin) const;
    // The window's update pass hands each view the dirty part of its area for Draw.
    void BeginPass(BRegion&& base);
    void EndPass();
    BPoint DrawingToWindow(BPoint point) const;
    // Fills `area` (window coordinates) with `p`; `offset` is the drawing origin there, where
    // patterns are anchored.
    void FillArea(const BRegion& area, BPoint offset, pattern p);
    rgb_color PatternColor(const pattern& p) const;
    float DrawStringAt(const char* string, int32 length, BPoint where);

    // What the z-order engine's walks and the clipping read of every view of a long list come
    // first and together, in few cache lines: where the view lies, whether it is hidden, its
    // constraint and its children.
    BWindow* ownerWindow = nullptr;
    BView* parentView = nullptr;
    BRect frameRect;
    BPoint scroll;
    mutable Location location;
    mutable uint64 cachedClipGeneration = 0;
    bool hiddenState = false;
    // During the update pass the clip is the pass's part of the view (base), with the
    // constraint applied when there is one (passClip); outside it, the view's whole drawable
    // area, cached for one layout generation of the window.
    bool inPass = false;
    // Whether `constraint` binds the drawing. The region is held in place: a whole list of
    // views gets one at the end of a batch, and each would otherwise be an allocation.
    bool constrained = false;
    BRegion constraint;
    std::vector<BView*> children;
    size_t indexInParent = 0;  // where this view is in its parent's children; kept by the parent
    // The children's frames (or, for hidden ones, a rectangle that meets nothing), index for
    // index: the update pass and clipping walk them without touching each child.
    std::vector<BRect> childFrames;

    // Not owned; each bar clears its slot when it stops targeting this view.
    BScrollBar* horizontalScrollBar = nullptr;
    BScrollBar* verticalScrollBar = nullptr;
    uint32 followMode;
    uint32 flagBits;

    rgb_color viewColor;
    rgb_color highColor;
    rgb_color lowColor;
    drawing_mode drawingMode = B_OP_COPY;
    BPoint drawingOrigin;
    BPoint penLocation;
    BFont currentFont;
    std::vector<LineArrayEntry> lineArray;
    bool inLineArray = false;

    uint32 eventMask = 0;
    uint32 eventOptions = 0;

    BRegion passBase;
    BRegion passClip;
    mutable BRegion cachedClip;
};
