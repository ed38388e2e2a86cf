// The OpenGL API the renderer is written against, chosen per backend: the
// desktop's GL 3.3 core through libepoxy, or WebGL 2 through the GLES 3.0
// headers under Emscripten. The shaders carry no version line: makeProgram
// puts this backend's in front (GLSL 3.30 core, or GLSL ES 3.00 with a
// default float precision).
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace simit::gl {

#ifdef __EMSCRIPTEN__
inline constexpr const char* kShaderPrefix = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
inline constexpr const char* kShaderPrefix = "#version 330 core\n";
#endif

}  // namespace simit::gl
