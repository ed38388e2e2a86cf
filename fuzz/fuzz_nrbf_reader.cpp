// Fuzzes the MS-NRBF reader and the progress codec with arbitrary bytes.
// Beyond "no crash, no leak, no undefined behaviour", it checks that what is
// read can be written, read back and written again to the same bytes, and
// that a progress record that decodes survives encode and decode unchanged.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/log.h"
#include "platform/nrbf/reader.h"
#include "platform/nrbf/writer.h"
#include "progress/progress_codec.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    simit::log::setStderr(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);

    if (auto doc = simit::nrbf::read(bytes)) {
        if (auto out = simit::nrbf::write(doc->graph)) {
            auto again = simit::nrbf::read(out.value());
            if (!again) __builtin_trap();  // we cannot read what we wrote
            auto twice = simit::nrbf::write(again->graph);
            if (!twice || twice.value() != out.value()) __builtin_trap();  // writing is not stable
        }
    }

    const auto decoded = progress_codec::decode(bytes);
    if (decoded.status == progress_codec::Status::Ok) {
        const auto encoded = progress_codec::encode(*decoded.record);
        const auto back = progress_codec::decode(encoded);
        if (back.status != progress_codec::Status::Ok) __builtin_trap();
        if (progress_codec::encode(*back.record) != encoded) __builtin_trap();
    }
    return 0;
}
