#include "platform/web/web_data_folder.h"

#include <emscripten.h>

#include "platform/log.h"
#include "platform/web/web_page.h"

extern "C" {

// 1: read back; 0: refused (the text says why); 2: no answer within the wait.
EMSCRIPTEN_KEEPALIVE void simit_data_folder_opened(int state, const char* error) {
    using Read = simit::web::DataFolder::Read;
    simit::web::DataFolder::instance().opened(state == 1 ? Read::Stored : state == 2 ? Read::NoAnswer : Read::Refused,
                                              error ? error : "");
}

// The storage answered after the game had started without it.
EMSCRIPTEN_KEEPALIVE void simit_data_folder_answered_late(int ok) {
    simit::web::DataFolder::instance().answeredLate(ok != 0);
}

// Another tab of the game asks to play: this one stores what it has and lets the folder go.
EMSCRIPTEN_KEEPALIVE void simit_data_folder_give_up() { simit::web::DataFolder::instance().giveUp(); }

// 1: this page holds the folder's lock; 0: another page holds it (this one waits); 2: no locks here.
EMSCRIPTEN_KEEPALIVE void simit_data_folder_locked(int state) { simit::web::DataFolder::instance().locked(state); }

EMSCRIPTEN_KEEPALIVE void simit_data_folder_flushed(int ok, const char* error) {
    simit::web::DataFolder::instance().flushed(ok != 0, error ? error : "");
}

}  // extern "C"

