// Shrinking a picture to the size it is drawn at: area averaging (every
// source pixel counts by the share of a destination pixel it covers), over
// colours weighted by their alpha so that transparent pixels leave no dark
// fringe. Only ever shrinks; the aspect ratio is kept to the nearest pixel.
// Pure function; any thread; nothing throws.
#pragma once

#include "platform/image.h"

namespace simit {

// `image` itself when neither side is over `maxSide`; else a copy whose longer
// side is `maxSide` (each side at least one pixel). A `maxSide` below 1 is 1.
PixelImage scaledToFit(PixelImage image, int maxSide);

}  // namespace simit
