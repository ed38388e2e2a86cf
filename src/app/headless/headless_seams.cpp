/*
 * Hands out the headless recorders as game seams, either all of them or just those the caller left
 * empty.
 */
#include "app/headless/headless_seams.h"

namespace simit::app {

GameSeams HeadlessSeams::game() const {
    return {.audio = audio, .share = share, .urlOpener = urlOpener, .paste = paste, .haptics = haptics};
}

GameSeams headlessSeams(GameSeams given) {
    // Recorders that fill no gap are released on return.
    const HeadlessSeams recorders;
    if (!given.audio) given.audio = recorders.audio;
    if (!given.share) given.share = recorders.share;
    if (!given.urlOpener) given.urlOpener = recorders.urlOpener;
    if (!given.paste) given.paste = recorders.paste;
    if (!given.haptics) given.haptics = recorders.haptics;
    return given;
}

}  // namespace simit::app
