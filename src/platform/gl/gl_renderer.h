// The OpenGL 3.3 core / WebGL 2 renderer: draws the scene from the main camera and then the
// UI canvas over it, into the current context's default framebuffer of the
// engine's screen size.
//   scene  opaque meshes ("Standard": main texture × colour × vertex colour,
//          two-sided unless the mesh says it is closed,
//          a soft light from above, a little ambient, glossiness as a
//          specular term, fog toward the far floor, a soft vignette), then transparent meshes
//          and sprites back to front (sprites by sorting order first)
//   UI     images (sprite or plain colour, rounded
//          corners) and text labels in the canvas's drawing order
// GPU copies: textures keyed by the Texture's address and re-uploaded when its
// version changes (their pixels let go after the upload unless kept), meshes uploaded once per MeshData; copies whose source is
// gone are dropped. A shader that fails to build logs once and draws nothing.
// Meshes and sprites wholly outside the view are left out (by their bounds,
// frustum.h). Sprites (crumbs, shadows, effects) go into one streamed vertex
// buffer a frame, and neighbours in drawing order with the same texture are
// one draw call. Text layouts are kept while a label's text, size and box
// size stay the same.
// The scene can be drawn at a share of the screen's pixels each way
// (setSceneScale, while frames miss the display's rate): into a buffer of its
// own, stretched over the screen, the UI then drawn over it at every pixel.
// That buffer is kept only while the scale is below 1.
// The frame loop's buffers are kept between frames (no allocation per frame
// once warm). Main thread, with the GL context current.
#pragma once

#include <array>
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
// Bakes the game's two faces (DejaVu Sans and its bold, cut to the baked
// letters) from the assets' Fonts folder, else Debian's full fonts. Any thread.
BakedFonts bakeFonts(const std::string& assetsFolder);

struct RendererOptions {
    std::string assetsFolder{};  // Fonts/DejaVuSans-Game.ttf is looked for here first
    float fogStart = 45;       // world units from the camera
    float fogEnd = 140;
    float vignette = 0.28f;    // darkening at the corners, 0 turns it off
    int samples = 0;           // multisampling into an offscreen buffer; 0: straight to the window
    // Fonts baked beforehand (bakeFonts on another thread); baked here when not given.
    std::shared_future<BakedFonts> fonts{};
    bool cull = true;          // leave out what lies wholly outside the view
    // Drawn on the CPU: meshes sample their textures bilinearly from the full-size
    // picture alone. The game's mesh textures are drawn larger than they are, so
    // the smaller levels are never seen, and there the trilinear filter costs
    // about a fifth of a play frame. Sprites and the UI keep their filtering.
    bool softwareRasteriser = false;
    // false: a texture's pixels are let go once the driver has its copy
    // (their width and height stay; new pixels come with a new version). Kept
    // where the context can be lost and everything made anew (a browser's).
    bool keepPictures = true;
};

