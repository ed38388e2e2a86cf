// Fuzzes the picture path: the picture reply's JSON, "$binary" then "base64",
// both base64 layers, then the image decoder with its size limit, and the PNG
// re-encoding of what decoded. The first byte picks the input's meaning:
//   even: the rest is a picture reply body, as the service sends it;
//   odd:  the rest is the picture file itself, wrapped here in both base64
//         layers and the reply's JSON, so the decoder sees the fuzzed bytes.
// Any crash, sanitizer report or abort is a finding. Seed with small PNG and
// JPEG files (prefixed with one odd byte) and picture replies.
#include "platform/base64.h"
#include "platform/image.h"
#include "platform/json.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace simit;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

std::string asText(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

void decodeReply(std::string_view body) {
    const auto parsed = json::parse(body);
    if (!parsed.ok()) return;
    const std::string outerText = parsed->root()["$binary"]["base64"].str();
    const auto outer = base64::decode(outerText);
    if (!outer.ok()) return;
    check(base64::decode(base64::encode(*outer)) == *outer);
    const auto inner = base64::decode(asText(*outer));
    if (!inner.ok()) return;

    const Result<PixelImage> decoded = decodeImage(*inner);
    if (!decoded.ok()) {
        check(!decoded.message().empty());
        return;
    }
    const PixelImage& img = *decoded;
    check(img.width > 0 && img.height > 0 && img.width <= kDefaultMaxImageSide && img.height <= kDefaultMaxImageSide);
    check(img.rgba.size() == static_cast<std::size_t>(img.width) * static_cast<std::size_t>(img.height) * 4);
    if (static_cast<long>(img.width) * img.height > 256 * 256) return;  // keep each run quick
    const auto png = encodePng(img);
    check(png.ok());
    const Result<PixelImage> again = decodeImage(*png);
    check(again.ok() && again->rgba == img.rgba);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        decodeReply(rest);
    } else {
        decodeReply(R"({"$binary":{"base64":")" + base64::encode(base64::encode(rest)) + R"(","subType":"00"}})");
    }
    return 0;
}
