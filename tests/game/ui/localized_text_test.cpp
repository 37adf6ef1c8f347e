// Texts and voice lines in the player's language: the preference or the system's locale
// chooses, a scene loaded after a switch speaks the other language, and whatever is missing
// or broken in French comes in English with one warning naming the file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/ui/localized_text.h"
#include "tests/game/ui/bubble_fixture.h"
#include "tests/support/temp_dir.h"

namespace fs = std::filesystem;
using test::BubbleWorld;

namespace {

// A content folder searched first: a French table and voice index over the real English
// ones, and a scene that says one line and shows one text.
struct FrenchFixture {
    // The path is unique to each fixture, so fixtures that exist one after another never read each
    // other's files, and the destructor can delete the whole folder.
    fs::path dir = test::uniqueTempPath("kc-i18n");
    FrenchFixture() {
        fs::create_directories(dir / "text");
        fs::create_directories(dir / "voice" / "fr");
        fs::create_directories(dir / "scenes");
        // The table has both sections, but the bubble's words do not come from "lines" here: the
        // voice index below repeats them, and the cases that break this table still expect the
        // French bubble. Only "game_name" depends on it.
        write("text/fr.json", R"({"language": "fr",
            "lines": {"wind_the_clock": "Remonte l'horloge !"},
            "shown": {"game_name": "L'Horloge de cuisine"}})");
        // The index lists two lines. "wind_the_clock" is complete, while "well_done" names a clip
        // that is never written, which lets a test find a line in French and then fail on its
        // sound.
        write("voice/fr/voice_lines.json", R"({"language": "fr", "voiceLines": [
            {"id": "wind_the_clock", "text": "Remonte l'horloge !",
             "clip": "voice/fr/wind_the_clock.ogg"},
            {"id": "well_done", "text": "Bravo !", "clip": "voice/fr/gone.ogg"}]})");
        // Any real clip will do for French here; well_done's clip is nowhere.
        fs::copy_file(fs::path(KC_CONTENT_BUILD_DIR) / "voice/en/wind_the_clock.ogg",
                      dir / "voice/fr/wind_the_clock.ogg");
        // This is the scene unless a test calls say again before loading, which overwrites it.
        say("wind_the_clock");
    }
    // Tests declare the fixture before the world that reads from it, so the world is destroyed
    // first and the folder outlives it.
    ~FrenchFixture() { fs::remove_all(dir); }
    // Opening the stream truncates, so a second write replaces the file whole. The temporary
    // stream closes at the end of the statement, so the text is on disk before anything loads it.
    // The parent folder has to exist already, since a stream that cannot open reports nothing
    // here.
    void write(const std::string& file, const std::string& text) {
        std::ofstream(dir / file, std::ios::binary) << text;
    }
    // The line's id is pasted into the JSON without escaping, so it must be a plain id. The "Name"
    // object has a text of its own beside the localized one, which tells a looked-up name from one
    // left as the scene wrote it.
    void say(const std::string& line) {
        write("scenes/say.json", R"({"objects": [
            {"name": "Hint", "components": [
                {"type": "SetHelpBubbleOnEnable", "message": {"voice": ")" +
                                     line + R"("}}]},
            {"name": "Name", "components": [
                {"type": "Text", "text": "as the scene has it"},
                {"type": "LocalizedText", "id": "game_name"}]}]})");
    }
};

// What a player would see and hear after a load. A field stays empty when its bubble, clip or
// object was not found, so a failed load shows up as a mismatch.
struct Shown {
    std::string bubble, clip, name;
};

