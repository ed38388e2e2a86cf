// Easing curves: pure functions from progress t in [0, 1] to eased progress.
#pragma once

namespace simit {

enum class Ease { Linear, OutQuad, OutCubic, InBack, InQuad, InOutQuad, InCubic };

float ease(Ease e, float t);

}  // namespace simit
