// Voice lines: one text file gives both the bubble's text and the spoken clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_lines.h"
#include "engine/core/error.h"
#include "tests/support/temp_dir.h"
#include "tools/soundgen/levels.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Walks the source texts and looks each one up in the built index, so a text added without
// rebuilding the audio shows up as a missing id. The id is the file name without its extension.
TEST(VoiceLines, EveryTextFileHasItsTextAndClipInTheIndex) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the audio content";

    VoiceLineIndex index = VoiceLineIndex::load(KC_AUDIO_CONTENT_DIR "/voice/voice_lines.json");
    int files = 0;
    for (const auto& entry : fs::directory_iterator(KC_SOURCE_DIR "/content/voice")) {
        if (entry.path().extension() != ".txt") continue;
        ++files;
        const std::string id = entry.path().stem().string();
        SCOPED_TRACE(id);
        const VoiceLine* line = index.find(id);
        ASSERT_NE(line, nullptr);
        std::ifstream in(entry.path());
        std::string text;
        std::getline(in, text);
        EXPECT_EQ(line->text, text);
        EXPECT_EQ(line->clip, "voice/" + id + ".ogg");
        auto clip = AudioClip::load(line->clipFile);
        EXPECT_GT(clip->lengthSeconds(), 0.3);  // a spoken line, not a blip
        // The upper limit grows with the text: 20 bytes allow 0.5 + 2.4 = 2.9 seconds. size()
        // counts bytes, so an accented letter in UTF-8 gives a little more room than a plain one.
        EXPECT_LT(clip->lengthSeconds(), 0.5 + 0.12 * double(text.size()));
    }
    // Each text was found above, so equal counts leave no room for an index entry whose text file
    // is gone.
    EXPECT_EQ(int(index.lines().size()), files);
    EXPECT_EQ(index.find("no_such_line"), nullptr);
}

// Covers both ends of the path: the writer must refuse bad texts, and the reader must refuse a bad
// index.
TEST(VoiceLines, BadTextFilesAndIndexesAreDataErrors) {
    const fs::path dir = ::test::uniqueTempPath("kc_voice_bad");
    fs::create_directories(dir);
    // Returns the path so that a Case can create its file and name it in one expression. Binary
    // mode keeps the bytes as given, which the lone \xe9 needs to stay invalid UTF-8.
    auto write = [&](const std::string& name, const std::string& text) {
        std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    };
    struct Case {
        std::string file, where, expected;
    };
    // The bad name has an empty place because the fault lies in the file's name and not in a line
    // of it.
    for (const Case& c :
         {Case{write("two_lines.txt", "Hello\nthere\n"), "line 2", "one line of text"},
          Case{write("blank.txt", "  \n"), "line 1", "the line's text"},
          Case{write("Bad-Name.txt", "Hi\n"), "", "lower case letters"},
          Case{write("latin1.txt", "Caf\xe9\n"), "line 1", "UTF-8 text"}}) {
        SCOPED_TRACE(c.file);
        try {
            soundgen::writeVoiceIndex((dir / "index.json").string(), {c.file});
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            EXPECT_EQ(e.file(), c.file);
            EXPECT_EQ(e.path(), c.where);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
    // A good file, with a trailing newline and non-ASCII text, goes through.
    std::string ok = write("ok.txt", "Bravo, c'est prêt !\n");
    EXPECT_THROW(soundgen::writeVoiceIndex((dir / "voice" / "x.json").string(), {ok}),
                 DataError);  // no folder
    fs::create_directories(dir / "voice");
    soundgen::writeVoiceIndex((dir / "voice" / "index.json").string(), {ok});
    VoiceLineIndex index = VoiceLineIndex::load((dir / "voice" / "index.json").string());
    ASSERT_EQ(index.lines().size(), 1u);
    EXPECT_EQ(index.lines()[0].text, "Bravo, c'est prêt !");
    // The test makes no ok.ogg, so this compares the resolved path and does not open a clip.
    EXPECT_EQ(index.lines()[0].clipFile, (dir / "voice" / "ok.ogg").string());

    // The index is valid JSON with a number where the text belongs, so the error must point at
    // that field of entry 0.
    std::string broken =
        write("broken.json", "{\"voiceLines\": [{\"id\": \"a\", \"text\": 3, \"clip\": \"x\"}]}");
    try {
        (void)VoiceLineIndex::load(broken);
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.path(), "/voiceLines/0/text");
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace eng::test
