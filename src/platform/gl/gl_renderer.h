// The OpenGL 3.3 core / WebGL 2 renderer: draws the scene from the main camera and then the
// UI canvas over it, into the current context's default framebuffer of the
// engine's screen size.
//   scene  opaque meshes ("Standard": main texture × colour × vertex colour,
//          a soft light from above, a little ambient, glossiness as a
//          specular term, fog toward the far floor, a soft vignette), then transparent meshes
//          and sprites back to front (sprites by sorting order first)
//   UI     images (sprite or plain colour, rounded
//          corners) and text labels in the canvas's drawing order
// GPU copies: textures keyed by the Texture's address and re-uploaded when its
// version changes, meshes uploaded once per MeshData; copies whose source is
// gone are dropped. A shader that fails to build logs once and draws nothing.
// The frame loop's buffers are kept between frames (no allocation per frame
// once warm). Main thread, with the GL context current.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gl/gl_font.h"
#include "platform/gl/gl_objects.h"
#include "platform/engine.h"
#include "platform/render.h"

namespace simit {

struct BakedFonts {
    BakedFont regular, bold;
};
// Bakes DejaVu Sans and its bold from the assets' Fonts folder, else Debian's fonts. Any thread.
BakedFonts bakeFonts(const std::string& assetsFolder);

struct RendererOptions {
    std::string assetsFolder{};  // Fonts/DejaVuSans.ttf is looked for here first
    float fogStart = 45;       // world units from the camera
    float fogEnd = 140;
    float vignette = 0.28f;    // darkening at the corners, 0 turns it off
    int samples = 0;           // multisampling into an offscreen buffer; 0: straight to the window
    // Fonts baked beforehand (bakeFonts on another thread); baked here when not given.
    std::shared_future<BakedFonts> fonts{};
};


class GlRenderer : public Renderer {
public:
    explicit GlRenderer(RendererOptions options = {});
    ~GlRenderer() override;

    void render(Engine& engine) override;

    // The last drawn frame as RGBA, top row first (read before the buffers are swapped).
    bool readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // Reads the frame and writes it as PNG; false with an error line on failure.
    bool saveScreenshot(const std::string& path) const;

    std::size_t cachedTextures() const { return textures_.size(); }
    std::size_t cachedMeshes() const { return meshes_.size(); }

private:
    struct GpuMesh {
        std::weak_ptr<const MeshData> source;
        gl::VertexArray vao;
        gl::Buffer vertices, indices;
        GLsizei count = 0;
    };
    struct GpuTexture {
        std::weak_ptr<Texture> source;
        gl::TextureObject texture;
        std::uint64_t version = 0;
    };
    struct Blended {
        std::size_t model;  // index into models_
        const class MeshRenderer* mesh;
        const class SpriteRenderer* sprite;
        int order;
        float depth;
    };
    struct UiVertex {
        float x, y, u, v;
    };
    struct UiCommand {
        int mode;  // 0 colour, 1 sprite, 2 text
        GLuint texture;
        Color color;
        Rect rect;
        float radius;
        GLint first;
        GLsizei count;
        Rect clip;  // canvas units: what lies outside is not drawn (a scroll area's content)
    };

    GLuint textureFor(const std::shared_ptr<Texture>& t);
    const GpuMesh* meshFor(const std::shared_ptr<const MeshData>& m);
    void drawScene(Engine& engine, int width, int height);
    void drawMesh(const MeshRenderer& r, const Matrix4& model);
    void drawSprite(const SpriteRenderer& r, const Matrix4& model);
    void drawUi(Engine& engine, int width, int height);
    Rect clip_{0, 0, 1e9f, 1e9f};  // the clip of the quads being added
    void addQuad(int mode, GLuint texture, Color color, const Rect& rect, float radius, float u0, float v0, float u1,
                 float v1);
    void dropStale();
    void prepareTarget(int width, int height);

    RendererOptions options_;
    gl::Program meshProgram_, uiProgram_;
    struct {
        GLint model, viewProj, normal, uvRect, color, gloss, unlit, camPos, fogColor, fogRange, lightDir, vignette;
    } mu_{};
    struct {
        GLint canvas, mode, color, rect, radius, pixelsPerUnit;
    } uu_{};
    gl::TextureObject white_;
    std::shared_ptr<MeshData> quad_;
    gl::VertexArray uiVao_;
    gl::Buffer uiBuffer_;
    GlFont regular_, bold_;
    gl::Framebuffer msaaFbo_;
    gl::Renderbuffer msaaColor_, msaaDepth_;
    int msaaWidth_ = 0, msaaHeight_ = 0;

    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::vector<Matrix4> models_;
    std::vector<Blended> blended_;
    std::vector<UiVertex> uiVertices_;
    std::vector<UiCommand> uiCommands_;
    std::vector<GlyphQuad> glyphs_;
    int width_ = 0, height_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace simit
