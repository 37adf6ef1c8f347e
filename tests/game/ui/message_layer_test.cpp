// Message layers and their records: when a change counts, what each clear mode removes,
// equality of messages, and the data forms of a message (plain text, voice line, text and
// clip) with their errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/core/load_context.h"
#include "game/ui/bubble_messages.h"
#include "tests/game/game_test_module.h"
#include "tests/game/ui/bubble_fixture.h"
#include "tests/support/temp_dir.h"

using kc::BubbleButtonData;
using kc::BubbleClearMode;
using kc::BubbleMessage;
using kc::BubbleMessageData;
using kc::MessageLayer;

namespace {

// A service with no manager and no art: layers only.
struct Layers {
    // Declared first, so it is already catching when the runtime starts and the service is added,
    // and it is destroyed after them.
    test::LogCatcher log;  // the service warns once that it has no manager
    // Owns the engine that the next member refers to. Members are initialised in the order of
    // declaration, so this one has to stand before the reference.
    std::unique_ptr<eng::Runtime> runtime;
    eng::Engine& e;
    // Not owned here: the component belongs to an object of the engine and must not be used once
    // the runtime is gone.
    kc::BubbleMessages* service;
    // The runtime has to be running before the object is created. A failed start is reported with
    // the runtime's own error text.
    Layers() : runtime(makeRuntime()), e(runtime->engine()) {
        EXPECT_TRUE(runtime->start()) << runtime->error();
        service = e.createObject("Bubbles")->addComponent<kc::BubbleMessages>();
    }
    // Static because it runs in the initialiser list, before the members it would otherwise see
    // are set up.
    static std::unique_ptr<eng::Runtime> makeRuntime() {
        std::vector<std::string> roots;
        for (auto& r : test::bubbleContentRoots()) roots.push_back(r.string());
        return std::make_unique<eng::Runtime>(test::gameTestOptions(roots, {"scenes/empty.json"}));
    }
    MessageLayer& base() { return service->baseLayer(); }
};

// Goes through the engine's asset store, so asking twice for a path gives the same clip. The tests
// below compare clips on that ground.
eng::AssetRef<eng::AudioClipAsset> clip(eng::Engine& e, const std::string& path) {
    return e.assets.load<eng::AudioClipAsset>(path);
}

}  // namespace

// Each step resets the flag before the next call, so that an expectation speaks of that call alone
// and not of an earlier change.
TEST(MessageLayer, OnlyARealChangeOfTheMessageCounts) {
    Layers f;
    MessageLayer& l = f.base();
    EXPECT_FALSE(l.hasMessage());
    l.SetMessage(BubbleMessage("Peel the carrot!"));
    EXPECT_TRUE(l.hasMessage() && l.hasMessageChanged());
    l.ResetChangeFlag();
    // The same data again is no change, so the bubble is not made again nor its line replayed.
    l.SetMessage(BubbleMessageData("Peel the carrot!"));
    EXPECT_FALSE(l.hasMessageChanged());
    // The text is the same as before; the last argument makes the message persistent, and that
    // difference is enough to count as a change.
    l.SetMessage(BubbleMessageData("Peel the carrot!", false, true));  // a flag differs
    EXPECT_TRUE(l.hasMessageChanged());
    EXPECT_TRUE(l.message().persistent);
    // After a clear the same message is new again.
    l.ClearMessage(BubbleClearMode::ClearAll);
    // Removing a message raises the flag too. Without this reset the last expectation would hold
    // even if setting the message again did nothing.
    l.ResetChangeFlag();
    l.SetMessage(BubbleMessageData("Peel the carrot!", false, true));
    EXPECT_TRUE(l.hasMessageChanged());
}

// Of the four combinations only a persistent message under LeavePersistent survives. The button
// added beside it goes in all four.
TEST(MessageLayer, ClearModesKeepPersistentMessagesButNeverButtons) {
    struct Case {
        bool persistent;
        BubbleClearMode mode;
        bool messageStays;
    } cases[] = {
        {false, BubbleClearMode::LeavePersistent, false},
        {true, BubbleClearMode::LeavePersistent, true},
        {false, BubbleClearMode::ClearAll, false},
        {true, BubbleClearMode::ClearAll, false},
    };
    Layers f;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "persistent " << c.persistent << ", mode " << int(c.mode));
        MessageLayer& l = f.base();
        l.SetMessage(BubbleMessageData("Hello", false, c.persistent));
        l.AddButton({"OK", [] {}});
        // Setting the message has just raised its flag, so it is lowered here and what is read
        // below comes from ClearAll.
        l.ResetChangeFlag();
        l.ClearAll(c.mode);
        EXPECT_EQ(l.hasMessage(), c.messageStays);
        // A message that was kept is no change, and one that was removed is: the flag is the
        // opposite of whether the message stays.
        EXPECT_EQ(l.hasMessageChanged(), !c.messageStays);
        EXPECT_TRUE(l.buttons().empty());
        EXPECT_TRUE(l.hasButtonsChanged());
        // The rows share one layer. The persistent message that the second row leaves behind has
        // to go, or the third row would not start from an empty layer.
        l.ClearAll(BubbleClearMode::ClearAll);
    }
    // Clearing what is not there: no message change, but clearing buttons always counts.
    MessageLayer& l = f.base();
    // The loop has left the layer without message or buttons, so the two calls below clear
    // nothing.
    l.ResetChangeFlag();
    l.ClearMessage(BubbleClearMode::ClearAll);
    EXPECT_FALSE(l.hasMessageChanged());
    l.ClearButtons();
    EXPECT_TRUE(l.hasButtonsChanged());
}

