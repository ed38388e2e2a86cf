// The page's canvas and its WebGL 2 context (GLSL ES 3.00 for the shared
// renderer). The page's style sets the canvas's size on the page; its
// drawing buffer is kept at that size times the device's pixel ratio,
// rounded, checked every frame (a resize, a turn of the phone, a zoom), so
// the picture is drawn at the screen's own pixels. The density handed to the
// engine is 96 per CSS pixel times that ratio, as a phone reports it. While
// frames miss the display's rate, the ratio can be lowered (setDrawScale,
// draw_scale.h decides) and raised again; the density and the pixels a point
// follow it, so the layout keeps its size on the page. The page's safe area
// (the CSS env(safe-area-inset-*) the viewport-fit=cover page gets from a
// notched phone) is read with the size, as drawn pixels along each edge. No
// alpha (the page behind never shows through), a depth buffer, and the
// browser's own antialiasing below a pixel ratio of 2. A browser without
// WebGL 2 gets no canvas (nullptr, an error line, the page's hook). Main
// thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/screen.h"

namespace simit::web {

class Canvas {
public:
    static std::unique_ptr<Canvas> open(const std::string& selector);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    // Matches the drawing buffer to the canvas's size on the page; true when it changed.
    bool fitToPage();
    // Draws `scale` of the device's pixel ratio (0 to 1), never fewer pixels
    // than the page's own; the browser stretches the picture to the page.
    void setDrawScale(float scale) { drawScale_ = scale; }
    // The smallest scale that still keeps a pixel per CSS pixel.
    float lowestDrawScale() const { return deviceRatio_ > 1 ? 1.0f / deviceRatio_ : 1.0f; }
    float pixelRatio() const { return ratio_; }
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    double cssWidth() const { return cssWidth_; }
    double cssHeight() const { return cssHeight_; }
    float dpi() const { return 96.0f * ratio_; }
    // The edges a notch, rounded corners or a home indicator keep, in drawn pixels.
    const Insets& safeArea() const { return insets_; }
    bool contextLost() const;
    // Drawn by a software rasteriser (a browser without GPU access draws
    // WebGL on the CPU), where every vertex and pixel costs CPU time.
    bool softwareRenderer() const { return software_; }
    const std::string& selector() const { return selector_; }

    Canvas() = default;  // use open()

private:
    std::string selector_;
    int context_ = 0;
    int pixelWidth_ = 0, pixelHeight_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
    float ratio_ = 1;  // drawn pixels per CSS pixel
    float deviceRatio_ = 1;
    float drawScale_ = 1;
    Insets insets_;
    bool software_ = false;
};

}  // namespace simit::web
