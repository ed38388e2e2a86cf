#include "platform/gl/gl_renderer.h"

#include <cmath>

#include <algorithm>
#include <cstddef>

#include "platform/gl/frustum.h"
#include "platform/gl/png_file.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/transform.h"
#include "platform/ui.h"

namespace simit {

namespace {

// Light, specular and fog are worked out per vertex: on a software rasteriser
// the fragment stage is what a frame costs, and the game's surfaces (flat
// table tops, finely tessellated bagels and glasses) lose little by it.
const char* kMeshVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormal;
uniform vec4 uUvRect;
uniform vec4 uColor;
uniform float uGloss;
uniform float uUnlit;
uniform vec3 uCamPos;
uniform vec2 uFogRange;
uniform vec3 uLightDir;
// What the fragment stage needs, folded so that it is one multiply-add per
// channel:  colour = texel.rgb * vTint.rgb + texel.a * shine + fog colour * fog,
// alpha = texel.a * vTint.a.  The tint carries the material's and the
// vertex's colour, the light and the fog's share; the shine (grey) carries
// the specular term, which shows where a texel is opaque. Two vectors in
// all: a software rasteriser keeps each one's terms for every triangle of
// the frames it holds.
out vec4 vTint;
out vec4 vUvShineFog;  // xy: uv, z: shine, w: fog
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    // Texture rows are stored top first; mesh uvs count v from the bottom.
    vec2 uv = aUv * uUvRect.zw + uUvRect.xy;
    vec3 toEye = uCamPos - w.xyz;
    float dist = length(toEye);
    vec3 v = toEye / max(dist, 1e-4);
    vec3 light = vec3(1.0);
    float specular = 0.0;
    if (uUnlit < 0.5) {
        vec3 n = normalize(uNormal * aNormal);
        // The back of a one-sided surface is lit as its front.
        if (dot(n, v) < 0.0) n = -n;
        float ndl = max(dot(n, uLightDir), 0.0);
        vec3 sky = vec3(0.50, 0.47, 0.44);
        vec3 ground = vec3(0.30, 0.24, 0.20);
        light = vec3(1.0, 0.96, 0.90) * (0.72 * ndl) + mix(ground, sky, 0.5 + 0.5 * n.y);
        vec3 h = normalize(uLightDir + v);
        specular = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss * 0.55;
    }
    float fog = smoothstep(uFogRange.x, uFogRange.y, dist);
    vec4 tint = uColor * aColor;
    vTint = vec4(tint.rgb * light * (1.0 - fog), tint.a);
    vUvShineFog = vec4(uv.x, 1.0 - uv.y, specular * tint.a * (1.0 - fog), fog);
    gl_Position = uViewProj * w;
}
)";

const char* kMeshFs = R"(
in vec4 vTint;
in vec4 vUvShineFog;
uniform sampler2D uTex;
uniform vec3 uFogColor;
// The vignette's terms, worked out once a frame: xy turn a pixel's position
// into -1..1 across the view, z and w scale its squared distance from the
// centre, and the darkening is held to strength uVignetteMost.
uniform vec4 uVignette;
uniform float uVignetteMost;
out vec4 frag;
void main() {
    vec4 texel = texture(uTex, vUvShineFog.xy);
    vec3 c = texel.rgb * vTint.rgb + texel.a * vUvShineFog.z + uFogColor * vUvShineFog.w;
    // A soft darkening toward the corners, folded in here to spare a full-screen pass.
    vec2 p = gl_FragCoord.xy * uVignette.xy - 1.0;
    c *= 1.0 - clamp(dot(p, p) * uVignette.z - uVignette.w, 0.0, uVignetteMost);
    frag = vec4(c, texel.a * vTint.a);
}
)";

// Positions arrive in canvas units with y up: on a canvas 800 wide, x = 200 becomes 200 / 800 * 2
// - 1 = -0.5. The unscaled position is passed on as well, because the rounded corners are measured
// in canvas units.
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
uniform vec2 uCanvas;
out vec2 vPos;
out vec2 vUv;
void main() {
    vPos = aPos;
    vUv = aUv;
    gl_Position = vec4(aPos / uCanvas * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The UI's programs. The general one (GENERAL 1) draws every look, told apart
// by the draw's uniforms. On a software rasteriser a branch on a uniform still
// costs every pixel, and the UI's panels and round buttons are much of a
// frame's pixels, so there each look also has a program of its own, chosen by
// the preprocessor (LOOK 0 colour, 1 picture, 2 letters; ROUNDED 0 or 1), with
// the same arithmetic. Such a rasteriser also builds each program's code on
// its first draw (about 2.5 ms apiece): the general program draws the first
// frame, and each look until its own program is built.
const char* kUiFs = R"(
in vec2 vPos;
in vec2 vUv;
uniform sampler2D uTex;
uniform vec4 uColor;
uniform vec4 uRect;
uniform float uRadius;
uniform float uPixelsPerUnit;
uniform int uLook;
out vec4 frag;
float roundedCover() {
    vec2 half_ = uRect.zw * 0.5;
    vec2 q = abs(vPos - uRect.xy - half_) - half_ + vec2(uRadius);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - uRadius;
    return clamp(0.5 - d * uPixelsPerUnit, 0.0, 1.0);
}
void main() {
    vec4 c = uColor;
#if GENERAL
    if (uLook == 1) c *= texture(uTex, vUv);
    else if (uLook == 2) c.a *= texture(uTex, vUv).r;
    if (uRadius > 0.0) c.a *= roundedCover();
#else
#if LOOK == 1
    c *= texture(uTex, vUv);
#elif LOOK == 2
    c.a *= texture(uTex, vUv).r;
#endif
#if ROUNDED
    c.a *= roundedCover();
#endif
#endif
    frag = c;
}
)";

// The scene drawn smaller, stretched over the window: one triangle that
// covers it, made from the vertex's index (no buffer), sampled bilinearly.
const char* kStretchVs = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kStretchFs = R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 frag;
void main() {
    frag = vec4(texture(uScene, vUv).rgb, 1.0);
}
)";

