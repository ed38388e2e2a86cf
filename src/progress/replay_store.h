// ReplayStore: the replays kept with the progress, in files of their own in
// the data folder it is made with (the launch's, handed over by the game's
// assembly), beside the save (whose format stays as it is): the best run's
// replay in BestRun.replay (its replay code on one line), and the day's tables played,
// one line a day in TablesOfTheDay.txt ("2027-01-05 37 45 CODE": the day, the
// score of its first run, which is the one that counts, the day's best
// including practice, and the counted run's code). Both are rewritten
// whole, atomically, like the save.
//
// At creation both are read. A best run's file that is damaged or from another
// version of the game is refused with one line and moved aside (never
// deleted); the next best run is kept anew. A day's line that does not read
// sets the file aside too; the lines that read are kept. A day's best never
// moves backwards, whatever the clock says: a run counts for the day its table
// is of. The last 62 days are kept. Made without a data folder (a bare round
// in a test) nothing is read or written. Main thread only; failures are logged and
// the game goes on with what it has in memory.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "progress/replay.h"
#include "services/singleton.h"

class ReplayStore : public Singleton<ReplayStore> {
public:
    struct Day {
        std::int32_t counted = 0;  // the first finished run of the day's table
        std::int32_t best = 0;     // the best of all its runs
        std::string countedCode;   // the counted run's replay code (empty: too long to keep)
    };
    static constexpr std::size_t KEPT_DAYS = 62;

    explicit ReplayStore(std::string dataFolder = {}) : dataFolder_(std::move(dataFolder)) {}

    // The version of the game that records, set by the scene before creation.
    std::string gameVersion;

    // A run of that day's table begins: true when it is the day's first, the one that counts.
    // Its line is written at once with a score of 0, so that a counted run left unfinished (the
    // game closed in its middle) stays counted, at 0, and the next ones are practice.
    bool DayRunStarted(std::int32_t tableDay);
    // A run has been lost for good: the best run's replay and its day's line are kept (`counts`:
    // it is the day's counted run).
    void RunFinished(const Replay& run, bool counts = false);

    const std::optional<Replay>& bestRun() const { return bestRun_; }
    std::optional<Day> day(std::int32_t tableDay) const;

    std::string BestRunPath() const;
    std::string TablesPath() const;

protected:
    void onCreate() override;

private:
    void LoadBestRun();
    void LoadTables();
    void SaveTables();
    // Keeps the last KEPT_DAYS days, and `keep` whatever its date.
    void Trim(std::int32_t keep);
    bool CanWrite(const std::string& path) const;

    std::string dataFolder_;  // empty: nothing is read or written
    std::optional<Replay> bestRun_;
    std::map<std::int32_t, Day> days_;
};
