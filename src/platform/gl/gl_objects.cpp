/*
 * Builds shader programs and mipmapped textures for the owning handles. makeProgram compiles both
 * stages, links them and returns the program, or an empty handle once the driver's message is
 * logged. uploadMipmapped sends the image as level 0, then halves the previous level on the CPU
 * until it reaches 1 x 1 or the level limit. It leaves the texture bound, and callers set their
 * filters and wrapping on that binding.
 */
#include "platform/gl/gl_objects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log.h"

namespace simit::gl {

namespace {

GLuint compile(std::string_view name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    const char* parts[] = {kShaderPrefix, source};  // the backend's version line, then the shader
    // Null lengths mean that both parts are null-terminated; GL joins them in order.
    glShaderSource(s, 2, parts, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[2048] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        log::error("renderer: shader {} does not compile: {}", name, msg);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// One level of the chain: each pixel the rounded mean of the 2 x 2 it covers
// (an odd edge's last row or column counted twice). Row by row with the
// source rows at hand, as this runs on the main thread for every picture the
// first frame shows.
template <std::size_t c>
void halve(const std::uint8_t* src, int w, int h, std::uint8_t* out, int nw, int nh) {
    const std::size_t rowIn = static_cast<std::size_t>(w) * c;
    for (int y = 0; y < nh; ++y) {
        // As nh is h / 2 for any h above 1, the clamp acts only on a height of 1, where both rows
        // are row 0.
        const std::uint8_t* r0 = src + static_cast<std::size_t>(std::min(2 * y, h - 1)) * rowIn;
        const std::uint8_t* r1 = src + static_cast<std::size_t>(std::min(2 * y + 1, h - 1)) * rowIn;
        std::uint8_t* o = out + static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) * c;
        // Every column pair whole, then (for an odd or one-pixel width) the last one alone.
        const int pairs = std::min(nw, w / 2);
        for (int x = 0; x < pairs; ++x) {
            const std::size_t i = static_cast<std::size_t>(2 * x) * c;
            // Adding 2 before dividing by 4 rounds to nearest: 1, 1, 1, 0 gives 5 / 4 = 1, where
            // plain division would give 0.
            for (std::size_t k = 0; k < c; ++k)
                o[static_cast<std::size_t>(x) * c + k] =
                    static_cast<std::uint8_t>((r0[i + k] + r0[i + c + k] + r1[i + k] + r1[i + c + k] + 2u) / 4u);
        }
        // Reached only when w is 1: pairs is then 0, and both columns clamp to column 0.
        for (int x = pairs; x < nw; ++x) {
            const std::size_t i0 = static_cast<std::size_t>(std::min(2 * x, w - 1)) * c;
            const std::size_t i1 = static_cast<std::size_t>(std::min(2 * x + 1, w - 1)) * c;
            for (std::size_t k = 0; k < c; ++k)
                o[static_cast<std::size_t>(x) * c + k] =
                    static_cast<std::uint8_t>((r0[i0 + k] + r0[i1 + k] + r1[i0 + k] + r1[i1 + k] + 2u) / 4u);
        }
    }
}

}  // namespace

void uploadMipmapped(GLuint texture, int channels, int width, int height, const std::uint8_t* pixels, int maxLevel) {
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    const GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are tightly packed. Under the default alignment of 4, a one-channel row 5 pixels wide
    // would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> a, b;
    const std::uint8_t* src = pixels;
    int w = width, h = height, level = 0;
    const auto c = static_cast<std::size_t>(channels);
    while ((w > 1 || h > 1) && level < maxLevel) {
        // Each side halves rounding down but stays at least 1: 5 x 3 goes to 2 x 1, then 1 x 1.
        const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        b.resize(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * c);
        if (c == 1) halve<1>(src, w, h, b.data(), nw, nh);
        else halve<4>(src, w, h, b.data(), nw, nh);
        ++level;
        glTexImage2D(GL_TEXTURE_2D, level, internal, nw, nh, 0, format, GL_UNSIGNED_BYTE, b.data());
        // The level just made becomes the next source, and the older buffer is free to be resized
        // and overwritten.
        std::swap(a, b);
        src = a.data();
        w = nw;
        h = nh;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Caps the chain at the last level uploaded; a chain stopped early by maxLevel would otherwise
    // be incomplete for mipmap filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

Program makeProgram(std::string_view name, const char* vs, const char* fs) {
    const GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    const GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
    // Checked after both compiles, so errors in both stages are logged in one run; the stage that
    // did compile is deleted.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return Program();
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion here and go when the program does.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char msg[2048] = {};
        glGetProgramInfoLog(p, sizeof msg, nullptr, msg);
        log::error("renderer: shader {} does not link: {}", name, msg);
        glDeleteProgram(p);
        return Program();
    }
    return Program(p);
}

}  // namespace simit::gl
