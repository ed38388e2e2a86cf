// PexaGameList: the maker's other games. Once per run, at its start-up step,
// it reads the week id from the cache file <data>/pexagames/games.json; when
// that is not the current week it downloads the catalogue ("<base>/rawdata"),
// rewrites the cache, and then loads from the cache as it does when no
// download is due. Loading sets the host game's own entry aside as
// `thisGameData` (by PanelPexaBase::currentGameId) and keeps the others in
// `gameDataList`. Pictures come one request each ("<base>/image?_id=&lang="),
// are stored as PNG in <data>/pexagames/images and served from disk from then on.
//
// A picture larger than a card draws is shrunk to the card's size and
// stored so; at each new week's download the stored pictures of games the
// catalogue no longer lists are removed.
//
// Failures never stop the game: a failed or refused download keeps the cache
// and its week (the next start tries again); an unusable cache file is set
// aside and replaced by a fresh one (one that cannot be read at all is left
// alone); a picture that cannot be fetched, decoded or named safely leaves its
// callback uncalled, and one refused for its own fault (over a cap, not a
// picture) is noted and not fetched again that week. Every case is logged. A
// catalogue longer than kMaxGames keeps its first kMaxGames games, with a
// warning saying how many went.
// Main thread only; transfers go through the engine's HTTP seam, heavy work
// (parsing a reply, writing and reading the cache, pictures) through the
// engine's image workers. A cache small enough to be read inside a frame is
// read in the start-up step itself, so its games are listed before it ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "catalogue/cache_jobs.h"
#include "catalogue/catalogue_format.h"
#include "catalogue/pexa_game_data.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "services/singleton.h"

namespace Pexa::GameList {

class PexaGameList : public Singleton<PexaGameList> {
public:
    // The most games a panel shows; a longer catalogue keeps its first ones (and the host's own entry).
    static constexpr std::size_t kMaxGames = 100;
    // Picture transfers under way at once; further requests wait their turn.
    static constexpr int kPictureTransfersAtOnce = 4;

    using TextureCallback = std::function<void(std::shared_ptr<simit::Texture>)>;

    // The cache is kept under <dataFolder>/pexagames (the launch's data folder, handed over by
    // the game's assembly); made without one, under the current folder.
    explicit PexaGameList(std::string dataFolder = {}) : dataFolder_(std::move(dataFolder)) {}

    // <data>/pexagames/images; set by the start-up step. The card's share names its file in it.
    // The folders are the current engine's.
    static std::string& imageFolderPath();

    GameMap gameDataList;           // the other games, by _id, in the cache file's order
    GameDataPtr thisGameData;       // the host game's own entry; empty until a load meets it
    std::function<void()> listLoadedCallback;
    bool isLoadingCompleted = false;

    // The keys of gameDataList in order, as a new list on every call.
    std::vector<std::string> gameIdList() const;

    // Fetches the picture of a listed game in `lang` (or "en" when the entry
    // has no texts in it). The picture is read or downloaded, decoded, checked
    // and stored on the engine's image workers; `callback` gets the texture on
    // the main thread a frame or more later, one finished picture a frame. An
    // id that is not listed, or that cannot name a file, does nothing.
    void LoadImage(const std::string& id, const std::string& lang, TextureCallback callback);

protected:
    // The start-up step.
    void onFirstFrame() override;

private:
    static constexpr std::int32_t WEEK_AS_SECOND = 604800;
    static std::int32_t WEEK_ID();
    static void CheckFolders();

    // The rest of the start-up step: the cache read (see above), then the
    // games listed or the download started.
    simit::Routine StartUp();
    // Whether the cache's week asks for a download.
    static bool downloadDue(std::int32_t lastCheck, std::int32_t week);
    // Reads the cache back on a worker.
    simit::Pending<SavedCatalogue> LoadGameDataFromDisk();
    // Lists the games of a cache already read (the one read at start is parsed once).
    void ListGames(simit::Result<CacheFile> cache);
    simit::Routine DownloadWholeDataAsJSON();
    // Writes gameDataList as the cache of `week`, prunes the pictures and reads it back, on a worker.
    simit::Pending<SavedCatalogue> SaveGameListAsJSON(std::int32_t week);
    simit::Routine DownloadImageAsJSON(std::string id, std::string lang, TextureCallback callback);
    // A cache that could not be read at start: an unusable one is set aside
    // and replaced by a fresh one, one this launch cannot read is left as it is.
    simit::Result<CacheFile> cacheUnreadableAtStart(simit::Result<CacheFile> cache);

    struct Refused {
        std::int32_t week = 0;
        std::string why;
    };

    std::string dataFolder_;
    std::int32_t lastCheck = 0;
    std::shared_ptr<int> picturesInFlight = std::make_shared<int>(0);
    bool keepOffCache = false;  // the cache file could not be read: it is not written over this launch
    // Pictures refused this launch for their own fault, by "{id}_{lang}" (the
    // note on disk may not be writable): not fetched again in their week.
    std::unordered_map<std::string, Refused> refusedPictures;

    static std::string& dataPath();
    static std::string& jsonPath();
};

}  // namespace Pexa::GameList
