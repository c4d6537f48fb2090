/*
 * Keeps one window's pointer position, buttons, modifiers and click chain, and posts each input to
 * the window as a message. State is updated first and the message built from it afterwards, so
 * both agree. Pointer and modifier changes also go to the link's shared pointer state, which the
 * window can read without waiting for messages. Key, wheel and window events leave that state
 * alone.
 */
#include "InputTranslator.h"

#include <cmath>

#include "AppDefs.h"
#include "InterfaceDefs.h"
#include "Message.h"
#include "Modifiers.h"

namespace backend {

InputTranslator::InputTranslator(WindowLink givenLink) : link(std::move(givenLink)) {}

void InputTranslator::Send(BMessage& message) {
    link.window.SendMessage(&message);
}

void InputTranslator::UpdatePointer(BPoint givenWhere) {
    where = givenWhere;
    if (link.pointer)
        link.pointer->Set({where, buttons, modifiers});
}

// The fields that the three pointer messages share; buttons and modifiers come from the current
// state, so callers change that first.
void InputTranslator::AddPointerFields(BMessage& message, BPoint givenWhere, bigtime_t when) const {
    message.AddInt64("when", when);
    message.AddPoint("where", givenWhere);
    message.AddInt32("buttons", static_cast<int32>(buttons));
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
}

void InputTranslator::PointerMoved(BPoint givenWhere, bigtime_t when) {
    UpdatePointer(givenWhere);
    BMessage message(B_MOUSE_MOVED);
    AddPointerFields(message, givenWhere, when);
    Send(message);
}

// Compares a press with the one just before it, not with the first of the chain: presses at 0,
// 400000 and 800000 count 1, 2 and 3, and one at 1300001 starts again at 1. Distance is taken per
// axis, so (10,10) then (14,14) still continues.
int32 InputTranslator::CountClick(BPoint givenWhere, uint32 button, bigtime_t when) {
    // With no press yet, the last-click fields hold nothing to compare with.
    bool continues = clicks > 0 && button == lastClickButton &&
                     when - lastClickTime <= kClickInterval &&
                     std::fabs(givenWhere.x - lastClickWhere.x) <= kClickDistance &&
                     std::fabs(givenWhere.y - lastClickWhere.y) <= kClickDistance;
    clicks = continues ? clicks + 1 : 1;
    lastClickButton = button;
    lastClickTime = when;
    lastClickWhere = givenWhere;
    return clicks;
}

void InputTranslator::ButtonPressed(BPoint givenWhere, uint32 button, bigtime_t when) {
    // Set before the message is built, so that a press reports its own button as down.
    buttons |= button;
    UpdatePointer(givenWhere);
    BMessage message(B_MOUSE_DOWN);
    AddPointerFields(message, givenWhere, when);
    message.AddInt32("clicks", CountClick(givenWhere, button, when));
    Send(message);
}

void InputTranslator::ButtonReleased(BPoint givenWhere, uint32 button, bigtime_t when) {
    // Cleared first, so the message holds only the buttons still down: 0x3 with 0x1 released gives
    // 0x2.
    buttons &= ~button;
    UpdatePointer(givenWhere);
    BMessage message(B_MOUSE_UP);
    AddPointerFields(message, givenWhere, when);
    Send(message);
}

void InputTranslator::WheelTurned(float deltaX, float deltaY, bigtime_t when) {
    BMessage message(B_MOUSE_WHEEL_CHANGED);
    message.AddInt64("when", when);
    message.AddFloat("be:wheel_delta_x", deltaX);
    message.AddFloat("be:wheel_delta_y", deltaY);
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
    Send(message);
}

void InputTranslator::KeyPressed(const std::string& bytes, int32 key, bigtime_t when) {
    BMessage message(B_KEY_DOWN);
    message.AddInt64("when", when);
    message.AddString("bytes", bytes);
    message.AddInt32("key", key);
    // The cast keeps bytes above 127 positive: a text starting with 0xC3 gives 195, not -61.
    message.AddInt32("raw_char", bytes.empty() ? 0 : static_cast<uint8>(bytes[0]));
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
    Send(message);
}

void InputTranslator::KeyReleased(const std::string& bytes, int32 key, bigtime_t when) {
    BMessage message(B_KEY_UP);
    message.AddInt64("when", when);
    message.AddString("bytes", bytes);
    message.AddInt32("key", key);
    message.AddInt32("modifiers", static_cast<int32>(modifiers));
    Send(message);
}

void InputTranslator::SetModifiers(uint32 newModifiers) {
    modifiers = newModifiers;
    SetCurrentModifiers(newModifiers);
    // The pointer has not moved; this republishes its last position with the new modifiers.
    UpdatePointer(where);
}

void InputTranslator::Activated(bool active) {
    BMessage message(B_WINDOW_ACTIVATED);
    message.AddBool("active", active);
    Send(message);
}

void InputTranslator::Resized(int32 width, int32 height) {
    BMessage message(B_WINDOW_RESIZED);
    message.AddInt32("width", width);
    message.AddInt32("height", height);
    Send(message);
}

void InputTranslator::Moved(BPoint screenLeftTop) {
    BMessage message(B_WINDOW_MOVED);
    message.AddPoint("where", screenLeftTop);
    Send(message);
}

void InputTranslator::CloseRequested() {
    BMessage message(B_QUIT_REQUESTED);
    Send(message);
}

}  // namespace backend
