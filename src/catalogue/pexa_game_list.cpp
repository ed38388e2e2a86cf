#include "catalogue/pexa_game_list.h"

#include "catalogue/catalogue_config.h"
#include "catalogue/catalogue_http.h"
#include "catalogue/catalogue_names.h"
#include "catalogue/panel_pexa_base.h"
#include "catalogue/picture_reply.h"
#include "catalogue/week_id.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/paths.h"

namespace Pexa::GameList {

namespace sf = simit::files;
namespace slog = simit::log;

std::int32_t PexaGameList::WEEK_ID() { return weekIdAt(catalogueUtcSeconds()); }

std::vector<std::string> PexaGameList::gameIdList() const {
    std::vector<std::string> ids;
    ids.reserve(gameDataList.size());
    for (const auto& [id, entry] : gameDataList) ids.push_back(id);
    return ids;
}

void PexaGameList::onFirstFrame() {
    dataPath = sf::join(simit::paths::persistentData(), "pexagames");
    imageFolderPath = sf::join(dataPath, "images");
    jsonPath = sf::join(dataPath, "games.json");
    slog::info(dataPath);
    CheckFolders();
    lastCheck = readLastCheck();
    if (lastCheck == WEEK_ID()) LoadGameDataFromDisk();
    else simit::startRoutine(*this, DownloadWholeDataAsJSON());
}

void PexaGameList::CheckFolders() {
    std::string why;
    if (!sf::isDirectory(dataPath)) {
        slog::warning("DATA Directory does not exist, being created");
        if (!sf::createDirectories(dataPath, &why)) slog::error("Cannot create {}: {}", dataPath, why);
    }
    if (!sf::isDirectory(imageFolderPath)) {
        slog::warning("IMAGE Directory does not exist, being created");
        if (!sf::createDirectories(imageFolderPath, &why)) slog::error("Cannot create {}: {}", imageFolderPath, why);
    }
    if (!sf::exists(jsonPath)) {
        slog::info("File does not exist, creating an empty one");
        if (!sf::writeAtomic(jsonPath, kFreshCacheText, &why)) slog::error("Cannot write {}: {}", jsonPath, why);
    }
}

std::int32_t PexaGameList::readLastCheck() {
    std::string why;
    auto text = sf::readText(jsonPath, &why);
    CacheResult cache;
    if (text) cache = readCacheFile(*text);
    else cache.error = why;
    if (cache.ok()) return cache.lastcheck;
    // Unusable: keep its bytes beside it, start from a fresh file, so the download is due.
    slog::error("The catalogue cache {} cannot be read ({}); starting from a fresh one", jsonPath, cache.error);
    if (sf::exists(jsonPath)) {
        if (auto aside = sf::moveAside(jsonPath, "damaged", &why)) slog::warning("The unusable cache was kept as {}", *aside);
        else slog::error("Cannot set {} aside: {}", jsonPath, why);
    }
    if (!sf::writeAtomic(jsonPath, kFreshCacheText, &why)) slog::error("Cannot write {}: {}", jsonPath, why);
    return 0;
}

simit::Routine PexaGameList::DownloadWholeDataAsJSON() {
    simit::HttpResponse reply = co_await httpGet(catalogueConfig().baseUrl + "/rawdata");
    if (!reply.ok) {
        slog::info("ERROR: " + reply.error);
        if (reply.failure == simit::HttpFailure::BodyTooLarge) slog::error("The catalogue reply is over the size limit and was refused");
    } else {
        const std::int32_t week = WEEK_ID();
        ReplyResult read = readCatalogueReply(reply.body);
        if (!read.ok()) {
            // The cache and its week stay, so the next start tries again.
            slog::error("The catalogue reply was refused: {}", read.error);
        } else {
            gameDataList = std::move(read.games);
            if (lastCheck != week) SaveGameListAsJSON();
        }
    }
    LoadGameDataFromDisk();
}

void PexaGameList::SaveGameListAsJSON() {
    std::string why;
    if (!sf::writeAtomic(jsonPath, writeCacheFile(WEEK_ID(), gameDataList), &why))
        slog::error("Cannot write the catalogue cache {}: {}", jsonPath, why);
}

void PexaGameList::LoadGameDataFromDisk() {
    gameDataList.clear();
    std::string why;
    auto text = sf::readText(jsonPath, &why);
    CacheResult cache;
    if (text) cache = readCacheFile(*text);
    else cache.error = why;
    if (!cache.ok()) slog::error("The catalogue cache {} cannot be read ({}); no games are listed", jsonPath, cache.error);
    const auto& hostId = PanelPexaBase::currentGameId;
    for (GameDataPtr& entry : cache.list) {
        const std::string id = entry->_id;
        if (hostId && id == *hostId) thisGameData = std::move(entry);
        else gameDataList.set(id, std::move(entry));
    }
    if (listLoadedCallback && !gameDataList.empty()) {
        listLoadedCallback();
    } else {
        slog::warning(
            "Pexa Game List Loading callback function is NULL. (You can ignore this warning if you set the callback "
            "somewhere else).");
    }
    isLoadingCompleted = true;
}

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
    const int maxSide = catalogueConfig().maxImageSide;
    const std::string path = picturePath(imageFolderPath, id, lang);
    if (sf::exists(path)) {
        std::string why;
        auto bytes = sf::readBytes(path, &why);
        PictureResult stored;
        if (bytes) stored = decodePictureFile(*bytes, maxSide);
        else stored.error = why;
        if (stored.ok()) {
            if (callback) callback(std::move(stored.texture));
            co_return;
        }
        // A damaged file is fetched again and replaced.
        slog::warning("The stored picture {} cannot be used ({}); fetching it again", path, stored.error);
    }
    const std::string url = pictureUrl(catalogueConfig().baseUrl, id, lang);
    slog::info(url);
    simit::HttpResponse reply = co_await httpGet(url);
    if (!reply.ok) {
        slog::info("ERROR: " + reply.error);
        if (reply.failure == simit::HttpFailure::BodyTooLarge) slog::error("The picture reply for {} is over the size limit and was refused", path);
        co_return;
    }
    PictureResult picture = decodePictureReply(reply.body, maxSide);
    if (!picture.ok()) {
        slog::error("The picture for {} was refused: {}", path, picture.error);
        co_return;
    }
    std::string why;
    if (!sf::writeAtomic(path, picture.png, &why)) slog::error("Cannot write the picture {}: {}", path, why);
    if (callback) callback(std::move(picture.texture));
}

}  // namespace Pexa::GameList
