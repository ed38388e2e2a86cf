/*
 * Clamps progress to 0 and 1, then shapes what lies between with the chosen polynomial.
 */
#include "platform/ease.h"

namespace simit {

float ease(Ease e, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    switch (e) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::OutCubic: {
            const float u = 1 - t;
            return 1 - u * u * u;
        }
        // Dips below zero before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088, so callers
        // must accept negatives.
        case Ease::InBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        case Ease::InQuad: return t * t;
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic: return t * t * t;
    }
    return t;
}

}  // namespace simit
