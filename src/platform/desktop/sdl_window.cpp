/*
 * Opens the SDL window with its OpenGL context, answers questions about size, density and refresh,
 * and carries the window's size and fullscreen flag from one run to the next. open() settles the
 * size from the defaults, the placement file and the options, in rising priority, then builds
 * window and context. windowed_ holds the last known size outside fullscreen; toggleFullscreen()
 * refreshes it and the destructor saves from it. The icon and controllers wait for
 * afterFirstFrame(), which the caller runs once a frame has been shown.
 */
#include "platform/desktop/sdl_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <sstream>
#include <string>

#include "platform/files.h"
#include "platform/image.h"
#include "platform/log.h"

namespace simit {

// Falls back to the default placement on every failure; only a missing file passes without a
// warning, as on a first run.
WindowPlacement readPlacement(const std::string& file) {
    WindowPlacement p;
    if (const auto swept = files::removeStaleTemporariesOf(file); !swept)
        log::warning("Leftover temporary window files cannot be cleared: {}", swept.message());
    const Result<std::string> read = files::readText(file, files::caps::kWindowPlacement);
    if (!read && read.code() == ErrorCode::Missing) return p;
    if (!read) {
        log::warning("window placement file {} cannot be used ({}); using the default size", file, read.message());
        return p;
    }
    std::istringstream in(*read);
    // Parsed into a second object, so a file that breaks off halfway cannot leave a mix of read
    // and default values in the result.
    WindowPlacement r;
    int fs = 0;
    // Both sides must lie in 100 to 16384: "450 800 0" gives a 450 by 800 window, while "90 800 0"
    // is refused whole and the default size used.
    if (!(in >> r.width >> r.height >> fs) || r.width < 100 || r.height < 100 || r.width > 16384 || r.height > 16384) {
        log::warning("window placement file {} is damaged; using the default size", file);
        return p;
    }
    r.fullscreen = fs != 0;
    return r;
}

void writePlacement(const std::string& file, const WindowPlacement& p) {
    if (file.empty()) return;
    // Through the same checked, atomic write as every other file: a temporary
    // of our own making (never a name someone may have planted), then a rename.
    const std::string text = std::to_string(p.width) + ' ' + std::to_string(p.height) + ' ' + (p.fullscreen ? "1" : "0") + '\n';
    if (const auto written = files::writeAtomic(file, text); !written)
        log::warning("The window's size cannot be remembered in {}: {}", file, written.message());
}

// An empty folder gives an empty path, which writePlacement takes as nothing to save.
std::string placementFile(const std::string& dir) {
    return dir.empty() ? std::string() : dir + "/window.txt";
}

namespace {

// Returns the window with its context in `ctx`, or null with nothing left to free: a window whose
// context fails is destroyed here.
SDL_Window* makeWindow(const WindowOptions& o, int w, int h, bool fullscreen, SDL_GLContext& ctx) {
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    SDL_Window* win = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!win) return nullptr;
    // No dragging it into a strip where the controls no longer fit; a smaller size asked
    // for (a screenshot's) is kept.
    SDL_SetWindowMinimumSize(win, std::min(w, kMinimumWidth), std::min(h, kMinimumHeight));
    ctx = SDL_GL_CreateContext(win);
    if (!ctx) {
        SDL_DestroyWindow(win);
        return nullptr;
    }
    return win;
}

// The window's icon from a PNG; the window keeps its own copy of the pixels.
void setIcon(SDL_Window* win, const std::string& path) {
    if (path.empty()) return;
    Result<PixelImage> icon = decodeImageFile(path, 1024);
    if (!icon) {
        log::warning("desktop: no window icon: {}", icon.message());
        return;
    }
    PixelImage& im = *icon;
    // The surface borrows the decoded pixels rather than copying them, so `icon` must outlive it;
    // a row is width * 4 bytes, one byte per channel.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(im.rgba.data(), im.width, im.height, 32, im.width * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log::warning("desktop: no window icon: {}", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(win, surface);
    SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& o) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO | SDL_INIT_EVENTS) != 0) {
        // Audio may be missing on a machine with no sound device; the picture still matters.
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log::error("desktop: SDL could not start: {}", SDL_GetError());
            return nullptr;
        }
        log::warning("desktop: no audio device ({}); running silent", SDL_GetError());
    }
    auto self = std::make_unique<SdlWindow>();
    self->remember_ = o.rememberPlacement;
    WindowPlacement place;
    self->placementFile_ = placementFile(o.configFolder);
    if (o.rememberPlacement) place = readPlacement(self->placementFile_);
    // A size asked for counts only when both sides are given; it replaces the remembered one but
    // leaves the remembered fullscreen flag alone.
    if (o.width > 0 && o.height > 0) {
        place.width = o.width;
        place.height = o.height;
    }
    // The option can only turn fullscreen on; false keeps what was remembered.
    if (o.fullscreen) place.fullscreen = true;
    // Kept even when starting in fullscreen, so there is a windowed size to save if the player
    // never leaves it.
    self->windowed_ = place;

    SDL_GLContext ctx = nullptr;
    SDL_Window* win = makeWindow(o, place.width, place.height, place.fullscreen, ctx);
    if (!win) {
        log::error("desktop: no OpenGL 3.3 core context: {}", SDL_GetError());
        SDL_Quit();
        return nullptr;
    }
    // From here the destructor releases window and context, so a later failure just returns.
    self->window_ = win;
    self->context_ = ctx;
    self->iconPath_ = o.iconPath;
    self->fullscreen_ = place.fullscreen;
    // Needs the context current, which creating it has done. The version comes as major * 10 +
    // minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        log::error("desktop: OpenGL {}.{} is too old; 3.3 is needed", epoxy_gl_version() / 10, epoxy_gl_version() % 10);
        return nullptr;
    }
    const std::string renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    self->software_ = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    if (o.vsync) {
        // -1 asks for adaptive sync, where a late frame is shown at once instead of waiting for
        // the next refresh; drivers without it get plain sync, 1.
        const bool interval = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        self->vsync_ = interval && driver != "offscreen" && driver != "dummy";
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    log::info("desktop: OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)), renderer);
    // Cleared once and handed to the driver now: a software rasteriser's threads
    // then touch the window's new buffers while the program goes on starting,
    // rather than in the first frame (about 3 ms of it at 720 x 1280).
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFlush();
    return self;
}

// The size is read while the window still exists, and the context goes before its window. In
// fullscreen the window's size is the display's, so the saved one stays windowed_.
SdlWindow::~SdlWindow() {
    if (window_ && remember_) {
        WindowPlacement p = windowed_;
        if (!fullscreen_) SDL_GetWindowSize(window_, &p.width, &p.height);
        p.fullscreen = fullscreen_;
        writePlacement(placementFile_, p);
    }
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

int SdlWindow::width() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int SdlWindow::height() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return h;
}
int SdlWindow::pixelWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int SdlWindow::pixelHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// Pixels per inch. A display reporting 10 or less is taken as giving no figure; the fallback for
// 450 points drawn as 900 pixels is 96 * 900 / 450 = 192.
float SdlWindow::dpi() const {
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) == 0 && ddpi > 10) return ddpi;
    // No figure from the display: a desktop's usual 96 per point, times the high-DPI scale.
    const int w = width();
    return w > 0 ? 96.0f * static_cast<float>(pixelWidth()) / static_cast<float>(w) : 96.0f;
}

// Asks for the window's own mode first, then the current mode of its display; a rate of 0 means
// unspecified and moves on to the next source.
double SdlWindow::refreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

void SdlWindow::toggleFullscreen() {
    // Must come before the switch, after which the window reports the fullscreen size.
    if (!fullscreen_) SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::warning("desktop: fullscreen switch failed: {}", SDL_GetError());
        // The window did not change, so the flag goes back; the destructor and the next toggle
        // rely on it.
        fullscreen_ = !fullscreen_;
    }
}

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::afterFirstFrame() {
    if (!iconPath_.empty()) {
        setIcon(window_, iconPath_);
        // Cleared so that another call does not decode and set the icon again.
        iconPath_.clear();
    }
    startControllers();
}

void SdlWindow::startControllers() {
    if (controllersStarted_) return;
    // Set before the attempt, so a failed start is not tried again.
    controllersStarted_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        log::warning("desktop: no game controllers: {}", SDL_GetError());
        return;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);  // closed by SDL_Quit
}

}  // namespace simit
