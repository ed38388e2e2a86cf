// Owning handles for OpenGL objects (buffers, vertex arrays, textures,
// programs) and shader compilation. Each handle deletes its object when it
// goes; a shader that fails to compile or link logs its driver message and
// yields program 0, which draws nothing. Main thread, with the context current.
#pragma once

#include "platform/gl/gl_api.h"

#include <cstdint>
#include <string_view>
#include <utility>

namespace simit::gl {

template <void (*Delete)(GLuint)>
class Handle {
public:
    Handle() = default;
    explicit Handle(GLuint id) : id_(id) {}
    ~Handle() { reset(); }
    Handle(Handle&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    Handle& operator=(Handle&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    GLuint get() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    void reset() {
        if (id_) Delete(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

inline void deleteBuffer(GLuint id) { glDeleteBuffers(1, &id); }
inline void deleteVertexArray(GLuint id) { glDeleteVertexArrays(1, &id); }
inline void deleteTexture(GLuint id) { glDeleteTextures(1, &id); }
inline void deleteProgram(GLuint id) { glDeleteProgram(id); }
inline void deleteFramebuffer(GLuint id) { glDeleteFramebuffers(1, &id); }
inline void deleteRenderbuffer(GLuint id) { glDeleteRenderbuffers(1, &id); }

using Buffer = Handle<deleteBuffer>;
using VertexArray = Handle<deleteVertexArray>;
using TextureObject = Handle<deleteTexture>;
using Program = Handle<deleteProgram>;
using Framebuffer = Handle<deleteFramebuffer>;
using Renderbuffer = Handle<deleteRenderbuffer>;

inline Buffer makeBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return Buffer(id);
}
inline VertexArray makeVertexArray() {
    GLuint id = 0;
    glGenVertexArrays(1, &id);
    return VertexArray(id);
}
inline TextureObject makeTexture() {
    GLuint id = 0;
    glGenTextures(1, &id);
    return TextureObject(id);
}

// Uploads an image of `channels` bytes per pixel (1 or 4) with its mipmap
// chain, the levels halved on the CPU with a box filter: a driver's own
// mipmap generation can cost a shader compilation on first use (Mesa's
// software rasteriser spends tens of milliseconds there). At most
// `maxLevel` levels below the image. Binds the texture to GL_TEXTURE_2D.
void uploadMipmapped(GLuint texture, int channels, int width, int height, const std::uint8_t* pixels,
                     int maxLevel = 16);

// Compiles and links a vertex and a fragment shader, each given without its
// version line (kShaderPrefix goes first); `name` labels the log line.
Program makeProgram(std::string_view name, const char* vertexSource, const char* fragmentSource);

}  // namespace simit::gl
