// The render list: every mesh and sprite renderer in the scene, active or not,
// in the order the renderer draws them (their objects' creation order, then
// the order they were added to their object). The scene adds a renderer when
// it is added and takes it out when it is destroyed, so a frame needs no walk
// over the scene's objects. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/component.h"

namespace simit {

class GameObject;
class MeshRenderer;
class SpriteRenderer;

class RenderList {
public:
    struct Entry {
        const GameObject* object = nullptr;
        const MeshRenderer* mesh = nullptr;  // one of the two
        const SpriteRenderer* sprite = nullptr;
        std::uint64_t objectOrder = 0, componentOrder = 0;
    };

    // `c` is a mesh or sprite renderer; other kinds are ignored.
    void add(const Component& c);
    void remove(const Component& c);
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace simit
