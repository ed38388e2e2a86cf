// The UI system's records: for every scene object with UI components, which
// ones it has (the first live one of each kind, in the order they were added),
// and the canvases and scroll areas in the order they were added. The scene
// keeps them up to date as UI components are added and as they are destroyed
// (a component asked to go is no longer served, as getComponent no longer finds
// it), so the layout, the touches and the drawing need no search. Main thread only.
#pragma once

#include <cstddef>
#include <unordered_map>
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

    // The object's record; nullptr when it has no UI component.
    const UiNode* find(const GameObject& o) const {
        auto it = nodes_.find(&o);
        return it == nodes_.end() ? nullptr : &it->second;
    }
    std::size_t size() const { return nodes_.size(); }

    // Active or not, in the order they were added: callers check.
    const std::vector<Canvas*>& canvases() const { return canvases_; }
    const std::vector<ScrollRect*>& scrollRects() const { return scrollRects_; }

    // The active canvases in drawing order, into a list kept between frames (so
    // the per-frame passes allocate nothing); valid until the next call.
    const std::vector<Canvas*>& activeCanvases();

private:
    std::unordered_map<const GameObject*, UiNode> nodes_;
    std::vector<Canvas*> canvases_;
    std::vector<ScrollRect*> scrollRects_;
    std::vector<Canvas*> active_;
};

}  // namespace simit