TEST(MessageLayer, ButtonsKeepTheirOrderAndActions) {
    Layers f;
    // The actions capture this by reference and append to it, so the final string shows both which
    // ones ran and in what order.
    std::string ran;
    MessageLayer& l = f.base();
    // A button can be made from a bare text or, as the next one is, from a whole message; both end
    // up in the same list.
    l.AddButton({"Yes", [&] { ran += "yes "; }});
    l.AddButton({BubbleMessage("No"), [&] { ran += "no "; }});
    // Stops the test before the first button is read from a list that may be empty.
    ASSERT_EQ(l.buttons().size(), 2u);
    EXPECT_EQ(l.buttons()[0].msg.text, "Yes");
    for (const BubbleButtonData& b : l.buttons()) b.action();
    EXPECT_EQ(ran, "yes no ");
}

TEST(BubbleMessageData, EqualWhenTextsMatchAndClipsAreTheSameClip) {
    Layers f;
    auto well = clip(f.e, "voice/en/well_done.ogg");
    auto wind = clip(f.e, "voice/en/wind_the_clock.ogg");
    // Same file, loaded once by the store: the same clip.
    ASSERT_EQ(well, clip(f.e, "voice/en/well_done.ogg"));
    // The reference message. Apart from the first row, each row differs from it in one respect:
    // the clip, the lack of a clip, the text, or one of the two flags.
    const BubbleMessageData a(BubbleMessage("Well done!", well), false, false);
    // The first row puts its text together at run time, so it is equal by its characters and not
    // by being the same literal.
    struct Case {
        BubbleMessageData b;
        bool equal;
    } cases[] = {
        {BubbleMessageData(BubbleMessage(std::string("Well ") + "done!", well), false, false),
         true},
        {BubbleMessageData(BubbleMessage("Well done!", wind), false, false), false},
        {BubbleMessageData(BubbleMessage("Well done!"), false, false), false},
        {BubbleMessageData(BubbleMessage("Well done.", well), false, false), false},
        {BubbleMessageData(BubbleMessage("Well done!", well), true, false), false},
        {BubbleMessageData(BubbleMessage("Well done!", well), false, true), false},
    };
    // The rows have no names, so the index in the failure output tells which one failed.
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(a == cases[i].b, cases[i].equal) << "case " << i;
    // A message without text is not an empty text.
    EXPECT_FALSE(BubbleMessage() == BubbleMessage(""));
}

TEST(BubbleMessageFromData, PlainTextVoiceLinesAndTextWithClip) {
    Layers f;
    struct Case {
        const char* json;
        // No value means that the message has no text at all, which is different from an empty
        // text; JSON null loads as that.
        std::optional<std::string> text;
        const char* clip;  // content path, or null
    } cases[] = {
        {R"("Peel the carrot!")", "Peel the carrot!", nullptr},
        {R"(null)", std::nullopt, nullptr},
        {R"({"voice": "wind_the_clock"})", "Wind the clock!", "voice/en/wind_the_clock.ogg"},
        {R"({"text": "Bravo", "clip": "voice/en/well_done.ogg"})", "Bravo",
         "voice/en/well_done.ogg"},
        {R"({"text": "Line one\nline two"})", "Line one\nline two", nullptr},
        {R"({"shown": "demo_yes"})", "Yes!", nullptr},  // a label of the text table, unspoken
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The context carries the asset store, which is needed to turn a voice line or a clip path
        // into a clip.
        eng::LoadContext ctx("scenes/x.json", &f.e.assets);
        BubbleMessage m;
        eng::FieldTraits<BubbleMessage>::load(eng::Json::parse(c.json), m, ctx, "/m");
        EXPECT_EQ(m.text, c.text);
        // Rows with a clip stop the test if none was loaded, since the path and length are read
        // through it. Rows without one must leave it unset.
        if (c.clip) {
            ASSERT_TRUE(m.audioClip);
            EXPECT_EQ(m.audioClip->path, c.clip);
            EXPECT_GT(m.audioClip->lengthSeconds(), 0.3);  // the built line, not a silent stand-in
        } else {
            EXPECT_FALSE(m.audioClip);
        }
        // What is saved loads back to the same message.
        BubbleMessage back;
        // The saved form itself is not checked, only that it loads to an equal message; this
        // covers the null message and the voice line as well.
        eng::FieldTraits<BubbleMessage>::load(eng::FieldTraits<BubbleMessage>::save(m), back, ctx,
                                              "/m");
        EXPECT_TRUE(back == m);
    }
    // Code names voice lines the same way.
    EXPECT_EQ(BubbleMessage::voiceLine("well_done").text, "Well done!");
    // The clips are compared as assets, so the call must hand out the one the store already holds
    // for that path.
    EXPECT_EQ(BubbleMessage::voiceLine("well_done").audioClip, clip(f.e, "voice/en/well_done.ogg"));
}

