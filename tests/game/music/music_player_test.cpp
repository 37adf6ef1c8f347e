// The music bed: one loop through scene switches, a crossfade to another, ducking under a
// voice line and silence while paused.
#include <gtest/gtest.h>

#include "audio/audio_system.h"
#include "game/flow/game_state.h"
#include "game/music/music_player.h"
#include "tests/game/ui/bubble_fixture.h"

namespace {

// Runs a music player inside the bubble world and watches the sound instance it holds, the number
// of plays in the trace and the level it settles at. The fixture creates the player and loads two
// loops, with a frame run before and after. Each test then calls Play, lets time pass with run
// where the level has to move, and reads the player's fields.
struct Music : test::BubbleWorld {
    kc::MusicPlayer* player = nullptr;
    eng::AssetRef<kc::audio::SoundDefinition> kitchen, door;
    Music() {
        frame();
        player = engine.createObject("Music")->addComponent<kc::MusicPlayer>();
        kitchen =
            engine.assets.load<kc::audio::SoundDefinition>("sounds/definitions/music/kitchen.json");
        door = engine.assets.load<kc::audio::SoundDefinition>("sounds/definitions/music/door.json");
        frame();
    }
    // Counts each sound.play event whatever its definition, so a restart of the same loop would
    // show as one more.
    int plays() {
        int n = 0;
        for (auto& t : trace) n += t["event"] == "sound.play";
        return n;
    }
};

}  // namespace

TEST(MusicPlayer, TheSameLoopPlaysOnAndAnotherTakesOver) {
    Music m;
    m.player->Play(m.kitchen);
    kc::audio::SoundInstance* first = m.player->playing.get();
    ASSERT_TRUE(first);
    m.player->Play(m.kitchen);  // the next kitchen scene: no restart
    EXPECT_EQ(m.player->playing.get(), first);
    EXPECT_EQ(m.plays(), 1);
    m.player->Play(m.door);
    EXPECT_NE(m.player->playing.get(), first);
    EXPECT_EQ(m.plays(), 2);
    // An empty reference asks for silence: the player has to let go of its instance.
    m.player->Play({});
    EXPECT_FALSE(m.player->playing.get());
}

TEST(MusicPlayer, ItDucksUnderAVoiceLineAndIsSilentWhilePaused) {
    Music m;
    m.player->Play(m.kitchen);
    m.run(0.5);
    EXPECT_FLOAT_EQ(m.player->level, 1);
    m.base().SetMessage(kc::BubbleMessage::voiceLine("wind_the_clock"));
    m.run(0.3);
    EXPECT_FLOAT_EQ(m.player->level, m.player->duckedLevel);
    EXPECT_FLOAT_EQ(m.player->playing->normalizedVolume, m.player->duckedLevel);
    m.run(3);  // the line is over
    EXPECT_FLOAT_EQ(m.player->level, 1);
    auto* gs = m.engine.createObject("Game")->addComponent<kc::GameState>();
    gs->maxTime = 60;
    gs->isPaused = true;
    // A pause goes below the ducked level, down to 0, with no voice line needed.
    m.run(0.3);
    EXPECT_FLOAT_EQ(m.player->level, 0);
}
