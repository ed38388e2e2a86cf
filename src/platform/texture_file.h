// Reads a picture file into an engine texture: the one texture loader every
// backend's resource store is given (the game's assembly installs it).
// A file that is not there gives nullptr quietly (the resource store names
// the missing path); one that does not decode gives nullptr with a warning.
// Any thread; it touches nothing but the file.
#pragma once

#include <memory>
#include <string>

#include "platform/render.h"

namespace simit {

std::shared_ptr<Texture> loadTextureFile(const std::string& file);

}  // namespace simit
