// The tofu knife. It follows the pointer that is over the board, and when that pointer is
// pressed on a piece and drawn forward along the piece's cut line, it locks onto the line and
// cuts it as far as it has gone. A line cut far enough splits the block there: the smaller
// side falls off the board, or the whole rest when only one piece would stay.
//
// It takes no pointer events: it polls the input manager's handles every frame.
#pragma once

#include <vector>

#include "audio/sound_definition.h"
#include "audio/sound_source.h"
#include "engine/anim/animator.h"
#include "engine/core/component.h"
#include "engine/physics/physics_types.h"
#include "game/camera/implicit_spring.h"
#include "game/kitchen/tofu/tofu_touch_script.h"

namespace kc {

class InputHandle;

class MoveKnife : public eng::Component {
    KC_COMPONENT(MoveKnife)
public:
    enum class PositionType { Mouse = 0, Cutting = 1 };
    static constexpr int kNoInput = -2;

    eng::Ref<eng::GameObject> mousePivot;       // the point of the knife put on the pointer
    eng::Ref<eng::Animator> knifeAnim;          // bool "isVisible"
    eng::Ref<eng::GameObject> currentCutGroup;  // written by CutSceneManager every frame
    eng::Ref<TofuTouchScript> cuttingObject;
    eng::LayerMask activatorLayers = eng::kAllLayers;  // the board area
    eng::LayerMask tofuLayers = eng::kAllLayers;       // the pieces' colliders
    float stopCutTolerance = 0.85f;
    eng::Vec2 mouseOffset;
    // Scratch lists of a split, kept so that a cut makes no new lists.
    std::vector<TofuTouchScript*> allTofus, leftElements, rightElements;
    eng::AssetRef<audio::SoundDefinition> startCutting;
    eng::AssetRef<audio::SoundDefinition> finishCutSound;
    eng::Ref<audio::SoundSource> cutSound;
    PositionType currentPosType = PositionType::Mouse;
    ImplicitSpringBodyState positionTypeSpringX, positionTypeSpringY;
    int activeInputId = 0;
    eng::Vec2 inputPosition;
    bool show = false;

    static void describe(eng::Fields<MoveKnife>& f);
    void update() override;

    /// One frame of the cutting logic and the knife's motion, `dt` seconds long.
    void UpdateCutting(float dt);
    /// The split at the line of `cuttingObject`, which has just been cut.
    void FinishCut();

    /// The new state of a piece in `state` after the pointer's place `d` along its line,
    /// moving at `speed` line lengths per second (may raise `cutProgress`).
    static TofuTouchScript::State NextState(TofuTouchScript& piece, float d, float speed,
                                            float stopCutTolerance);

private:
    /// The piece under `probe` whose line the knife can ride, or nullptr.
    TofuTouchScript* PieceAt(eng::Vec2 probe) const;
    bool OnBoard(const InputHandle& h) const;
    void DropCut();
    void Eject(TofuTouchScript& piece, float cutX);
    int cutInputId_ = kNoInput;  // the pointer that drives the cut in progress
    bool toldAnimator_ = false;
    bool warnedNoBlock_ = false;
    bool warnedNotInBlock_ = false;
};

}  // namespace kc

KC_ENUM(kc::MoveKnife::PositionType, {"Mouse", 0}, {"Cutting", 1})