// Loads the scene in `language` and lets the bubble pop in.
Shown load(BubbleWorld& w, const std::string& language) {
    // The preference must be set before the load, because the scene's texts and clips are chosen
    // for the language in force then.
    w.engine.prefs.setString(kc::kLanguagePreference, language);
    eng::Scene* scene = w.engine.scenes.loadSceneNow("scenes/say.json");
    w.run(0.5);
    Shown s;
    // After a second load the former scene's bubble may still be on its way out, and reading it
    // would report the old language. Should several bubbles stay, the last one wins.
    for (eng::GameObject* b : w.messageBubbles())
        if (!BubbleWorld::leaving(b)) {
            s.bubble = BubbleWorld::textOf(b);
            auto* voice = b->getComponentInChildren<eng::AudioSource>(true);
            s.clip = voice && voice->clip ? voice->clip->path : "";
        }
    // A scene that failed to load leaves the name empty instead of dereferencing null.
    if (eng::GameObject* o = scene ? scene->find("Name") : nullptr)
        s.name = o->getComponent<eng::ui::Text>()->text;
    return s;
}

}  // namespace

TEST(Language, ThePreferenceElseTheSystemLocaleChoosesAndAnythingNotFrenchIsEnglish) {
    // An empty preference leaves the choice to the locale. The code counts whatever its case and
    // whatever suffix follows "_", "-" or "@", but "french" is English: the first two letters
    // alone are not enough.
    const struct {
        const char *preference, *locale, *language;
    } cases[] = {
        {"", "fr_FR.UTF-8", "fr"},
        {"", "fr-CA", "fr"},
        {"", "FR", "fr"},
        {"", "fr", "fr"},
        {"", "fr@euro", "fr"},
        {"", "en_GB.UTF-8", "en"},
        {"", "C", "en"},
        {"", "", "en"},
        {"", "french", "en"},
        {"", "de_DE", "en"},
        {"en", "fr_FR.UTF-8", "en"},
        {"fr", "en_US", "fr"},
    };
    // One engine serves all the rows. Each row sets both the locale and the preference, so nothing
    // carries over from the row before.
    eng::Engine e;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.preference) + " / " + c.locale);
        e.app.locale = c.locale;
        e.prefs.setString(kc::kLanguagePreference, c.preference);
        EXPECT_EQ(kc::currentLanguage(), c.language);
    }
}

// Both loads run in the same world, so the second also proves that nothing French is kept from the
// first once the preference changes.
TEST(Language, ASwitchChangesTheNextLoadedBubblesTextAndClip) {
    FrenchFixture fr;
    BubbleWorld w("scenes/bubble_stage.json", {fr.dir.string()});
    w.frame();
    Shown french = load(w, "fr");
    EXPECT_EQ(french.bubble, "Remonte l'horloge !");
    EXPECT_EQ(french.clip, "voice/fr/wind_the_clock.ogg");
    EXPECT_EQ(french.name, "L'Horloge de cuisine");
    // The fixture holds no English files, so these answers come from the real content behind it.
    Shown english = load(w, "en");
    EXPECT_EQ(english.bubble, "Wind the clock!");
    EXPECT_EQ(english.clip, "voice/en/wind_the_clock.ogg");
    EXPECT_EQ(english.name, "Kitchen Clock");
}

