/*
 * Turns finished draw lists into OpenGL ES 2 calls. Set-up links one program per ShaderId around a
 * shared vertex shader and puts a white texel at id 0, so flat quads run through the same shaders
 * as pictures. In a frame, beginFrame resets GL state and counters, then drawPass streams a list
 * into two shared buffers and walks its batches in order. Masks and the sprites they affect meet
 * in the stencil buffer: mask batches set bits there and later batches test them.
 */
#include "engine/render/gl_renderer.h"

#include <GLES2/gl2.h>

#include <cstddef>
#include <cstring>

#include "engine/core/log.h"

namespace eng {

namespace {

// Shared by the three programs. v_params passes through untouched because its meaning belongs to
// the fragment shader: line data for the cut mark, the alpha cutoff for masks, nothing for plain
// sprites.
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
attribute vec4 a_params;
uniform mat4 u_mvp;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_params;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    v_params = a_params;
    gl_Position = u_mvp * vec4(a_pos, 0.0, 1.0);
}
)";

// Textures and tints are premultiplied.
const char* kSpriteFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_FragColor = texture2D(u_tex, v_uv) * v_color;
}
)";

// The cut mark: the picture shows only along the cut part of its line. params: x = line
// start and y = line end (y offsets from the object), z = how far it is cut (0..1), w = this
// corner's y offset from the object.
const char* kCutMarkFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_params;
void main() {
    float span = v_params.y - v_params.x;
    float t = abs(span) > 0.00001 ? (v_params.w - v_params.x) / span : -1.0;
    float reach = clamp(v_params.z, 0.0, 1.0);
    // A soft end a fiftieth of the line long, so the growing mark does not shimmer.
    float shown = reach > 0.0 ? step(0.0, t) * (1.0 - smoothstep(reach - 0.02, reach, t)) : 0.0;
    gl_FragColor = texture2D(u_tex, v_uv) * v_color * shown;
}
)";

// Masks write their shape into the stencil: texels above the alpha cutoff (params.x) count.
const char* kMaskFragment = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
varying vec4 v_params;
void main() {
    if (texture2D(u_tex, v_uv).a * v_color.a <= v_params.x) discard;
    gl_FragColor = vec4(1.0);
}
)";

// Returns 0 and fills `error` when the source does not compile; the shader object is deleted
// first, so the caller has nothing to free. A log longer than the buffer is cut.
GLuint compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {0};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        error = std::string("shader compilation failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

struct GlRenderer::Program {
    GLuint id = 0;
    GLint mvp = -1, tex = -1;
};

struct GlRenderer::Impl {
    Program programs[size_t(ShaderId::Count)];
    GLuint vbo = 0, ibo = 0;
    // A slot with gl == 0 is free: updateTexture refuses it, destroyTexture ignores it and
    // drawPass draws white in its place.
    struct Tex {
        GLuint gl = 0;
        int w = 0, h = 0;
    };
    std::vector<Tex> textures;  // index = id; 0 is white
    std::vector<uint32_t> freeIds;
    size_t vboBytes = 0, iboBytes = 0;
};

// The loop is bounded because glGetError may go on reporting errors when no context is current. An
// invalid enum, for example, comes back as "GL error 0x0500".
std::string GlRenderer::takeGlError() {
    GLenum e = glGetError();
    if (e == GL_NO_ERROR) return {};
    // Drain the rest so the next check starts clean.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
    }
    char buf[32];
    std::snprintf(buf, sizeof(buf), "GL error 0x%04x", unsigned(e));
    return buf;
}

std::unique_ptr<GlRenderer> GlRenderer::create(std::string& error) {
    auto r = std::unique_ptr<GlRenderer>(new GlRenderer());
    if (!r->init(error)) return nullptr;
    return r;
}

