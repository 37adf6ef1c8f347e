// Atlas indexes: the input as atlases/fuzz.json beside one 16x16 page, atlases/fuzz_0.png,
// loaded into a sprite library as the render system does at start, then each page decoded
// as the first frame that draws it does.
#include <filesystem>

#include "engine/core/error.h"
#include "engine/render/bitmap.h"
#include "engine/render/sprite.h"
#include "fuzz/fuzz_content.h"

namespace {

// Hands out texture numbers without a GL context.
class NoTextures : public eng::TextureSink {
public:
    uint32_t upload(const eng::Bitmap&, bool) override { return ++last_; }
    uint32_t last() const { return last_; }

private:
    uint32_t last_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool page = eng::writePng(
        (fuzz::contentRoot() / "atlases" / "fuzz_0.png").string(), eng::Bitmap(16, 16));
    (void)page;
    auto file = fuzz::writeContent("atlases/fuzz.json", data, size);
    NoTextures textures;
    eng::SpriteLibrary library;
    try {
        library.loadAtlas(file.string(), textures);
        for (uint32_t t = 1; t <= textures.last(); ++t)
            if (eng::AtlasPage* page = library.takePending(t)) {
                eng::decodeAtlasPage(*page);
                page->alpha();
            }
    } catch (const eng::DataError&) {
    }
    return 0;
}
