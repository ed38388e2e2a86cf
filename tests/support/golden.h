// The golden save files in tests/fixtures/save and the records they hold,
// filled the way their README describes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progress/progress_data.h"

namespace golden {

std::string path(const std::string& name);  // e.g. path("fresh.dat")
std::vector<std::uint8_t> bytes(const std::string& name);
std::string text(const std::string& name);

// The record a golden case describes, built from a fresh record.
GameProgressData record(const std::string& caseName);

inline const char* const kCases[] = {"fresh", "scores", "purchases", "old-version"};

}  // namespace golden
