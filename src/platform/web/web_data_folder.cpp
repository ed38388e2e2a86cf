#include "platform/web/web_data_folder.h"

#include <emscripten.h>

#include "platform/log.h"
#include "platform/web/web_page.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void simit_data_folder_opened(int ok, const char* error) {
    simit::web::DataFolder::instance().opened(ok != 0, error ? error : "");
}

EMSCRIPTEN_KEEPALIVE void simit_data_folder_flushed(int ok, const char* error) {
    simit::web::DataFolder::instance().flushed(ok != 0, error ? error : "");
}

}  // extern "C"

namespace {

EM_JS(void, simit_data_folder_mount, (const char* mountPoint), {
    var at = UTF8ToString(mountPoint);
    var report = function(ok, error) {
        var text = error ? String(error && error.message ? error.message : error) : "";
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _simit_data_folder_opened(ok ? 1 : 0, buffer);
        _free(buffer);
    };
    try {
        FS.mkdir(at);
    } catch (e) {
    }
    try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser gives the page no IndexedDB');
        FS.mount(IDBFS, {}, at);
    } catch (e) {
        report(false, e);
        return;
    }
    FS.syncfs(true, function(error) { report(!error, error); });
});

EM_JS(void, simit_data_folder_store, (), {
    FS.syncfs(false, function(error) {
        var text = error ? String(error && error.message ? error.message : (error.name || error)) : "";
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _simit_data_folder_flushed(error ? 0 : 1, buffer);
        _free(buffer);
    });
});

}  // namespace

namespace simit::web {

DataFolder& DataFolder::instance() {
    static DataFolder folder;
    return folder;
}

void DataFolder::open(const std::string& mountPoint, std::function<void()> ready) {
    ready_ = std::move(ready);
    simit_data_folder_mount(mountPoint.c_str());
}

void DataFolder::opened(bool ok, const std::string& error) {
    persistent_ = ok;
    if (ok) {
        log::info("web: the data folder was read back from the browser's storage");
    } else {
        log::warning("web: the browser's storage cannot be used ({}); progress is kept in memory only", error);
        note("Progress will not be kept: this browser does not let the game store it.");
    }
    if (auto ready = std::move(ready_)) ready();
}

void DataFolder::flush() {
    if (!persistent_) return;
    if (inFlight_) {
        dirty_ = true;
        return;
    }
    inFlight_ = true;
    dirty_ = false;
    simit_data_folder_store();
}

void DataFolder::flushed(bool ok, const std::string& error) {
    inFlight_ = false;
    if (!ok) {
        ++failures_;
        log::error("web: the data folder could not be stored in the browser ({}); the last stored copy is kept",
                   error);
    }
    if (dirty_) flush();
}

}  // namespace simit::web
