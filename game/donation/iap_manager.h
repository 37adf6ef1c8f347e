// The game's own purchase facade: it forwards to an installed store backend (an
// IPurchaseManager) for stores the platform purchase service does not cover. No backend is
// installed in this game, so every query answers "no" or "none" and every command does
// nothing; the donation screen then buys through the platform service (purchase_service.h).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/fields.h"

namespace kc {

struct PurchaseProduct {
    std::string id;
    float price = 0;
    std::string currency;
    static void describe(eng::Fields<PurchaseProduct>& f);
    /// "id: <id>, price: <price>".
    std::string ToString() const;
};

/// A product id event: subscribers are kept by id so they can be removed again.
class ProductEvent {
public:
    using Handler = std::function<void(const std::string& productId)>;
    int add(Handler h) {
        handlers_.push_back({++lastId_, std::move(h)});
        return lastId_;
    }
    void remove(int id) {
        std::erase_if(handlers_, [id](const auto& e) { return e.first == id; });
    }
    void operator()(const std::string& productId) const {
        auto copy = handlers_;  // a handler may unsubscribe
        for (const auto& [id, h] : copy) h(productId);
    }
    size_t size() const { return handlers_.size(); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

/// A store backend.
class IPurchaseManager {
public:
    virtual ~IPurchaseManager() = default;
    virtual bool isInitialized() const = 0;
    virtual void Initialize() = 0;
    virtual void InitializePurchase(const std::string& productId) = 0;
    virtual ProductEvent& OnPurchaseComplete() = 0;
    virtual ProductEvent& OnPurchaseFailed() = 0;
    virtual const std::vector<PurchaseProduct>& products() const = 0;
    virtual void CancelAllPurchases() = 0;
};

class IAPManager : public eng::Component {
    KC_COMPONENT(IAPManager)
public:
    static const eng::Ref<IAPManager>& instance() { return instance_; }
    ProductEvent OnPurchaseComplete;
    ProductEvent OnPurchaseFailed;

    /// Installs a store backend for every IAPManager (none in the shipped game; tests).
    static void InstallBackend(std::shared_ptr<IPurchaseManager> backend);
    static bool isSupported() { return activeManager_ != nullptr; }

    bool initialized() const { return activeManager_ && activeManager_->isInitialized(); }
    void CheckConnection();
    void InitializePurchase(const std::string& productId);
    /// The backend's list, or none.
    const std::vector<PurchaseProduct>& products() const;
    /// The first product whose id is exactly `productId`.
    std::optional<PurchaseProduct> GetProduct(const std::string& productId) const;
    void CancelAllPurchases();

    void awake() override;
    void onDestroy() override;

private:
    static eng::Ref<IAPManager> instance_;
    static std::shared_ptr<IPurchaseManager> activeManager_;
    std::shared_ptr<IPurchaseManager> relayed_;  // the backend our relays are attached to
    int completeRelay_ = 0, failedRelay_ = 0;
};

}  // namespace kc
