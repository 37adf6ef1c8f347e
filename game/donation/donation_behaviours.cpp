/*
 * Runs the purchase flow of the donation button and decides when the objects around it are shown.
 * A click checks the store, then asks the parental gate, and only the gate's callback shows the
 * loading object and starts the purchase. The outcome comes back through the shared IAPManager's
 * events or through a PurchaseTrigger on the button's own object, and both routes end in the same
 * success and failure handling. Success stores the donated flag, which the behaviours that reveal
 * objects read on later frames.
 */
#include "game/donation/donation_behaviours.h"

#include <cstdio>

#include "engine/anim/animator.h"
#include "engine/anim/playable_director.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/donation/iap_manager.h"
#include "game/flow/game_scene_manager.h"
#include "game/flow/game_state.h"
#include "game/flow/persistent_data.h"
#include "game/flow/step_state.h"

namespace kc {

namespace {
// Without a platform config donating counts as impossible. That switches off objects kept only for
// donating, but it lets EnableObjectAfterDonate show its target without any donation.
bool donatePossible() {
    PlatformConfig* pc = PlatformConfig::instance.get();
    return pc && pc->isDonatePossible();
}

// The argument true includes inactive children, which ShowError needs because it writes the text
// while the panel may still be hidden.
eng::ui::Text* textIn(eng::GameObject* o) {
    return o ? o->getComponentInChildren<eng::ui::Text>(true) : nullptr;
}
}  // namespace

// --- IAPButtonHandler ----------------------------------------------------------------------

void IAPButtonHandler::awake() {
    // The trigger is set up only where IAPManager is not supported. A PurchaseTrigger already on
    // the object is reused, so there is no second one, and trigger_ must be set before onEnable,
    // which hangs the callbacks on it.
    if (IAPManager::isSupported()) return;
    PurchaseTrigger* t = gameObject().getComponent<PurchaseTrigger>();
    if (!t) t = gameObject().addComponent<PurchaseTrigger>();
    t->kind = "purchase";
    t->productId = productId;
    t->triggerEnabled = true;
    trigger_ = t;
}

void IAPButtonHandler::onEnable() {
    // The callbacks are held by other objects that may outlive this handler, so they capture a Ref
    // and test it before each use.
    eng::Ref<IAPButtonHandler> self(this);
    listener_.attach(*this, [self] {
        if (self) self->OnClick();
    });
    // The manager's events carry a product id, and this button reacts only to its own. The
    // trigger's callbacks below need no such test, because awake() gave the trigger this button's
    // productId.
    if (IAPManager* m = IAPManager::instance().get()) {
        completeId_ = m->OnPurchaseComplete.add([self](const std::string& id) {
            if (self && id == self->productId) self->PurchaseCompleted(id);
        });
        failedId_ = m->OnPurchaseFailed.add([self](const std::string& id) {
            if (self && id == self->productId) self->OnIAPFailed(id);
        });
    }
    if (PurchaseTrigger* t = trigger_.get()) {
        t->onPurchaseComplete = [self](const std::string& id) {
            if (self) self->PurchaseCompleted(id);
        };
        t->onPurchaseFailed = [self](const std::string& id, const std::string& reason) {
            if (self) self->PurchaseFailed(id, reason);
        };
    }
}

// Undoes everything onEnable attached. Without this, disabling and enabling the button would leave
// two sets of manager callbacks, and one purchase would be handled twice.
void IAPButtonHandler::onDisable() {
    listener_.detach();
    if (IAPManager* m = IAPManager::instance().get()) {
        m->OnPurchaseComplete.remove(completeId_);
        m->OnPurchaseFailed.remove(failedId_);
    }
    if (PurchaseTrigger* t = trigger_.get()) {
        t->onPurchaseComplete = nullptr;
        t->onPurchaseFailed = nullptr;
    }
}

void IAPButtonHandler::OnClick() {
    PurchaseService* store = PurchaseService::current();
    if (!store || !store->storeReady()) {
        // Nothing could be bought: no need to fetch a grown-up for it.
        ShowError(localizedText("donate_no_connection").value_or("No internet connection."));
        return;
    }
    ParentalGate* g = gate.get();
    if (!g) {
        eng::logError(describeSelf() +
                      ": field \"gate\" must name the parental gate; no purchase without it");
        return;
    }
    eng::Ref<IAPButtonHandler> self(this);
    // The answer may come long after the click, so the button is tested again inside the callback.
    // The loading object goes on only once the gate has let the player through, and stays on until
    // PurchaseCompleted or OnIAPFailed hides it.
    g->Ask([self] {
        if (!self) return;
        if (eng::GameObject* l = self->loading.get()) l->setActive(true);
        if (PurchaseTrigger* t = self->trigger_.get()) t->Purchase();
    });
}

void IAPButtonHandler::ShowError(const std::string& message) {
    eng::GameObject* panel = initErrorObj.get();
    if (!panel) {
        eng::logWarning(describeSelf() + ": no \"initErrorObj\" to show \"" + message + "\"");
        return;
    }
    // The text is replaced before the panel is switched on, so an earlier message does not show
    // first.
    if (eng::ui::Text* t = textIn(panel)) t->text = message;
    panel->setActive(true);
}

void IAPButtonHandler::setReward(const std::string& text) {
    if (eng::ui::Text* t = textIn(rewardTxt.get())) t->text = text;
}

void IAPButtonHandler::PurchaseCompleted(const std::string&) {
    eng::logMessage("IAP successful: " + productId);
    // With an argument HasDonated stores the flag; without one, as further down, it reads it. It
    // is stored before the delayed animation starts, so the donation counts even if the player
    // leaves during that wait.
    PersistentData::HasDonated(true);
    if (eng::GameObject* l = loading.get()) l->setActive(false);
    setReward(successText);
    startSequence(animateLater());
}

eng::Sequence IAPButtonHandler::animateLater() {
    co_await eng::waitSeconds(timeToWaitBeforeAnimation);
    // Each reference is resolved after the wait, and animators that are unset or gone by then are
    // skipped.
    for (auto& a : myAnimators)
        if (eng::Animator* animator = a.get()) animator->setTrigger(triggerName);
}

// The trigger reports a reason with its failure, the manager only an id. This logs the reason and
// then joins the common path, so a failure through the trigger writes two warnings.
void IAPButtonHandler::PurchaseFailed(const std::string& product, const std::string& reason) {
    eng::logWarning("purchase of " + product + " failed: " + reason);
    OnIAPFailed(product);
}

void IAPButtonHandler::OnIAPFailed(const std::string&) {
    eng::logWarning("IAP failed: " + productId);
    if (eng::GameObject* l = loading.get()) l->setActive(false);
    setReward(failText);
}

// --- the others ----------------------------------------------------------------------------

std::string IAPText::TextFor(const StoreProduct& p) {
    char price[32];
    // %g keeps six significant digits and drops trailing zeros: 4.99 in EUR reads "EUR 4.99",
    // while 5.00 reads "EUR 5".
    std::snprintf(price, sizeof price, "%g", p.localizedPrice);
    return p.isoCurrencyCode + " " + price;
}

// Polled every frame because the store may become ready, or learn of the product, after the scene
// has opened. Until then the label keeps the text it had.
void IAPText::update() {
    PurchaseService* store = PurchaseService::current();
    IAPButtonHandler* b = button.get();
    if (!store || !b || !store->storeReady()) return;
    std::optional<StoreProduct> p = store->product(b->productId);
    if (!p) return;
    eng::ui::Text* t = gameObject().getComponent<eng::ui::Text>();
    if (!t) return;
    std::string text = TextFor(*p);
    // Assigned only when it differs, so the label is not rewritten on each frame.
    if (t->text != text) t->text = std::move(text);
}

void CancelOrderButton::awake() {
    if (!IAPManager::isSupported()) eng::engine().destroy(&gameObject());
}

// Decided once, at start; nothing here switches the object on again if donating becomes possible
// later.
void KeepActiveOnlyOnIfDonatePossible::start() {
    gameObject().setActive(donatePossible());
}

void EnableObjectAfterDonate::start() {
    if (eng::GameObject* t = targetObj.get()) t->setActive(false);
}

void EnableObjectAfterDonate::update() {
    eng::GameObject* target = targetObj.get();
    FinishState* food = foodToFinish.get();
    if (!target || !food) return;
    // Where donating is possible, the target waits until the player has seen the win screen's
    // donation screen or has donated. Where it is not, finished food is enough.
    bool allowed = !donatePossible() || PersistentData::HasSeenWinScreenDonationScreen() ||
                   PersistentData::HasDonated();
    // The activeSelf test makes the steps below run once per showing; without it the director
    // would be started again on every frame.
    if (!food->isFinished || !allowed || target->activeSelf()) return;
    target->setActive(true);
    eng::PlayableDirector* director = target->getComponent<eng::PlayableDirector>();
    if (director) director->play();
    GameState* gs = GameState::instance.get();
    if (gs && gs->endSceneRestartObjectsDisplayed) {
        // Seen once this run already: in their final pose, without the entrance.
        if (director) director->setTime(director->duration());
    } else if (gs) {
        gs->endSceneRestartObjectsDisplayed = true;
    }
}

void EnableWaveToDonate::start() {
    if (eng::GameObject* t = targetObject.get()) t->setActive(false);
}

void EnableWaveToDonate::update() {
    eng::GameObject* target = targetObject.get();
    // Returning here leaves the target as it is: one that is already showing is not hidden by a
    // donation.
    if (!target || !donatePossible() || PersistentData::HasDonated()) return;
    bool show = false;
    GameSceneManager* m = GameSceneManager::instance.get();
    // The first matching case decides alone. Coming back from the donation scene shows the target
    // at once; otherwise, after the win screen's donation screen has been seen, only an opened
    // recipe book counts, so finished food with the book still closed shows nothing.
    if (m && m->previousSceneName() == GameSceneUtils::GetSceneName(GameScene::Donate)) {
        show = true;
    } else if (PersistentData::HasSeenWinScreenDonationScreen()) {
        show = recipeBook && recipeBook->wasOpened;
    } else {
        show = foodToFinish && foodToFinish->isFinished;
    }
    // Works both ways: the target is hidden again when its condition no longer holds, and
    // setActive is called only on a change.
    if (target->activeSelf() != show) target->setActive(show);
}

}  // namespace kc
