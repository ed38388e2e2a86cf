// Where the baker writes: one folder, files named by resource path plus
// extension ("Sprites/shadow" -> Sprites/shadow.png). Counts what it wrote;
// a file that cannot be written is reported on stderr and counted as an
// error, and the bake goes on with the next file. One Output per thread;
// several may write into the same folder as long as their files differ.
// The web's form trades a little fidelity for bytes on a phone's link:
// opaque pictures become JPEG and 16-bit sounds Ogg Vorbis (the game's
// loaders take either; the desktop keeps the lossless files).
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace bake {

class Canvas;

class Output {
public:
    enum class Form { Desktop, Web };
    explicit Output(std::filesystem::path root, Form form = Form::Desktop) : root_(std::move(root)), form_(form) {}

    // RGBA, 8 bits a channel; the canvas is resolved first.
    void png(std::string_view resourcePath, const Canvas& canvas);
    // Opaque RGB, 8 bits a channel, row-major (JPEG in the web's form).
    void pngRgb(std::string_view resourcePath, int width, int height, std::span<const std::uint8_t> rgb);
    // 16-bit PCM mono (Ogg Vorbis in the web's form); samples in [-1, 1] are clamped.
    void wav(std::string_view resourcePath, int sampleRate, std::span<const float> samples);
    // Ogg Vorbis, mono, variable bit rate at `quality` (-0.1 .. 1); samples in [-1, 1] are clamped.
    void vorbis(std::string_view resourcePath, int sampleRate, std::span<const float> samples, float quality);
    // Copies a file as it is; the extension comes from the source.
    void copy(std::string_view resourcePath, const std::filesystem::path& source);

    int files() const { return files_; }
    int errors() const { return errors_; }
    std::uintmax_t bytes() const { return bytes_; }

private:
    // The file's path with its folder made, or empty (reported) when the folder cannot be made.
    std::filesystem::path prepare(std::string_view resourcePath, std::string_view extension);
    void wrote(const std::filesystem::path& file);
    void failed(const std::filesystem::path& file, std::string_view why);

    std::filesystem::path root_;
    Form form_;
    int files_ = 0;
    int errors_ = 0;
    std::uintmax_t bytes_ = 0;
};

}  // namespace bake
