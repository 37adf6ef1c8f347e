// Preferences on disk, web addresses, random numbers, input bookkeeping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/core/log.h"
#include "tests/engine/core/test_components.h"
#include "tests/support/log_capture.h"

namespace fs = std::filesystem;

namespace {
// Tests the engine's services one at a time: stored preferences, opening web addresses, random
// numbers, touch and key state, and packaged text. Most tests build the service directly and need
// no engine; the one on preference writes uses a full fixture because the write is tied to the end
// of a frame. TempDir gives that test an empty folder and removes it afterwards. Its name comes
// from the running test, so it can be made only inside one, and leftovers of an earlier run are
// cleared first.
struct TempDir {
    fs::path path;
    TempDir() {
        path = fs::temp_directory_path() /
               ("kc-test-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
};
}  // namespace

TEST(Preferences, AWriteIsOnDiskAtTheEndOfItsFrame) {
    // Declared before the fixture, so the folder outlives the engine that writes into it.
    TempDir dir;
    // "sub" does not exist yet, so the storage has to create the folder itself.
    std::string file = (dir.path / "sub" / "prefs.json").string();
    test::EngineFixture f;
    f.engine.prefs.setStorage(std::make_unique<eng::FilePreferenceStorage>(file));
    f.engine.prefs.setInt("GAME_STARTED", 1);
    f.frames(1);
    // Another reader (the next run after a kill) sees it without any orderly shutdown.
    eng::Preferences next(std::make_unique<eng::FilePreferenceStorage>(file));
    EXPECT_EQ(next.getInt("GAME_STARTED", 0), 1);
    // A key that was not stored gives back the caller's default, here 7.
    EXPECT_EQ(next.getInt("HAS_DONATED", 7), 7);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    f.engine.prefs.deleteAll();
    // No frame follows, so save() itself has to write the deletion out.
    f.engine.prefs.save();
    eng::Preferences after(std::make_unique<eng::FilePreferenceStorage>(file));
    EXPECT_FALSE(after.hasKey("GAME_STARTED"));
}

TEST(Preferences, LiveInTheUsersDataFolder) {
    // getenv returns null for an unset variable, and a std::string cannot be built from null.
    std::string old = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
    setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
    EXPECT_EQ(eng::defaultPreferencePath(), "/tmp/xdg-data/kitchen-clock/preferences.json");
    // Without this variable the path falls back to .local/share under HOME.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/kid", 1);
    EXPECT_EQ(eng::defaultPreferencePath(),
              "/home/kid/.local/share/kitchen-clock/preferences.json");
    if (!old.empty()) setenv("XDG_DATA_HOME", old.c_str(), 1);
}

TEST(Application, OpensOnlyWebAddressesWithoutAShell) {
    // Accepted are http and https in either letter case with a host. The refused ones have another
    // scheme, no host, or a space or line break in the address.
    const std::pair<const char*, bool> cases[] = {
        {"https://example.org/donate", true},
        {"http://example.org", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a b", false},
        {"https://x.org/\n; rm -rf ~", false},
        {"ftp://example.org", false},
    };
    eng::Application app;
    std::vector<std::string> opened;
    // Stands in for the system's opener, so the test starts no browser and can count what would
    // have been opened.
    app.urlOpener = [&](const std::string& u) { opened.push_back(u); };
    test::LogCapture log;
    for (auto& [url, ok] : cases) EXPECT_EQ(app.openURL(url), ok) << url;
    EXPECT_EQ(log.lines.size(), 7u);  // one warning per refusal
    EXPECT_EQ(opened.size(), 3u);
}

TEST(Random, RangesFollowTheirBoundsAndSeedsRepeat) {
    // Both generators must make the same calls in the same order. If b skipped one, its next
    // range(0, 3) would come from a different point of the stream than a's.
    eng::Random a(42), b(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 10000; ++i) {
        int n = a.range(0, 3);
        EXPECT_EQ(n, b.range(0, 3));
        // The integer range leaves out its upper bound, so 0 to 3 gives 0, 1 or 2; the float range
        // below may reach both ends.
        ASSERT_TRUE(n >= 0 && n < 3);
        float x = a.range(-1.f, 1.f);
        b.range(-1.f, 1.f);
        ASSERT_TRUE(x >= -1 && x <= 1);
        sawLow |= n == 0;
        sawHigh |= n == 2;
        ASSERT_LE(a.insideUnitCircle().length(), 1.0f + 1e-6f);
        b.insideUnitCircle();
        ASSERT_NEAR(a.onUnitCircle().length(), 1.0f, 1e-5f);
        b.onUnitCircle();
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty range gives its bound instead of failing.
    EXPECT_EQ(a.range(5, 5), 5);
    EXPECT_EQ(a.value() <= 1, true);
}

// beginFrame() marks the frame borders: events between two calls belong to one frame, and the next
// call ages them.
TEST(Input, TouchesBeginMoveAndEndAcrossFrames) {
    eng::Input in;
    in.beginFrame();
    in.touchEvent(3, eng::TouchPhase::Began, {10, 20});
    in.touchEvent(3, eng::TouchPhase::Moved, {12, 20});
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].phase, eng::TouchPhase::Began);  // still its first frame
    EXPECT_EQ(in.touches()[0].position.x, 12);
    in.beginFrame();
    // No event came for this finger since beginFrame(), so it is held but not moving.
    EXPECT_EQ(in.touches()[0].phase, eng::TouchPhase::Stationary);
    in.touchEvent(3, eng::TouchPhase::Ended, {12, 20});
    EXPECT_EQ(in.touchCount(), 1);  // listed in the frame it ends
    in.beginFrame();
    EXPECT_EQ(in.touchCount(), 0);
    in.keyEvent("space", true);
    EXPECT_TRUE(in.keyDown("space") && in.anyKeyDown());
    in.beginFrame();
    // The key stays held until a release event, while keyDown is true just in the frame of the
    // press.
    EXPECT_TRUE(in.key("space") && !in.keyDown("space"));
}

TEST(Application, PackagedTextResourcesHoldTheCommitAndVersion) {
    eng::Application app;
    app.resourceDir = KC_RESOURCE_DIR;
    auto commit = app.textResource("commit");
    ASSERT_TRUE(commit.has_value());
    EXPECT_FALSE(commit->empty());  // the revision, or "0" outside a checkout
    EXPECT_TRUE(app.textResource("version").has_value());
    // "commit" exists in the folder, but a name that climbs out of it gives no value, just like an
    // unknown name.
    EXPECT_FALSE(app.textResource("../commit").has_value());
    EXPECT_FALSE(app.textResource("nothing").has_value());
}
