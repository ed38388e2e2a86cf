// The platform edges of a run without a window: the headless backend's recorders
// (no sound, shares and links recorded and answered at once). For the headless
// runs of the program, tests and benchmarks; the game itself never names them.
// Main thread.
#pragma once

#include "app/game_assembly.h"

namespace simit::app {

// `given` with each edge it leaves empty filled with its headless recorder.
GameSeams headlessSeams(GameSeams given = {});

}  // namespace simit::app
