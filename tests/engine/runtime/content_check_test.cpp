// Damaged content never reaches a decoder: the font, atlas pages and clips of a root with a
// manifest are checked when they are read, and the build's own manifest matches its files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "engine/audio/audio_clip_asset.h"
#include "engine/core/asset.h"
#include "engine/core/content_manifest.h"
#include "engine/core/error.h"
#include "engine/core/json_read.h"
#include "engine/render/bitmap.h"
#include "engine/render/font.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// The finished content build. The first test copies from here and damages only its copies; the
// second reads the build in place.
const fs::path kBuilt = KC_CONTENT_BUILD_DIR;

std::string readAll(const fs::path& p) {
    return eng::readFileBytes(p, p.string());
}

TEST(ContentCheck, DamagedFontsPagesAndClipsAreRefusedBeforeTheyAreDecoded) {
    const fs::path root = test::uniqueTempPath("kc-content-check");
    const char* files[] = {"fonts/andika-game.ttf", "atlases/ui_0.png", "sounds/ding.ogg"};
    // Size and hash of the undamaged bytes, keyed by path relative to the root. The manifest is
    // written from these once, so it goes on describing the good files whichever damage a case
    // writes.
    std::map<std::string, eng::ContentManifest::Entry> listed;
    for (const char* f : files) {
        const std::string bytes = readAll(kBuilt / f);
        listed[f] = {bytes.size(), eng::contentHash(bytes)};
        // An output stream does not create folders. This also makes the root itself, which the
        // manifest written below needs.
        fs::create_directories((root / f).parent_path());
    }
    std::ofstream(root / eng::ContentManifest::kFileName)
        << eng::ContentManifest::toJson(listed).dump();
    // The readers below are handed only a full path, never this store, so the root has to be set
    // before the first of them runs.
    eng::AssetStore store;
    store.setRoots({root});

    using Read = std::function<void(const std::string& full)>;
    const Read font = [](const std::string& full) { (void)eng::Font::load(full); };
    const Read page = [](const std::string& full) { (void)eng::loadBitmap(full); };
    const Read clip = [](const std::string& full) { (void)eng::loadContentClip(full, full); };
    // Cut changes the size, while Flip keeps it and can be told only by the hash.
    enum class Damage { None, Cut, Flip };
    const struct {
        const char* file;
        const Read* read;
        Damage damage;
    } cases[] = {
        {"fonts/andika-game.ttf", &font, Damage::None},
        {"fonts/andika-game.ttf", &font, Damage::Flip},
        {"fonts/andika-game.ttf", &font, Damage::Cut},
        {"atlases/ui_0.png", &page, Damage::None},
        {"atlases/ui_0.png", &page, Damage::Flip},
        {"sounds/ding.ogg", &clip, Damage::None},
        {"sounds/ding.ogg", &clip, Damage::Cut},
        {"sounds/ding.ogg", &clip, Damage::Flip},
    };
    // Each case writes its file anew from the build's good bytes, so damage does not carry over to
    // the next one.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(int(c.damage)));
        std::string bytes = readAll(kBuilt / c.file);
        // A byte deep inside: a font's glyph data, a page's pixels, a clip's audio packets.
        if (c.damage == Damage::Flip) bytes[bytes.size() * 2 / 3] ^= 0x40;
        // Half the file stays, so its header is still intact.
        if (c.damage == Damage::Cut) bytes.resize(bytes.size() / 2);
        const std::string full = (root / c.file).string();
        // The temporary stream closes at the end of this statement, so the whole file is on disk
        // before the reader opens it.
        std::ofstream(full, std::ios::binary) << bytes;
        if (c.damage == Damage::None) {
            EXPECT_NO_THROW((*c.read)(full));
            continue;
        }
        try {
            (*c.read)(full);
            ADD_FAILURE() << "no error";
        } catch (const eng::DataError& e) {
            const auto& want = listed[c.file];
            // The error names the full path that was asked for, not the manifest's relative key.
            EXPECT_EQ(e.file(), full);
            EXPECT_EQ(e.expected(), "the file the build wrote (size " + std::to_string(want.size) +
                                        ", hash " + eng::hashText(want.hash) + "); it is damaged");
        }
    }
    fs::remove_all(root);
}

TEST(ContentCheck, TheBuildsManifestListsEveryPageFontAndClipAsTheyAre) {
    auto manifest = eng::ContentManifest::loadFor(kBuilt);
    // Stops here without a manifest, as the lines below dereference it.
    ASSERT_TRUE(manifest) << "no manifest in " << kBuilt;
    std::set<std::string> onDisk;
    for (const char* folder : {"atlases", "fonts", "sounds", "voice", "music"}) {
        if (!fs::is_directory(kBuilt / folder)) continue;  // no music without its synthesiser
        for (const auto& f : fs::recursive_directory_iterator(kBuilt / folder)) {
            const std::string ext = f.path().extension().string();
            if (ext == ".png" || ext == ".ttf" || ext == ".ogg")
                onDisk.insert(fs::relative(f.path(), kBuilt).generic_string());
        }
    }
    // Two empty sets would compare equal, so a build without content must not get as far as the
    // comparison.
    ASSERT_GT(onDisk.size(), 3u);
    std::set<std::string> listed;
    for (const auto& [path, entry] : manifest->files()) listed.insert(path);
    // Equality works both ways: a file the manifest misses fails, and so does an entry whose file
    // is gone.
    EXPECT_EQ(listed, onDisk);
    for (const std::string& f : onDisk) {
        SCOPED_TRACE(f);
        const std::string bytes = readAll(kBuilt / f);
        EXPECT_NO_THROW(
            manifest->check({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, f, f));
    }
}

}  // namespace
