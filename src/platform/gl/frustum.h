// Whether a box can show at all: its eight corners taken to clip space, and
// the box dropped only when every corner lies beyond one and the same side
// of the view volume. The test is exact on that side (the box's hull is
// wholly outside) and errs only toward keeping: a box near a corner of the
// volume may pass though nothing of it shows. Points behind the camera are
// handled by the same half-spaces, with no division by w. Any thread.
#pragma once

#include "platform/math.h"

namespace simit::gl {

// clipFromLocal: projection × view × model; lo and hi: the box in local units.
bool outsideView(const Matrix4& clipFromLocal, const Vector3& lo, const Vector3& hi);

}  // namespace simit::gl
