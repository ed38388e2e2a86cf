// Builds a progress record from its JSON description, the shape
// progress_describe prints (and the save-format peer, tools/save-peer, reads): strict
// JSON, every member required, no unknown members, 32-bit integers only; the
// three "shared..." members are results and are ignored. Goods are shared by
// id as the peer builds them: list entries first, then goodsAll values and the
// selections refer to the list entry with the same id (whose fields must then
// be identical). Fails with a Malformed error naming the place.
#pragma once

#include <string>
#include <string_view>

#include "platform/result.h"
#include "progress/progress_data.h"

simit::Result<GameProgressData> recordFromJson(std::string_view text, const std::string& name);
