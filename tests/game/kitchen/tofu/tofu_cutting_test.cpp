// Tofu cutting: when a stroke begins and ends a cut, how a finished line splits the block,
// what the knife may pick, cuts that lose their pointer, and the two blocks of the step.
#include <gtest/gtest.h>

#include "engine/physics/colliders2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/flow/game_state.h"
#include "game/flow/step_state.h"
#include "game/kitchen/tofu/tofu_cut_demonstration.h"
#include "game/ui/task_message_sequence.h"
#include "tests/game/kitchen/tofu/tofu_world.h"
#include "tests/support/log_capture.h"

namespace {

using kc::MoveKnife;
using kc::TofuTouchScript;
using TofuState = kc::TofuTouchScript::State;

struct TofuCutting : ::testing::Test {
    test::TofuWorld world;
};

// A cut begins only on forward motion from near where the line was left: the window past
// cutProgress + startCutPadding grows with the speed, 0.02 a line length per second, up to
// 0.4 from a speed of 20 on.
TEST_F(TofuCutting, AStrokeBeginsACutOnlyInsideItsStartWindow) {
    struct Case {
        float progress, d, speed;
        bool begins;
    } cases[] = {
        {-0.2f, 0.19f, 10, true}, {-0.2f, 0.2f, 10, false},   // window 0.2 at speed 10
        {-0.2f, 0.39f, 20, true}, {-0.2f, 0.4f, 20, false},   // 0.4 at 20
        {-0.2f, 0.39f, 40, true}, {-0.2f, 0.41f, 40, false},  // and no more beyond
        {-0.2f, -0.2f, 5, true},  {-0.2f, -0.21f, 5, false},  // not before the padding
        {-0.2f, 0.05f, 0, false}, {-0.2f, 0.05f, -3, false},  // no forward motion
        {0.5f, 1.05f, 20, true},  {0.5f, 1.1f, 20, false},    // resumed near its progress
    };
    TofuTouchScript& p = world.piece(1);
    for (const Case& c : cases) {
        p.state = TofuState::ReadyForCutting;
        p.cutProgress = c.progress;
        EXPECT_EQ(MoveKnife::NextState(p, c.d, c.speed, 0.85f),
                  c.begins ? TofuState::Cutting : TofuState::ReadyForCutting)
            << "progress " << c.progress << ", d " << c.d << ", speed " << c.speed;
        EXPECT_EQ(p.cutProgress, c.progress) << "starting a cut moves nothing";
    }
    p.knifePath.clear();
    p.cutProgress = -0.2f;
    EXPECT_EQ(MoveKnife::NextState(p, 0, 10, 0.85f), TofuState::ReadyForCutting) << "no line";
}

TEST_F(TofuCutting, ACutFinishesOnlyBeyondTheToleranceAndKeepsItsProgressWhenLeft) {
    struct Case {
        float progress, d;
        TofuState next;
        float progressAfter;
    } cases[] = {
        {0.5f, 0.85f, TofuState::Cutting, 0.85f},  // exactly the tolerance: not yet
        {0.5f, 0.8501f, TofuState::FinishedCutting, 0.8501f},
        {0.9f, 0.3f, TofuState::FinishedCutting, 0.9f},    // progress never goes back
        {0.4f, -0.21f, TofuState::ReadyForCutting, 0.4f},  // moved back before the padding
        {0.4f, 0.1f, TofuState::Cutting, 0.4f},
    };
    TofuTouchScript& p = world.piece(1);
    for (const Case& c : cases) {
        p.state = TofuState::Cutting;
        p.cutProgress = c.progress;
        EXPECT_EQ(MoveKnife::NextState(p, c.d, 1, 0.85f), c.next) << c.progress << " " << c.d;
        EXPECT_FLOAT_EQ(p.cutProgress, c.progressAfter);
    }
    for (TofuState s : {TofuState::Ejected, TofuState::FinishedCutting}) {
        p.state = s;
        EXPECT_EQ(MoveKnife::NextState(p, 0.5f, 10, 0.85f), s) << "final for the knife";
    }
}

// The split at a finished line: the smaller side falls, a tie drops the left (the cut piece
// with it), and when one piece alone would stay the whole rest falls.
TEST(TofuSplit, AFinishedLineDropsTheSmallerSide) {
    struct Case {
        const char* what;
        std::vector<int> gone;  // pieces (1..5) already off the board
        int cut;
        std::vector<int> falls;
        std::vector<int> toTheLeft;  // of those that fall
    } cases[] = {
        {"five, cut after the 2nd", {}, 2, {1, 2}, {1, 2}},
        {"five, cut after the 3rd", {}, 3, {4, 5}, {}},
        {"a tie of four", {1}, 3, {2, 3}, {2, 3}},
        {"the two-piece rest", {1, 2, 3}, 4, {4, 5}, {4}},
        {"the last piece", {}, 5, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TofuWorld w;
        for (int i : c.gone) w.piece(i).state = TofuState::Ejected;
        float x[6];
        for (int i = 1; i <= 5; ++i) x[i] = w.piece(i).transform().position().x;
        MoveKnife& knife = w.knife();
        knife.cuttingObject = &w.piece(c.cut);
        knife.cuttingObject->state = TofuState::FinishedCutting;
        knife.FinishCut();
        EXPECT_EQ(w.piece(c.cut).cutProgress, 1);
        w.frames(5);
        for (int i = 1; i <= 5; ++i) {
            const bool gone = std::count(c.gone.begin(), c.gone.end(), i) > 0;
            const bool falls = std::count(c.falls.begin(), c.falls.end(), i) > 0;
            TofuTouchScript& p = w.piece(i);
            if (gone) continue;
            EXPECT_EQ(p.state == TofuState::Ejected, falls) << "piece " << i;
            EXPECT_EQ(p.gameObject().getComponent<eng::PolygonCollider2D>()->enabled(), !falls)
                << "piece " << i;
            if (!falls) {
                EXPECT_FLOAT_EQ(p.transform().position().x, x[i]) << "piece " << i << " stays";
                continue;
            }
            EXPECT_FLOAT_EQ(p.gameObject().getComponent<eng::Rigidbody2D>()->gravityScale(), 9.18f);
            EXPECT_LT(p.transform().position().y, -1.0f) << "piece " << i << " falls";
            const bool left = std::count(c.toTheLeft.begin(), c.toTheLeft.end(), i) > 0;
            EXPECT_EQ(p.transform().position().x < x[i], left) << "piece " << i << " pushed out";
        }
    }
}

TEST_F(TofuCutting, FinishingWithoutTheBlockOrOutsideItDoesNothingAndSaysSoOnce) {
    test::LogCapture log;
    MoveKnife& knife = world.knife();
    TofuTouchScript& flat = *world.engine.find("Flat")->getComponent<TofuTouchScript>();
    for (int i = 0; i < 2; ++i) {
        knife.cuttingObject = &flat;  // a piece, but not of the block on the board
        knife.FinishCut();
    }
    knife.currentCutGroup = nullptr;
    world.manager().setEnabled(false);  // else it hands the block back every frame
    for (int i = 0; i < 2; ++i) {
        knife.cuttingObject = &world.piece(2);
        knife.FinishCut();
    }
    EXPECT_EQ(log.count("MoveKnife on 'Knife': the cut piece 'Flat' is not in the block on "
                        "the board"),
              1u);
    EXPECT_EQ(log.count("MoveKnife on 'Knife': a cut was finished with no block on the board"), 1u);
    world.frames(3);
    for (int i = 1; i <= 5; ++i) EXPECT_NE(world.piece(i).state, TofuState::Ejected) << i;
    EXPECT_LT(world.piece(2).cutProgress, 1);
    EXPECT_EQ(flat.cutProgress, -0.2f);
}

// Drawn down a line, the knife rides on it, the cut mark grows with it, the pre-cut marks go,
// and the finished line splits the block and finishes the hint.
TEST_F(TofuCutting, AStrokeDownALineCutsItAndSplitsTheBlock) {
    using W = test::TofuWorld;
    eng::GameObject* marks = world.engine.find("Tofu Block/Precut");
    ASSERT_TRUE(marks);
    const float x = W::lineX(2);
    world.stroke({x, W::kLineTop + 0.05f}, {x, W::kLineTop - 1.0f}, 10);
    TofuTouchScript& p = world.piece(2);
    EXPECT_EQ(p.state, TofuState::Cutting);
    EXPECT_NEAR(p.cutProgress, 0.4f, 0.02f);
    EXPECT_EQ(world.knife().currentPosType, MoveKnife::PositionType::Cutting);
    EXPECT_FALSE(marks->activeSelf()) << "the pre-cut marks go once a cut has begun";
    world.frames(3);
    const auto* sprite = p.gameObject().getComponent<eng::SpriteRenderer>();
    EXPECT_FLOAT_EQ(sprite->getFloat("_MyRange"), p.cutProgress);
    EXPECT_NEAR(sprite->getFloat("_Min"), 1.25f, 1e-4f);
    EXPECT_NEAR(sprite->getFloat("_Max"), -1.25f, 1e-4f);

    for (int i = 1; i <= 10; ++i) world.mouse({x, W::kLineTop - 1.0f - 0.15f * float(i)});
    EXPECT_EQ(p.state, TofuState::Ejected);
    EXPECT_EQ(world.piece(1).state, TofuState::Ejected);
    EXPECT_EQ(world.piece(3).state, TofuState::ReadyForCutting);
    auto* hints = world.engine.findObjectOfType<kc::TaskMessageSequence>();
    EXPECT_EQ(hints->tasks[0].state, kc::TaskMessageSequence::TaskMessageItem::State::Finished);
}

// The knife picks only a piece with a line: not the block's edge piece, not a piece whose two
// points coincide, not a bare collider on the tofu layer.
TEST_F(TofuCutting, TheKnifeCutsOnlyPiecesWithALine) {
    using W = test::TofuWorld;
    for (float x : {3.5f, -4.0f, 4.4f}) {
        world.stroke({x, W::kLineTop}, {x, W::kLineBottom}, 15);
        world.mouse({x, W::kLineBottom}, 0);
        EXPECT_FALSE(world.knife().cuttingObject.get()) << x;
    }
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(world.piece(i).state, TofuState::ReadyForCutting);
    EXPECT_EQ(world.engine.find("Flat")->getComponent<TofuTouchScript>()->cutProgress, -0.2f);
}

// A cut belongs to its pointer: dragged off the board, the cut is over, and a later press
// further down the line does not finish it.
TEST_F(TofuCutting, ACutWhosePointerLeavesTheBoardIsOver) {
    using W = test::TofuWorld;
    const float x = W::lineX(1);
    world.stroke({x, W::kLineTop + 0.05f}, {x, W::kLineTop - 0.5f}, 8);
    TofuTouchScript& p = world.piece(1);
    ASSERT_EQ(p.state, TofuState::Cutting);
    const float progress = p.cutProgress;
    world.mouse({-5.6f, W::kLineTop - 0.5f});  // beside the board, still pressed
    world.mouse({-5.7f, W::kLineTop - 0.5f});
    EXPECT_EQ(p.state, TofuState::ReadyForCutting);
    EXPECT_FALSE(world.knife().cuttingObject.get());
    EXPECT_EQ(p.cutProgress, progress) << "what was cut stays cut";
    EXPECT_FALSE(world.knife().show) << "no pointer over the board";
    world.mouse({-5.7f, W::kLineTop - 0.5f}, 0);
    world.stroke({x, W::kLineBottom + 0.1f}, {x, W::kLineBottom - 0.1f}, 4);
    EXPECT_NE(p.state, TofuState::FinishedCutting);
    EXPECT_NE(p.state, TofuState::Ejected);

    // A second finger taking over the knife does not carry the first one's cut either.
    world.mouse({x, W::kLineBottom}, 0);
    world.frame([](eng::Input& in) { in.setMousePresent(false); });
    world.frame([&](eng::Input& in) {
        in.touchEvent(0, eng::TouchPhase::Began, W::px(x, W::kLineTop + 0.05f));
        in.touchEvent(1, eng::TouchPhase::Began, W::px(3, -3));
    });
    for (int i = 1; i <= 6; ++i)
        world.frame([&](eng::Input& in) {
            in.touchEvent(0, eng::TouchPhase::Moved, W::px(x, W::kLineTop - 0.1f * float(i)));
            in.touchEvent(1, eng::TouchPhase::Moved, W::px(3, -3));
        });
    ASSERT_EQ(p.state, TofuState::Cutting);
    world.frame([&](eng::Input& in) {
        in.touchEvent(0, eng::TouchPhase::Moved, W::px(-5.6f, W::kLineTop - 0.6f));  // off
        in.touchEvent(1, eng::TouchPhase::Moved, W::px(3, -3));
    });
    world.frame([&](eng::Input& in) {
        in.touchEvent(1, eng::TouchPhase::Moved, W::px(x, W::kLineBottom));
    });
    EXPECT_EQ(p.state, TofuState::ReadyForCutting);
    EXPECT_TRUE(world.knife().show) << "the other finger is over the board";
}

TEST_F(TofuCutting, TheKnifeShowsOnlyOverTheBoardWhilePlaying) {
    MoveKnife& knife = world.knife();
    EXPECT_FALSE(knife.show);
    world.mouse({0, -1});
    world.frame();
    EXPECT_TRUE(knife.show);
    EXPECT_TRUE(knife.knifeAnim->getBool("isVisible"));
    kc::GameState::instance->isPaused = true;
    world.frame();
    EXPECT_FALSE(knife.show);
    kc::GameState::instance->isPaused = false;
    world.frame();
    EXPECT_TRUE(knife.show);
    kc::StepState::instance->success = true;
    world.frame();
    EXPECT_FALSE(knife.show);
    EXPECT_FALSE(knife.knifeAnim->getBool("isVisible"));
}

// Block one emptied: the spare is sent for, the renew animation sets a new block down
// (Posey), and that one emptied wins the step.
TEST_F(TofuCutting, TheSecondEmptiedBlockEndsTheStep) {
    kc::CutSceneManager& manager = world.manager();
    eng::GameObject* first = manager.currentCutGroup.get();
    ASSERT_TRUE(first);
    for (int i = 1; i <= 5; ++i) world.piece(i).state = TofuState::Ejected;
    world.frame();
    EXPECT_EQ(manager.objectsFinishedCount, 1);
    EXPECT_FALSE(manager.currentCutGroup.get());
    world.frame();
    EXPECT_FALSE(world.knife().currentCutGroup.get()) << "handed on the next frame";
    EXPECT_FALSE(kc::StepState::instance->success);
    world.frames(70);  // the carry takes a second
    eng::GameObject* second = manager.currentCutGroup.get();
    ASSERT_TRUE(second) << "Posey set a new block down";
    EXPECT_NE(second, first);
    EXPECT_EQ(world.knife().currentCutGroup.get(), second);
    EXPECT_EQ(world.piece(3, second).state, TofuState::ReadyForCutting);
    world.frames(60);
    EXPECT_EQ(manager.currentCutGroup.get(), second) << "brought once";
    for (int i = 1; i <= 5; ++i) world.piece(i, second).state = TofuState::Ejected;
    world.frame();
    EXPECT_EQ(manager.objectsFinishedCount, 2);
    EXPECT_TRUE(kc::StepState::instance->success);
    EXPECT_TRUE(manager.gameObject().getComponent<kc::FinishState>()->isFinished);
}

// The idle hand draws the first line still to cut, in that piece's own units, and shows
// nothing while no block is on the board.
TEST_F(TofuCutting, TheIdleHandShowsTheFirstLineStillToCut) {
    auto& demo = *world.engine.find("Cut Demonstration")->getComponent<kc::IdleDemonstration>();
    auto drawsTheLine = [&] {  // from the top of the piece's line to its bottom
        ASSERT_EQ(demo.path.size(), 2u);
        EXPECT_NEAR(demo.path[0].x, 0.7f, 1e-5f);
        EXPECT_NEAR(demo.path[0].y, 1.25f, 1e-5f);
        EXPECT_NEAR(demo.path[1].x, 0.7f, 1e-5f);
        EXPECT_NEAR(demo.path[1].y, -1.25f, 1e-5f);
    };
    EXPECT_EQ(demo.target.get(), &world.piece(1).gameObject());
    drawsTheLine();
    world.piece(1).state = TofuState::Ejected;
    world.piece(2).state = TofuState::FinishedCutting;  // stays on the board, cut
    world.frame();
    EXPECT_EQ(demo.target.get(), &world.piece(3).gameObject());
    drawsTheLine();
    EXPECT_TRUE(demo.enabled());
    for (int i = 1; i <= 5; ++i) world.piece(i).state = TofuState::Ejected;
    world.frames(2);
    EXPECT_FALSE(demo.enabled()) << "no block on the board";
    world.frames(70);
    ASSERT_TRUE(world.manager().currentCutGroup.get());
    world.frame();
    EXPECT_TRUE(demo.enabled());
    EXPECT_EQ(demo.target.get(), &world.piece(1).gameObject()) << "the new block's first line";
}

}  // namespace
