// The straight line of a leap: from the swinging bagel through the waiting one
// to the mirrored point. The bot aims with it and the first runs' guide line
// shows it. Pure; any thread.
#pragma once

#include <algorithm>

#include "platform/math.h"

namespace simit::app {

// How far `point` lies from the leap that starts at `from` and passes through `centre`.
inline float leapMissDistance(Vector3 from, Vector3 centre, Vector3 point) {
    const Vector3 to = centre + (centre - from);
    const Vector3 seg = to - from;
    const float len2 = glm::dot(seg, seg);
    const float t = len2 > 0 ? std::clamp(glm::dot(point - from, seg) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(from + seg * t, point);
}

}  // namespace simit::app
