// Writes RGBA pixels (top row first) to a PNG file. Kept apart from the
// renderer because the picture type and the UI's image component share a
// name. A failure logs an error line and gives false. Main thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace simit {

bool writePngFile(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba);

}  // namespace simit
