// The saved flags survive broken, unreadable and unwritable stores.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/preferences.h"
#include "tests/engine/core/test_components.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Exercises saved preferences against real files and against a storage whose answers are scripted.
// Each file test gets its own temporary folder, opens a store in it, changes values and then
// inspects the reopened store, the raw bytes or the captured log. Some tests call save()
// themselves; those with an engine fixture run frames and let the engine do the saving. The folder
// gives its owner full permissions again before it is deleted, because entries cannot be removed
// from a locked folder.
struct Folder {
    fs::path path = test::uniqueTempPath("kc-prefs");
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() {
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(path);
    }
    // Only builds the path; nothing is created, so a test can also name a file that does not exist
    // yet.
    std::string file(const std::string& name = "prefs.json") const {
        return (path / name).string();
    }
};

// Returns the exact bytes. A file that cannot be opened gives an empty string, just like an empty
// file.
std::string contents(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Loads in the constructor, so anything wrong with the file is logged during this call. The result
// owns its storage.
eng::Preferences open(const std::string& file) {
    return eng::Preferences(std::make_unique<eng::FilePreferenceStorage>(file));
}

// A store whose reads and writes the test decides.
struct FakeStorage : eng::PreferenceStorage {
    eng::PreferenceBytes bytes;
    // Empty means the write succeeded.
    std::string failure;  // what write() answers
    // Counts attempts, failed ones included, which lets a test tell a retry from silence.
    int writes = 0;
    eng::PreferenceBytes read() override { return bytes; }
    std::string write(const std::string&) override {
        ++writes;
        return failure;
    }
    std::string keepBroken(const std::string&, std::string&) override { return "kept"; }
    std::string describe() const override { return "fake"; }
};

}  // namespace

