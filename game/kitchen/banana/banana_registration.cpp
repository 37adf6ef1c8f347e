/*
 * Hands the frying step's component types to the registry in one call, including those defined
 * wholly in their headers, such as the wok and the receiver of the flip animation's event.
 */
#include "engine/core/type_info.h"
#include "game/kitchen/banana/banana_piece.h"
#include "game/kitchen/banana/banana_piece_counter.h"
#include "game/kitchen/banana/change_type_of_bananas_if_grilled.h"
#include "game/kitchen/banana/flep_script.h"
#include "game/kitchen/banana/ready_slice_demonstration.h"
#include "game/kitchen/banana/wok_script.h"
#include "game/kitchen/kitchen_registration.h"

namespace kc {

void registerBananaTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<BananaPiece, BananaPieceCounter, WokScript,
                            ChangeTypeOfBananasIfGrilled, flepScript, ReadySliceDemonstration>(
        registry);
}

}  // namespace kc
