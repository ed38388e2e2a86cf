// The second floor the desktop game is measured against: what any game pays
// for the driver's shader machinery. It opens the same window as the game
// (OpenGL 3.3 core, double-buffered, 24-bit depth, no multisample buffers,
// resizable, high-DPI), asks for the same swap interval, compiles one lit,
// textured shader (the light worked out per vertex, as the game's own, a
// mipmapped 256 × 256 picture, fog and a vignette) and draws it every frame
// as a full-screen quad with the depth test on, with at most two presented
// frames left to the driver (the game's own fence ring, frames_in_flight.h).
// Prints the time from process start to the first presented frame and the
// resident memory, then (with --frames N) keeps drawing N frames and prints
// the mean frame time and the 95th and 99th percentile frame interval.
//   floor_sdl_gl_shaded [--size WxH] [--frames N] [--no-vsync] [--frames-in-flight N]
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/desktop/process_clock.h"
#include "platform/gl/frames_in_flight.h"

namespace {

const char* kVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
uniform vec3 uLightDir;
out vec2 vUv;
out vec4 vTint;
out vec3 vFog;
void main() {
    vec3 n = normalize(vec3(aPos * 0.3, 1.0));
    float ndl = max(dot(n, uLightDir), 0.0);
    vec3 light = vec3(1.0, 0.96, 0.90) * (0.72 * ndl) + vec3(0.40, 0.36, 0.32);
    float fog = smoothstep(-1.0, 3.0, aPos.y);
    vUv = aPos * 2.0 + 2.0;
    vTint = vec4(light * (1.0 - fog * 0.5), 1.0);
    vFog = vec3(0.16, 0.10, 0.07) * fog * 0.5;
    gl_Position = vec4(aPos, 0.5, 1.0);
}
)";

const char* kFs = R"(#version 330 core
in vec2 vUv;
in vec4 vTint;
in vec3 vFog;
uniform sampler2D uTex;
uniform vec4 uVignette;
out vec4 frag;
void main() {
    vec4 texel = texture(uTex, vUv);
    vec3 c = texel.rgb * vTint.rgb + vFog;
    vec2 p = gl_FragCoord.xy * uVignette.xy - 1.0;
    c *= 1.0 - clamp(dot(p, p) * uVignette.z - uVignette.w, 0.0, 0.28);
    frag = vec4(c, texel.a * vTint.a);
}
)";

GLuint compile(GLenum kind, const char* source) {
    const GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "floor: shader: %s\n", log);
    }
    return s;
}

// A wood-like 256 × 256 picture with its mipmap chain, as the game's tables.
void uploadTexture() {
    constexpr int kSize = 256;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSize * kSize) * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float grain = 0.5f + 0.5f * std::sin(static_cast<float>(x) * 0.21f + std::sin(static_cast<float>(y) * 0.05f) * 3);
            std::uint8_t* p = &px[static_cast<std::size_t>(y * kSize + x) * 4];
            p[0] = static_cast<std::uint8_t>(170 + 60 * grain);
            p[1] = static_cast<std::uint8_t>(120 + 40 * grain);
            p[2] = static_cast<std::uint8_t>(70 + 20 * grain);
            p[3] = 255;
        }
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    // The chain halved on the CPU, as the game's uploads are.
    int w = kSize;
    for (int level = 1; w > 1; ++level) {
        const int half = w / 2;
        std::vector<std::uint8_t> next(static_cast<std::size_t>(half * half) * 4);
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x)
                for (int c = 0; c < 4; ++c) {
                    const auto at = [&](int xx, int yy) { return px[static_cast<std::size_t>((yy * w + xx) * 4 + c)]; };
                    next[static_cast<std::size_t>((y * half + x) * 4 + c)] = static_cast<std::uint8_t>(
                        (at(2 * x, 2 * y) + at(2 * x + 1, 2 * y) + at(2 * x, 2 * y + 1) + at(2 * x + 1, 2 * y + 1)) / 4);
                }
        px = std::move(next);
        w = half;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, w, w, 0, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace

int main(int argc, char** argv) {
    int w = 720, h = 1280, frames = 0, inFlight = 2;
    bool vsync = true;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &w, &h);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--frames-in-flight") && i + 1 < argc) inFlight = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--no-vsync")) vsync = false;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0 && SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    SDL_Window* win = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext ctx = win ? SDL_GL_CreateContext(win) : nullptr;
    if (!ctx) {
        std::fprintf(stderr, "floor: %s\n", SDL_GetError());
        return 1;
    }
    if (vsync) {
        if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    int pw = w, ph = h;
    SDL_GL_GetDrawableSize(win, &pw, &ph);

    const GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVs));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFs));
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        std::fprintf(stderr, "floor: the shader does not link\n");
        return 1;
    }
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);
    glUniform3f(glGetUniformLocation(program, "uLightDir"), 0.24f, 0.93f, -0.33f);
    glUniform4f(glGetUniformLocation(program, "uVignette"), 2.0f / static_cast<float>(pw), 2.0f / static_cast<float>(ph),
                0.14f, 0.042f);
    uploadTexture();
    const float quad[] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glClearColor(40 / 255.0f, 26 / 255.0f, 18 / 255.0f, 1);
    {
    simit::gl::FramesInFlight fences(inFlight);
    const auto draw = [&] {
        glViewport(0, 0, pw, ph);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(win);
        fences.presented();
    };

    draw();
    glFinish();
    std::printf("first_frame_ms %.1f\n", simit::sinceProcessStart_ms());
    std::printf("presented_wall_ms %.3f\n", simit::wallClock_ms());
    std::printf("rss_kb %ld\n", simit::resident_kb());
    if (frames > 0) {
        std::vector<double> intervals;
        intervals.reserve(static_cast<std::size_t>(frames));
        const auto t0 = std::chrono::steady_clock::now();
        auto last = t0;
        for (int i = 0; i < frames; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {}
            draw();
            const auto now = std::chrono::steady_clock::now();
            intervals.push_back(std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        }
        glFinish();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::sort(intervals.begin(), intervals.end());
        const auto at = [&](double share) {
            return intervals[std::min(intervals.size() - 1, static_cast<std::size_t>(share * static_cast<double>(intervals.size())))];
        };
        std::printf("frame_ms %.3f\nfps %.1f\np95_ms %.2f\np99_ms %.2f\n", ms / frames, 1000.0 * frames / ms, at(0.95),
                    at(0.99));
    }
    }  // the fences go while the context is current
    SDL_GL_DeleteContext(ctx);
    SDL_DestroyWindow(win);
    SDL_Quit();
    return 0;
}