TEST(Preferences, ABrokenStoreKeepsEveryValidKeyAndACopyBesideTheNewOne) {
    using Values = std::map<std::string, int>;
    // Numbers must fit an int: 4294967297 is 2^32 + 1 and would turn into 1 if cut to 32 bits, and
    // -2147483649 is one below the smallest int, so both are dropped while 2147483647, the
    // largest, stays. In the third case the space after the last 1 proves that the number is
    // complete, although the closing brace is missing.
    const struct {
        const char* bytes;
        Values kept;
    } cases[] = {
        {R"({"GAME_STARTED": 1, "HAS_)", {{"GAME_STARTED", 1}}},  // cut in a key
        {R"({"GAME_STARTED": 1, "HAS_DONATED": 1)",
         {{"GAME_STARTED", 1}}},  // cut after a value: 1 may be 10
        {R"({"GAME_STARTED": 1, "HAS_DONATED": 1 )", {{"GAME_STARTED", 1}, {"HAS_DONATED", 1}}},
        {R"({"A": 1, "B": 4294967297, "C": -2147483649, "D": 2147483647})",
         {{"A", 1}, {"D", 2147483647}}},
        {R"({"A": 1e999, "B": 1, "C": -1e999, "D": 0})", {{"B", 1}, {"D", 0}}},  // beyond a double
        {R"({"A": "x", "B": 1.5, "C": [1], "D": {"E": 1}, "F": null, "G": 1})", {{"G", 1}}},
        {R"({"A": 1} trailing)", {{"A", 1}}},
        {"not json at all", {}},
        {"[1, 2]", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Folder dir;
        std::string file = dir.file();
        std::ofstream(file) << c.bytes;
        // Optional, so that the store can be built inside the log's scope and still be used after
        // it.
        std::optional<eng::Preferences> p;
        {
            test::LogCapture log;
            p.emplace(std::make_unique<eng::FilePreferenceStorage>(file));
            // One line per broken store, however many keys were dropped. Even an empty file counts
            // as broken.
            EXPECT_EQ(log.lines.size(), 1u);
        }
        EXPECT_EQ(p->values(), c.kept);
        // Gives save() a change to write, which replaces the broken file.
        p->setInt("FIRST_LAUNCH_COMPLETE", 1);
        test::LogCapture quiet(eng::LogLevel::Message);
        p->save();
        Values after = c.kept;
        after["FIRST_LAUNCH_COMPLETE"] = 1;
        // Reads the file afresh, so this shows what reached the disk and not what was in memory.
        EXPECT_EQ(open(file).values(), after);
        EXPECT_EQ(contents(file + ".broken"), c.bytes);  // for a parent to send
    }
}

TEST(Preferences, ACleanStoreLeavesNoCopyAndStaleTemporariesGoAtStart) {
    Folder dir;
    std::string file = dir.file();
    std::ofstream(file) << R"({"GAME_STARTED": 1})";
    // Leftovers of interrupted writes, recognisable by the store's own name in front and ".tmp" at
    // the end. "other.tmp" shares only the ending and must survive.
    for (const char* stale : {"prefs.json.tmp", "prefs.json.4242.tmp", "prefs.json.broken.77.tmp"})
        std::ofstream(dir.file(stale)) << "{";
    std::ofstream(dir.file("other.tmp")) << "not ours";
    // Created before the store is opened, so loading, cleaning up and saving must all be silent.
    test::LogCapture log;
    auto p = open(file);
    p.setInt("HAS_DONATED", 1);
    p.save();
    EXPECT_TRUE(log.lines.empty());
    std::vector<std::string> left;
    for (auto& e : fs::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
    // Directory iteration has no fixed order.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"other.tmp", "prefs.json"}));
}

TEST(Preferences, AStoreThatCannotBeReadIsNeverWrittenOver) {
    Folder dir;
    std::vector<std::pair<std::string, std::string>> unreadable;  // path, what stays there
    // A folder where the file should be cannot be read as a file even by root, so this case runs
    // for every user.
    fs::create_directories(dir.path / "folder.json");
    unreadable.emplace_back(dir.file("folder.json"), "");
    if (::geteuid() != 0) {  // permissions do not stop root
        std::ofstream(dir.file("locked.json")) << R"({"GAME_STARTED": 1})";
        fs::permissions(dir.file("locked.json"), fs::perms::none);
        unreadable.emplace_back(dir.file("locked.json"), R"({"GAME_STARTED": 1})");
    }
    for (auto& [file, kept] : unreadable) {
        SCOPED_TRACE(file);
        // Made before the log capture, so lines from the engine's own start are not counted.
        test::EngineFixture f;
        test::LogCapture log;
        f.engine.prefs.setStorage(std::make_unique<eng::FilePreferenceStorage>(file));
        EXPECT_TRUE(f.engine.prefs.values().empty());
        f.engine.prefs.setInt("GAME_FINISHED", 1);
        f.frames(30);
        EXPECT_EQ(f.engine.prefs.getInt("GAME_FINISHED"), 1);  // the run goes on with it
        EXPECT_EQ(log.lines.size(), 2u);                       // cannot be read; not written
        // Without this the locked file could not be opened for the comparison below and would look
        // empty.
        fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
        if (kept.empty()) {
            EXPECT_TRUE(fs::is_directory(file));
        } else {
            EXPECT_EQ(contents(file), kept);
        }
    }
    // The same with a storage that says so itself (as a web store might).
    auto fake = std::make_unique<FakeStorage>();
    fake->bytes.state = eng::PreferenceBytes::State::Unreadable;
    fake->bytes.reason = "Permission denied";
    // Taken before the move. It stays valid because the preferences keep the storage alive until
    // the end of the test.
    FakeStorage* storage = fake.get();
    test::LogCapture log;
    eng::Preferences p(std::move(fake));
    p.setInt("A", 1);
    p.save();
    EXPECT_EQ(storage->writes, 0);
    // Once when loading and once when the save is refused, each time with the storage's own
    // reason.
    EXPECT_EQ(log.count("Permission denied"), 2u);
}

TEST(Preferences, AFailedSaveIsLoggedOnceWithItsReasonAndTriedAgainAtTheNextChange) {
    auto fake = std::make_unique<FakeStorage>();
    FakeStorage* storage = fake.get();
    storage->failure = "cannot create prefs.json.1.tmp: Read-only file system";
    test::EngineFixture f;
    test::LogCapture log;
    f.engine.prefs.setStorage(std::move(fake));
    f.engine.prefs.setInt("GAME_STARTED", 1);
    // Two seconds of frames with an unsaved change still give a single attempt; a failed write is
    // not repeated every frame.
    f.frames(120);
    EXPECT_EQ(storage->writes, 1);
    f.engine.prefs.setInt("GAME_STARTED", 1);  // no change: nothing to try
    f.frames(1);
    EXPECT_EQ(storage->writes, 1);
    f.engine.prefs.setInt("HAS_DONATED", 1);
    f.frames(60);
    EXPECT_EQ(storage->writes, 2);
    // Two writes have failed by now, but with the same failure, so only the first was logged.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Read-only file system"), std::string::npos);
    storage->failure.clear();
    f.engine.prefs.setInt("GAME_FINISHED", 1);
    f.frames(2);
    EXPECT_EQ(storage->writes, 3);
    EXPECT_FALSE(f.engine.prefs.dirty());
    storage->failure = "disk full";  // a new failure after a success is told again
    f.engine.prefs.setInt("GAME_FINISHED", 0);
    f.frames(2);
    // The line from the first failure plus one for the new failure.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST(Preferences, AFolderThatCannotBeWrittenLogsOnce) {
    Folder dir;
    std::ofstream(dir.file("file")) << "";
    // The path runs through a regular file, so creating anything there fails without relying on
    // permissions, and the test also holds for root.
    std::string file = (dir.path / "file" / "prefs.json").string();  // its folder is a file
    test::EngineFixture f;
    test::LogCapture log;
    f.engine.prefs.setStorage(std::make_unique<eng::FilePreferenceStorage>(file));
    f.engine.prefs.setInt("GAME_STARTED", 1);
    f.frames(200);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Not a directory"), std::string::npos) << log.lines[0];
}

TEST(Preferences, TextValuesSurviveASaveAndAKeyHoldsOneKindAtATime) {
    Folder dir;
    std::string file = dir.file();
    std::ofstream(file) << R"({"GAME_STARTED": 1, "language": "fr", "nested": {"x": "y"}})";
    std::optional<eng::Preferences> p;
    {
        test::LogCapture log;  // the nested value is dropped, the text kept
        p.emplace(std::make_unique<eng::FilePreferenceStorage>(file));
        EXPECT_EQ(log.lines.size(), 1u);
    }
    EXPECT_EQ(p->getString("language"), "fr");
    // The fallback comes back because the key holds the other kind; the text is not converted.
    EXPECT_EQ(p->getInt("language", 7), 7);  // a text reads as no int
    EXPECT_EQ(p->getString("GAME_STARTED", "none"), "none");
    EXPECT_TRUE(p->hasKey("language"));
    p->setString("language", "en");
    p->setString("GAME_STARTED", "replaced");
    p->setInt("language", 2);  // the last write decides the kind
    test::LogCapture quiet(eng::LogLevel::Message);
    p->save();
    eng::Preferences again = open(file);
    EXPECT_EQ(again.getInt("language"), 2);
    // The earlier text must not remain in the file beside the number that replaced it.
    EXPECT_EQ(again.getString("language", "gone"), "gone");
    EXPECT_EQ(again.getString("GAME_STARTED"), "replaced");
    // values() lists the ints only, so a key that became a text has to leave it.
    EXPECT_FALSE(again.values().count("GAME_STARTED"));
    again.deleteAll();
    // Clearing covers texts as well as ints.
    EXPECT_FALSE(again.hasKey("GAME_STARTED"));
}
