// Voice lines: one text table per language gives both the bubble's text and the spoken clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/voice_lines.h"
#include "engine/core/error.h"
#include "game/ui/text_table.h"
#include "tests/support/temp_dir.h"
#include "tools/soundgen/levels.h"

namespace eng::test {
namespace {

namespace fs = std::filesystem;

// Checks voice lines from two sides. The first test walks the real text tables and the built voice
// indexes and holds each English line against its text, its clip path and the length of the
// decoded clip. The second writes small tables into a temporary folder, turns them into an index
// and loads that back, so bad input, English fallback and path building are tested without real
// content. An index must be written before it can be loaded, and its folder must already exist.
kc::TextTableData readTable(const fs::path& file) {
    std::ifstream in(file);
    return kc::readTextTable(nlohmann::json::parse(in), file.string());
}

TEST(VoiceLines, EveryLineOfEveryTableHasItsTextAndClipInItsIndex) {
    if (!KC_HAVE_AUDIO_CONTENT) GTEST_SKIP() << "built without the audio content";
    const kc::TextTableData en = readTable(KC_SOURCE_DIR "/content/text/en.json");
    ASSERT_FALSE(en.lines.empty());
    // Each entry of this folder is parsed as a table, so a file that is not JSON would make the
    // test fail by exception. English is visited too, as a table that translates every line.
    for (const auto& entry : fs::directory_iterator(KC_SOURCE_DIR "/content/text")) {
        const kc::TextTableData table = readTable(entry.path());
        const std::string lang = entry.path().stem().string();
        SCOPED_TRACE(lang);
        EXPECT_EQ(table.language, lang);
        VoiceLineIndex index =
            VoiceLineIndex::load(KC_AUDIO_CONTENT_DIR "/voice/" + lang + "/voice_lines.json");
        // Together with the lookup of every English id below, the equal size rules out additional
        // entries in the index.
        EXPECT_EQ(index.lines().size(), en.lines.size());  // English fills the gaps
        for (const auto& [id, enText] : en.lines) {
            SCOPED_TRACE(id);
            const VoiceLine* line = index.find(id);
            ASSERT_NE(line, nullptr);
            auto own = table.lines.find(id);
            // Chooses both the expected text and the clip's folder. For French, a line "bye"
            // missing from its table must give the English text and "voice/en/bye.ogg".
            const bool translated = own != table.lines.end();
            EXPECT_EQ(line->text, translated ? own->second : enText);
            EXPECT_EQ(line->clip,
                      "voice/" + std::string(translated ? lang : "en") + "/" + id + ".ogg");
            auto clip = AudioClip::load(line->clipFile);
            EXPECT_GT(clip->lengthSeconds(), 0.3);  // a spoken line, not a blip
            // The upper bound grows with the text: six characters allow 0.5 + 0.72 = 1.22 seconds.
            // The size counts bytes, so accented UTF-8 letters add more than one step.
            EXPECT_LT(clip->lengthSeconds(), 0.5 + 0.12 * double(line->text.size()));
        }
        EXPECT_EQ(index.find("no_such_line"), nullptr);
    }
}

TEST(VoiceLines, BadTablesAndIndexesAreDataErrorsNamingThePlace) {
    const fs::path dir = ::test::uniqueTempPath("kc_voice_bad");
    fs::create_directories(dir / "voice");
    // The temporary stream closes at the end of its statement, so the file is complete before its
    // path is handed on.
    auto write = [&](const std::string& name, const std::string& text) {
        std::string p = (dir / name).string();
        std::ofstream(p, std::ios::binary) << text;
        return p;
    };
    // The "\n" in the title is a JSON escape inside a raw string. A line break is accepted under
    // "shown", while the first case below is refused for having one under "lines".
    const std::string en = write("en.json", R"({"language": "en", "lines": {"hi": "Hello!",
        "bye": "Bye!"}, "shown": {"title": "Kitchen\nClock"}})");
    // The bad table, the JSON pointer its error must carry, and a fragment of the expectation
    // text.
    struct Case {
        std::string table, where, expected;
    };
    for (const Case& c : {
             Case{R"({"language": "fr", "lines": {"hi": "Salut\ntoi"}})", "/lines/hi", "one line"},
             Case{R"({"language": "fr", "lines": {"hi": "  "}})", "/lines/hi", "not blank"},
             Case{R"({"language": "fr", "lines": {"Hi-There": "x"}})", "/lines/Hi-There", "an id"},
             Case{R"({"language": "fr", "lines": {"hi": 3}})", "/lines/hi", "a text"},
             Case{R"({"language": "FR", "lines": {}})", "/language", "a language code"},
             Case{R"({"language": "fr"})", "/lines", "the voice lines"},
             Case{R"({"language": "fr", "lines": {}, "show": {}})", "/show", "only"},
             Case{R"({"language": "fr", "lines": {"hi": "a"}, "shown": {"hi": "b"}})", "/shown/hi",
                  "not also a line"},
             Case{R"({"language": "fr", "lines": {"new_one": "a"}})", "/lines/new_one",
                  "has too"},  // English holds every line
             Case{R"({"language": "fr", "lines": )", "", "valid JSON"},
         }) {
        SCOPED_TRACE(c.table);
        const std::string fr = write("fr.json", c.table);
        std::vector<std::string> missing;
        try {
            // Reaching the next line means the table was accepted. That is recorded without ending
            // the loop, so the remaining cases still run.
            soundgen::writeVoiceIndex((dir / "index.json").string(), fr, en, missing);
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            // The translation is blamed, even for "new_one", which is only wrong in comparison
            // with the English table.
            EXPECT_EQ(e.file(), fr);
            // Empty for the table that is not valid JSON, since there is no place inside a
            // document to point at.
            EXPECT_EQ(e.path(), c.where);
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }

    // A table that leaves a line out: its index speaks that one in English, and says so.
    const std::string fr =
        write("fr.json", R"({"language": "fr", "lines": {"hi": "Bravo, c'est prêt !"}})");
    std::vector<std::string> missing;
    // The writer does not create folders, as the throw for the "no" folder below shows.
    fs::create_directories(dir / "voice" / "fr");
    const std::string out = (dir / "voice" / "fr" / "voice_lines.json").string();
    soundgen::writeVoiceIndex(out, fr, en, missing);
    EXPECT_EQ(missing, std::vector<std::string>{"bye"});
    VoiceLineIndex index = VoiceLineIndex::load(out);
    ASSERT_EQ(index.lines().size(), 2u);
    EXPECT_EQ(index.find("hi")->text, "Bravo, c'est prêt !");
    // The stored clip path starts at "voice/", and loading turns it into a path under the folder
    // that holds "voice". The test writes no such clip file.
    EXPECT_EQ(index.find("hi")->clipFile, (dir / "voice" / "fr" / "hi.ogg").string());
    EXPECT_EQ(index.find("bye")->text, "Bye!");
    EXPECT_EQ(index.find("bye")->clip, "voice/en/bye.ogg");
    EXPECT_THROW(soundgen::writeVoiceIndex((dir / "no" / "x.json").string(), fr, en, missing),
                 DataError);  // no folder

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
