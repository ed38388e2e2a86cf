// Builds a progress record from its JSON description, the shape
// progress_describe prints (and the save file's reference peer reads): strict
// JSON, every member required, no unknown members, 32-bit integers only; the
// three "shared..." members are results and are ignored. Goods are shared by
// id as the peer builds them: list entries first, then goodsAll values and the
// selections refer to the list entry with the same id (whose fields must then
// be identical). Returns nullopt with a message naming the place on failure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "progress/progress_data.h"

std::optional<GameProgressData> recordFromJson(std::string_view text, const std::string& name, std::string& error);
