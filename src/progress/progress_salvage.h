// The record the store goes on with when a save cannot be used whole: the
// default catalogue with the scores that were read, the purchases and the
// selections that were read laid back over it. Purchases outlive only a save
// of the catalogue version this program expects: a save of another version
// (or of none) would have its goods rebuilt in any case. Pure function; main
// thread.
#pragma once

#include "progress/progress_codec.h"
#include "progress/progress_data.h"

// scoreLast is kept as read; the store sets it to 0 as at every load.
GameProgressData rebuiltFrom(const progress_codec::Salvage& salvage);
