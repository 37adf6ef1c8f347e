/*
 * Forwards purchase commands and product queries to one static backend shared by every manager,
 * and passes the backend's notices on through the manager's own events. A manager subscribes in
 * awake and unsubscribes in onDestroy, so a backend has to be installed before a manager wakes for
 * its notices to be relayed.
 */
#include "game/donation/iap_manager.h"

#include <sstream>

namespace kc {

eng::Ref<IAPManager> IAPManager::instance_;
std::shared_ptr<IPurchaseManager> IAPManager::activeManager_;

void PurchaseProduct::describe(eng::Fields<PurchaseProduct>& f) {
    KC_FIELDS(f, id, price, currency);
}

std::string PurchaseProduct::ToString() const {
    std::ostringstream out;
    // Default stream formatting keeps up to six significant digits and drops trailing zeros: 2.50
    // prints as 2.5.
    out << "id"
        << ": " << id << ", "
        << "price"
        << ": " << price;
    return out.str();
}

void IAPManager::InstallBackend(std::shared_ptr<IPurchaseManager> backend) {
    activeManager_ = std::move(backend);
}

void IAPManager::awake() {
    instance_ = this;
    if (!activeManager_) return;
    // Kept apart from the static pointer: InstallBackend may swap that later, and onDestroy must
    // take the relays off the backend they were added to.
    relayed_ = activeManager_;
    eng::Ref<IAPManager> self(this);
    completeRelay_ = relayed_->OnPurchaseComplete().add([self](const std::string& id) {
        if (self) self->OnPurchaseComplete(id);
    });
    failedRelay_ = relayed_->OnPurchaseFailed().add([self](const std::string& id) {
        if (self) self->OnPurchaseFailed(id);
    });
}

void IAPManager::onDestroy() {
    if (relayed_) {
        relayed_->OnPurchaseComplete().remove(completeRelay_);
        relayed_->OnPurchaseFailed().remove(failedRelay_);
        relayed_.reset();
    }
    // A manager that woke later may hold this pointer by now, and must keep it.
    if (instance_ == this) instance_ = nullptr;
}

void IAPManager::CheckConnection() {
    if (activeManager_) activeManager_->Initialize();
}

void IAPManager::InitializePurchase(const std::string& productId) {
    if (activeManager_) activeManager_->InitializePurchase(productId);
}

const std::vector<PurchaseProduct>& IAPManager::products() const {
    static const std::vector<PurchaseProduct> none;
    return activeManager_ ? activeManager_->products() : none;
}

std::optional<PurchaseProduct> IAPManager::GetProduct(const std::string& productId) const {
    for (const PurchaseProduct& p : products())
        if (p.id == productId) return p;
    return std::nullopt;
}

void IAPManager::CancelAllPurchases() {
    if (activeManager_) activeManager_->CancelAllPurchases();
}

}  // namespace kc
