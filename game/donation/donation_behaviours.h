// The donation screen (scene `donate`) and the invitation to it at the end of a won game.
// Donation happens only where PlatformConfig::isDonatePossible (phones and tablets); nothing
// waits for a payment. The donate button buys through the platform purchase service
// (purchase_service.h) once a grown-up has passed the parental gate.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/ui_graphics.h"
#include "game/donation/parental_gate.h"
#include "game/donation/purchase_service.h"
#include "game/flow/scene_navigation.h"
#include "game/flow/step_state.h"
#include "game/ui/localized_text.h"
#include "game/ui/recipe_book.h"

namespace eng {
class Animator;
}

namespace kc {

/// On the donate button. A click asks the gate when the store is ready (else shows "No
/// internet connection."), then shows `loading` and starts the purchase; its answer shows
/// `successText` (and later animates `myAnimators`) or `failText`.
class IAPButtonHandler : public eng::Component {
    KC_COMPONENT_ORDER(IAPButtonHandler, 1)
public:
    eng::Ref<eng::GameObject> rewardTxt;
    std::vector<eng::Ref<eng::Animator>> myAnimators;
    std::string triggerName;
    float timeToWaitBeforeAnimation = 0;
    LocalizedString failText = "IT DIDN'T WORK, SORRY";
    LocalizedString successText;
    eng::Ref<eng::GameObject> loading;
    eng::Ref<eng::GameObject> initErrorObj;
    std::string productId;
    eng::Ref<ParentalGate> gate;  // asked before the purchase starts

    static void describe(eng::Fields<IAPButtonHandler>& f) {
        KC_FIELDS(f, rewardTxt, myAnimators, triggerName, timeToWaitBeforeAnimation, failText,
                  successText, loading, initErrorObj, productId, gate);
    }

    void OnClick();
    void ShowError(const std::string& message);
    void PurchaseCompleted(const std::string& product);
    /// The platform's failure: logs the reason, then as OnIAPFailed.
    void PurchaseFailed(const std::string& product, const std::string& reason);
    void OnIAPFailed(const std::string& product);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    void setReward(const std::string& text);
    eng::Sequence animateLater();
    UIButtonListener listener_;
    eng::Ref<PurchaseTrigger> trigger_;
    int completeId_ = 0, failedId_ = 0;
};

/// On a text: "<currency code> <price>" of the button's product, once the store knows it.
class IAPText : public eng::Component {
    KC_COMPONENT(IAPText)
public:
    eng::Ref<IAPButtonHandler> button;
    static void describe(eng::Fields<IAPText>& f) { KC_FIELDS(f, button); }
    static std::string TextFor(const StoreProduct& p);
    void update() override;
};

/// Only with a store backend of the game's own (never here): it removes itself.
class CancelOrderButton : public eng::Component {
    KC_COMPONENT(CancelOrderButton)
public:
    float enableTime = 0;
    static void describe(eng::Fields<CancelOrderButton>& f) { KC_FIELDS(f, enableTime); }
    void awake() override;
};

/// Keeps its object only where the platform can donate.
class KeepActiveOnlyOnIfDonatePossible : public eng::Component {
    KC_COMPONENT(KeepActiveOnlyOnIfDonatePossible)
public:
    void start() override;
};

/// The end scene's restart objects: they come once the food is finished and the player has
/// donated or visited the donation screen (at once where donation is not possible).
class EnableObjectAfterDonate : public eng::Component {
    KC_COMPONENT_ORDER(EnableObjectAfterDonate, -1)
public:
    eng::Ref<FinishState> foodToFinish;
    eng::Ref<eng::GameObject> targetObj;
    static void describe(eng::Fields<EnableObjectAfterDonate>& f) {
        KC_FIELDS(f, foodToFinish, targetObj);
    }
    void start() override;
    void update() override;
};

/// The invitation to donate: after the food on a first win, at once when back from the
/// donation screen, after the recipe book in later games; never once the player donated.
class EnableWaveToDonate : public eng::Component {
    KC_COMPONENT_ORDER(EnableWaveToDonate, 2)
public:
    eng::Ref<OpenRecipeBook> recipeBook;
    eng::Ref<FinishState> foodToFinish;
    eng::Ref<eng::GameObject> targetObject;
    static void describe(eng::Fields<EnableWaveToDonate>& f) {
        KC_FIELDS(f, recipeBook, foodToFinish, targetObject);
    }
    void start() override;
    void update() override;
};

}  // namespace kc
