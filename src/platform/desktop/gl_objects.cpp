/*
 * Compiles a vertex and a fragment shader and links them into a program. A failure at either stage
 * is logged with the driver's message, its GL objects are deleted, and the caller gets an empty
 * Program.
 */
#include "platform/desktop/gl_objects.h"

#include <string>

#include "platform/log.h"

namespace simit::gl {

namespace {

// Returns 0, which GL never uses for a real shader, on failure.
GLuint compile(std::string_view name, GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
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

Program makeProgram(std::string_view name, const char* vs, const char* fs) {
    const GLuint v = compile(name, GL_VERTEX_SHADER, vs);
    const GLuint f = compile(name, GL_FRAGMENT_SHADER, fs);
    // Checked after both compilations, so errors in both shaders are logged in one run.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return Program();
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // An attached shader is only marked for deletion; it goes when the program does.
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
