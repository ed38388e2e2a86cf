// The persistent data folder in the browser: an in-memory folder (Emscripten's
// file system) mounted on IndexedDB (IDBFS), so that the game's ordinary file
// code (the atomic save, preferences, the catalogue cache) works on it as on
// a disk.
//   open      mounts the folder and reads the stored copy back; `ready` runs
//             once that is done (the game must not start before, or a reload
//             would begin from a fresh record); when the browser refuses
//             IndexedDB (private mode, storage turned off), or its storage has
//             not answered within kReadWait_ms (an open that never answers),
//             the folder stays in memory, `ready` still runs, and the page
//             shows one note. A storage that answers after that is not read
//             into the folder (this visit's progress and the stored one would
//             mix unseen): the note says a reload plays on from it.
//   flush     copies the folder to IndexedDB: after every write (files'
//             change listener) and when the page is hidden. One copy runs at
//             a time; a write during it marks the folder dirty and another
//             copy follows. A copy the browser refuses (a full quota) is
//             logged; IndexedDB keeps the previous copy whole (a refused
//             transaction stores nothing), so the last stored save stays.
// The folder is the page's alone: open first takes the origin's lock on it
// (Web Locks API) and holds it for the page's life. A second tab of the
// game neither reads nor writes the folder while the first holds it; the
// page says the game is open in another tab and offers to play here. Asked
// to (a broadcast channel), the first tab stops the game (the stop hook),
// stores the folder a last time, lets the lock go and says the game has
// moved; the second then reads what it stored and starts. A browser without
// Web Locks goes on without the lock (logged). Main thread only; one folder
// per page.
#pragma once

#include <functional>
#include <string>

namespace simit::web {

class DataFolder {
public:
    static DataFolder& instance();

    // How long the stored copy may take to be read back before the game starts without it.
    static constexpr int kReadWait_ms = 4000;
    enum class Read { Stored, Refused, NoAnswer };

    void open(const std::string& mountPoint, std::function<void()> ready);
    void flush();
    // What stops the game when another tab takes it over (set by the page's backend).
    void onStop(std::function<void()> stop) { stop_ = std::move(stop); }

    // Nothing waits to be stored (always true for a folder kept in memory).
    bool stored() const { return !persistent_ || (!inFlight_ && !dirty_); }

    // From the browser's callbacks.
    void locked(int state);
    void opened(Read read, const std::string& error);
    void answeredLate(bool ok);
    void flushed(bool ok, const std::string& error);
    void giveUp();

private:
    void handOver();

    std::function<void()> ready_;
    std::function<void()> stop_;
    std::string mountPoint_;
    bool mounted_ = false;
    bool waitedForLock_ = false;
    bool persistent_ = false;
    bool inFlight_ = false;
    bool dirty_ = false;
    bool holding_ = false;  // this page holds the lock
    bool read_ = false;     // the stored copy has been read back, or given up on
    bool givingUp_ = false;
    bool handedOver_ = false;
};

}  // namespace simit::web
