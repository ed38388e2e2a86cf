// Builds WAV files byte by byte for tests: a RIFF/WAVE header, chunks in any
// order, any format fields, so good and malformed files are both easy to make.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace simit::test {

struct WavBytes {
    std::vector<std::uint8_t> bytes;

    static WavBytes riff() {
        WavBytes w;
        w.text("RIFF");
        w.u32(0);  // patched by done()
        w.text("WAVE");
        return w;
    }
    WavBytes& text(const char* t) {
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(t[i]));
        return *this;
    }
    WavBytes& u16(unsigned v) {
        bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
        bytes.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        return *this;
    }
    WavBytes& u32(std::uint32_t v) {
        u16(v & 0xFFFF);
        return u16(v >> 16);
    }
    WavBytes& fmt(unsigned format = 1, unsigned channels = 1, std::uint32_t rate = 22050, unsigned bits = 16) {
        text("fmt ").u32(16).u16(format).u16(channels).u32(rate);
        u32(rate * channels * bits / 8).u16(channels * bits / 8).u16(bits);
        return *this;
    }
    WavBytes& data(const std::vector<std::int16_t>& samples) {
        text("data").u32(static_cast<std::uint32_t>(samples.size() * 2));
        for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
        return *this;
    }
    WavBytes& chunk(const char* id, const std::vector<std::uint8_t>& body) {
        text(id).u32(static_cast<std::uint32_t>(body.size()));
        bytes.insert(bytes.end(), body.begin(), body.end());
        if (body.size() % 2) bytes.push_back(0);
        return *this;
    }
    WavBytes& done() {
        const auto size = static_cast<std::uint32_t>(bytes.size() - 8);
        for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>((size >> (8 * i)) & 0xFF);
        return *this;
    }
    // A mono 16-bit file of `seconds` of silence at 1000 Hz (small and exact).
    static std::vector<std::uint8_t> silence(double seconds) {
        return riff().fmt(1, 1, 1000).data(std::vector<std::int16_t>(static_cast<std::size_t>(seconds * 1000))).done().bytes;
    }
    static void write(const std::string& file, const std::vector<std::uint8_t>& b) {
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
};

}  // namespace simit::test
