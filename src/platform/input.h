// Touches with their five phases, as the frame sees them. Backends report raw
// presses, moves and releases at any time on the main thread (what each
// backend turns into them is written down in input_meaning.h); gather()
// turns them into this frame's list at the start of the frame:
//   began      the finger went down since the last frame
//   moved      it is down and moved since the last frame
//   stationary it is down and did not move
//   ended      it went up since the last frame (listed for that one frame)
//   cancelled  the system took it away (focus loss), listed for one frame
// The list holds one touch per finger in the order the fingers went down:
// touch 0 is the finger down longest, never one that joined it. A press and
// a release between the same two frames show as began in one frame and
// ended in the next, so no tap is lost. Positions are screen pixels with the
// origin at the bottom left, y up.
//
// Navigation commands (focus moves, Activate, Back) and wheel scrolls come
// from keys, pads and wheels as input_meaning.h says, the same on every
// backend. The UI's focus consumes the commands and the scroll areas the
// wheel (ui.h); an activation that finds nothing to focus is a tap at the
// centre of the screen, so keys and pads still play.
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

// A turn of the wheel (or a touchpad's two-finger scroll) over a point.
struct Scroll {
    Vector2 position{0, 0};  // screen pixels, origin bottom left
    float notches = 0;       // > 0: toward the player, down a list (content moves up); a wheel's click is 1
};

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
        scrollEvents_.reserve(16);
        scrolls_.reserve(16);
    }

    // Raw events from a backend.
    void press(int fingerId, Vector2 position);
    void move(int fingerId, Vector2 position);
    void release(int fingerId, Vector2 position);
    void release(int fingerId);
    void cancelAll();
    void navigate(NavCommand command) { navEvents_.push_back(command); }
    void scroll(Scroll s) { scrollEvents_.push_back(s); }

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
    // This frame's wheel turns, in the order they came.
    const std::vector<Scroll>& scrolls() const { return scrolls_; }
    // Whether another finger that went down in an earlier frame is still down
    // (one the UI claimed included): `fingerId` joined it, it did not start alone.
    bool othersHeld(int fingerId) const;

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
    enum class Leaving : std::uint8_t { No, Ended, Cancelled };
    struct Down {
        int fingerId;
        Vector2 position;
        Vector2 lastReported;
        bool beganThisFrame;
        Leaving leaving;  // listed once more this frame, then forgotten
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
    std::vector<Scroll> scrollEvents_;
    std::vector<Scroll> scrolls_;
};

}  // namespace simit