// What the last frame drew.
struct RenderStats {
    int meshesDrawn = 0, meshesCulled = 0;
    int spritesDrawn = 0, spritesCulled = 0;
    int sceneDrawCalls = 0;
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
    const RenderStats& lastFrame() const { return stats_; }
    void setCulling(bool on) { options_.cull = on; }
    // The share of the screen's pixels each way the 3D scene is drawn at, 0.25 to 1; the UI keeps every pixel.
    void setSceneScale(float scale);
    float sceneScale() const { return sceneScale_; }

private:
    void uploadFonts();  // the baked fonts, once, before the first frame is drawn
    struct GpuMesh {
        std::weak_ptr<const MeshData> source;
        gl::VertexArray vao;
        gl::Buffer vertices, indices;
        GLsizei count = 0;
        bool closed = false;               // its back faces are left out
        Vector3 lo{0, 0, 0}, hi{0, 0, 0};  // bounds of the vertices, local units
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
        std::uint32_t quad;  // a sprite's place in the streamed sprite buffer
    };
    // A label's glyphs laid out in a box at the origin, kept while its inputs stay the same.
    struct TextLayout {
        std::string text;
        float size = 0, width = 0, height = 0;
        int align = 0;
        bool wrap = false;
        const GlFont* font = nullptr;
        std::uint64_t usedInFrame = 0;
        std::vector<GlyphQuad> glyphs;
    };
    // The camera's matrices for the frame being drawn.
    struct SceneView {
        Matrix4 view{1.0f}, viewProj{1.0f};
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
    // A frame's two ways: the scene at every pixel, resolved into the window; or the scene into
    // smaller buffers (made first, and given up for every pixel when the driver refuses them),
    // then stretched over the window. The UI is drawn over either.
    void drawSceneAtEveryPixel(Engine& engine, float aspect);
    void prepareSmallerScene(int width, int height);
    void drawSceneSmaller(Engine& engine, int width, int height, float aspect);
    void stretchSceneOverWindow();
    // The scene's steps: clear and set the frame's uniforms (false: nothing to draw
    // from), gather from the render list, sort what is blended, upload the sprites' quads, draw.
    void drawScene(Engine& engine, int width, int height, float aspect);
    bool beginScene(Engine& engine, int width, int height, float aspect, SceneView& v);
    void gatherScene(const Scene& scene, const SceneView& v);
    void gatherMesh(const MeshRenderer& r, const GameObject& obj, const SceneView& v);
    void gatherSprite(const SpriteRenderer& r, const GameObject& obj, const SceneView& v);
    void sortBlended();
    void uploadSprites();
    void drawBlended();
    void drawMesh(const MeshRenderer& r, const Matrix4& model);
    void addSpriteQuad(const SpriteRenderer& r, const Matrix4& model);
    void drawSprites(std::size_t first, std::size_t count, GLuint texture);
    const std::vector<GlyphQuad>& layoutFor(const Text& text, GlFont& font, float size, const Rect& box);
    // The UI's steps: gather the quads from the UI system's draw list, upload, draw.
    void drawUi(Engine& engine, int width, int height);
    void gatherUi(Scene& scene);
    void addImage(const Image& img, const Rect& r);
    void addText(const Text& txt, const RectTransform& rt);
    void uploadUi();
    void drawUiCommands(const CanvasFit& fit, int width, int height);
    Rect clip_{0, 0, 1e9f, 1e9f};  // the clip of the quads being added
    void addQuad(int mode, GLuint texture, Color color, const Rect& rect, float radius, float u0, float v0, float u1,
                 float v1);
    void dropStale();
    void prepareTarget(int width, int height);
    void prepareScaledTarget(int width, int height);

    RendererOptions options_;
    gl::Program meshProgram_;
    struct UiProgram {
        bool built = false;
        gl::Program program;
        GLint canvas = -1, color = -1, rect = -1, radius = -1, pixelsPerUnit = -1, look = -1;
        void build(const std::string& defines);
    };
    std::array<UiProgram, 6> uiPrograms_{};  // each look's own, by quad kind and rounded corners
    UiProgram uiGeneral_;                     // every look: the first frame's, and a look's until its own is built
    bool uiProgramBuiltThisFrame_ = false;
    // The program to draw a quad of this kind with; null when none can be built.
    UiProgram* uiProgram(int look, bool rounded);
    struct {
        GLint model, viewProj, normal, uvRect, color, gloss, unlit, camPos, fogColor, fogRange, lightDir, vignette,
            vignetteMost;
    } mu_{};
    gl::TextureObject white_;
    std::array<GLuint, 2> meshSamplers_{};  // clamped, repeating; only on a software rasteriser
    gl::VertexArray spriteVao_;
    gl::Buffer spriteVertexBuffer_, spriteIndexBuffer_;
    std::size_t spriteIndexQuads_ = 0;  // quads the index buffer covers
    gl::VertexArray uiVao_;
    gl::Buffer uiBuffer_;
    GlFont regular_, bold_;
    bool fontsUploaded_ = false;
    gl::Framebuffer msaaFbo_;
    gl::Renderbuffer msaaColor_, msaaDepth_;
    int msaaWidth_ = 0, msaaHeight_ = 0;
    // The scene drawn smaller: its colour (and depth, without multisampling), stretched over the window.
    float sceneScale_ = 1;
    gl::Framebuffer scaledFbo_;
    gl::TextureObject scaledColor_;
    gl::Renderbuffer scaledDepth_;
    gl::Program stretchProgram_;  // built when first needed
    int scaledWidth_ = 0, scaledHeight_ = 0;

    std::unordered_map<const MeshData*, GpuMesh> meshes_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::vector<Matrix4> models_;
    std::vector<Blended> opaque_;   // drawn in scene order
    std::vector<Blended> blended_;  // sorted back to front
    std::vector<UiVertex> uiVertices_;
    std::vector<UiCommand> uiCommands_;
    std::vector<Vertex> spriteVertices_;
    std::vector<std::uint32_t> spriteIndices_;
    std::unordered_map<const Text*, TextLayout> layouts_;
    std::vector<UiDrawItem> uiItems_;
    RenderStats stats_;
    int width_ = 0, height_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace simit
