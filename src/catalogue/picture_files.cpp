#include "catalogue/picture_files.h"

#include <filesystem>

#include "catalogue/catalogue_names.h"
#include "platform/files.h"
#include "platform/number_text.h"

namespace Pexa::GameList {

namespace {
constexpr std::size_t kNoteCap = 4096;
}  // namespace

simit::Result<void> rememberRefusal(const std::string& notePath, std::int32_t weekId, const std::string& why) {
    std::string reason = why.substr(0, kNoteCap / 2);
    for (char& c : reason)
        if (c == '\n' || c == '\r') c = ' ';
    return simit::files::writeAtomic(notePath, std::to_string(weekId) + "\n" + reason + "\n");
}

std::optional<std::string> refusedInWeek(const std::string& notePath, std::int32_t weekId) {
    const auto text = simit::files::readText(notePath, kNoteCap);
    if (!text) return std::nullopt;
    const std::size_t eol = text->find('\n');
    if (eol == std::string::npos) return std::nullopt;
    std::int32_t week = 0;
    if (!simit::parseNumber(std::string_view(*text).substr(0, eol), week) || week != weekId) return std::nullopt;
    std::string why = text->substr(eol + 1);
    while (!why.empty() && why.back() == '\n') why.pop_back();
    return why;
}

simit::Result<std::size_t> prunePictures(const std::string& folder, const std::set<std::string>& listedIds) {
    namespace fs = std::filesystem;
    std::size_t removed = 0;
    std::optional<simit::Error> failure;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        if (ec == std::errc::no_such_file_or_directory) return removed;
        return simit::Error{simit::ErrorCode::CannotRead, folder + ": " + ec.message()};
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            failure = simit::Error{simit::ErrorCode::CannotRead, folder + ": " + ec.message()};
            break;
        }
        const auto name = storedName(it->path().filename().string());
        if (!name) continue;
        if (name->kind == StoredName::Kind::Picture && listedIds.contains(name->id)) continue;
        const auto gone = simit::files::removeFile(it->path().string());
        if (gone) {
            ++removed;
        } else if (gone.code() != simit::ErrorCode::NotARegularFile && gone.code() != simit::ErrorCode::Missing) {
            failure = simit::Error{gone.code(), it->path().string() + ": " + gone.message()};
        }
    }
    if (failure) return *std::move(failure);
    return removed;
}

}  // namespace Pexa::GameList