// Maps a unit square centred on the origin to the sprite's place in the world. The pivot shift is
// applied first, while the square still has side 1: a pivot of (0.5, 0) moves it up by 0.5, so its
// bottom edge sits on the transform's position whatever the size.
Matrix4 spriteModel(const Transform& t, const Sprite& s) {
    const Vector2 size = s.worldSize();
    return t.localToWorld() *
           glm::scale(Matrix4(1.0f), Vector3(size.x, size.y, 1)) *
           glm::translate(Matrix4(1.0f), Vector3(0.5f - s.pivot.x, 0.5f - s.pivot.y, 0));
}

// The attribute layout of a mesh Vertex, for the vertex array bound now.
void bindVertexLayout() {
    // The vertex array records the buffer bound to GL_ARRAY_BUFFER at this moment, so the caller
    // must bind both before calling. The locations below must agree with those declared in
    // kMeshVs.
    const auto attrib = [](GLuint i, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(Vertex, position));
    attrib(1, 3, offsetof(Vertex, normal));
    attrib(2, 2, offsetof(Vertex, uv));
    attrib(3, 4, offsetof(Vertex, color));
}

}  // namespace

GlRenderer::GlRenderer(RendererOptions options) : options_(std::move(options)) {
    meshProgram_ = gl::makeProgram("Standard", kMeshVs, kMeshFs);
    if (meshProgram_) {
        const GLuint p = meshProgram_.get();
        mu_ = {glGetUniformLocation(p, "uModel"),    glGetUniformLocation(p, "uViewProj"),
               glGetUniformLocation(p, "uNormal"),   glGetUniformLocation(p, "uUvRect"),
               glGetUniformLocation(p, "uColor"),    glGetUniformLocation(p, "uGloss"),
               glGetUniformLocation(p, "uUnlit"),    glGetUniformLocation(p, "uCamPos"),
               glGetUniformLocation(p, "uFogColor"), glGetUniformLocation(p, "uFogRange"),
               glGetUniformLocation(p, "uLightDir"), glGetUniformLocation(p, "uVignette"),
               glGetUniformLocation(p, "uVignetteMost")};
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uTex"), 0);
    }
    glUseProgram(0);

    if (options_.softwareRasteriser) {
        glGenSamplers(2, meshSamplers_.data());
        for (std::size_t i = 0; i < meshSamplers_.size(); ++i) {
            const GLint wrap = i == 1 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glSamplerParameteri(meshSamplers_[i], GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glSamplerParameteri(meshSamplers_[i], GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glSamplerParameteri(meshSamplers_[i], GL_TEXTURE_WRAP_S, wrap);
            glSamplerParameteri(meshSamplers_[i], GL_TEXTURE_WRAP_T, wrap);
        }
    }

    white_ = gl::makeTexture();
    const std::uint8_t px[4] = {255, 255, 255, 255};
    glBindTexture(GL_TEXTURE_2D, white_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // Sprites: world-space quads streamed every frame, drawn with the mesh program.
    spriteVao_ = gl::makeVertexArray();
    spriteVertexBuffer_ = gl::makeBuffer();
    spriteIndexBuffer_ = gl::makeBuffer();
    glBindVertexArray(spriteVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, spriteVertexBuffer_.get());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer_.get());
    bindVertexLayout();
    glBindVertexArray(0);

    uiVao_ = gl::makeVertexArray();
    uiBuffer_ = gl::makeBuffer();
    glBindVertexArray(uiVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.get());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);

    if (options_.samples > 0) {
        GLint most = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &most);
        options_.samples = std::min(options_.samples, static_cast<int>(most));
    }

    models_.reserve(256);
    blended_.reserve(256);
    uiVertices_.reserve(4096);
    uiCommands_.reserve(256);
    spriteVertices_.reserve(1024);
    opaque_.reserve(256);
    uiItems_.reserve(256);
}

GlRenderer::~GlRenderer() {
    if (meshSamplers_[0]) glDeleteSamplers(static_cast<GLsizei>(meshSamplers_.size()), meshSamplers_.data());
}

BakedFonts bakeFonts(const std::string& assetsFolder) {
    const std::string a = assetsFolder.empty() ? std::string() : assetsFolder + "/Fonts/";
    BakedFonts f;
    // The two faces side by side: baking is most of the renderer's start-up
    // (one after the other in a build without threads, the web's).
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    constexpr std::launch beside = std::launch::deferred;
#else
    constexpr std::launch beside = std::launch::async;
#endif
    auto bold = std::async(beside, [a] {
        return bakeFont({a + "DejaVuSans-Bold-Game.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"});
    });
    f.regular = bakeFont({a + "DejaVuSans-Game.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"});
    f.bold = bold.get();
    return f;
}