TEST(Language, WhatFrenchLacksOrBreaksComesInEnglishWithOneWarningNamingTheFile) {
    const struct {
        const char* name;
        const char* language;
        // Damages a fresh fixture, by replacing one of its files or by making the scene say
        // another line.
        std::function<void(FrenchFixture&)> spoil;
        Shown shown;
        std::string warning;  // a part of the one warning or error
    } cases[] = {
        {"a text left out",
         "fr",
         [](FrenchFixture& f) {
             f.write("text/fr.json",
                     R"({"language": "fr", "lines": {"wind_the_clock": "Remonte l'horloge !"}})");
         },
         {"Remonte l'horloge !", "voice/fr/wind_the_clock.ogg", "Kitchen Clock"},
         "text/fr.json has no \"game_name\""},
        {"a line the index lacks",
         "fr",
         [](FrenchFixture& f) { f.say("lets_cook"); },
         {"Let's cook!", "voice/en/lets_cook.ogg", "L'Horloge de cuisine"},
         "no \"lets_cook\" in voice/fr/voice_lines.json"},
        {"a clip missing",
         "fr",
         [](FrenchFixture& f) { f.say("well_done"); },
         {"Well done!", "voice/en/well_done.ogg", "L'Horloge de cuisine"},
         "voice/fr/gone.ogg is missing"},
        {"a broken table",
         "fr",
         [](FrenchFixture& f) { f.write("text/fr.json", R"({"language": )"); },
         {"Remonte l'horloge !", "voice/fr/wind_the_clock.ogg", "Kitchen Clock"},
         "text/fr.json: /: valid JSON"},
        {"a table with a bad entry",
         "fr",
         [](FrenchFixture& f) {
             // The entry is well-formed JSON of the wrong type. The table also lacks "game_name",
             // yet one warning is expected, about the bad entry, and none about the missing text.
             f.write("text/fr.json", R"({"language": "fr", "lines": {}, "shown": {"x": 3}})");
         },
         {"Remonte l'horloge !", "voice/fr/wind_the_clock.ogg", "Kitchen Clock"},
         "text/fr.json: /shown/x: a text"},
        {"a broken voice index",
         "fr",
         [](FrenchFixture& f) { f.write("voice/fr/voice_lines.json", "{"); },
         {"Wind the clock!", "voice/en/wind_the_clock.ogg", "L'Horloge de cuisine"},
         "voice/fr/voice_lines.json: /: valid JSON"},
        {"a broken English table: texts stay as the scene has them",
         "en",
         [](FrenchFixture& f) { f.write("text/en.json", "not json"); },
         {"Wind the clock!", "voice/en/wind_the_clock.ogg", "as the scene has it"},
         "text/en.json: /: valid JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrenchFixture fr;
        // The damage is done before the world exists, so no file can have been read in its good
        // state.
        c.spoil(fr);
        BubbleWorld w("scenes/bubble_stage.json", {fr.dir.string()});
        w.frame();
        // Catching begins after the world has started and run a frame, so what those steps log
        // does not count towards the single warning.
        test::LogCatcher log;
        Shown first = load(w, c.language);
        EXPECT_EQ(first.bubble, c.shown.bubble);
        EXPECT_EQ(first.clip, c.shown.clip);
        EXPECT_EQ(first.name, c.shown.name);
        load(w, c.language);  // the same again: nothing more to say
        // An assertion that stops the test, because the next line reads the first entry and there
        // may be none.
        ASSERT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
        EXPECT_NE(log.lines[0].find(c.warning), std::string::npos) << log.lines[0];
    }
}

TEST(Language, ASceneTextFieldTakesAPlainTextOrATableId) {
    eng::Engine e;
    e.assets.setRoots({KC_SOURCE_CONTENT});
    eng::LoadContext ctx("scenes/x.json", &e.assets);
    // Every call fills a new string, so a failed load cannot pass on the text of an earlier one.
    // "/t" is the place in the file that error paths start from.
    auto load = [&](const char* json) {
        kc::LocalizedString s;
        eng::FieldTraits<kc::LocalizedString>::load(eng::Json::parse(json), s, ctx, "/t");
        return s.text;
    };
    EXPECT_EQ(load(R"("Merci !")"), "Merci !");
    EXPECT_EQ(load(R"({"shown": "donate_thanks"})"), "Thank you!");
    e.prefs.setString(kc::kLanguagePreference, "fr");
    // The same context now gives French, so the language is looked up at each load. The French
    // text has a no-break space before the exclamation mark.
    EXPECT_EQ(load(R"({"shown": "donate_thanks"})"), "Merci\u00a0!");
    // A bad id is reported at its own key, "/t/shown". A forbidden pair of keys or a value of the
    // wrong kind is reported at the field itself, "/t".
    for (auto [json, where] :
         {std::pair{R"({"shown": "Bad-Id"})", "/t/shown"},
          std::pair{R"({"shown": "a", "text": "b"})", "/t"}, std::pair{R"(3)", "/t"}}) {
        SCOPED_TRACE(json);
        try {
            load(json);
            ADD_FAILURE() << "no error";
        } catch (const eng::DataError& err) {
            EXPECT_EQ(err.file(), "scenes/x.json");
            EXPECT_EQ(err.path(), where);
        }
    }
}
