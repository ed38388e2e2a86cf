#include "app/headless/headless_seams.h"

#include <memory>

#include "platform/headless/headless_audio.h"
#include "platform/headless/headless_share.h"
#include "platform/headless/headless_url_opener.h"

namespace simit::app {

GameSeams headlessSeams(GameSeams given) {
    if (!given.audio) given.audio = std::make_shared<HeadlessAudio>();
    if (!given.share) given.share = std::make_shared<HeadlessShareSheet>();
    if (!given.urlOpener) given.urlOpener = std::make_shared<HeadlessUrlOpener>();
    return given;
}

}  // namespace simit::app
