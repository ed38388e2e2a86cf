/*
 * Queues finger events as they arrive and turns them, at each gather, into a list of touches with
 * a phase and a movement. down_ remembers the held fingers from one gather to the next, while
 * touches_ is rebuilt each time. A release that falls in the same gather as its press waits in
 * carried_ for the next one, so a quick tap shows as Began and then Ended. hideClaimed works on
 * the finished list, so it has to follow gather.
 */
#include "platform/input.h"

#include <algorithm>

namespace simit {

void Input::press(int fingerId, Vector2 position) { events_.push_back({Kind::Press, fingerId, position, true}); }
void Input::move(int fingerId, Vector2 position) { events_.push_back({Kind::Move, fingerId, position, true}); }
void Input::release(int fingerId, Vector2 position) {
    events_.push_back({Kind::Release, fingerId, position, true});
}
void Input::release(int fingerId) { events_.push_back({Kind::Release, fingerId, {}, false}); }
void Input::cancelAll() { events_.push_back({Kind::Cancel, -1, {}, false}); }

// Skips fingers that are leaving, so a press that follows a release within one gather starts a new
// entry.
Input::Down* Input::find(int fingerId) {
    for (Down& d : down_)
        if (d.fingerId == fingerId && d.leaving == Leaving::No) return &d;
    return nullptr;
}

bool Input::othersHeld(int fingerId) const {
    for (const Down& d : down_)
        if (d.fingerId != fingerId && !d.beganThisFrame) return true;
    return false;
}

void Input::claim(int fingerId) {
    if (std::find(claimed_.begin(), claimed_.end(), fingerId) == claimed_.end()) claimed_.push_back(fingerId);
}

void Input::hideClaimed() {
    if (claimed_.empty()) return;
    auto claimed = [&](int fingerId) { return std::find(claimed_.begin(), claimed_.end(), fingerId) != claimed_.end(); };
    // Touches go before claims are dropped, so the last touch of a claimed finger, Ended or
    // Cancelled, is hidden too.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return claimed(t.fingerId); }),
                   touches_.end());
    // A finger that is no longer down has ended (or was cancelled): the claim goes with it.
    claimed_.erase(std::remove_if(claimed_.begin(), claimed_.end(), [&](int f) { return find(f) == nullptr; }),
                   claimed_.end());
}

void Input::tapNow(int fingerId, Vector2 position) {
    if (find(fingerId)) return;
    down_.push_back({fingerId, position, position, true, Leaving::No});
    touches_.push_back({fingerId, position, {0, 0}, TouchPhase::Began});
    // The next gather clears beganThisFrame before it handles this release, so the tap ends there.
    carried_.push_back({Kind::Release, fingerId, position, true});
}

void Input::gather() {
    nav_.swap(navEvents_);
    navEvents_.clear();
    scrolls_.swap(scrollEvents_);
    scrollEvents_.clear();
    touches_.clear();
    // Has to precede the event loop, or a carried release would be deferred again.
    for (Down& d : down_) d.beganThisFrame = false;

    // Releases deferred from the last frame come first, then the new events.
    processing_.clear();
    processing_.insert(processing_.end(), carried_.begin(), carried_.end());
    processing_.insert(processing_.end(), events_.begin(), events_.end());
    carried_.clear();
    events_.clear();

    for (const Event& e : processing_) {
        switch (e.kind) {
            case Kind::Press:
                // A second press of a held finger only moves it.
                if (Down* d = find(e.fingerId)) d->position = e.position;
                else down_.push_back({e.fingerId, e.position, e.position, true, Leaving::No});
                break;
            case Kind::Move:
                if (Down* d = find(e.fingerId)) d->position = e.position;
                break;
            case Kind::Release: {
                Down* d = find(e.fingerId);
                if (!d) break;
                if (d->beganThisFrame) {
                    // Seen as began this frame; it ends in the next one.
                    carried_.push_back(e);
                    break;
                }
                // Without a position the finger ends where it was last seen.
                if (e.hasPosition) d->position = e.position;
                d->leaving = Leaving::Ended;
                break;
            }
            case Kind::Cancel:
                for (Down& d : down_)
                    if (!d.beganThisFrame && d.leaving == Leaving::No) d.leaving = Leaving::Cancelled;
                break;
        }
    }

    // One touch per finger, in the order the fingers went down: touch 0 is the
    // finger that has been down longest, never one that joined it.
    for (Down& d : down_) {
        const Vector2 delta = d.position - d.lastReported;
        TouchPhase phase = TouchPhase::Stationary;
        if (d.leaving == Leaving::Cancelled) phase = TouchPhase::Cancelled;
        else if (d.leaving == Leaving::Ended) phase = TouchPhase::Ended;
        else if (d.beganThisFrame) phase = TouchPhase::Began;
        else if (delta.x != 0 || delta.y != 0) phase = TouchPhase::Moved;
        // A finger pressed at x 10 and moved to 14 before the same gather is reported as Began at
        // 14 with no movement; a later move to 20 then gives 6. An Ended touch keeps its last
        // movement.
        const bool still = phase == TouchPhase::Began || phase == TouchPhase::Cancelled;
        touches_.push_back({d.fingerId, d.position, still ? Vector2(0, 0) : delta, phase});
        d.lastReported = d.position;
    }
    // Removed only after being reported, so the final phase is seen once; the remaining fingers
    // keep their order.
    down_.erase(std::remove_if(down_.begin(), down_.end(), [](const Down& d) { return d.leaving != Leaving::No; }),
                down_.end());
}

}  // namespace simit
