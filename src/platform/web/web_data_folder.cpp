#include "platform/web/web_data_folder.h"

#include <emscripten.h>

#include "platform/log.h"
#include "platform/web/web_page.h"

extern "C" {

EMSCRIPTEN_KEEPALIVE void simit_data_folder_opened(int ok, const char* error) {
    simit::web::DataFolder::instance().opened(ok != 0, error ? error : "");
}

// 1: this page holds the folder's lock; 0: another page holds it (this one waits); 2: no locks here.
EMSCRIPTEN_KEEPALIVE void simit_data_folder_locked(int state) { simit::web::DataFolder::instance().locked(state); }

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

// One page at a time keeps the folder (Web Locks, held for the page's life):
// another tab of the game on the same origin waits until that one is gone.
EM_JS(void, simit_data_folder_lock, (const char* name), {
    var lockName = UTF8ToString(name);
    if (!navigator.locks || !navigator.locks.request) {
        _simit_data_folder_locked(2);
        return;
    }
    var hold = function() {
        _simit_data_folder_locked(1);
        return new Promise(function() {});
    };
    navigator.locks.request(lockName, { ifAvailable: true }, function(lock) {
        if (lock) return hold();
        _simit_data_folder_locked(0);
        return navigator.locks.request(lockName, hold);
    }).catch(function() { _simit_data_folder_locked(2); });
});

// Stores the folder (FS.syncfs). This Emscripten's IndexedDB store neither
// reports an aborted transaction (a full quota aborts it) nor calls back at
// all then: the abort is watched here, so every store ends with one report.
EM_JS(void, simit_data_folder_store, (const char* mountPoint), {
    var at = UTF8ToString(mountPoint);
    var reported = false;
    var report = function(error) {
        if (reported) return;
        reported = true;
        var text = error ? String(error.message || error.name || error) : "";
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _simit_data_folder_flushed(error ? 0 : 1, buffer);
        _free(buffer);
    };
    var db = IDBFS.dbs && IDBFS.dbs[at];
    if (db && !db.simitWatched) {
        db.simitWatched = true;
        var transaction = db.transaction;
        db.transaction = function() {
            var t = transaction.apply(db, arguments);
            t.addEventListener("abort", function() {
                if (db.simitReport) db.simitReport(t.error || new Error("the browser aborted the store"));
            });
            return t;
        };
    }
    if (db) db.simitReport = report;
    FS.syncfs(false, function(error) { report(error); });
});

}  // namespace

namespace simit::web {

DataFolder& DataFolder::instance() {
    static DataFolder folder;
    return folder;
}

void DataFolder::open(const std::string& mountPoint, std::function<void()> ready) {
    ready_ = std::move(ready);
    mountPoint_ = mountPoint;
    // The stored copy is read only once this page holds the folder: another tab may still be writing it.
    simit_data_folder_lock(("simit-data-folder:" + mountPoint).c_str());
}

void DataFolder::locked(int state) {
    if (state == 0) {
        waitedForLock_ = true;
        log::warning("web: the game is open in another tab or window; this one waits until that one closes");
        note("The game is already open in another tab. It starts here when that one is closed.");
        return;
    }
    if (state == 2) log::info("web: this browser has no Web Locks; two tabs of the game are not kept apart");
    if (mounted_) return;
    mounted_ = true;
    if (waitedForLock_) log::info("web: the other tab has closed; the game starts here");
    simit_data_folder_mount(mountPoint_.c_str());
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
    simit_data_folder_store(mountPoint_.c_str());
}

void DataFolder::flushed(bool ok, const std::string& error) {
    inFlight_ = false;
    if (!ok) {
        log::error("web: the data folder could not be stored in the browser ({}); the last stored copy is kept",
                   error);
    }
    if (dirty_) flush();
}

}  // namespace simit::web
