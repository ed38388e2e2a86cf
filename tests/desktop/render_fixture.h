// A window on SDL's offscreen driver with the real renderer attached to an
// engine: what the render tests draw into and read back.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl/gl_renderer.h"
#include "platform/desktop/sdl_window.h"
#include "platform/engine.h"

struct OffscreenRender {
    explicit OffscreenRender(int width = 360, int height = 640, int samples = 0) {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window = simit::SdlWindow::open({.width = width, .height = height, .rememberPlacement = false, .vsync = false});
        if (!window) return;
        renderer = std::make_unique<simit::GlRenderer>(
            simit::RendererOptions{.assetsFolder = SIMIT_BINARY_DIR "/assets", .samples = samples});
        engine = std::make_unique<simit::Engine>(7);
        engine->setRenderer(renderer.get());
        engine->screen().width = window->pixelWidth();
        engine->screen().height = window->pixelHeight();
    }
    ~OffscreenRender() {
        engine.reset();
        renderer.reset();
        window.reset();
    }
    // Runs a frame and reads it back.
    void draw(float dt = 1.0f / 60) {
        engine->frame(dt);
        renderer->readFrame(pixels, width, height);
    }
    // Pixel at x, y counted from the top left.
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }

    std::unique_ptr<simit::SdlWindow> window;
    std::unique_ptr<simit::GlRenderer> renderer;
    std::unique_ptr<simit::Engine> engine;
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
};
