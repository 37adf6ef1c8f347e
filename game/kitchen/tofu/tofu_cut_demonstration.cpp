/*
 * Looks up the knife's current block each frame and aims the demonstration at its first uncut
 * line, rewriting target and path only when that piece changes.
 */
#include "game/kitchen/tofu/tofu_cut_demonstration.h"

namespace kc {

TofuTouchScript* TofuCutDemonstration::FirstUncut(const eng::GameObject* block,
                                                  std::vector<TofuTouchScript*>& scratch) {
    if (!block) return nullptr;
    scratch.clear();
    block->getComponentsInChildren(scratch);
    for (TofuTouchScript* piece : scratch) {
        eng::Vec2 p0, p1;
        // Pieces in Cutting, FinishedCutting or Ejected are passed over. A true GetLine also means
        // that the path has at least two points and the first exists, which update() relies on
        // when it follows front().
        if (piece->state == TofuTouchScript::State::ReadyForCutting && piece->GetLine(p0, p1))
            return piece;
    }
    return nullptr;
}

void TofuCutDemonstration::update() {
    IdleDemonstration* demo = demonstration.get();
    const MoveKnife* k = knife.get();
    if (!demo || !k) return;
    TofuTouchScript* piece = FirstUncut(k->currentCutGroup.get(), pieces_);
    if (piece == shownPiece.get()) return;
    shownPiece = piece;
    if (!piece) {
        demo->setEnabled(false);
        return;
    }
    // The gesture from the top of the line to its bottom, in the piece's own units.
    const eng::Transform& space = piece->transform();
    const eng::Vec3 a =
        space.inverseTransformPoint(piece->knifePath.front()->transform().position());
    const eng::Vec3 b =
        space.inverseTransformPoint(piece->knifePath.back()->transform().position());
    // Set before enabling, so a demonstration that was off starts on the new line.
    demo->target = &piece->gameObject();
    demo->path.assign({{a.x, a.y}, {b.x, b.y}});
    demo->setEnabled(true);
}

}  // namespace kc
