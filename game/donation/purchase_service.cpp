/*
 * Carries a purchase from a trigger to the current service and its answer back to the trigger's
 * handlers. The simulated store queues each purchase and answers it from update; with no service
 * running, the trigger reports failure inside Purchase itself, so handlers must be set before that
 * call.
 */
#include "game/donation/purchase_service.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kc {

PurchaseService* PurchaseService::current_ = nullptr;

void PurchaseTrigger::Purchase() {
    if (!triggerEnabled) return;
    eng::engine().trace("purchase.started", {{"product", productId}});
    eng::Ref<PurchaseTrigger> self(this);
    // The handlers are looked up when the answer arrives, so one replaced or cleared during the
    // wait is respected.
    auto done = [self](const std::string& id) {
        if (self && self->onPurchaseComplete) self->onPurchaseComplete(id);
    };
    auto failed = [self](const std::string& id, const std::string& reason) {
        if (self && self->onPurchaseFailed) self->onPurchaseFailed(id, reason);
    };
    if (PurchaseService* service = PurchaseService::current())
        service->purchase(productId, done, failed);
    else
        failed(productId, "PurchasingUnavailable");
}

std::optional<StoreProduct> SimulatedStore::product(const std::string& productId) const {
    if (!storeReady()) return std::nullopt;
    for (const PurchaseProduct& p : products)
        if (p.id == productId) return StoreProduct{p.currency, double(p.price)};
    return std::nullopt;
}

void SimulatedStore::purchase(const std::string& productId, Completed done, Failed failed) {
    ++purchasesStarted;
    bool known = storeReady() && product(productId).has_value();
    pending_.push_back({productId, purchaseSeconds, std::move(done), std::move(failed)});
    if (!known) pending_.back().remaining = 0;  // the store answers at once that it cannot
}

void SimulatedStore::awake() {
    if (onlyInEditor && !eng::engine().app.isEditor) return;
    if (current_ && current_ != this)
        eng::logWarning(describeSelf() + ": another purchase service is running; this one wins");
    current_ = this;
}

void SimulatedStore::onDestroy() {
    if (current_ == this) current_ = nullptr;
}

void SimulatedStore::update() {
    // A store that is not the current service stands still: its upTime does not grow and its queue
    // is not answered.
    if (current_ != this) return;
    // The store runs beside the game: real time, pause or not.
    float dt = eng::engine().time.unscaledDeltaTime;
    upTime += dt;
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        // With purchaseSeconds at 1 and frames of 0.25 s, the fourth update reaches 0 and answers.
        p.remaining -= dt;
        if (p.remaining > 0) {
            ++i;
            continue;
        }
        // Moved out and erased before a handler runs: the handler may start another purchase, and
        // that push_back can reallocate pending_ and leave p dangling. The index stays, since the
        // next entry has slid into this place.
        Pending answered = std::move(p);
        pending_.erase(pending_.begin() + i);
        bool known = storeReady() && product(answered.productId).has_value();
        if (known && !failPurchases) {
            if (answered.done) answered.done(answered.productId);
        } else if (answered.failed) {
            answered.failed(answered.productId,
                            known ? failureReason : std::string("ProductUnavailable"));
        }
    }
}

}  // namespace kc