bool GlRenderer::init(std::string& error) {
    impl_ = std::make_unique<Impl>();
    // Drops errors left by earlier GL calls, so the check at the end blames only this set-up.
    takeGlError();
    // In the order of ShaderId's values, since drawPass indexes the programs with the batch's
    // shader.
    const char* fragments[size_t(ShaderId::Count)] = {kSpriteFragment, kCutMarkFragment,
                                                      kMaskFragment};
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs) return false;
    for (size_t i = 0; i < size_t(ShaderId::Count); ++i) {
        GLuint fs = compile(GL_FRAGMENT_SHADER, fragments[i], error);
        if (!fs) return false;
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        // Locations take effect at link time, so they are bound before it. With the same four
        // numbers in every program, drawPass can set its vertex pointers without asking which
        // program is in use.
        glBindAttribLocation(p, 0, "a_pos");
        glBindAttribLocation(p, 1, "a_uv");
        glBindAttribLocation(p, 2, "a_color");
        glBindAttribLocation(p, 3, "a_params");
        glLinkProgram(p);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {0};
            glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
            error = std::string("shader linking failed: ") + log;
            return false;
        }
        impl_->programs[i].id = p;
        impl_->programs[i].mvp = glGetUniformLocation(p, "u_mvp");
        impl_->programs[i].tex = glGetUniformLocation(p, "u_tex");
    }
    glDeleteShader(vs);
    glGenBuffers(1, &impl_->vbo);
    glGenBuffers(1, &impl_->ibo);

    Bitmap white(1, 1);
    std::memset(white.pixels.data(), 255, 4);
    impl_->textures.push_back({});
    impl_->textures[0] = {0, 1, 1};
    uint32_t id = createTexture(white, false);
    // createTexture handed out id 1; move it to the reserved slot 0.
    impl_->textures[0] = impl_->textures[id];
    // For a moment two slots hold one GL name. Dropping the second keeps the destructor from
    // deleting it twice, and the next texture gets id 1 again.
    impl_->textures.pop_back();

    // Too few bits bring only a warning, since unmasked drawing does not need the stencil.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (stencilBits < 8)
        logWarning("GlRenderer: the context has " + std::to_string(stencilBits) +
                   " stencil bits; sprite masks need 8");
    std::string glErr = takeGlError();
    if (!glErr.empty()) {
        error = "GL set-up failed: " + glErr;
        return false;
    }
    return true;
}

// Also runs when init fails halfway, because create drops the object; the zero checks skip what
// was not made yet.
GlRenderer::~GlRenderer() {
    if (!impl_) return;
    for (auto& t : impl_->textures)
        if (t.gl) glDeleteTextures(1, &t.gl);
    for (auto& p : impl_->programs)
        if (p.id) glDeleteProgram(p.id);
    if (impl_->vbo) glDeleteBuffers(1, &impl_->vbo);
    if (impl_->ibo) glDeleteBuffers(1, &impl_->ibo);
}

uint32_t GlRenderer::createTexture(const Bitmap& image, bool smooth) {
    GLuint gl = 0;
    glGenTextures(1, &gl);
    glBindTexture(GL_TEXTURE_2D, gl);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // Atlas pages need not be powers of two; WebGL 1 then wants clamping.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    ++stats_.textureUploads;
    uint32_t id;
    // Reuse keeps the table short, but an id kept after destroyTexture may later name a different
    // picture.
    if (!impl_->freeIds.empty()) {
        id = impl_->freeIds.back();
        impl_->freeIds.pop_back();
    } else {
        id = uint32_t(impl_->textures.size());
        impl_->textures.push_back({});
    }
    impl_->textures[id] = {gl, image.width, image.height};
    return id;
}

// The id and the filtering stay as they were and only the storage is replaced, so holders of the
// id see the new picture. Id 0 is refused because flat quads and missing textures rely on it being
// white.
void GlRenderer::updateTexture(uint32_t id, const Bitmap& image) {
    if (id == 0 || id >= impl_->textures.size() || !impl_->textures[id].gl) {
        logError("GlRenderer::updateTexture: no texture " + std::to_string(id));
        return;
    }
    auto& t = impl_->textures[id];
    glBindTexture(GL_TEXTURE_2D, t.gl);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image.width, image.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image.pixels.data());
    t.w = image.width;
    t.h = image.height;
    ++stats_.textureUploads;
}

// A second call with the same id does nothing, because the first one zeroed the slot; this also
// keeps an id from entering freeIds twice.
void GlRenderer::destroyTexture(uint32_t id) {
    if (id == 0 || id >= impl_->textures.size() || !impl_->textures[id].gl) return;
    glDeleteTextures(1, &impl_->textures[id].gl);
    impl_->textures[id] = {};
    impl_->freeIds.push_back(id);
}

Vec2 GlRenderer::textureSize(uint32_t id) const {
    if (id >= impl_->textures.size()) return {0, 0};
    return {float(impl_->textures[id].w), float(impl_->textures[id].h)};
}

