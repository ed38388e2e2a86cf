// GameProgress: the progress store. Owns the one progress record (`data`),
// which the rest of the game reads and changes in place, and the save file
// <data folder>/GameProgress.dat, rewritten after every change. The data
// folder is the one it is made with (the launch's, handed over by the game's
// assembly); one made without a folder keeps its file in the current folder.
// Main thread only.
//
// Failures never stop the game. A save file that is damaged (its bytes were
// read and do not decode, or hold numbers no play leaves (see
// progress_plausible.h), or it is not a regular file, or it is far larger
// than any save) is moved aside (never deleted) and the store goes on with a
// fresh record, keeping the scores and the purchases that still read: a file
// far larger than a save is read within a save's cap, so a whole record at
// its front is kept whole. A save
// that cannot be read at all (no permission, an I/O error) is left exactly
// where it is and not written during this launch; the game plays with a fresh
// record in memory. A save that cannot be written is logged and the record in
// memory stays valid; a data folder that has gone while the game runs is not
// made again (its lock went with it). At load the temporary files of
// interrupted saves are removed.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "progress/game_content.h"
#include "progress/progress_data.h"
#include "services/singleton.h"

class GameProgress : public Singleton<GameProgress> {
public:
    using Data = GameProgressData;

    // The catalogue version this program expects ("1.1"); shared by the whole program.
    static inline std::string& requiredVersion = GameProgressData::requiredVersion;

    Data data;

    explicit GameProgress(std::string dataFolder = {}) : dataFolder_(std::move(dataFolder)) {}

    // Writes `data` to the save file (replacing it whole: a crash leaves the
    // old file or the new one, never a mix).
    void Save();
    // Replaces `data` with the saved record, or a fresh one, sets scoreLast to
    // 0 and writes the file back.
    void Load();
    // Buys the good with that id if scoreTotal covers its price; always saves.
    void BuyGood(int goodId);
    // Makes the good the one in use for its kind; saves.
    void SelectGood(const GoodPtr& good);

    // Whether the last save could not be written (the data folder takes nothing).
    bool saveFailed() const { return saveFailed_; }

    // The save file's full path, in the data folder it was made with.
    std::string SavePath() const;
    const std::string& dataFolder() const { return dataFolder_; }

protected:
    // Load, then rebuild the goods when the saved catalogue version is not
    // requiredVersion, and save.
    void onCreate() override;

private:
    std::string dataFolder_;
    bool saveFailed_ = false;
    static constexpr const char* kSaveName = "GameProgress.dat";
    // `overCap`: why the file is over a save's size when only its front was
    // read (the file is then set aside, whatever its front holds).
    void useSavedBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::string& overCap);
    void setAsideUnreadable(const std::string& path, const std::string& reason, const std::string& outcome);

    bool keepOffSaveFile = false;  // the file on disk must not be replaced during this launch
    simit::LogOnce keptOff;
};
