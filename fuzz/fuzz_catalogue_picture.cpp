// Fuzzes the catalogue's picture path as the catalogue runs it: any bytes as
// a picture reply body (the reply's JSON, both base64 layers, the decoder
// with its size limit, the PNG to store); what it takes must decode again
// from the stored PNG to the same size. Any crash, sanitizer report or abort
// is a finding. Seed with picture replies from tools/catalogue-server.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "catalogue/picture_reply.h"

namespace PG = Pexa::GameList;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto r = PG::decodePictureReply(std::string_view(reinterpret_cast<const char*>(data), size), 512);
    if (!r.ok()) return 0;
    const auto stored = PG::decodePictureFile(r->png, 512);
    if (!stored.ok() || stored->texture->width != r->texture->width || stored->texture->height != r->texture->height)
        std::abort();
    return 0;
}
