/*
 * Compiles shader pairs into linked programs and fills textures with an image and its mipmaps.
 * makeProgram sends both stages through compile, links the results and hands the id to an owning
 * handle; a failed stage or link is logged and comes back as an empty handle, which callers test.
 * uploadMipmapped fills a texture the caller owns and leaves it bound, so filters and wrapping can
 * be set straight after it.
 */
#include "platform/gl/gl_objects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/log.h"

namespace simit::gl {

namespace {

// Gives a raw id that the caller must delete, or 0 with nothing left to free.
GLuint compile(std::string_view name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    const char* parts[] = {kShaderPrefix, source};  // the backend's version line, then the shader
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

}  // namespace

void uploadMipmapped(GLuint texture, int channels, int width, int height, const std::uint8_t* pixels, int maxLevel) {
    const GLenum format = channels == 1 ? GL_RED : GL_RGBA;
    const GLint internal = channels == 1 ? GL_R8 : GL_RGBA8;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows come without padding; at GL's default alignment of 4, a one-channel row of 5 bytes
    // would be read as 8.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, format, GL_UNSIGNED_BYTE, pixels);
    std::vector<std::uint8_t> a, b;
    const std::uint8_t* src = pixels;
    int w = width, h = height, level = 0;
    const auto c = static_cast<std::size_t>(channels);
    // A 5x2 image gives levels of 2x1 and 1x1: a side that has reached 1 stays there while the
    // other goes on halving.
    while ((w > 1 || h > 1) && level < maxLevel) {
        const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
        b.resize(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * c);
        for (int y = 0; y < nh; ++y) {
            // The clamp matters once a side is 1: both samples then fall on the same row instead
            // of reading past the image.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (std::size_t k = 0; k < c; ++k) {
                    const auto at = [&](int px, int py) {
                        return static_cast<unsigned>(src[(static_cast<std::size_t>(py) * static_cast<std::size_t>(w) +
                                                          static_cast<std::size_t>(px)) * c + k]);
                    };
                    // The 2 added before dividing rounds to nearest: 1, 1, 2 and 2 give 8 / 4 = 2.
                    b[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) + static_cast<std::size_t>(x)) * c + k] =
                        static_cast<std::uint8_t>((at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1) + 2) / 4);
                }
            }
        }
        ++level;
        glTexImage2D(GL_TEXTURE_2D, level, internal, nw, nh, 0, format, GL_UNSIGNED_BYTE, b.data());
        // The finished level becomes the next source, and the older buffer is reused for the level
        // after it.
        std::swap(a, b);
        src = a.data();
        w = nw;
        h = nh;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // Naming the last level uploaded keeps a chain cut short by maxLevel complete for mipmap
    // filtering.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, level);
}

Program makeProgram(std::string_view name, const char* vs, const char* fs) {
    const GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    const GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
    // One stage may have compiled although the other failed, so each is freed by itself.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return Program();
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // A shader still attached is only marked here; GL frees it together with the program.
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
