// The soak's hands: every input reaches its window the way the backend delivers a user's,
// waits until the window has handled it, and is counted and kept in a short log, so that a
// failure can name the event it happened at and the few before it. Once stopped, it lets
// nothing more through.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <sstream>
#include <string>

#include "Harness.h"
#include "InterfaceDefs.h"
#include "OffscreenBackend.h"

namespace soak {

constexpr uint32 kCtrl = B_CONTROL_KEY | B_COMMAND_KEY;

inline std::string Describe(BPoint point) {
    std::ostringstream text;
    text << "(" << point.x << ", " << point.y << ")";
    return text.str();
}

class SoakInput {
public:
    // With PICTAVO_SOAK_TRACE set, every event is also written to standard error as it
    // happens, for a person following a replayed failure.
    explicit SoakInput(harness::Harness& harness)
        : harness_(harness), trace_(std::getenv("PICTAVO_SOAK_TRACE") != nullptr) {}

    // Runs after every event, with its number.
    void SetAfterEvent(std::function<void(int64_t)> afterEvent) {
        afterEvent_ = std::move(afterEvent);
    }
    void Stop() { stopped_ = true; }
    // What the events that follow are part of, for the log.
    void BeginAction(const std::string& action) { action_ = action; }

    int64_t Count() const { return count_; }
    // The last events, oldest first, one a line.
    std::string RecentEvents() const {
        std::string text;
        for (const std::string& line : recent_)
            text += "  " + line + "\n";
        return text;
    }

    void Move(BWindow* window, BPoint where) {
        if (!Begin("move to " + Describe(where)))
            return;
        harness_.MouseMove(window, where);
        Counted();
    }
    void Down(BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON) {
        if (!Begin(ButtonName(button) + " down at " + Describe(where)))
            return;
        harness_.MouseDown(window, where, button);
        Counted();
    }
    void Up(BWindow* window, BPoint where, uint32 button = B_PRIMARY_MOUSE_BUTTON) {
        if (!Begin(ButtonName(button) + " up at " + Describe(where)))
            return;
        harness_.MouseUp(window, where, button);
        Counted();
    }
    // Text or one of the special key bytes, typed with `modifiers` held.
    void Key(BWindow* window, const std::string& bytes, uint32 modifiers = 0) {
        if (!Begin("key " + KeyName(bytes, modifiers)))
            return;
        harness_.KeyDown(window, bytes, modifiers);
        Counted();
    }
    // A function key as a keyboard sends it: B_FUNCTION_KEY with the key's code.
    void FunctionKey(BWindow* window, int32 code, uint32 modifiers) {
        if (!Begin("function key " + std::to_string(code) + ModifierNames(modifiers)))
            return;
        harness_.FunctionKey(window, code, modifiers);
        Counted();
    }
    // Modifiers held for the mouse events that follow, until set again.
    void HoldModifiers(BWindow* window, uint32 modifiers) { Input(window).SetModifiers(modifiers); }
    void Wheel(BWindow* window, float deltaX, float deltaY, uint32 modifiers = 0) {
        if (!Begin("wheel " + Describe(BPoint(deltaX, deltaY)) + ModifierNames(modifiers)))
            return;
        harness_.Wheel(window, deltaX, deltaY, modifiers);
        Counted();
    }
    // Time passing with nothing else happening: the window's timers that fall due fire.
    void Wait(BWindow* window, bigtime_t duration) {
        if (!Begin(std::to_string(duration / 1000) + " ms pass"))
            return;
        harness_.AdvanceClock(window, duration);
        Counted();
    }
    // The user resizing the window on the desktop.
    void Resize(BWindow* window, int32 width, int32 height) {
        if (!Begin("window resized to " + std::to_string(width) + " x " + std::to_string(height)))
            return;
        Input(window).Resized(width, height);
        harness_.WaitIdle(window);
        Counted();
    }
    // The desktop bringing the window to the front, as clicking it would.
    void Activate(BWindow* window) {
        if (!Begin("window activated"))
            return;
        {
            harness::WindowLock lock(window);
            window->Activate();
        }
        harness_.WaitIdle(window);
        Counted();
    }
    // The window's own close button.
    void CloseRequest(BWindow* window) {
        if (!Begin("the window's close button"))
            return;
        Input(window).CloseRequested();
        harness_.WaitIdle(window);
        Counted();
    }
    // Anything else that comes from outside, such as files dropped on the program; `post`
    // delivers it and waits until it has been handled.
    void Deliver(const std::string& what, const std::function<void()>& post) {
        if (!Begin(what))
            return;
        post();
        Counted();
    }

private:
    static backend::InputTranslator& Input(BWindow* window) {
        return *backend::OffscreenBackend::Instance()->InputFor(window);
    }
    static std::string ButtonName(uint32 button) {
        return button == B_PRIMARY_MOUSE_BUTTON     ? "primary"
               : button == B_SECONDARY_MOUSE_BUTTON ? "secondary"
                                                    : "button " + std::to_string(button);
    }
    static std::string ModifierNames(uint32 modifiers) {
        std::string names;
        if (modifiers & B_COMMAND_KEY)
            names += " +Ctrl";
        if (modifiers & B_SHIFT_KEY)
            names += " +Shift";
        return names;
    }
    static std::string KeyName(const std::string& bytes, uint32 modifiers) {
        std::string name;
        for (char c : bytes) {
            switch (c) {
                case B_TAB:
                    name += "<Tab>";
                    break;
                case B_ENTER:
                    name += "<Enter>";
                    break;
                case B_ESCAPE:
                    name += "<Escape>";
                    break;
                case B_BACKSPACE:
                    name += "<Backspace>";
                    break;
                case B_PAGE_UP:
                    name += "<Page Up>";
                    break;
                case B_PAGE_DOWN:
                    name += "<Page Down>";
                    break;
                case B_HOME:
                    name += "<Home>";
                    break;
                case B_END:
                    name += "<End>";
                    break;
                default:
                    name += c;
            }
        }
        return name + ModifierNames(modifiers);
    }

    // False once stopped; else logs the event.
    bool Begin(const std::string& event) {
        if (stopped_)
            return false;
        recent_.push_back("#" + std::to_string(count_ + 1) + " " + action_ + ": " + event);
        if (trace_)
            std::fprintf(stderr, "%s\n", recent_.back().c_str());
        if (recent_.size() > kRecentKept)
            recent_.pop_front();
        return true;
    }
    void Counted() {
        count_++;
        if (afterEvent_)
            afterEvent_(count_);
    }

    static constexpr size_t kRecentKept = 12;

    harness::Harness& harness_;
    const bool trace_;
    int64_t count_ = 0;
    std::function<void(int64_t)> afterEvent_;
    bool stopped_ = false;
    std::string action_;
    std::deque<std::string> recent_;
};

}  // namespace soak
