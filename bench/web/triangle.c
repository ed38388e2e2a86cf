// The yardstick for the web start: the least an Emscripten program of the
// same toolchain does before its first picture. It makes a WebGL 2 context on
// the page's canvas, compiles one shader pair, draws one triangle and tells
// the page the frame is up (window.simit.firstFrameAt, as the game's page
// does). bench/web/run.sh builds it with the game's emcc at -O2.
#include <GLES3/gl3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

static const char* kVertex =
    "#version 300 es\n"
    "in vec2 p;\n"
    "void main() { gl_Position = vec4(p, 0.0, 1.0); }\n";
static const char* kFragment =
    "#version 300 es\n"
    "precision mediump float;\n"
    "out vec4 color;\n"
    "void main() { color = vec4(0.88, 0.64, 0.23, 1.0); }\n";

static GLuint compile(GLenum type, const char* text) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &text, 0);
    glCompileShader(s);
    return s;
}

EM_JS(void, tell_page, (int drawn), {
    window.simit = {firstFrameAt: drawn ? performance.now() : null, phase: drawn ? 'running' : 'failed'};
});

static EM_BOOL shown(double time, void* data) {
    (void)time;
    (void)data;
    tell_page(1);
    return EM_FALSE;
}

int main(void) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    emscripten_set_canvas_element_size("#canvas", (int)(w * ratio + 0.5), (int)(h * ratio + 0.5));
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.alpha = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        tell_page(0);
        return 1;
    }
    emscripten_webgl_make_context_current(context);

    GLuint program = glCreateProgram();
    glAttachShader(program, compile(GL_VERTEX_SHADER, kVertex));
    glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragment));
    glBindAttribLocation(program, 0, "p");
    glLinkProgram(program);
    glUseProgram(program);

    const float points[] = {-0.6f, -0.5f, 0.6f, -0.5f, 0.0f, 0.6f};
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof points, points, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, 0);

    glViewport(0, 0, (int)(w * ratio + 0.5), (int)(h * ratio + 0.5));
    glClearColor(0.23f, 0.13f, 0.09f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    emscripten_request_animation_frame(shown, 0);
    return 0;
}
