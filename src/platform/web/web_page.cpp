/*
 * Passes notes and start-up events to optional functions on the page's Module object, and reads
 * the address query and the clock from the browser. Each hook is looked up when called, so the
 * page may define it late.
 */
#include "platform/web/web_page.h"

#include <emscripten.h>

#include <cstdlib>

namespace {

EM_JS(void, simit_page_note, (const char* text), {
    var t = UTF8ToString(text);
    if (typeof Module.simitNote === 'function') Module.simitNote(t);
});

EM_JS(void, simit_page_first_frame, (), {
    if (typeof Module.simitFirstFrame === 'function') Module.simitFirstFrame();
});

EM_JS(void, simit_page_webgl_missing, (), {
    if (typeof Module.simitWebGLMissing === 'function') Module.simitWebGLMissing();
});

// Returns a block from _malloc that the caller owns; addressQuery copies it and frees it. The size
// counts UTF-8 bytes plus the closing zero.
EM_JS(char*, simit_page_query, (), {
    var text = location.search || "";
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    return buffer;
});

}  // namespace

namespace simit::web {

void note(const std::string& text) { simit_page_note(text.c_str()); }
void firstFrame() { simit_page_first_frame(); }
void webglMissing() { simit_page_webgl_missing(); }
double now() { return emscripten_get_now() / 1000.0; }

std::string addressQuery() {
    char* buffer = simit_page_query();
    if (!buffer) return {};
    std::string query = buffer;
    std::free(buffer);
    return query;
}

}  // namespace simit::web
