/*
 * Works out the phase anew each frame from the state of CheckEndScript and ZipScript instead of
 * listening for events. A change of phase goes through enterPhase, which swaps the hint and
 * restarts the idle wait, while the target and path are rewritten every frame for as long as the
 * phase can be shown. The gesture itself is left to IdleDemonstration, which gets its data here.
 */
#include "game/kitchen/rolling/rolling_demonstration.h"

#include "engine/core/engine.h"
#include "engine/physics/collider2d.h"
#include "game/kitchen/rolling/move_ingredient.h"
#include "game/kitchen/rolling/roll_over.h"
#include "game/ui/idle_demonstration.h"

namespace kc {

void RollingDemonstration::describe(eng::Fields<RollingDemonstration>& f) {
    KC_FIELDS(f, checkEnd, demonstration, zipObj, fillMessage, rollMessage);
    KC_STATE(f, phase, shownIngredient);
}

void RollingDemonstration::enterPhase(Phase p) {
    phase = p;
    IdleDemonstration* demo = demonstration.get();
    if (!demo) return;
    demo->message = p == Phase::Filling ? fillMessage : rollMessage;
    if (p == Phase::Done) {
        demo->setEnabled(false);
        return;
    }
    // Starting over counts as activity: the new gesture waits its own idle time.
    demo->Poke();
}

void RollingDemonstration::lateUpdate() {
    IdleDemonstration* demo = demonstration.get();
    CheckEndScript* check = checkEnd.get();
    if (!demo || !check) return;
    ZipScript* zip = zipObj ? zipObj->getComponent<ZipScript>() : nullptr;
    // Later tests override earlier ones, so the furthest stage reached wins. A roll-over that is
    // active gives Rolling while its ZipScript is enabled and Done once that has disabled itself.
    Phase now = Phase::Filling;
    if (check->state() == CheckEndScript::State::Finished) now = Phase::Start;
    if (zip && zipObj->activeInHierarchy()) now = zip->enabled() ? Phase::Rolling : Phase::Done;
    if (now != phase) enterPhase(now);

    switch (phase) {
        case Phase::Filling: {
            // Takes the first unsettled ingredient in list order, so the hand stays with it until
            // it settles and then moves on.
            MoveIngredient* next = nullptr;
            for (const auto& i : check->ingredients)
                if (i && i->state() != MoveIngredient::State::Finished) {
                    next = i.get();
                    break;
                }
            const eng::Collider2D* target = next ? next->targetShape.get() : nullptr;
            if (!target) return;
            // The path lives in the ingredient's space and it may have moved: follow it.
            const eng::Rect r = target->bounds();
            // Aims at the middle of the target, a little above its centre: bounds x = 1, y = 0, w
            // = 4, h = 2 give (3, 1.2) in world space.
            const eng::Vec3 aim =
                next->transform().inverseTransformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.6f, 0});
            demo->target = &next->gameObject();
            demo->path.resize(2);
            // The origin of the ingredient's own space, so the gesture starts on the ingredient
            // itself.
            demo->path[0] = {0, 0};
            demo->path[1] = {aim.x, aim.y};
            shownIngredient = next;
            break;
        }
        case Phase::Start:
            demo->target = check->startZip;
            // A single point makes this a tap rather than a drag.
            demo->path.resize(1);
            demo->path[0] = {0, 0};
            break;
        case Phase::Rolling: {
            // ZipScript fills this reference in its start, so it can still be null just after
            // activation; the former path then stays for the moment.
            const eng::Collider2D* c = zip->collider.get();
            if (!c) return;
            const eng::Rect r = c->bounds();
            // The stroke runs from 95% to 2% of the height, which ZipScript::Progress reads as
            // 0.05 to 0.98, so it crosses both the begin and the win marks.
            const eng::Vec3 top =
                zipObj->transform().inverseTransformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.95f, 0});
            const eng::Vec3 bottom =
                zipObj->transform().inverseTransformPoint({r.x + r.w * 0.5f, r.y + r.h * 0.02f, 0});
            demo->target = zipObj;
            demo->path.resize(2);
            demo->path[0] = {top.x, top.y};
            demo->path[1] = {bottom.x, bottom.y};
            break;
        }
        case Phase::Done:
            break;
    }
}

}  // namespace kc
