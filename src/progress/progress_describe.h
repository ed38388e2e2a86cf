// The canonical JSON description of a progress record: the layout the save-
// format peer (tools/save-peer) prints (two-space indent, one good per line, LF line
// ends), with the three sharing results at the end, so that descriptions can
// be compared as bytes. Pure function; any thread.
#pragma once

#include <string>

#include "progress/progress_codec.h"
#include "progress/progress_data.h"

namespace progress_describe {

std::string describe(const GameProgressData& data);
// A record read with some of its object members null: those print as null.
std::string describe(const GameProgressData& data, const progress_codec::NullMembers& nulls);

// Sharing results, as the peer defines them.
bool sharedSimit(const GameProgressData& data);  // selectedSimit is its goodsSimit entry and goodsAll[id]
bool sharedPlate(const GameProgressData& data);
bool sharedAll(const GameProgressData& data);  // every goodsAll value is the list entry under its key

}  // namespace progress_describe
