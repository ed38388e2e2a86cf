/*
 * Works out sprite sizes and the camera's mapping in both directions, world to pixel and pixel to
 * ray. worldToScreenPoint() goes through projection() and view(), while screenPointToRay() undoes
 * the same steps by hand. The two must agree on lens shift, field of view and aspect, so a change
 * to one needs its match in the other.
 */
#include "platform/render.h"

#include <cmath>

#include "platform/game_object.h"
#include "platform/physics.h"
#include "platform/portable_math.h"

namespace simit {

Vector4 Sprite::region() const {
    if (rect.z > 0 && rect.w > 0) return rect;
    if (!texture) return {0, 0, 0, 0};
    return {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
}

Vector2 Sprite::worldSize() const {
    const Vector4 r = region();
    const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
    return {r.z / ppu, r.w / ppu};
}

void Material::setColor(std::string_view property, Color c) {
    if (property == "_Color") color = c;
}

void Material::setFloat(std::string_view property, float v) {
    if (property == "_Glossiness") glossiness = v;
}

// The screen is 2 wide after the division, so a shift of 0.1 adds 0.2, a tenth of the width.
Matrix4 Camera::projection(float aspect) const {
    const Matrix4 centred = perspective(fieldOfView * kDeg2Rad, aspect > 0 ? aspect : 1.0f, nearClip, farClip);
    // A shift in clip space scaled by w: after the division it moves every point alike.
    return glm::translate(Matrix4(1.0f), Vector3(2 * lensShift.x, 2 * lensShift.y, 0)) * centred;
}

Matrix4 Camera::view() const {
    // The world is left-handed (+z forward); flipping z maps it onto OpenGL's view space.
    const Transform& t = transform();
    // Scale is left out so that a scaled object does not stretch the view.
    const Matrix4 worldNoScale = glm::translate(Matrix4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1, 1, -1)) * glm::inverse(worldNoScale);
}

Vector3 Camera::worldToScreenPoint(Vector3 world, Vector2 screenSize) const {
    const float w = screenSize.x > 0 ? screenSize.x : 1;
    const float h = screenSize.y > 0 ? screenSize.y : 1;
    const Vector4 clip = projection(w / h) * view() * Vector4(world, 1.0f);
    // A point in the camera's own plane has no place on the screen, and its w cannot be divided
    // by.
    if (std::fabs(clip.w) < 1e-9f) return {0, 0, 0};
    const Vector3 ndc = Vector3(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * w, (ndc.y + 1) * 0.5f * h, clip.w};
}

Ray Camera::screenPointToRay(Vector2 pixel, Vector2 screenSize) const {
    const float w = screenSize.x > 0 ? screenSize.x : 1;
    const float h = screenSize.y > 0 ? screenSize.y : 1;
    const float ndcX = pixel.x / w * 2 - 1 - 2 * lensShift.x;
    const float ndcY = pixel.y / h * 2 - 1 - 2 * lensShift.y;
    const float tanHalf = portable::tan(fieldOfView * kDeg2Rad * 0.5f);
    // At 60 degrees the top edge has ndcY 1, so y is tan 30, about 0.577, for 1 forward. z is
    // positive because this is the left-handed world convention, without view()'s flip.
    const Vector3 local(ndcX * tanHalf * (w / h), ndcY * tanHalf, 1.0f);
    const Transform& t = transform();
    return Ray{t.position(), glm::normalize(t.rotation() * local)};
}

}  // namespace simit
