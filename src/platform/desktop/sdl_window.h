// The desktop window and its OpenGL 3.3 core context (through libepoxy).
// Owns the SDL window and the GL context; SDL itself is started by
// SdlWindow::open with only video, audio and events (game controllers are
// started later, lazily, because they can cost a second at start-up).
// Portrait 9:16 by default, resizable down to kMinimumWidth × kMinimumHeight
// points (or the size asked for, when that is smaller), high-DPI aware; fullscreen toggles
// with F11 and Alt+Enter (the desktop loop asks); the size and fullscreen
// flag are remembered in a small file in the config folder.
// Multisampling is asked for and dropped when the driver refuses it or is
// a software rasteriser (it would cost every frame more than it gives); a
// context below 3.3 core is refused with an error line and no window.
// Main thread only.
#pragma once

#include <memory>
#include <string>

struct SDL_Window;

namespace simit {

inline constexpr int kMinimumWidth = 320;  // points
inline constexpr int kMinimumHeight = 400;

struct WindowOptions {
    std::string title = "Simit";
    int width = 0;   // window points; 0: the remembered size, else 450 × 800
    int height = 0;
    bool fullscreen = false;
    bool rememberPlacement = true;  // read and write the placement file
    std::string configFolder;       // where the placement file lives; empty: nothing is remembered
    bool vsync = true;
    std::string iconPath;  // a PNG for the window's icon, set once the first frame is shown; empty or unreadable: the system's default
};

// The remembered placement: "width height fullscreen" in one line.
struct WindowPlacement {
    int width = 450;
    int height = 800;
    bool fullscreen = false;
};
WindowPlacement readPlacement(const std::string& file);
void writePlacement(const std::string& file, const WindowPlacement& p);
std::string placementFile(const std::string& configFolder);  // <config>/window.txt

class SdlWindow {
public:
    // nullptr (with an error line) when SDL, the window or the context cannot be made.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Size in window points (mouse coordinates) and in pixels (the framebuffer).
    int width() const;
    int height() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float dpi() const;
    // Mesa's llvmpipe or softpipe: every pixel costs CPU time.
    bool softwareRenderer() const { return software_; }
    // The driver took a swap interval and the surface is shown on a display
    // (the offscreen and dummy drivers never wait for one).
    bool vsyncClaimed() const { return vsync_; }
    // The display's refresh rate in Hz; 60 when it does not say.
    double refreshRate() const;

    void toggleFullscreen();
    void swap();
    // Starts the game-controller subsystem once (after the first frame).
    void startControllers();
    // What the first frame need not wait for, done once after it is shown:
    // the window's icon (a picture to decode) and the game controllers.
    void afterFirstFrame();

    SdlWindow() = default;  // use open()

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool software_ = false;
    bool vsync_ = false;
    bool fullscreen_ = false;
    bool controllersStarted_ = false;
    std::string iconPath_;  // set after the first frame, then cleared
    bool remember_ = true;
    std::string placementFile_;
    WindowPlacement windowed_;  // the size to come back to from fullscreen
};

}  // namespace simit
