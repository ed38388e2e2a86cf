/*
 * Joins the subject and text of a share request, puts them on the SDL clipboard and reports the
 * outcome to the listener before returning. A file in the request only affects the log.
 */
#include "platform/desktop/desktop_share.h"

#include <SDL.h>

#include "platform/files.h"
#include "platform/log.h"

namespace simit {

namespace {

class DesktopShareSheet : public ShareSheet {
public:
    void share(ShareRequest request, ShareListener listener) override {
        std::string clip = request.subject;
        // The line break goes in only between two non-empty parts: "A" and "B" give two lines,
        // while an empty subject gives just "B".
        if (!request.text.empty()) clip += (clip.empty() ? "" : "\n") + request.text;
        // A clipboard carries text: the picture stays out of it, and so does its path on this machine.
        if (!request.filePath.empty()) {
            if (files::exists(request.filePath)) log::info("Share: the picture {} is not attached on the desktop", request.filePath);
            else log::warning("Share: file {} does not exist; sharing the texts only", request.filePath);
        }
        const bool ok = SDL_SetClipboardText(clip.c_str()) == 0;
        if (!ok) log::error("Share: the clipboard refused the text: {}", SDL_GetError());
        // The listener may be empty; a refusal carries an empty target.
        if (listener) listener(ok ? ShareResult::Shared : ShareResult::NotShared, ok ? "clipboard" : "");
    }
};

}  // namespace

std::unique_ptr<ShareSheet> makeDesktopShareSheet() { return std::make_unique<DesktopShareSheet>(); }

}  // namespace simit
