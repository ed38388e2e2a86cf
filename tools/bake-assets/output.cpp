/*
 * Turns finished pictures, samples and source files into files under one root folder and keeps a
 * tally. Each writer takes the same path: prepare() makes the folder and names the file, an
 * encoder or a copy fills it, then wrote() or failed() settles the count. The counters have no
 * lock, so an Output belongs to one thread; only stderr is guarded.
 */
#include "output.h"

#include <cmath>
#include <fstream>
#include <iostream>
#include <mutex>
#include <vector>

#include <stb/stb_image_write.h>

#include "canvas.h"

namespace bake {

namespace fs = std::filesystem;

fs::path Output::prepare(std::string_view resourcePath, std::string_view extension) {
    // The extension is appended to the text, not swapped in, so a dot inside a resource name
    // survives.
    fs::path file = root_ / (std::string(resourcePath) + std::string(extension));
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        failed(file, ec.message());
        // The empty path tells the caller that the failure is already counted, so it returns
        // without reporting again.
        return {};
    }
    return file;
}

void Output::wrote(const fs::path& file) {
    std::error_code ec;
    // The size is read back from disk, so bytes_ counts encoded bytes, and a file that cannot be
    // measured counts as an error.
    auto size = fs::file_size(file, ec);
    if (ec) {
        failed(file, ec.message());
        return;
    }
    ++files_;
    bytes_ += size;
}

void Output::failed(const fs::path& file, std::string_view why) {
    ++errors_;
    static std::mutex stderrLock;  // groups bake on several threads; keep each line whole
    std::lock_guard lock(stderrLock);
    std::cerr << "bake-assets: cannot write " << file.string() << ": " << why << "\n";
}

void Output::png(std::string_view resourcePath, const Canvas& canvas) {
    fs::path file = prepare(resourcePath, ".png");
    if (file.empty()) return;
    std::vector<std::uint8_t> rgba = canvas.resolve();
    // The last argument is the row stride in bytes: 128 pixels of RGBA make 512.
    if (!stbi_write_png(file.c_str(), canvas.width(), canvas.height(), 4, rgba.data(), canvas.width() * 4)) {
        failed(file, "PNG encoder failed");
        return;
    }
    wrote(file);
}

void Output::pngRgb(std::string_view resourcePath, int width, int height, std::span<const std::uint8_t> rgb) {
    const bool jpeg = form_ == Form::Web;
    fs::path file = prepare(resourcePath, jpeg ? ".jpg" : ".png");
    if (file.empty()) return;
    // Quality 90: the grain of wood and stone stays; a quarter of the PNG's bytes.
    const int ok = jpeg ? stbi_write_jpg(file.c_str(), width, height, 3, rgb.data(), 90)
                        : stbi_write_png(file.c_str(), width, height, 3, rgb.data(), width * 3);
    if (!ok) {
        failed(file, jpeg ? "JPEG encoder failed" : "PNG encoder failed");
        return;
    }
    wrote(file);
}

namespace {

// Low byte first, as RIFF requires, whatever the host's byte order: 0x1234 goes out as 34 12.
void put16(std::ostream& o, std::uint16_t v) {
    char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
    o.write(b, 2);
}
void put32(std::ostream& o, std::uint32_t v) {
    put16(o, static_cast<std::uint16_t>(v & 0xFFFF));
    put16(o, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace

void Output::wav(std::string_view resourcePath, int sampleRate, std::span<const float> samples) {
    if (form_ == Form::Web) {
        vorbis(resourcePath, sampleRate, samples, 0.4f);
        return;
    }
    fs::path file = prepare(resourcePath, ".wav");
    if (file.empty()) return;
    std::ofstream o(file, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size leaves out its own 8 leading bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    put32(o, 36 + dataBytes);
    o.write("WAVEfmt ", 8);
    put32(o, 16);  // PCM format chunk
    put16(o, 1);   // PCM
    put16(o, 1);   // mono
    put32(o, static_cast<std::uint32_t>(sampleRate));
    put32(o, static_cast<std::uint32_t>(sampleRate * 2));
    put16(o, 2);   // block align
    put16(o, 16);  // bits per sample
    o.write("data", 4);
    put32(o, dataBytes);
    for (float s : samples) {
        float c = std::fmax(-1.0f, std::fmin(1.0f, s));
        // Scaling by 32767 keeps both ends in range; -1 becomes -32767, stored as 0x8001.
        put16(o, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
    }
    // Closing flushes the buffer, so a late write error shows in the check below and wrote() sees
    // the full size.
    o.close();
    if (!o) {
        failed(file, "write failed");
        return;
    }
    wrote(file);
}

void Output::copy(std::string_view resourcePath, const fs::path& source) {
    fs::path file = prepare(resourcePath, source.extension().string());
    if (file.empty()) return;
    std::error_code ec;
    // Without overwrite_existing, a second bake into the same folder would fail here.
    fs::copy_file(source, file, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        failed(file, "copy from " + source.string() + ": " + ec.message());
        return;
    }
    wrote(file);
}

}  // namespace bake