// Leaves the framebuffer that the frame is drawn into bound: the window's own, or the multisampled
// one that render copies to the window at the end.
void GlRenderer::prepareTarget(int width, int height) {
    if (options_.samples <= 0) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    // Storage is made again only when the window's size has changed, since a renderbuffer has a
    // fixed size.
    if (!msaaFbo_ || msaaWidth_ != width || msaaHeight_ != height) {
        GLuint ids[2] = {};
        glGenRenderbuffers(2, ids);
        // Assigning to the handles deletes the renderbuffers of the previous size.
        msaaColor_ = gl::Renderbuffer(ids[0]);
        msaaDepth_ = gl::Renderbuffer(ids[1]);
        glBindRenderbuffer(GL_RENDERBUFFER, ids[0]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, options_.samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, ids[1]);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, options_.samples, GL_DEPTH_COMPONENT24, width, height);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        msaaFbo_ = gl::Framebuffer(fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        // Both attachments must have the same sample count and size for the framebuffer to be
        // complete.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, ids[0]);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, ids[1]);
        msaaWidth_ = width;
        msaaHeight_ = height;
        // Setting samples to 0 makes the choice last: later frames take the early return above,
        // and render skips its copy.
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            log::warning("renderer: no multisampled buffer on this driver; drawing without multisampling");
            options_.samples = 0;
            msaaFbo_.reset();
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_.get());
}

GLuint GlRenderer::textureFor(const std::shared_ptr<Texture>& t) {
    if (!t || t->empty()) return white_.get();
    auto it = textures_.find(t.get());
    // A texture made at the address of one that is gone gets a fresh copy.
    if (it != textures_.end() && it->second.source.lock() != t) {
        textures_.erase(it);
        it = textures_.end();
    }
    if (it != textures_.end() && it->second.version == t->version) return it->second.texture.get();
    const bool whole = t->rgba.size() >= static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4;
    if (!whole) return it != textures_.end() ? it->second.texture.get() : white_.get();
    if (it == textures_.end()) {
        GpuTexture g;
        g.source = t;
        g.texture = gl::makeTexture();
        it = textures_.emplace(t.get(), std::move(g)).first;
    }
    GpuTexture& g = it->second;
    g.version = t->version;
    gl::uploadMipmapped(g.texture.get(), 4, t->width, t->height, t->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    if (!options_.keepPictures) {
        // The driver has its own copy now; new pixels come with a new version.
        t->rgba.clear();
        t->rgba.shrink_to_fit();
    }
    return g.texture.get();
}

const GlRenderer::GpuMesh* GlRenderer::meshFor(const std::shared_ptr<const MeshData>& m) {
    if (!m || m->vertices.empty() || m->indices.empty()) return nullptr;
    auto it = meshes_.find(m.get());
    if (it != meshes_.end() && it->second.source.lock() != m) {
        meshes_.erase(it);
        it = meshes_.end();
    }
    if (it != meshes_.end()) return &it->second;
    GpuMesh g;
    g.source = m;
    g.vao = gl::makeVertexArray();
    g.vertices = gl::makeBuffer();
    g.indices = gl::makeBuffer();
    g.count = static_cast<GLsizei>(m->indices.size());
    g.closed = m->closed;
    // The bounds from the vertices themselves: culling must not trust a builder to have kept them.
    if (!m->vertices.empty()) {
        g.lo = g.hi = m->vertices.front().position;
        for (const Vertex& v : m->vertices) {
            g.lo = glm::min(g.lo, v.position);
            g.hi = glm::max(g.hi, v.position);
        }
    }
    glBindVertexArray(g.vao.get());
    glBindBuffer(GL_ARRAY_BUFFER, g.vertices.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->vertices.size() * sizeof(Vertex)), m->vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices.get());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m->indices.size() * sizeof(std::uint32_t)),
                 m->indices.data(), GL_STATIC_DRAW);
    bindVertexLayout();
    glBindVertexArray(0);
    return &meshes_.emplace(m.get(), std::move(g)).first->second;
}

// Deletes GL objects through their handles, so it needs the context current. render calls it every
// 300 frames. A layout last used in frame 100 survives the sweep at frame 300, since 400 < 300 is
// false, and goes at frame 600.
void GlRenderer::dropStale() {
    std::erase_if(meshes_, [](const auto& kv) { return kv.second.source.expired(); });
    std::erase_if(textures_, [](const auto& kv) { return kv.second.source.expired(); });
    // Layouts of labels not drawn lately (gone, hidden, or their text changed hands).
    std::erase_if(layouts_, [this](const auto& kv) { return kv.second.usedInFrame + 300 < frames_; });
}

void GlRenderer::uploadFonts() {
    // Set before the work, so that fonts which cannot be read are not tried again each frame.
    fontsUploaded_ = true;
    // A bake started earlier is waited for here; without one, both faces are baked now and this
    // frame takes that much longer.
    BakedFonts fonts = options_.fonts.valid() ? options_.fonts.get() : bakeFonts(options_.assetsFolder);
    regular_.upload(std::move(fonts.regular));
    bold_.upload(std::move(fonts.bold));
    options_.fonts = {};
}

