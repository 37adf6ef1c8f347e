// The render system: each frame it lays out the interface canvases, then builds one draw
// list per enabled camera (sprites, masks, particles of the open scenes) and one for the
// canvases, and hands them to the GL renderer. It also owns the loaded art (sprite
// library), the font and its glyph atlas.
//
// Art is decoded when first drawn: loading reads the atlas indexes (sprite sizes, pivots)
// and checks each page's header; a page's pixels are decoded (on worker threads when a frame
// first needs several), uploaded and freed in the frame that first draws it. Without a GL
// renderer (tests, headless runs without screenshots) no pixels are decoded at all; sizes
// and the interface layout still work, so hit tests and casts do.
//
// A frame whose draw lists equal the last drawn frame's is not drawn again:
// presentNeeded() tells the backend whether to swap buffers, so a still picture costs no
// GPU work. Lifetime: add it to the engine before loading scenes; it must outlive them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/draw_list.h"
#include "engine/render/font.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class Camera;
class SpriteRenderer;
class SpriteMask;
class ParticleSystem;

class RenderSystem final : public System, private TextureSink {
public:
    RenderSystem();
    ~RenderSystem() override;

    /// The renderer to draw with, or nullptr to stop drawing. Not owned; attach it before
    /// loadContent so the pages go to its textures.
    void attachRenderer(GlRenderer* renderer) { renderer_ = renderer; }
    GlRenderer* renderer() const { return renderer_; }

    /// Loads every atlas index listed in <dir>/atlases/atlases.json (pages are decoded when
    /// first drawn) and the font <dir>/fonts/andika-game.ttf. Throws DataError naming the
    /// file that is missing or broken; what loaded before the error stays loaded.
    void loadContent(const std::string& contentDir);
    /// The content folder of this build (<build>/content).
    static std::string builtContentDir();
    bool contentLoaded() const { return contentLoaded_; }
    /// Changes whenever loaded content changes (sprite lookups are cached per generation).
    uint64_t contentGeneration() const { return generation_; }

    SpriteLibrary& sprites() { return sprites_; }
    /// A sprite by name; in editor mode a missing one draws as a placeholder. Logs once per
    /// missing name otherwise and returns nullptr.
    const Sprite* spriteOrPlaceholder(const std::string& name);
    /// Adds a picture made by code (tests, tools) as a sprite.
    const Sprite& addSprite(const std::string& name, const Bitmap& straightAlpha, Vec2 pivot,
                            float pixelsPerUnit);
    Font* font() const { return font_.get(); }
    void setFont(std::unique_ptr<Font> f);
    GlyphAtlas& glyphs() { return glyphs_; }
    /// The renderer texture id of the glyph page (uploaded when it changed).
    uint32_t glyphTexture();

    /// A cursor picture made from a sprite (its pivot is the hot spot), registered once per
    /// name; id 0 (the system arrow) when the sprite is unknown.
    CursorPicture cursorPicture(const std::string& spriteName);
    /// The straight-alpha pixels of a registered cursor picture (read from its page on the
    /// first call), or nullptr; a page that cannot be read logs one error.
    const Bitmap* cursorBitmap(int id) const;

    /// Where an object appears on screen in pixels (origin bottom-left): an interface
    /// element's rectangle, or a sprite's picture as the main camera sees it.
    std::optional<Rect> screenRectOf(GameObject& obj) const;
    /// Lets the engine ask the render system for screen rectangles (scripted pointers).
    static void provideScreenRects(Engine& e);

    // --- the frame --------------------------------------------------------------------
    void beginFrame() override;
    void render() override;
    /// The last render() drew a new picture (the backend swaps buffers only then).
    bool presentNeeded() const { return presentNeeded_; }
    /// The next render() draws even when nothing changed (exposed window, screenshot).
    void requestRedraw() { forceRedraw_ = true; }
    /// Draws only the frames asked for with requestRedraw() (and the first): offscreen
    /// screenshots, where no one sees the frames between the shots.
    void setDrawOnRequest(bool on) { drawOnRequest_ = on; }
    const RenderStats& stats() const { return stats_; }
    /// Frames that were built but not drawn, because nothing had changed.
    uint64_t skippedFrames() const { return skipped_; }
    /// Frames drawn since the start.
    uint64_t drawnFrames() const { return drawn_; }

    // --- building, also used by benchmarks and tests ------------------------------------
    /// What a frame draws, found in one walk of the open scenes (active objects, enabled
    /// components); cameras by depth.
    struct Gathered {
        std::vector<const SpriteRenderer*> sprites;
        std::vector<const SpriteMask*> masks;
        std::vector<const ParticleSystem*> particles;
        std::vector<Camera*> cameras;
    };
    void gatherScenes(Gathered& out);
    /// The draw list of one camera, finished.
    void buildCamera(const Camera& camera, DrawList& out);
    void buildCamera(const Camera& camera, const Gathered& g, DrawList& out);
    /// The draw list of every canvas, finished (screen pixels).
    void buildCanvases(DrawList& out);

private:
    uint32_t upload(const Bitmap& premultiplied, bool smooth) override;
    /// A drawn list with the transform of its pass, to tell how large its texels come out.
    struct PassView {
        const DrawList* list;
        Mat4 viewProjection;
        Vec2 viewport;
    };
    /// Decodes and uploads the atlas pages that these lists draw for the first time, each
    /// shrunk when all it draws comes out at most half size, and decodes a shrunk page
    /// again at full size once something of it is drawn larger.
    void updatePages(const std::vector<PassView>& views);
    /// Gives back the pixels of pages that no object of the open scenes shows.
    void releaseUnusedPages();

    GlRenderer* renderer_ = nullptr;
    SpriteLibrary sprites_;
    std::unique_ptr<Font> font_;
    GlyphAtlas glyphs_;
    uint32_t glyphTexture_ = 0;
    uint64_t glyphVersion_ = 0;
    bool contentLoaded_ = false;
    uint64_t generation_ = 1;
    uint32_t fakeTextureIds_ = 1000000;
    std::vector<std::string> reportedMissing_;
    struct CursorEntry {
        std::string sprite;
        CursorPicture picture;
        mutable Bitmap pixels;  // read from the page on first use
        mutable bool decoded = false;
    };
    std::vector<CursorEntry> cursors_;

    Gathered gathered_;
    std::vector<DrawList> cameraLists_;
    std::vector<RenderPass> passes_;  // kept from frame to frame, like the lists
    std::vector<PassView> drawnViews_;
    std::vector<int> openScenes_;  // handles, to see a scene close
    DrawList uiList_;
    uint64_t lastDigest_ = 0;
    bool forceRedraw_ = true;
    bool drawOnRequest_ = false;
    bool presentNeeded_ = false;
    bool warnedNoCamera_ = false;
    uint64_t skipped_ = 0;
    uint64_t drawn_ = 0;
    RenderStats stats_;
};

}  // namespace eng
