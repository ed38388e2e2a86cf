#include "catalogue/pexa_game_list.h"

#include "catalogue/cache_jobs.h"
#include "catalogue/catalogue_config.h"
#include "catalogue/catalogue_http.h"
#include "catalogue/catalogue_names.h"
#include "catalogue/panel_pexa_base.h"
#include "catalogue/picture_files.h"
#include "catalogue/picture_jobs.h"
#include "catalogue/picture_reply.h"
#include "catalogue/week_id.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/job_pool.h"
#include "platform/log.h"
#include "platform/per_engine.h"

namespace Pexa::GameList {

namespace sf = simit::files;
namespace slog = simit::log;

namespace {

// The first kMaxGames entries other than the host's, and the host's own wherever it stands.
GameMap keptGames(GameMap games, const std::optional<std::string>& hostId, std::size_t& dropped) {
    dropped = 0;
    // At or under the limit nothing is dropped. Above it the loop counts only entries that are not
    // the host's: of 102 games with the host's at the end, the first 100 are kept, the 101st is
    // dropped and the host's is still added, which gives 101 entries and a `dropped` of 1.
    if (games.size() <= PexaGameList::kMaxGames) return games;
    GameMap kept;
    std::size_t others = 0;
    for (const auto& [id, entry] : games) {
        const bool host = hostId && id == *hostId;
        if (host || others < PexaGameList::kMaxGames) {
            kept.set(id, entry);
            others += host ? 0 : 1;
        } else {
            ++dropped;
        }
    }
    return kept;
}

// Holds one of the few picture transfers that may run at once, for as long as it lives.
// The count is shared: a routine dropped after its owner still lets go of its slot safely.
struct TransferSlot {
    explicit TransferSlot(std::shared_ptr<int> inFlight) : inFlight_(std::move(inFlight)) { ++*inFlight_; }
    ~TransferSlot() { --*inFlight_; }
    // A copy would count down a second time for a slot that was counted up once.
    TransferSlot(const TransferSlot&) = delete;
    TransferSlot& operator=(const TransferSlot&) = delete;
    std::shared_ptr<int> inFlight_;
};

}  // namespace

std::string& PexaGameList::dataPath() { return simit::perEngine<CacheFolders>().data; }
std::string& PexaGameList::jsonPath() { return simit::perEngine<CacheFolders>().json; }
std::string& PexaGameList::imageFolderPath() { return simit::perEngine<CacheFolders>().images; }

// For example, 1700000000 seconds divided by 604800 gives week 2810; the remainder is discarded,
// so the id stays the same for the whole week.
std::int32_t PexaGameList::WEEK_ID() { return weekIdAt(catalogueUtcSeconds()); }

std::vector<std::string> PexaGameList::gameIdList() const {
    std::vector<std::string> ids;
    ids.reserve(gameDataList.size());
    for (const auto& [id, entry] : gameDataList) ids.push_back(id);
    return ids;
}

void PexaGameList::onFirstFrame() {
    if (catalogueConfig().baseUrl.empty()) {
        // No service to ask: no request and no cache folders; the list never loads, so the
        // menu's other-games button stays hidden.
        slog::info("The other-games panel is off until catalogue.base_url is set");
        return;
    }
    dataPath() = sf::join(dataFolder_, "pexagames");
    imageFolderPath() = sf::join(dataPath(), "images");
    jsonPath() = sf::join(dataPath(), "games.json");
    slog::info(dataPath());
    CheckFolders();
    simit::startRoutine(*this, StartUp());
}

bool PexaGameList::downloadDue(std::int32_t lastCheck, std::int32_t week) {
    // 0 is the fresh file's week: no download has been stored yet (even with a clock in 1970's first week).
    return lastCheck == 0 || lastCheck != week;
}

simit::Routine PexaGameList::StartUp() {
    // A small cache is read at once, so the list is ready within the start-up
    // step; a large one on a worker, so that no frame waits for it.
    simit::Pending<simit::Result<CacheFile>> reading;
    if (auto small = readSmallCache(jsonPath())) {
        reading.completer().complete(*std::move(small));
    } else {
        std::function<simit::Result<CacheFile>()> read = [path = jsonPath()] { return readCache(path); };
        reading = simit::runJob<simit::Result<CacheFile>>(simit::JobPool::of(simit::engine()), std::move(read));
    }
    simit::Result<CacheFile> cache = co_await reading;
    if (!cache) cache = cacheUnreadableAtStart(std::move(cache));
    lastCheck = cache ? cache->lastcheck : 0;
    if (!downloadDue(lastCheck, WEEK_ID())) ListGames(std::move(cache));
    else simit::startRoutine(*this, DownloadWholeDataAsJSON());
}

void PexaGameList::CheckFolders() {
    if (!sf::isDirectory(dataPath())) {
        slog::warning("DATA Directory does not exist, being created");
        if (const auto made = sf::createDirectories(dataPath()); !made)
            slog::error("Cannot create {}: {}", dataPath(), made.message());
    }
    if (!sf::isDirectory(imageFolderPath())) {
        slog::warning("IMAGE Directory does not exist, being created");
        if (const auto made = sf::createDirectories(imageFolderPath()); !made)
            slog::error("Cannot create {}: {}", imageFolderPath(), made.message());
    }
    // Writes cut short by a kill leave their temporary files; ours only, by their exact pattern.
    const auto cacheSwept = sf::removeStaleTemporariesOf(jsonPath());
    const auto picturesSwept = sf::removeStaleTemporaries(imageFolderPath(), "*.png");
    if (!cacheSwept || !picturesSwept)
        slog::warning("Leftover temporary catalogue files cannot be cleared: {}",
                      picturesSwept ? cacheSwept.message() : picturesSwept.message());
    if (!sf::exists(jsonPath())) {
        slog::info("File does not exist, creating an empty one");
        if (const auto written = sf::writeAtomic(jsonPath(), kFreshCacheText); !written)
            slog::error("Cannot write {}: {}", jsonPath(), written.message());
    }
}

simit::Result<CacheFile> PexaGameList::cacheUnreadableAtStart(simit::Result<CacheFile> cache) {
    if (cache.code() == simit::ErrorCode::CannotRead) {
        // Perhaps a good cache this launch cannot see: left as it is, and not written over.
        slog::error("The catalogue cache {} cannot be read ({}); it is left as it is this launch", jsonPath(),
                    cache.message());
        keepOffCache = true;
        return cache;
    }
    // Unusable: keep its bytes beside it, start from a fresh file, so the download is due.
    slog::error("The catalogue cache {} cannot be read ({}); starting from a fresh one", jsonPath(), cache.message());
    if (sf::exists(jsonPath())) {
        if (const auto aside = sf::moveAside(jsonPath(), "damaged")) slog::warning("The unusable cache was kept as {}", *aside);
        else slog::error("Cannot set {} aside: {}", jsonPath(), aside.message());
    }
    if (const auto written = sf::writeAtomic(jsonPath(), kFreshCacheText); !written)
        slog::error("Cannot write {}: {}", jsonPath(), written.message());
    return cache;
}

simit::Routine PexaGameList::DownloadWholeDataAsJSON() {
    simit::HttpResponse reply = co_await httpGet(catalogueConfig().baseUrl + "/rawdata");
    bool write = false;
    const std::int32_t week = WEEK_ID();
    if (!reply.ok()) {
        slog::info("ERROR: " + reply.error);
        if (reply.failure == simit::HttpFailure::BodyTooLarge) slog::error("The catalogue reply is over the size limit and was refused");
    } else {
        // A reply can be megabytes: it is parsed, and cut to what is kept, on a
        // worker, not in a frame. (Named, not temporaries of the co_await:
        // GCC 12 destroys those twice.)
        struct Kept {
            simit::Result<GameMap> read;
            std::size_t dropped = 0;
        };
        std::function<Kept()> parse = [body = std::move(reply.body), hostId = PanelPexaBase::currentGameId()] {
            Kept kept{readCatalogueReply(body)};
            if (kept.read) kept.read = keptGames(*std::move(kept.read), hostId, kept.dropped);
            return kept;
        };
        simit::Pending<Kept> parsed = simit::runJob<Kept>(simit::JobPool::of(simit::engine()), std::move(parse));
        Kept kept = co_await parsed;
        simit::Result<GameMap>& read = kept.read;
        if (!read) {
            // The cache and its week stay, so the next start tries again.
            slog::error("The catalogue reply was refused: {}", read.message());
        } else {
            const std::size_t dropped = kept.dropped;
            gameDataList = *std::move(read);
            if (dropped > 0)
                slog::warning("The catalogue lists {} games; the {} beyond the first {} are dropped",
                              gameDataList.size() + dropped, dropped, kMaxGames);
            write = downloadDue(lastCheck, week);
        }
    }
    // Written (after a new week's download), pruned and read back on a worker: a cache can be megabytes.
    simit::Pending<SavedCatalogue> storing = write ? SaveGameListAsJSON(week) : LoadGameDataFromDisk();
    SavedCatalogue saved = co_await storing;
    if (!saved.written) slog::error("Cannot write the catalogue cache {}: {}", jsonPath(), saved.written.message());
    if (!saved.pruned)
        slog::warning("Pictures of games no longer listed cannot all be removed: {}", saved.pruned.message());
    else if (*saved.pruned > 0) slog::info("Removed {} stored pictures of games no longer listed", *saved.pruned);
    ListGames(std::move(saved.reread));
}

simit::Pending<SavedCatalogue> PexaGameList::SaveGameListAsJSON(std::int32_t week) {
    std::function<SavedCatalogue()> store = [folders = simit::perEngine<CacheFolders>(), week, games = gameDataList,
                                             write = !keepOffCache] {
        return saveAndReread(folders, week, games, write);
    };
    return simit::runJob<SavedCatalogue>(simit::JobPool::of(simit::engine()), std::move(store));
}

simit::Pending<SavedCatalogue> PexaGameList::LoadGameDataFromDisk() {
    std::function<SavedCatalogue()> read = [folders = simit::perEngine<CacheFolders>()] {
        return saveAndReread(folders, 0, {}, false);
    };
    return simit::runJob<SavedCatalogue>(simit::JobPool::of(simit::engine()), std::move(read));
}

// Splits the cache's entries into the host's own and the others. A failed cache leaves the list
// empty but still counts as a finished load, so `isLoadingCompleted` says that loading ended, not
// that there are games.
void PexaGameList::ListGames(simit::Result<CacheFile> cache) {
    gameDataList.clear();
    if (!cache) slog::error("The catalogue cache {} cannot be read ({}); no games are listed", jsonPath(), cache.message());
    std::vector<GameDataPtr> listed = cache ? std::move(cache->list) : std::vector<GameDataPtr>{};
    const auto& hostId = PanelPexaBase::currentGameId();
    for (GameDataPtr& entry : listed) {
        // A copy, because `entry` is moved from in either branch below.
        const std::string id = entry->_id;
        if (hostId && id == *hostId) thisGameData = std::move(entry);
        else if (gameDataList.size() < kMaxGames) gameDataList.set(id, std::move(entry));
    }
    // The callback is held back for an empty list, so whoever waits for it can count on at least
    // one game.
    if (listLoadedCallback && !gameDataList.empty()) {
        listLoadedCallback();
    } else {
        slog::warning(
            "Pexa Game List Loading callback function is NULL. (You can ignore this warning if you set the callback "
            "somewhere else).");
    }
    isLoadingCompleted = true;
}

// Only `gameDataList` is searched, so the host's own game has no picture here. When the entry has
// texts in "en" and "de" and `lang` is "fr", the "en" picture is asked for.
void PexaGameList::LoadImage(const std::string& id, const std::string& lang, TextureCallback callback) {
    const GameDataPtr* entry = gameDataList.find(id);
    if (!entry) return;
    const std::string language = (*entry)->info.contains(lang) ? lang : std::string("en");
    simit::startRoutine(*this, DownloadImageAsJSON(id, language, std::move(callback)));
}

simit::Routine PexaGameList::DownloadImageAsJSON(std::string id, std::string lang, TextureCallback callback) {
    for (const std::string* value : {&id, &lang})
        if (auto why = unsafeNameReason(*value)) {
            slog::error("The picture of \"{}\" in \"{}\" is not fetched: \"{}\" cannot name a file ({})", id, lang,
                        *value, *why);
            co_return;
        }
    if (auto why = pictureNameTooLong(id, lang)) {
        slog::error("The picture of \"{}\" in \"{}\" is not fetched: the id cannot name a file ({})", id, lang, *why);
        co_return;
    }
    const std::string key = id + "_" + lang;
    const std::int32_t week = WEEK_ID();
    if (const auto known = refusedPictures.find(key); known != refusedPictures.end() && known->second.week == week) {
        slog::info("The picture of \"{}\" in \"{}\" was refused this week ({}); it is tried again next week", id, lang,
                   known->second.why);
        co_return;
    }
    simit::JobPool& pool = simit::JobPool::of(simit::engine());
    const PictureFiles files{picturePath(imageFolderPath(), id, lang), refusalPath(imageFolderPath(), id, lang), week,
                             catalogueConfig().maxImageSide};
    const std::string& path = files.picture;
    {
        std::function<StoredLook()> look = [files] { return lookStored(files); };
        simit::Pending<StoredLook> looking = simit::runJob<StoredLook>(pool, std::move(look));
        StoredLook stored = co_await looking;
        if (stored.picture && *stored.picture) {
            if (callback) callback(std::move((*stored.picture)->texture));
            co_return;
        }
        if (stored.refusedThisWeek) {
            slog::info("The picture of \"{}\" in \"{}\" was refused this week ({}); it is tried again next week", id,
                       lang, *stored.refusedThisWeek);
            refusedPictures[key] = {week, *stored.refusedThisWeek};
            co_return;
        }
        // A damaged file is fetched again and replaced.
        if (stored.picture)
            slog::warning("The stored picture {} cannot be used ({}); fetching it again", path,
                          stored.picture->message());
    }
    // A few transfers at a time: a long catalogue does not start hundreds at once.
    while (*picturesInFlight >= kPictureTransfersAtOnce) co_await simit::nextFrame();
    simit::HttpResponse reply;
    {
        const TransferSlot slot(picturesInFlight);
        const std::string url = pictureUrl(catalogueConfig().baseUrl, id, lang);
        slog::info(url);
        simit::Pending<simit::HttpResponse> transfer = httpGet(url);
        reply = co_await transfer;
    }
    if (!reply.ok()) {
        slog::info("ERROR: " + reply.error);
        if (reply.failure == simit::HttpFailure::BodyTooLarge) {
            // Over the byte cap: the same reply would be refused again, so it is not asked for again this week.
            slog::error("The picture reply for {} is over the size limit and was refused; it is tried again next week",
                        path);
            const std::string why = "the reply is over the size limit";
            refusedPictures[key] = {week, why};
            std::function<simit::Result<void>()> note = [files, why] {
                return rememberRefusal(files.refusalNote, files.weekId, why);
            };
            pool.submit<simit::Result<void>>(std::move(note), {});
        }
        co_return;
    }
    std::function<StoredReply()> decode = [body = std::move(reply.body), files] {
        return decodeAndStoreReply(body, files);
    };
    simit::Pending<StoredReply> decoding = simit::runJob<StoredReply>(pool, std::move(decode));
    StoredReply picture = co_await decoding;
    if (!picture.picture) {
        const bool lasts = refusalLasts(picture.picture.error());
        slog::error("The picture for {} was refused: {}{}", path, picture.picture.message(),
                    lasts ? "; it is tried again next week" : "");
        if (lasts) refusedPictures[key] = {week, picture.picture.message()};
        if (!picture.written) slog::warning("The refusal of {} cannot be noted: {}", path, picture.written.message());
        co_return;
    }
    if (!picture.written) slog::error("Cannot write the picture {}: {}", path, picture.written.message());
    if (callback) callback(std::move(picture.picture->texture));
}

}  // namespace Pexa::GameList