void GlRenderer::setSceneScale(float scale) {
    sceneScale_ = std::clamp(scale, 0.25f, 1.0f);
}

void GlRenderer::prepareScaledTarget(int width, int height) {
    if (scaledFbo_ && scaledWidth_ == width && scaledHeight_ == height) return;
    if (!stretchProgram_) {
        stretchProgram_ = gl::makeProgram("Stretch", kStretchVs, kStretchFs);
        if (stretchProgram_) {
            glUseProgram(stretchProgram_.get());
            glUniform1i(glGetUniformLocation(stretchProgram_.get(), "uScene"), 0);
            glUseProgram(0);
        }
    }
    scaledColor_ = gl::makeTexture();
    glBindTexture(GL_TEXTURE_2D, scaledColor_.get());
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    scaledFbo_ = gl::Framebuffer(fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, scaledColor_.get(), 0);
    // Under multisampling the depth lives in the multisampled buffer; this one takes the resolved colour.
    scaledDepth_.reset();
    if (options_.samples <= 0) {
        GLuint depth = 0;
        glGenRenderbuffers(1, &depth);
        scaledDepth_ = gl::Renderbuffer(depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    scaledWidth_ = width;
    scaledHeight_ = height;
    if (!stretchProgram_ || glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log::warning("renderer: no buffer to draw the scene smaller in; it keeps every pixel");
        sceneScale_ = 1;
        scaledFbo_.reset();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderer::render(Engine& engine) {
    // Fonts still being baked on another thread are waited for here, at the
    // first frame, so the game's assembly runs while they bake.
    if (!fontsUploaded_) uploadFonts();
    width_ = std::max(1, engine.screen().width);
    height_ = std::max(1, engine.screen().height);
    if (++frames_ % 300 == 0) dropStale();
    stats_ = {};
    const float aspect = static_cast<float>(width_) / static_cast<float>(height_);
    int sceneWidth = width_, sceneHeight = height_;
    if (sceneScale_ < 1) {
        sceneWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(width_) * sceneScale_)));
        sceneHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(height_) * sceneScale_)));
        prepareSmallerScene(sceneWidth, sceneHeight);
    }
    // Asked again: without the smaller buffers the scene keeps every pixel.
    if (sceneScale_ >= 1) drawSceneAtEveryPixel(engine, aspect);
    else drawSceneSmaller(engine, sceneWidth, sceneHeight, aspect);
    // The first frame's UI is long to set up (its program, pictures and letters):
    // the scene goes to the driver first, for a software rasteriser's threads to
    // draw meanwhile. Later frames hand scene and UI over together: each hand-over
    // costs those threads a pass over the window.
    if (frames_ == 1) glFlush();
    // The UI straight into the window, over the scene: its shapes smooth their own edges,
    // and it looks the same whatever size the scene is drawn at.
    drawUi(engine, width_, height_);
}

void GlRenderer::drawSceneAtEveryPixel(Engine& engine, float aspect) {
    if (scaledFbo_) {
        // Back to every pixel: the smaller buffers go.
        scaledFbo_.reset();
        scaledColor_.reset();
        scaledDepth_.reset();
        scaledWidth_ = scaledHeight_ = 0;
    }
    prepareTarget(width_, height_);
    glViewport(0, 0, width_, height_);
    drawScene(engine, width_, height_, aspect);
    if (options_.samples > 0 && msaaFbo_) {
        // Resolve into the window's framebuffer, which is what is shown and read back.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void GlRenderer::prepareSmallerScene(int width, int height) {
    // The multisampled buffer first: should the driver refuse it, the smaller buffer takes the depth too.
    if (options_.samples > 0) prepareTarget(width, height);
    prepareScaledTarget(width, height);
}

void GlRenderer::drawSceneSmaller(Engine& engine, int width, int height, float aspect) {
    glBindFramebuffer(GL_FRAMEBUFFER, options_.samples > 0 && msaaFbo_ ? msaaFbo_.get() : scaledFbo_.get());
    glViewport(0, 0, width, height);
    drawScene(engine, width, height, aspect);
    if (options_.samples > 0 && msaaFbo_) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_.get());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaledFbo_.get());
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    stretchSceneOverWindow();
}

// Stretched with a draw rather than a scaling blit: a software rasteriser
// takes a slow path for the blit, twice the cost of this one textured pass.
void GlRenderer::stretchSceneOverWindow() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(stretchProgram_.get());
    glActiveTexture(GL_TEXTURE0);
    if (meshSamplers_[0]) glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, scaledColor_.get());
    glBindVertexArray(uiVao_.get());  // any vertex array: the triangle comes from the vertex index
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderer::drawMesh(const MeshRenderer& r, const Matrix4& model) {
    const GpuMesh* g = meshFor(r.mesh);
    if (!g) return;
    const Material& m = r.material;
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureFor(m.mainTexture));
    if (meshSamplers_[0]) glBindSampler(0, meshSamplers_[m.mainTexture && m.mainTexture->repeat ? 1 : 0]);
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, &model[0][0]);
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
    glUniformMatrix3fv(mu_.normal, 1, GL_FALSE, &normal[0][0]);
    glUniform4f(mu_.uvRect, 0, 0, 1, 1);
    glUniform4f(mu_.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(mu_.gloss, m.glossiness);
    glUniform1f(mu_.unlit, m.unlit || m.shader == "Unlit" ? 1.0f : 0.0f);
    glBindVertexArray(g->vao.get());
    // A closed mesh's back faces are hidden behind its front: left out before a
    // software rasteriser sets them up and keeps them for the frame.
    if (g->closed) glEnable(GL_CULL_FACE);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    if (g->closed) glDisable(GL_CULL_FACE);
    ++stats_.meshesDrawn;
    ++stats_.sceneDrawCalls;
}