namespace {

// Mounts IndexedDB at the folder and reads the stored copy back, within `wait_ms`: a
// storage that has not answered by then (IndexedDB's open can hang for good) is left
// alone, and whatever it answers later is neither mounted nor read into the folder, which
// goes on in memory (Module.simitFolderAbandoned stops a read already under way).
EM_JS(void, simit_data_folder_mount, (const char* mountPoint, int wait_ms), {
    var at = UTF8ToString(mountPoint);
    var done = false;
    var report = function(state, error) {
        if (done) return;
        done = true;
        clearTimeout(timer);
        var text = error ? String(error && error.message ? error.message : error) : "";
        var size = lengthBytesUTF8(text) + 1;
        var buffer = _malloc(size);
        stringToUTF8(text, buffer, size);
        _simit_data_folder_opened(state, buffer);
        _free(buffer);
    };
    var mounted = false;
    var timer = setTimeout(function() {
        if (done) return;
        Module.simitFolderAbandoned = true;
        if (mounted) {
            try { FS.unmount(at); } catch (e) {}
            try { FS.mkdir(at); } catch (e) {}
        }
        report(2, "");
    }, wait_ms);
    if (!IDBFS.simitGuarded) {
        // A read that was given up on must not land in the folder the game now keeps in memory.
        IDBFS.simitGuarded = true;
        var reconcile = IDBFS.reconcile;
        IDBFS.reconcile = function(src, dst, callback) {
            if (Module.simitFolderAbandoned && src.type === "remote") return callback(new Error("given up on"));
            return reconcile.apply(IDBFS, arguments);
        };
    }
    try {
        FS.mkdir(at);
    } catch (e) {
    }
    try {
        if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('this browser gives the page no IndexedDB');
    } catch (e) {
        report(0, e);
        return;
    }
    // The same request IDBFS makes (it keeps the answer), asked first so that one that never
    // answers is seen before anything is mounted.
    IDBFS.getDB(at, function(error) {
        if (done) {
            if (!Module.simitFolderLateTold) {
                Module.simitFolderLateTold = true;
                _simit_data_folder_answered_late(error ? 0 : 1);
            }
            return;
        }
        if (error) {
            report(0, error);
            return;
        }
        try {
            FS.mount(IDBFS, {}, at);
            mounted = true;
        } catch (e) {
            report(0, e);
            return;
        }
        FS.syncfs(true, function(error) { report(error ? 0 : 1, error); });
    });
});

// One page at a time keeps the folder (Web Locks, held for the page's life, or until
// another tab of the game asks for it over a broadcast channel of the same name and
// this one lets it go): another tab waits until that one is gone. The page reaches the
// request as Module.simitPlayHere().
EM_JS(void, simit_data_folder_lock, (const char* name), {
    var lockName = UTF8ToString(name);
    if (!navigator.locks || !navigator.locks.request) {
        _simit_data_folder_locked(2);
        return;
    }
    var channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(lockName) : null;
    var release = null;
    var hold = function() {
        _simit_data_folder_locked(1);
        return new Promise(function(resolve) { release = resolve; });
    };
    if (channel) {
        channel.onmessage = function(e) {
            if (e.data === "take-over" && release) _simit_data_folder_give_up();
        };
    }
    Module.simitReleaseFolder = function() {
        if (!release) return;
        var r = release;
        release = null;
        r();
    };
    Module.simitPlayHere = function() {
        if (channel) channel.postMessage("take-over");
    };
    navigator.locks.request(lockName, { ifAvailable: true }, function(lock) {
        if (lock) return hold();
        _simit_data_folder_locked(0);
        return navigator.locks.request(lockName, hold);
    }).catch(function() { _simit_data_folder_locked(2); });
});

EM_JS(void, simit_data_folder_release, (), {
    if (typeof Module.simitReleaseFolder === "function") Module.simitReleaseFolder();
});

// The page's cover for another tab: "waiting" (the game is open elsewhere), "gone" (it
// has let the folder go), "moved" (this tab has let it go to another).
EM_JS(void, simit_data_folder_tell_page, (const char* state), {
    if (typeof Module.simitOtherTab === "function") Module.simitOtherTab(UTF8ToString(state));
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
        log::warning("web: the game is open in another tab or window; this one waits until that one closes or "
                     "lets it play here");
        simit_data_folder_tell_page("waiting");
        return;
    }
    if (state == 1) holding_ = true;
    if (state == 2) log::info("web: this browser has no Web Locks; two tabs of the game are not kept apart");
    if (mounted_) return;
    mounted_ = true;
    if (waitedForLock_) {
        log::info("web: the other tab has let the game go; it starts here");
        simit_data_folder_tell_page("gone");
    }
    simit_data_folder_mount(mountPoint_.c_str(), kReadWait_ms);
}

void DataFolder::opened(Read read, const std::string& error) {
    persistent_ = read == Read::Stored;
    read_ = true;
    switch (read) {
    case Read::Stored: log::info("web: the data folder was read back from the browser's storage"); break;
    case Read::Refused:
        log::warning("web: the browser's storage cannot be used ({}); progress is kept in memory only", error);
        note("Progress will not be kept: this browser does not let the game store it.");
        break;
    case Read::NoAnswer:
        log::warning("web: the browser's storage did not answer within {} ms; progress is kept in memory only",
                     kReadWait_ms);
        note("Progress will not be kept this time: the browser's storage does not answer.");
        break;
    }
    if (auto ready = std::move(ready_)) ready();
}

void DataFolder::answeredLate(bool ok) {
    if (!ok) {
        log::info("web: the browser's storage answered late, with an error; the game goes on in memory");
        return;
    }
    // Not read into the folder: the stored progress and this visit's would be mixed unseen.
    log::info("web: the browser's storage answered late; the game goes on in memory and leaves what is stored "
              "as it was, for the next visit");
    note("The stored progress has come after all: reload to play on from it.");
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
    if (dirty_) {
        flush();
        return;
    }
    if (givingUp_) handOver();
}

void DataFolder::giveUp() {
    if (!holding_ || !read_ || givingUp_ || handedOver_) return;
    givingUp_ = true;
    log::info("web: another tab of the game asks to play; this one stops and stores its progress for it");
    if (stop_) stop_();
    // One last copy, whatever is in it, then the folder goes.
    if (persistent_ && !inFlight_) flush();
    if (!inFlight_) handOver();
}

void DataFolder::handOver() {
    givingUp_ = false;
    handedOver_ = true;
    persistent_ = false;  // nothing more is stored from this tab
    holding_ = false;
    simit_data_folder_release();
    log::info("web: the game has moved to another tab; this one has stopped and writes nothing more");
    simit_data_folder_tell_page("moved");
}

}  // namespace simit::web
