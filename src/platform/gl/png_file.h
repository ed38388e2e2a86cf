// Writes RGBA pixels (top row first) to a PNG file, and reads picture files
// into engine textures: the desktop's texture loader. Kept apart from the
// renderer because the picture type and the UI's image component share a
// name. Failures log an error line and give false / nullptr. Main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"

namespace simit {

bool writePngFile(const std::string& path, int width, int height, std::vector<std::uint8_t> rgba);

// "<file>" decoded into a texture (nullptr with a warning when it cannot be read).
std::shared_ptr<Texture> loadTextureFile(const std::string& file);

}  // namespace simit
