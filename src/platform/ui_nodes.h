// The UI system's records: for every scene object with UI components, which
// ones it has (the first live one of each kind, in the order they were added),
// and the canvases and scroll areas in the order they were added. The scene
// keeps them up to date as UI components are added and as they are destroyed
// (a component asked to go is no longer served, as getComponent no longer finds
// it), so the layout, the touches and the drawing need no search. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/component.h"

namespace simit {

class Canvas;
class RectTransform;
class SafeArea;
class AspectRatioFitter;
class LayoutGroup;
class Image;
class Text;
class Button;
class ScrollRect;

struct UiNode {
    RectTransform* rect = nullptr;
    SafeArea* safeArea = nullptr;
    AspectRatioFitter* fitter = nullptr;
    LayoutGroup* group = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
    Button* button = nullptr;
    ScrollRect* scroll = nullptr;
    Canvas* canvas = nullptr;
};

class UiNodes {
public:
    // `c` is of a UI kind (isUiKind); other kinds are ignored.
    void add(Component& c);
    // Takes `c` out (another live one of its kind on its object takes its place);
    // nothing happens for a component that is not in.
    void remove(const Component& c);

    // The object's record; nullptr when it has no UI component. Valid until a
    // UI component is added or removed.
    const UiNode* find(const GameObject& o) const {
        const std::size_t i = indexOf(o);
        return i < slots_.size() ? &slots_[i].node : nullptr;
    }
    std::size_t size() const { return count_; }

    // Active or not, in the order they were added: callers check.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<ScrollRect*>& scrollRects() const { return scrollRects_; }

    // The active canvases in drawing order, into a list kept between frames (so
    // the per-frame passes allocate nothing); valid until the next call.
    const std::vector<Canvas*>& activeCanvases();

private:
    // The records sit in one open table (linear probing, at most half full): the
    // layout looks up every node of the screen every frame, and a lookup there
    // reads one place, next to its neighbours, rather than a chain of allocations.
    struct Slot {
        const GameObject* key = nullptr;
        UiNode node;
    };
    std::size_t home(const GameObject* o) const {
        return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(o) * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    // The object's place in the table; slots_.size() when it has none.
    std::size_t indexOf(const GameObject& o) const {
        if (count_ == 0) return slots_.size();
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = home(&o);; i = (i + 1) & mask) {
            if (slots_[i].key == &o) return i;
            if (!slots_[i].key) return slots_.size();
        }
    }
    UiNode& insert(const GameObject& o);
    void erase(std::size_t index);
    std::vector<Slot> slots_;  // a power of two long, or empty
    std::size_t count_ = 0;
    int shift_ = 64;
    std::vector<Canvas*> canvases_;
    std::vector<ScrollRect*> scrollRects_;
    std::vector<Canvas*> active_;
};

}  // namespace simit
