// What the scene shows: textures, sprites, materials, mesh and sprite
// renderers and the camera. Plain data on the CPU; a backend draws them (the
// desktop's OpenGL renderer) and keeps its own GPU copies, keyed by address and
// refreshed when a texture's `version` changes. Main thread only.
//
// World convention: +x right, +y up, +z forward; a camera looks along its own
// +z. A sprite lies in its object's local x-y plane, centred on its pivot.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/mesh.h"

namespace simit {

struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    // width * height * 4 bytes, top row first; a renderer may let them go once it has its copy (the desktop does)
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 1;       // bump after changing the pixels
    bool repeat = true;              // wrap (tiling) or clamp at the edges
    bool pending = false;            // its file is on its way (resources.h): drawn as a placeholder until filled
    bool empty() const { return width <= 0 || height <= 0; }
};

struct Sprite {
    std::shared_ptr<Texture> texture;
    // Region of the texture in pixels (x, y from the top left, width, height); all of it by default.
    Vector4 rect{0, 0, 0, 0};
    Vector2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100;
    // Size in world units (for a sprite renderer) of the region.
    Vector2 worldSize() const;
    Vector4 region() const;  // rect, or the whole texture when rect is empty
};

struct Material {
    std::string shader = "Standard";
    std::shared_ptr<Texture> mainTexture;
    Color color = Color::white();  // "_Color"
    float glossiness = 0.5f;       // "_Glossiness"
    bool transparent = false;      // blended after the opaque meshes
    bool unlit = false;

    void setColor(std::string_view property, Color c);
    void setFloat(std::string_view property, float v);
};

class MeshRenderer : public CloneableComponent<MeshRenderer> {
public:
    ComponentKind kind() const override { return ComponentKind::MeshRenderer; }
    std::shared_ptr<const MeshData> mesh;
    Material material;
    bool castShadows = true;
    bool receiveShadows = true;
    bool enabled = true;
};

class SpriteRenderer : public CloneableComponent<SpriteRenderer> {
public:
    ComponentKind kind() const override { return ComponentKind::SpriteRenderer; }
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool enabled = true;
    int sortingOrder = 0;  // higher draws later among sprites
};

class Camera : public CloneableComponent<Camera> {
public:
    float fieldOfView = 60;  // vertical, degrees
    // Moves the picture across the screen without turning the camera, as a fraction of the
    // screen's width and height (0.1, 0: the view's centre a tenth of the width right of the
    // screen's), so a view can be centred on part of the screen.
    Vector2 lensShift{0, 0};
    float nearClip = 0.3f;
    float farClip = 1000;
    Color background = Color::rgb8(40, 26, 18);

    // The view ray through a screen point (pixels, origin bottom left) for a screen of that size.
    Ray screenPointToRay(Vector2 pixel, Vector2 screenSize) const;
    // Where a world point shows on a screen of that size (pixels, origin bottom left);
    // z is its distance along the view, negative behind the camera.
    Vector3 worldToScreenPoint(Vector3 world, Vector2 screenSize) const;
    Matrix4 projection(float aspect) const;
    Matrix4 view() const;  // world to camera space, camera looking along -z as OpenGL expects
};

}  // namespace simit