// Appends four vertices already in world space. Since the transform is applied here and not by a
// uniform, sprites with different places and colours can share one draw call. The caller has
// already skipped sprites without a usable texture.
void GlRenderer::addSpriteQuad(const SpriteRenderer& r, const Matrix4& model) {
    const Sprite& s = *r.sprite;
    // The region in uv terms, v counted from the bottom as the shader expects.
    const Vector4 reg = s.region();
    const float tw = static_cast<float>(s.texture->width), th = static_cast<float>(s.texture->height);
    // With a texture 100 high, a region starting 20 from the top and 30 high gives v0 = 0.5 and dv
    // = 0.3. The vertex shader turns v around, so 0.5..0.8 samples 0.5..0.2 from the top.
    const float u0 = reg.x / tw, v0 = 1.0f - (reg.y + reg.w) / th, du = reg.z / tw, dv = reg.w / th;
    // A unit square in x-y centred on the origin, facing -z (towards a camera in front of it).
    const Vector3 n(0, 0, -1);
    // The corner order is what the index pattern in drawScene counts on.
    const float corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const auto& c : corners) {
        const Vector4 p = model * Vector4(c[0] - 0.5f, c[1] - 0.5f, 0, 1);
        spriteVertices_.push_back({Vector3(p), n, {u0 + c[0] * du, v0 + c[1] * dv}, r.color});
    }
}

void GlRenderer::drawSprites(std::size_t first, std::size_t count, GLuint texture) {
    glActiveTexture(GL_TEXTURE0);
    if (meshSamplers_[0]) glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    const Matrix4 identity(1.0f);
    glUniformMatrix4fv(mu_.model, 1, GL_FALSE, &identity[0][0]);
    const glm::mat3 normal(1.0f);
    glUniformMatrix3fv(mu_.normal, 1, GL_FALSE, &normal[0][0]);
    glUniform4f(mu_.uvRect, 0, 0, 1, 1);
    glUniform4f(mu_.color, 1, 1, 1, 1);
    glUniform1f(mu_.gloss, 0);
    glUniform1f(mu_.unlit, 1);
    glBindVertexArray(spriteVao_.get());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(first * 6 * sizeof(std::uint32_t)));
    ++stats_.sceneDrawCalls;
}

bool GlRenderer::beginScene(Engine& engine, int width, int height, float aspect, SceneView& v) {
    Camera* cam = engine.mainCamera();
    const Color bg = cam ? cam->background : Color::black();
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!cam || !meshProgram_) return false;

    v.view = cam->view();
    v.viewProj = cam->projection(aspect) * v.view;
    const Vector3 camPos = cam->transform().position();
    const Vector3 light = glm::normalize(Vector3(0.25f, 1.0f, -0.35f));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);  // two-sided but for closed meshes: most are seen from either side
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);       // the view's z flip mirrors the winding
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_.get());
    glUniformMatrix4fv(mu_.viewProj, 1, GL_FALSE, &v.viewProj[0][0]);
    glUniform3f(mu_.camPos, camPos.x, camPos.y, camPos.z);
    glUniform3f(mu_.fogColor, bg.r, bg.g, bg.b);
    glUniform2f(mu_.fogRange, options_.fogStart, options_.fogEnd);
    glUniform3f(mu_.lightDir, light.x, light.y, light.z);
    // strength · clamp(|p|² / 2 - 0.15, 0, 1), with the strength folded into the terms.
    const float strength = std::max(0.0f, options_.vignette);
    glUniform4f(mu_.vignette, 2.0f / static_cast<float>(width), 2.0f / static_cast<float>(height), 0.5f * strength,
                0.15f * strength);
    glUniform1f(mu_.vignetteMost, strength);
    return true;
}

void GlRenderer::gatherMesh(const MeshRenderer& mr, const GameObject& obj, const SceneView& v) {
    if (!mr.enabled || !mr.mesh) return;
    const GpuMesh* g = meshFor(mr.mesh);
    if (!g || g->count == 0) return;
    const Matrix4 model = obj.transform().localToWorld();
    if (options_.cull && gl::outsideView(v.viewProj * model, g->lo, g->hi)) {
        ++stats_.meshesCulled;
        return;
    }
    models_.push_back(model);
    const Blended b{models_.size() - 1, &mr, nullptr, 0, -(v.view * model[3]).z, 0};
    if (mr.material.transparent || mr.material.color.a < 0.999f) blended_.push_back(b);
    else opaque_.push_back(b);
}

