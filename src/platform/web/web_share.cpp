/*
 * Offers a text to the browser's share sheet, falls back to the clipboard, and reports the outcome
 * to the listener. share() files the listener under a number in pending(), the script carries only
 * that number, and simit_share_done uses it to find the listener again once the browser answers.
 */
#include "platform/web/web_share.h"

#include <emscripten.h>

#include <map>

#include "platform/log.h"
#include "platform/web/web_page.h"

namespace {

std::map<int, simit::ShareListener>& pending() {
    static std::map<int, simit::ShareListener> listeners;
    return listeners;
}

}  // namespace

extern "C" {

// result: 1 shared through the sheet, 2 copied, 0 not shared.
EMSCRIPTEN_KEEPALIVE void simit_share_done(int id, int result, const char* why) {
    auto it = pending().find(id);
    if (it == pending().end()) return;
    // The listener is moved out and its entry erased before it is called, so it may start another
    // share, and a second answer for the same number finds nothing.
    simit::ShareListener listener = std::move(it->second);
    pending().erase(it);
    if (result == 0 && why && *why) simit::log::warning("Share: the browser did not share: {}", why);
    if (result == 2) simit::web::note("Copied: paste it where you like.");
    if (!listener) return;
    if (result == 1) listener(simit::ShareResult::Shared, "share sheet");
    else if (result == 2) listener(simit::ShareResult::Shared, "clipboard");
    else listener(simit::ShareResult::NotShared, "");
}

}  // extern "C"

namespace {

// Both texts are copied into script strings at once, because the request's own strings are gone by
// the time a promise settles. An empty subject or text adds no blank line.
EM_JS(void, simit_share_start, (int id, const char* subject, const char* text), {
    var title = UTF8ToString(subject);
    var body = UTF8ToString(text);
    var all = title && body ? title + '\n' + body : (title || body);
    var done = function(result, why) {
        var t = why ? String(why && why.message ? why.message : why) : "";
        var size = lengthBytesUTF8(t) + 1;
        var buffer = _malloc(size);
        stringToUTF8(t, buffer, size);
        _simit_share_done(id, result, buffer);
        _free(buffer);
    };
    var copy = function() {
        if (navigator.clipboard && navigator.clipboard.writeText) {
            navigator.clipboard.writeText(all).then(function() { done(2, ""); }, function(e) { done(0, e); });
        } else {
            done(0, 'no share sheet and no clipboard');
        }
    };
    if (navigator.share) {
        navigator.share({ title: title, text: body }).then(function() { done(1, ""); }, function(e) {
            // The player closing the sheet is an answer, not a failure.
            if (e && e.name === 'AbortError') done(0, "");
            else copy();
        });
    } else {
        copy();
    }
});

class WebShareSheet : public simit::ShareSheet {
public:
    void share(simit::ShareRequest request, simit::ShareListener listener) override {
        if (!request.filePath.empty())
            simit::log::warning("Share: the browser is handed the texts only, not the file {}", request.filePath);
        const int id = next_++;
        // Stored before the start, because with neither a share sheet nor a clipboard
        // simit_share_done is called before simit_share_start returns.
        pending()[id] = std::move(listener);
        simit_share_start(id, request.subject.c_str(), request.text.c_str());
    }

private:
    int next_ = 1;
};

}  // namespace

namespace simit {

std::unique_ptr<ShareSheet> makeWebShareSheet() { return std::make_unique<WebShareSheet>(); }

}  // namespace simit
