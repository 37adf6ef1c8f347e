/*
 * Hands the donation component types to the engine's type registry in two groups: the purchase and
 * gate components first, then the screen's buttons, texts and helpers. A component missing from
 * both lists is not registered here.
 */
#include "game/donation/donation_behaviours.h"
#include "game/donation/iap_manager.h"
#include "game/donation/parental_gate.h"
#include "game/donation/purchase_service.h"
#include "game/donation/track_interface_element.h"
#include "game/donation/ui_open_link_button.h"
#include "game/game_registration.h"

namespace kc {

void registerDonationTypes(eng::TypeRegistry& registry) {
    eng::registerComponents<IAPManager, PurchaseTrigger, SimulatedStore, ParentalGate>(registry);
    eng::registerComponents<IAPButtonHandler, IAPText, CancelOrderButton,
                            KeepActiveOnlyOnIfDonatePossible, EnableObjectAfterDonate,
                            EnableWaveToDonate, UIOpenLinkButton, TrackInterfaceElement>(registry);
}

}  // namespace kc