// The path leads to the key at fault when a single value is wrong, such as "/m/voice" for an
// unknown line. It stays at "/m" when the keys do not go together or the whole value is of the
// wrong kind.
TEST(BubbleMessageFromData, ErrorsNameTheFileThePathAndWhatWasExpected) {
    Layers f;
    struct Case {
        const char* json;
        const char* path;
        const char* expected;  // a part of the expectation
    } cases[] = {
        {R"({"voice": "no_such_line"})", "/m/voice",
         "no voice line \"no_such_line\" in voice/en/voice_lines.json"},
        {R"({"voice": 3})", "/m/voice", "a voice line id"},
        {R"({"voice": "well_done", "text": "Hi"})", "/m", "not both"},
        {R"({"txt": "Hi"})", "/m/txt", "an object with \"voice\""},
        {R"({"text": 5})", "/m/text", "a string"},
        {R"(42)", "/m", "a text, null"},
        {R"({"shown": 3})", "/m/shown", "a text id"},
        {R"({"shown": "demo_yes", "text": "Hi"})", "/m", "alone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        eng::LoadContext ctx("scenes/x.json", &f.e.assets);
        BubbleMessage m;
        try {
            eng::FieldTraits<BubbleMessage>::load(eng::Json::parse(c.json), m, ctx, "/m");
            // Reached only if the load threw nothing; without it a faulty value that was accepted
            // would pass unnoticed.
            ADD_FAILURE() << "no error";
        } catch (const eng::DataError& e) {
            EXPECT_EQ(e.file(), "scenes/x.json");
            EXPECT_EQ(e.path(), c.path);
            // Only a part is compared, so the rest of the sentence may be reworded without
            // breaking the row.
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
    // A call from code has no data file or path to name, so the error is a general one whose text
    // starts with the function instead. Here the whole text is compared.
    try {
        BubbleMessage::voiceLine("no_such_line");
        ADD_FAILURE() << "no error";
    } catch (const eng::Error& e) {
        EXPECT_STREQ(e.what(),
                     "BubbleMessage::voiceLine: no voice line \"no_such_line\" in "
                     "voice/en/voice_lines.json");
    }
}

TEST(BubbleMessageFromData, WithoutTheBuiltVoiceLinesAVoiceIsADataError) {
    eng::Engine e;
    e.assets.setRoots({KC_SOURCE_CONTENT});  // the texts, but not the build's index
    eng::LoadContext ctx("scenes/x.json", &e.assets);
    BubbleMessage m;
    try {
        eng::FieldTraits<BubbleMessage>::load(eng::Json::parse(R"({"voice": "well_done"})"), m, ctx,
                                              "/m");
        ADD_FAILURE() << "no error";
    } catch (const eng::DataError& err) {
        EXPECT_EQ(err.path(), "/m/voice");
        // The message names the index and not the requested line: "well_done" is a good id, and it
        // is the file that could not be found.
        EXPECT_NE(err.expected().find("voice/en/voice_lines.json is missing"), std::string::npos)
            << err.what();
    }
}

TEST(BubbleMessageFromData, ABrokenVoiceLineIndexIsNamedForWhatItIsNotMissing) {
    auto dir = ::test::uniqueTempPath("kc-voice");
    std::filesystem::create_directories(dir / "voice" / "en");
    // The JSON stops after a comma, so the file exists and opens but does not parse. It is closed
    // at the end of the statement, before the engine looks for it.
    std::ofstream(dir / "voice" / "en" / "voice_lines.json")
        << R"({"voiceLines": [{"id": "well_done", )";
    eng::Engine e;
    // The temporary folder is the only root, so no intact index can be found elsewhere and hide
    // the broken one.
    e.assets.setRoots({dir});
    eng::LoadContext ctx("scenes/x.json", &e.assets);
    BubbleMessage m;
    try {
        eng::FieldTraits<BubbleMessage>::load(eng::Json::parse(R"({"voice": "well_done"})"), m, ctx,
                                              "/m");
        ADD_FAILURE() << "no error";
    } catch (const eng::DataError& err) {
        // Calling the file missing would send the reader looking for the wrong problem, so that
        // wording is ruled out before the parse error and its line are looked for.
        EXPECT_EQ(err.expected().find("is missing"), std::string::npos) << err.what();
        EXPECT_NE(err.expected().find("voice_lines.json: /: valid JSON (at line 1"),
                  std::string::npos)
            << err.what();
    }
    std::filesystem::remove_all(dir);
}
