#include "app/headless/headless_seams.h"

#include <memory>

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_feel.h"
#include "platform/headless/headless_share.h"
#include "platform/headless/headless_url_opener.h"

namespace simit::app {

GameSeams headlessSeams(GameSeams given) {
    if (!given.audio) given.audio = std::make_shared<HeadlessAudio>();
    if (!given.share) given.share = std::make_shared<HeadlessShareSheet>();
    if (!given.urlOpener) given.urlOpener = std::make_shared<HeadlessUrlOpener>();
    if (!given.paste) given.paste = std::make_shared<HeadlessPasteBoard>();
    if (!given.haptics) given.haptics = std::make_shared<HeadlessHaptics>();
    return given;
}

}  // namespace simit::app