void GlRenderer::gatherSprite(const SpriteRenderer& sr, const GameObject& obj, const SceneView& v) {
    if (!sr.enabled || !sr.sprite || !sr.sprite->texture || sr.sprite->texture->empty() || sr.color.a <= 0) return;
    const Matrix4 model = spriteModel(obj.transform(), *sr.sprite);
    if (options_.cull && gl::outsideView(v.viewProj * model, {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0})) {
        ++stats_.spritesCulled;
        return;
    }
    models_.push_back(model);
    blended_.push_back({models_.size() - 1, nullptr, &sr, sr.sortingOrder, -(v.view * model[3]).z, 0});
}

void GlRenderer::gatherScene(const Scene& scene, const SceneView& v) {
    models_.clear();
    opaque_.clear();
    blended_.clear();
    for (const RenderList::Entry& e : scene.renderList().entries()) {
        if (e.object->isPendingDestroy() || !e.object->activeInHierarchy()) continue;
        if (e.mesh) gatherMesh(*e.mesh, *e.object, v);
        else gatherSprite(*e.sprite, *e.object, v);
    }
}

void GlRenderer::sortBlended() {
    // Equal keys keep scene order through the model index (a stable sort would allocate every frame).
    std::sort(blended_.begin(), blended_.end(), [](const Blended& a, const Blended& b) {
        if (a.order != b.order) return a.order < b.order;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.model < b.model;
    });
}

void GlRenderer::uploadSprites() {
    // Every sprite's quad, in drawing order, into one streamed buffer.
    spriteVertices_.clear();
    std::uint32_t quads = 0;
    for (Blended& b : blended_) {
        if (!b.sprite) continue;
        b.quad = quads++;
        addSpriteQuad(*b.sprite, models_[b.model]);
    }
    if (quads == 0) return;
    if (spriteIndexQuads_ < quads) {
        // Quad k uses vertices 4k..4k+3; the index buffer grows by doubling and is kept.
        spriteIndexQuads_ = std::max<std::size_t>(std::max<std::size_t>(256, quads), spriteIndexQuads_ * 2);
        spriteIndices_.clear();
        for (std::uint32_t k = 0; k < spriteIndexQuads_; ++k) {
            const std::uint32_t v = 4 * k;
            spriteIndices_.insert(spriteIndices_.end(), {v, v + 2, v + 1, v, v + 3, v + 2});
        }
        glBindVertexArray(0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIndexBuffer_.get());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteIndices_.size() * sizeof(std::uint32_t)),
                     spriteIndices_.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, spriteVertexBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(spriteVertices_.size() * sizeof(Vertex)),
                 spriteVertices_.data(), GL_STREAM_DRAW);
    stats_.spritesDrawn = static_cast<int>(quads);
}

void GlRenderer::drawBlended() {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    for (std::size_t i = 0; i < blended_.size();) {
        const Blended& b = blended_[i];
        if (b.mesh) {
            glPolygonOffset(0, 0);
            drawMesh(*b.mesh, models_[b.model]);
            ++i;
            continue;
        }
        // Neighbouring sprites of one texture: one draw.
        const Texture* texture = b.sprite->sprite->texture.get();
        std::size_t end = i + 1;
        while (end < blended_.size() && blended_[end].sprite && blended_[end].sprite->sprite->texture.get() == texture)
            ++end;
        // Flat sprites lie on the table top: pull them forward so they do not flicker into it.
        glPolygonOffset(-2.0f, -2.0f);
        drawSprites(b.quad, end - i, textureFor(b.sprite->sprite->texture));
        i = end;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
}

void GlRenderer::drawScene(Engine& engine, int width, int height, float aspect) {
    SceneView v;
    if (!beginScene(engine, width, height, aspect, v)) return;
    gatherScene(engine.scene(), v);
    sortBlended();
    uploadSprites();
    // The opaque meshes in scene order, then what is blended, back to front.
    for (const Blended& b : opaque_) drawMesh(*b.mesh, models_[b.model]);
    if (!blended_.empty()) drawBlended();
}

// Appends two triangles and the command that draws them, under the clip currently in clip_.
// Nothing reaches GL until drawUi replays the commands, so call order is drawing order.
void GlRenderer::addQuad(int mode, GLuint texture, Color color, const Rect& r, float radius, float u0, float v0,
                         float u1, float v1) {
    const GLint first = static_cast<GLint>(uiVertices_.size());
    const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    // v0 is the top edge's coordinate (texture rows run top first).
    uiVertices_.push_back({x0, y0, u0, v1});
    uiVertices_.push_back({x1, y0, u1, v1});
    uiVertices_.push_back({x1, y1, u1, v0});
    uiVertices_.push_back({x0, y0, u0, v1});
    uiVertices_.push_back({x1, y1, u1, v0});
    uiVertices_.push_back({x0, y1, u0, v0});
    // Neighbouring quads of the same look share one draw call (the letters of a label).
    if (!uiCommands_.empty() && mode == 2) {
        // Only the newest command can grow, as its vertices end exactly where these six begin.
        // Rectangle and radius are not compared because the text program does not read them.
        UiCommand& last = uiCommands_.back();
        if (last.mode == 2 && last.texture == texture && last.color == color && last.clip.x == clip_.x &&
            last.clip.y == clip_.y && last.clip.width == clip_.width && last.clip.height == clip_.height) {
            last.count += 6;
            return;
        }
    }
    // The rectangle goes along with the vertices because the rounded-corner shader measures each
    // pixel's distance from it.
    uiCommands_.push_back({mode, texture, color, r, radius, first, 6, clip_});
}

const std::vector<GlyphQuad>& GlRenderer::layoutFor(const Text& text, GlFont& font, float size, const Rect& box) {
    TextLayout& l = layouts_[&text];
    l.usedInFrame = frames_;
    const int align = static_cast<int>(text.alignment);
    if (l.font == &font && l.size == size && l.width == box.width && l.height == box.height && l.align == align &&
        l.wrap == text.wrap && l.text == text.text)
        return l.glyphs;
    l.text = text.text;
    l.size = size;
    l.width = box.width;
    l.height = box.height;
    l.align = align;
    l.wrap = text.wrap;
    l.font = &font;
    l.glyphs.clear();
    float drawn = size;
    if (text.shrinkToFit && box.width > 0) {
        // The widest of its lines sets the size.
        float widest = 0;
        for (std::size_t begin = 0; begin <= text.text.size();) {
            const std::size_t end = std::min(text.text.find('\n', begin), text.text.size());
            widest = std::max(widest, font.measure(std::string_view(text.text).substr(begin, end - begin), size));
            begin = end + 1;
        }
        if (widest > box.width) drawn = size * box.width / widest;
    }
    font.layout(text.text, drawn, {0, 0, box.width, box.height}, text.alignment, text.wrap, l.glyphs);
    return l.glyphs;
}

void GlRenderer::UiProgram::build(const std::string& defines) {
    built = true;
    program = gl::makeProgram("UI", kUiVs, (defines + kUiFs).c_str());
    if (!program) return;
    const GLuint p = program.get();
    canvas = glGetUniformLocation(p, "uCanvas");
    color = glGetUniformLocation(p, "uColor");
    rect = glGetUniformLocation(p, "uRect");
    radius = glGetUniformLocation(p, "uRadius");
    pixelsPerUnit = glGetUniformLocation(p, "uPixelsPerUnit");
    look = glGetUniformLocation(p, "uLook");
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "uTex"), 0);
}

