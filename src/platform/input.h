// Touches with their five phases, as the frame sees them. Backends (SDL's
// mouse and finger events on the desktop, scripts in tests) report raw
// presses, moves and releases at any time on the main thread; gather() turns
// them into this frame's list at the start of the frame:
//   began      the finger went down since the last frame
//   moved      it is down and moved since the last frame
//   stationary it is down and did not move
//   ended      it went up since the last frame (listed for that one frame)
//   cancelled  the system took it away (focus loss), listed for one frame
// A press and a release between the same two frames show as began in one
// frame and ended in the next, so no tap is lost. Positions are screen pixels
// with the origin at the bottom left, y up.
//
// Navigation commands are the keyboard's and the gamepad's way through the
// UI, the same whichever backend reports them (arrow keys, the stick and the
// D-pad move; Enter, Space and A activate; Escape and B go back). The UI's
// focus consumes them (ui.h); an activation that finds nothing to focus is a
// tap at the centre of the screen, so keys and pads still play.
//
// The UI claims a touch that begins on one of its controls or panels: from
// then on until it ends the game does not see it (hideClaimed()).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math.h"

namespace simit {

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

enum class NavCommand { Up, Down, Left, Right, Activate, Back };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    Input() {
        events_.reserve(32);
        carried_.reserve(32);
        processing_.reserve(64);
        touches_.reserve(16);
        down_.reserve(16);
        claimed_.reserve(16);
        navEvents_.reserve(16);
        nav_.reserve(16);
    }

    // Raw events from a backend.
    void press(int fingerId, Vector2 position);
    void move(int fingerId, Vector2 position);
    void release(int fingerId, Vector2 position);
    void release(int fingerId);
    void cancelAll();
    void navigate(NavCommand command) { navEvents_.push_back(command); }

    // Builds this frame's touches from the raw events (the frame loop calls it).
    void gather();
    // Hides this frame's touches from everything that reads them after this call.
    void clearFrame() { touches_.clear(); }
    // The finger belongs to the UI until it ends; hideClaimed() removes the
    // claimed fingers from this frame's touches (and forgets those that ended).
    void claim(int fingerId);
    void hideClaimed();
    // A finger goes down at `position` in this frame's touches at once and up
    // in the next frame (an activation that falls through to the game).
    void tapNow(int fingerId, Vector2 position);
    // This frame's navigation commands, in the order they came.
    const std::vector<NavCommand>& navCommands() const { return nav_; }

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int i) const { return touches_[static_cast<std::size_t>(i)]; }
    const std::vector<Touch>& touches() const { return touches_; }

    // Convenience for scripts: a finger goes down now and up one frame later.
    void tap(Vector2 position, int fingerId = 0) { press(fingerId, position); release(fingerId, position); }

private:
    enum class Kind : std::uint8_t { Press, Move, Release, Cancel };
    struct Event {
        Kind kind;
        int fingerId;
        Vector2 position;
        bool hasPosition;
    };
    struct Down {
        int fingerId;
        Vector2 position;
        Vector2 lastReported;
        bool beganThisFrame;
    };
    Down* find(int fingerId);

    std::vector<Event> events_;
    std::vector<Event> carried_;     // releases that must wait one frame after their press
    std::vector<Event> processing_;
    std::vector<Down> down_;
    std::vector<Touch> touches_;
    std::vector<int> claimed_;
    std::vector<NavCommand> navEvents_;
    std::vector<NavCommand> nav_;
};

}  // namespace simit
