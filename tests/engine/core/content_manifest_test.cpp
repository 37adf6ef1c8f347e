// The build's content manifest: a root that has one refuses binary files it does not list
// or whose bytes differ; roots without one, and files outside every root, pass unchecked.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/asset.h"
#include "engine/core/content_manifest.h"
#include "engine/core/error.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Makes the parent folders first, since an ofstream does not create them and would fail without a
// word.
void writeFile(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// The DataError of checking `bytes` as `full`, or nothing when they pass.
std::optional<eng::DataError> checkError(const fs::path& full, const std::string& bytes,
                                         const std::string& name) {
    try {
        eng::checkContentFile(full, bytes, name);
    } catch (const eng::DataError& e) {
        // Hands the error out by value, so a test can look at its fields after the catch block has
        // ended.
        return e;
    }
    return std::nullopt;
}

// Two roots hold the same sound, but only the built one gets a manifest. The same bytes can thus
// be checked with and without one, and a difference in the result comes from the manifest alone.
struct ManifestRoots : ::testing::Test {
    fs::path dir = test::uniqueTempPath("kc-manifest");
    fs::path built = dir / "built", source = dir / "source";
    const std::string ogg = "OggS and some sound";
    void SetUp() override {
        writeFile(built / "sounds/ding.ogg", ogg);
        writeFile(source / "sounds/ding.ogg", ogg);
        // The entry is computed from the very bytes written above, so the fixture starts in a
        // state where the built file passes.
        const std::string manifest =
            eng::ContentManifest::toJson({{"sounds/ding.ogg", {ogg.size(), eng::contentHash(ogg)}}})
                .dump();
        writeFile(built / eng::ContentManifest::kFileName, manifest);
    }
    void TearDown() override { fs::remove_all(dir); }
};

// Empty input runs no round and must give the FNV-1a offset basis unchanged. One letter runs one
// round, which tells FNV-1a (xor, then multiply) from FNV-1 (multiply, then xor).
TEST(ContentHash, IsFnv1a64) {
    EXPECT_EQ(eng::hashText(eng::contentHash(std::string_view(""))), "cbf29ce484222325");
    EXPECT_EQ(eng::hashText(eng::contentHash(std::string_view("a"))), "af63dc4c8601ec8c");
}

TEST_F(ManifestRoots, AFileThatIsNotWhatTheBuildWroteIsRefusedNamingIt) {
    eng::AssetStore store;
    store.setRoots({built, source});
    std::string flipped = ogg;
    // Changes one bit and keeps the length at 19 bytes, so a check of the size alone would let it
    // through and the hash has to catch it.
    flipped[5] ^= 0x01;
    // The message gives the size and hash the build recorded, not those of the bytes at hand, so
    // one string serves all the damaged cases.
    const std::string damaged = "the file the build wrote (size " + std::to_string(ogg.size()) +
                                ", hash " + eng::hashText(eng::contentHash(ogg)) +
                                "); it is damaged";
    const struct {
        const char* what;
        fs::path file;
        std::string bytes;
        const char* expected;  // empty: it passes
    } cases[] = {
        {"as built", built / "sounds/ding.ogg", ogg, ""},
        {"cut short", built / "sounds/ding.ogg", ogg.substr(0, ogg.size() - 1), damaged.c_str()},
        {"a flipped bit", built / "sounds/ding.ogg", flipped, damaged.c_str()},
        {"empty", built / "sounds/ding.ogg", "", damaged.c_str()},
        {"not listed", built / "sounds/new.ogg", ogg, "does not list sounds/new.ogg"},
        // The same path spelt another way is the same file.
        {"spelt with ..", built / "voice/../sounds/ding.ogg", flipped, damaged.c_str()},
        {"a root without a manifest", source / "sounds/ding.ogg", flipped, ""},
        {"outside every root", dir / "elsewhere.ogg", flipped, ""},
    };
    // Every case passes the same display name, so file() must repeat that name even when the path
    // checked is another one. The unlisted file is named in the expected text instead.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto e = checkError(c.file, c.bytes, "sounds/ding.ogg");
        if (!*c.expected) {
            EXPECT_FALSE(e) << e->what();
            continue;
        }
        // Stops the test here when there is no error, since the lines below read through the
        // optional.
        ASSERT_TRUE(e);
        EXPECT_EQ(e->file(), "sounds/ding.ogg");
        EXPECT_NE(e->expected().find(c.expected), std::string::npos) << e->what();
    }
}

// checkError is given no store, so the check must find the manifest through state that the stores
// set up. This test pins how long that state lasts.
TEST_F(ManifestRoots, ChecksLastAsLongAsTheStoreHoldsTheManifest) {
    {
        eng::AssetStore store;
        store.setRoots({built});
        // The byte "x" never matches the manifest, so an error here means the manifest is in force
        // and no error means it is not.
        EXPECT_TRUE(checkError(built / "sounds/ding.ogg", "x", "ding.ogg"));
        // Setting new roots replaces the old ones: the built folder is now outside every root and
        // its manifest no longer counts.
        store.setRoots({source});
        EXPECT_FALSE(checkError(built / "sounds/ding.ogg", "x", "ding.ogg"));
        store.setRoots({built});
    }
    // The store last held the built root and was destroyed at the brace above, which must end the
    // check too.
    EXPECT_FALSE(checkError(built / "sounds/ding.ogg", "x", "ding.ogg"));
}

TEST_F(ManifestRoots, ADamagedManifestRefusesEveryFileOfItsRootNamingItself) {
    // The second case has a hash of 15 digits, one short of the 16 needed. The paths show that a
    // file's key goes into the error path with its slashes as they are.
    const struct {
        std::string text;
        const char* path;
        const char* expected;
    } cases[] = {
        {"", "", "valid JSON"},
        {"{\"files\": {\"sounds/ding.ogg\": {\"size\": 3, \"hash\": \"cbf29ce48422232\"}}}",
         "/files/sounds/ding.ogg/hash", "a hash of 16 lowercase hex digits"},
        {"{\"files\": {\"sounds/ding.ogg\": {\"size\": -3, \"hash\": \"cbf29ce484222325\"}}}",
         "/files/sounds/ding.ogg/size", "a size in bytes"},
        {"{\"files\": {\"sounds/ding.ogg\": 1}}", "/files/sounds/ding.ogg",
         "an object with size and hash"},
        {"[]", "/files", "an object of files by path"},
    };
    const fs::path manifest = built / eng::ContentManifest::kFileName;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The manifest must be replaced before the store gets its roots. A bad one does not make
        // setRoots throw; the error comes when a file of that root is checked.
        writeFile(manifest, c.text);
        eng::AssetStore store;
        store.setRoots({built, source});
        // The sound itself is intact here, so the refusal can only come from the manifest, and
        // file() must name the manifest instead of the sound.
        auto e = checkError(built / "sounds/ding.ogg", ogg, "sounds/ding.ogg");
        ASSERT_TRUE(e);
        EXPECT_EQ(e->file(), manifest.string());
        EXPECT_EQ(e->path(), c.path);
        EXPECT_NE(e->expected().find(c.expected), std::string::npos) << e->what();
    }
}

}  // namespace
