/*
 * Registers the parents' corner components in the given registry; SettingChoice and LanguageChoice
 * both come from setting_choice.h, so neither has a header of its own.
 */
#include "game/game_registration.h"
#include "game/parents/open_parents_corner.h"
#include "game/parents/reset_saved_data.h"
#include "game/parents/setting_choice.h"
#include "game/parents/sound_settings.h"

namespace kc {

void registerParentsTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<SoundSettings, SettingChoice, LanguageChoice, ResetSavedData,
                            OpenParentsCorner>(registry);
}

}  // namespace kc
