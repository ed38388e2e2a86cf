#include "platform/gl/frustum.h"

namespace simit::gl {

bool outsideView(const Matrix4& m, const Vector3& lo, const Vector3& hi) {
    // One bit per side of the volume: -x, +x, -y, +y, -z (near), +z (far).
    unsigned outsideAll = 0x3f;
    for (int i = 0; i < 8 && outsideAll; ++i) {
        const Vector4 c = m * Vector4(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z, 1.0f);
        unsigned out = 0;
        if (c.x < -c.w) out |= 1;
        if (c.x > c.w) out |= 2;
        if (c.y < -c.w) out |= 4;
        if (c.y > c.w) out |= 8;
        if (c.z < -c.w) out |= 16;
        if (c.z > c.w) out |= 32;
        outsideAll &= out;
    }
    return outsideAll != 0;
}

}  // namespace simit::gl
