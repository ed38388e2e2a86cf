// The picture folder's housekeeping, run on the engine's workers: the note
// that a picture was refused this week (so that it is not fetched again at
// every opening of the panel), and the weekly pruning that keeps the folder
// to the games the catalogue lists. Only files the catalogue itself writes
// are ever touched, known by their exact names (catalogue_names.h). These
// functions touch nothing but the files they are given (no scene, no log).
// Any thread.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "platform/result.h"

namespace Pexa::GameList {

// Notes at `notePath` that the picture was refused in `weekId`, and why.
simit::Result<void> rememberRefusal(const std::string& notePath, std::int32_t weekId, const std::string& why);
// Why the picture was refused in `weekId`, when its note says it was; a note
// of another week (or a missing or unreadable one) counts for nothing.
std::optional<std::string> refusedInWeek(const std::string& notePath, std::int32_t weekId);

// Removes from `folder` the pictures of every game not in `listedIds` and
// every refusal note (a new week's catalogue gets its pictures tried again);
// how many files went, or the last failure (the others are still tried).
simit::Result<std::size_t> prunePictures(const std::string& folder, const std::set<std::string>& listedIds);

}  // namespace Pexa::GameList