GlRenderer::UiProgram* GlRenderer::uiProgram(int look, bool rounded) {
    UiProgram& own = uiPrograms_[static_cast<std::size_t>(look * 2 + (rounded ? 1 : 0))];
    // Only a software rasteriser has each look's own (a GPU branches on a uniform
    // at no cost): none in the first frame, and at most one more each frame after it.
    if (options_.softwareRasteriser && !own.built && frames_ > 1 && !uiProgramBuiltThisFrame_) {
        uiProgramBuiltThisFrame_ = true;
        own.build("#define GENERAL 0\n#define LOOK " + std::to_string(look) + "\n#define ROUNDED " +
                  (rounded ? "1" : "0") + "\n");
    }
    if (own.program) return &own;
    if (!uiGeneral_.built) uiGeneral_.build("#define GENERAL 1\n");
    return uiGeneral_.program ? &uiGeneral_ : nullptr;
}

void GlRenderer::addImage(const Image& img, const Rect& r) {
    const Color c = img.color;
    if (!(c.a > 0.002f)) return;
    const Sprite* s = img.sprite.get();
    if (s && s->texture && s->texture->pending) {
        // A picture still on its way: a soft disc in the game's gold, never an empty box.
        const float side = 0.72f * std::min(r.width, r.height);
        const Rect disc{r.x + (r.width - side) / 2, r.y + (r.height - side) / 2, side, side};
        addQuad(0, white_.get(), Color{0.88f, 0.64f, 0.23f, 0.35f * c.a}, disc, side / 2, 0, 0, 1, 1);
    } else if (s && s->texture && !s->texture->empty()) {
        const Vector4 reg = s->region();
        const float tw = static_cast<float>(s->texture->width);
        const float th = static_cast<float>(s->texture->height);
        Rect dst = r;
        if (img.preserveAspect && reg.z > 0 && reg.w > 0 && r.width > 0 && r.height > 0) {
            const float k = std::min(r.width / reg.z, r.height / reg.w);
            dst.width = reg.z * k;
            dst.height = reg.w * k;
            dst.x = r.x + (r.width - dst.width) / 2;
            dst.y = r.y + (r.height - dst.height) / 2;
        }
        addQuad(1, textureFor(img.sprite->texture), c, dst, img.cornerRadius, reg.x / tw, reg.y / th,
                (reg.x + reg.z) / tw, (reg.y + reg.w) / th);
    } else {
        addQuad(0, white_.get(), c, r, img.cornerRadius, 0, 0, 1, 1);
    }
}