void GlRenderer::beginFrame(int width, int height) {
    width_ = width;
    height_ = height;
    stats_ = {};
    // drawPass leaves the scissor test on, and glClear obeys the scissor and the write masks, so
    // they are opened before the clear.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, width, height);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Blending for premultiplied colours: half-transparent white arrives as 0.5, and over a red
    // channel of 1 it gives 0.5 + 1 * (1 - 0.5) = 1.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::drawPass(const RenderPass& pass, const DrawList& list) {
    ++stats_.passes;
    const PixelRect& vp = pass.viewport;
    if (vp.w <= 0 || vp.h <= 0) return;
    glViewport(vp.x, vp.y, vp.w, vp.h);
    // glClear ignores the viewport, so the scissor is what keeps this pass's clear inside its
    // rectangle.
    glScissor(vp.x, vp.y, vp.w, vp.h);
    glEnable(GL_SCISSOR_TEST);
    // Every pass starts with clear masks; its colour is cleared only when it asks.
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    GLbitfield clearBits = GL_STENCIL_BUFFER_BIT;
    if (pass.clearColor) {
        const Color& c = pass.background;
        glClearColor(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
        clearBits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(clearBits);

    const auto& verts = list.sortedVertices();
    const auto& inds = list.sortedIndices();
    // Comes after the clear, so an empty camera still paints its background.
    if (list.batches().empty()) return;

    glBindBuffer(GL_ARRAY_BUFFER, impl_->vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, impl_->ibo);
    size_t vb = verts.size() * sizeof(Vertex), ib = inds.size() * sizeof(uint16_t);
    // Orphan, then fill: the driver need not wait for the previous pass's draws.
    if (vb > impl_->vboBytes) impl_->vboBytes = vb * 2;
    // Growth reserves twice the need: 1000 bytes reserve 2000, which then also serve 1500.
    if (ib > impl_->iboBytes) impl_->iboBytes = ib * 2;
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(impl_->vboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vb), verts.data());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(impl_->iboBytes), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ib), inds.data());
    stats_.vertices += int(verts.size());

    for (int a = 0; a < 4; ++a) glEnableVertexAttribArray(a);
    ShaderId currentShader = ShaderId::Count;
    uint32_t currentTexture = UINT32_MAX;
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : list.batches()) {
        if (b.state.shader != currentShader) {
            currentShader = b.state.shader;
            const Program& p = impl_->programs[size_t(currentShader)];
            glUseProgram(p.id);
            glUniformMatrix4fv(p.mvp, 1, GL_FALSE, pass.viewProjection.m);
            glUniform1i(p.tex, 0);
        }
        if (b.state.texture != currentTexture) {
            currentTexture = b.state.texture;
            // A destroyed or unknown id falls back to the white texture, so the quad shows as its
            // plain tint.
            uint32_t id =
                currentTexture < impl_->textures.size() && impl_->textures[currentTexture].gl
                    ? currentTexture
                    : 0;
            glBindTexture(GL_TEXTURE_2D, impl_->textures[id].gl);
        }
        const GLuint bits = b.state.maskBits;
        // A mask leaves the colours alone and its fragments set just this group's bit. With bits =
        // 4, a stencil value of 1 becomes 5, so other groups keep theirs. Texels the shader
        // discards write nothing.
        if (b.isMaskPass) {
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glEnable(GL_STENCIL_TEST);
            glStencilMask(bits);
            glStencilFunc(GL_ALWAYS, GLint(bits), bits);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
        } else {
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
            glStencilMask(0);
            if (b.state.mask == MaskInteraction::None) {
                glDisable(GL_STENCIL_TEST);
            } else {
                glEnable(GL_STENCIL_TEST);
                // GL ANDs both sides with `bits` before comparing. With bits = 4 and a stencil
                // value of 5, 5 & 4 = 4 matches the reference 4, so a sprite visible inside shows
                // there; one visible outside compares with 0 and is hidden.
                GLint ref = b.state.mask == MaskInteraction::VisibleInsideMask ? GLint(bits) : 0;
                glStencilFunc(GL_EQUAL, ref, bits);
                glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            }
        }
        // Indices count from the batch's first vertex and ES 2 has no base-vertex draw, so the
        // pointers are moved instead. That lets a whole list exceed what 16-bit indices can reach.
        const size_t base = size_t(b.firstVertex) * sizeof(Vertex);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, x)));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, u)));
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, rgba)));
        glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                              reinterpret_cast<const void*>(base + offsetof(Vertex, params)));
        glDrawElements(GL_TRIANGLES, GLsizei(b.indexCount), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(size_t(b.firstIndex) * sizeof(uint16_t)));
        ++stats_.drawCalls;
    }
    // Write masks left shut would also block later clears, so they are opened again.
    glDisable(GL_STENCIL_TEST);
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GlRenderer::finish() {
    glFinish();
}

void GlRenderer::flush() {
    glFlush();
}

// Uses the size given to beginFrame; before the first frame that is 0 x 0 and the picture comes
// back empty. GL delivers the bottom row first, hence the flip.
Bitmap GlRenderer::readPixels() const {
    Bitmap img(width_, height_);
    if (img.empty()) return img;
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, img.pixels.data());
    flipVertically(img);
    return img;
}

}  // namespace eng
