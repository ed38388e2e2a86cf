// The platform edges of a run without a window: the headless backend's recorders
// (no sound, shares and links recorded and answered at once). For the headless
// runs of the program, tests and benchmarks; the game itself never names them.
// Main thread.
#pragma once

#include <memory>

#include "app/game_assembly.h"
#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_feel.h"
#include "platform/headless/headless_share.h"
#include "platform/headless/headless_url_opener.h"

namespace simit::app {

// The recorders, each kept as its own kind so that a test or a tool reads what the game asked of
// it; one may be replaced (a URL opener with no store app) before game() hands them over.
struct HeadlessSeams {
    std::shared_ptr<HeadlessAudio> audio = std::make_shared<HeadlessAudio>();
    std::shared_ptr<HeadlessShareSheet> share = std::make_shared<HeadlessShareSheet>();
    std::shared_ptr<HeadlessUrlOpener> urlOpener = std::make_shared<HeadlessUrlOpener>();
    std::shared_ptr<HeadlessPasteBoard> paste = std::make_shared<HeadlessPasteBoard>();
    std::shared_ptr<HeadlessHaptics> haptics = std::make_shared<HeadlessHaptics>();

    // The same recorders as the game's seams (shared: the handles above stay live).
    GameSeams game() const;
};

// `given` with each edge it leaves empty filled with its headless recorder.
GameSeams headlessSeams(GameSeams given = {});

}  // namespace simit::app
