// Turns one window's raw pointer, key and window-system input into the kit's messages, the
// same way for every backend: click counting, button and modifier state, field names.
#pragma once

#include <string>

#include "Backend.h"

namespace backend {

class InputTranslator {
public:
    explicit InputTranslator(WindowLink link);

    // Positions are in window coordinates; `when` is system_time().
    void PointerMoved(BPoint where, bigtime_t when);
    void ButtonPressed(BPoint where, uint32 button, bigtime_t when);
    void ButtonReleased(BPoint where, uint32 button, bigtime_t when);
    void WheelTurned(float deltaX, float deltaY, bigtime_t when);
    // `bytes` is the UTF-8 text of the key or one of the special key bytes (B_ENTER, ...).
    void KeyPressed(const std::string& bytes, int32 key, bigtime_t when);
    void KeyReleased(const std::string& bytes, int32 key, bigtime_t when);
    void SetModifiers(uint32 modifiers);

    void Activated(bool active);
    void Resized(int32 width, int32 height);
    void Moved(BPoint screenLeftTop);
    void CloseRequested();

    uint32 Buttons() const { return buttons; }
    uint32 Modifiers() const { return modifiers; }

    // A second press counts as a double click within this time and distance of the first.
    static constexpr bigtime_t kClickInterval = 500000;
    static constexpr float kClickDistance = 4;

private:
    void Send(BMessage& message);
    void AddPointerFields(BMessage& message, BPoint where, bigtime_t when) const;
    int32 CountClick(BPoint where, uint32 button, bigtime_t when);
    void UpdatePointer(BPoint where);

    WindowLink link;
    uint32 buttons = 0;
    uint32 modifiers = 0;
    BPoint where;
    BPoint lastClickWhere;
    bigtime_t lastClickTime = 0;
    uint32 lastClickButton = 0;
    int32 clicks = 0;
};

}  // namespace backend
