// The GL renderer: OpenGL ES 2 only (so WebGL 1 runs it too). It owns the built-in shaders,
// the textures and one streaming vertex buffer, and draws a DrawList per camera pass.
//
// Lifetime: made after a GL context is current and destroyed before it goes; every call
// runs on the thread that owns the context. Texture ids are small integers it hands out;
// id 0 is its white texture (flat-coloured quads).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"
#include "engine/render/ortho_camera.h"

namespace eng {

/// One camera (or canvas) of a frame.
struct RenderPass {
    PixelRect viewport;   ///< where on the screen it draws (scissored)
    Mat4 viewProjection;  ///< world (or canvas pixels) -> clip space
    bool clearColor = false;
    Color background{0, 0, 0, 1};
};

struct RenderStats {
    int drawCalls = 0;
    int passes = 0;
    int vertices = 0;
    int textureUploads = 0;
};

class GlRenderer {
public:
    /// Checks the context and builds the shaders. Returns nullptr and fills `error` with
    /// one line that says what failed when the context cannot run them.
    static std::unique_ptr<GlRenderer> create(std::string& error);
    ~GlRenderer();

    /// Uploads a premultiplied RGBA picture; `smooth` picks linear filtering. Returns its id.
    uint32_t createTexture(const Bitmap& image, bool smooth = true);
    /// Replaces a texture's pixels (size may change).
    void updateTexture(uint32_t id, const Bitmap& image);
    void destroyTexture(uint32_t id);
    Vec2 textureSize(uint32_t id) const;

    /// Starts a frame on a screen of `width` x `height` pixels: clears it to black.
    void beginFrame(int width, int height);
    /// Draws the batches of a finished DrawList.
    void drawPass(const RenderPass& pass, const DrawList& list);
    const RenderStats& stats() const { return stats_; }

    /// Waits until the GPU has finished every command given so far.
    void finish();
    /// Hands the commands given so far to the GPU without waiting for them.
    void flush();
    /// The screen's pixels now, top row first. For screenshots and tests.
    Bitmap readPixels() const;
    /// The first GL error since the last call, as text, or empty.
    static std::string takeGlError();

private:
    GlRenderer() = default;
    bool init(std::string& error);
    struct Program;
    struct Impl;
    std::unique_ptr<Impl> impl_;
    RenderStats stats_;
    int width_ = 0, height_ = 0;
};

}  // namespace eng