void GlRenderer::addText(const Text& txt, const RectTransform& rt) {
    const Rect& r = rt.rect();
    const Color c = txt.color;
    GlFont& font = txt.bold && !bold_.empty() ? bold_ : regular_;
    if (!(c.a > 0.002f) || font.empty()) return;
    const float size = txt.fontSize * rt.scale();
    // Laid out at the origin: the box's place is added here.
    const auto& glyphs = layoutFor(txt, font, size, r);
    if (txt.outlineWidth > 0 && txt.outline.a > 0) {
        const float w = txt.outlineWidth * rt.scale();
        // The letters stamped in the outline's colour around their place, then drawn over it.
        constexpr float kDiagonal = 0.7071f;
        const float offsets[8][2] = {{1, 0},
                                     {-1, 0},
                                     {0, 1},
                                     {0, -1},
                                     {kDiagonal, kDiagonal},
                                     {-kDiagonal, kDiagonal},
                                     {kDiagonal, -kDiagonal},
                                     {-kDiagonal, -kDiagonal}};
        for (const auto& d : offsets)
            for (const GlyphQuad& g : glyphs)
                addQuad(2, font.texture(), txt.outline,
                        {g.x0 + r.x + d[0] * w, g.y0 + r.y + d[1] * w, g.x1 - g.x0, g.y1 - g.y0}, 0, g.u0, g.v0, g.u1,
                        g.v1);
    }
    for (const GlyphQuad& g : glyphs)
        addQuad(2, font.texture(), c, {g.x0 + r.x, g.y0 + r.y, g.x1 - g.x0, g.y1 - g.y0}, 0, g.u0, g.v0, g.u1, g.v1);
}

void GlRenderer::gatherUi(Scene& scene) {
    uiVertices_.clear();
    uiCommands_.clear();
    UiSystem::drawList(scene, uiItems_);
    for (const UiDrawItem& item : uiItems_) {
        // Content inside a scroll area shows only within the area.
        clip_ = item.clip;
        if (item.image && item.image->enabled) addImage(*item.image, item.rect->rect());
        if (item.text && item.text->enabled && !item.text->text.empty()) addText(*item.text, *item.rect);
    }
}

void GlRenderer::uploadUi() {
    glBindVertexArray(uiVao_.get());
    glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_.get());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
                 GL_STREAM_DRAW);
}

void GlRenderer::drawUiCommands(const CanvasFit& fit, int width, int height) {
    const float ppu = fit.pixelsPerUnit;
    glActiveTexture(GL_TEXTURE0);
    if (meshSamplers_[0]) glBindSampler(0, 0);
    glEnable(GL_SCISSOR_TEST);
    const UiProgram* current = nullptr;
    uiProgramBuiltThisFrame_ = false;
    for (const UiCommand& c : uiCommands_) {
        const bool clipped = c.clip.width < 1e8f;
        if (clipped)
            glScissor(static_cast<GLint>(std::floor(c.clip.x * ppu)), static_cast<GLint>(std::floor(c.clip.y * ppu)),
                      static_cast<GLsizei>(std::ceil(c.clip.width * ppu)),
                      static_cast<GLsizei>(std::ceil(c.clip.height * ppu)));
        else
            glScissor(0, 0, width, height);
        UiProgram* program = uiProgram(c.mode, c.mode != 2 && c.radius > 0);
        if (!program) continue;
        UiProgram& u = *program;
        if (&u != current) {
            current = &u;
            glUseProgram(u.program.get());
            glUniform2f(u.canvas, fit.size.x, fit.size.y);
            glUniform1f(u.pixelsPerUnit, ppu);
        }
        glBindTexture(GL_TEXTURE_2D, c.texture);
        glUniform4f(u.color, c.color.r, c.color.g, c.color.b, c.color.a);
        glUniform4f(u.rect, c.rect.x, c.rect.y, c.rect.width, c.rect.height);
        glUniform1f(u.radius, c.radius);
        glUniform1i(u.look, c.mode);  // the looks' own programs have none (a location of -1 is passed over)
        glDrawArrays(GL_TRIANGLES, c.first, c.count);
    }
    glDisable(GL_SCISSOR_TEST);
}

void GlRenderer::drawUi(Engine& engine, int width, int height) {
    gatherUi(engine.scene());
    if (uiCommands_.empty()) return;
    Screen drawn = engine.screen();  // as the engine's, at the size drawn now
    drawn.width = width;
    drawn.height = height;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    uploadUi();
    drawUiCommands(UiSystem::fit(drawn), width, height);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Copies the last rendered frame out as RGBA, top row first. It must run after render and before
// the buffers are swapped, because the back buffer's contents are undefined after a swap.
bool GlRenderer::readFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    width = width_;
    height = height_;
    if (width <= 0 || height <= 0) return false;
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    rgba.resize(row * static_cast<std::size_t>(height));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // The back buffer exists only on the window's framebuffer, which render leaves bound.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL reads bottom row first; pictures are stored top row first.
    std::vector<std::uint8_t> tmp(row);
    // Rows are swapped in pairs from the outside in: with 5 rows, 0 and 4, then 1 and 3, while row
    // 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* b = rgba.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::copy(a, a + row, tmp.data());
        std::copy(b, b + row, a);
        std::copy(tmp.data(), tmp.data() + row, b);
    }
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window has no see-through parts
    return glGetError() == GL_NO_ERROR;
}

// Has the same timing needs as readFrame. False means that either the reading or the writing of
// the file failed.
bool GlRenderer::saveScreenshot(const std::string& path) const {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!readFrame(rgba, w, h)) {
        log::error("screenshot: the frame could not be read back");
        return false;
    }
    return writePngFile(path, w, h, std::move(rgba));
}

}  // namespace simit
