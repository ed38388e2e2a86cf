// The persistent data folder in the browser: an in-memory folder (Emscripten's
// file system) mounted on IndexedDB (IDBFS), so that the game's ordinary file
// code (the atomic save, preferences, the catalogue cache) works on it as on
// a disk.
//   open      mounts the folder and reads the stored copy back; `ready` runs
//             once that is done (the game must not start before, or a reload
//             would begin from a fresh record); when the browser refuses
//             IndexedDB (private mode, storage turned off) the folder stays in
//             memory, `ready` still runs, and the page shows one note
//   flush     copies the folder to IndexedDB: after every write (files'
//             change listener) and when the page is hidden. One copy runs at
//             a time; a write during it marks the folder dirty and another
//             copy follows. A copy the browser refuses (a full quota) is
//             logged; IndexedDB keeps the previous copy whole (a refused
//             transaction stores nothing), so the last stored save stays.
// The folder is the page's alone: open first takes the origin's lock on it
// (Web Locks API) and holds it for the page's life. A second tab of the
// game waits, says so on the page, and neither reads nor writes the folder
// until the first is gone; then it starts. A browser without Web Locks goes
// on without the lock (logged). Main thread only; one folder per page.
#pragma once

#include <functional>
#include <string>

namespace simit::web {

class DataFolder {
public:
    static DataFolder& instance();

    void open(const std::string& mountPoint, std::function<void()> ready);
    void flush();

    // Nothing waits to be stored (always true for a folder kept in memory).
    bool stored() const { return !persistent_ || (!inFlight_ && !dirty_); }

    // From the browser's callbacks.
    void locked(int state);
    void opened(bool ok, const std::string& error);
    void flushed(bool ok, const std::string& error);

private:
    std::function<void()> ready_;
    std::string mountPoint_;
    bool mounted_ = false;
    bool waitedForLock_ = false;
    bool persistent_ = false;
    bool inFlight_ = false;
    bool dirty_ = false;
};

}  // namespace simit::web
