// The platform's in-app purchase service as the donation screen sees it: a store-ready flag,
// product lookup, and purchase triggers attached to interface buttons with their completed
// and failed notices. No real store is reachable from this game's builds: SimulatedStore
// stands in for it in the editor mode and in tests (catalogue from data, success or failure
// on request). Without a service the store is never ready.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/donation/iap_manager.h"

namespace kc {

/// A product as the platform store describes it.
struct StoreProduct {
    std::string isoCurrencyCode;
    double localizedPrice = 0;
};

class PurchaseService {
public:
    using Completed = std::function<void(const std::string& productId)>;
    using Failed = std::function<void(const std::string& productId, const std::string& reason)>;

    virtual ~PurchaseService() = default;
    /// The running service, or null (no store on this build).
    static PurchaseService* current() { return current_; }

    /// Started up and fetched its catalogue.
    virtual bool storeReady() const = 0;
    virtual std::optional<StoreProduct> product(const std::string& productId) const = 0;
    /// Starts buying; exactly one of the two notices follows, later.
    virtual void purchase(const std::string& productId, Completed done, Failed failed) = 0;

protected:
    static PurchaseService* current_;
};

/// The purchase trigger the platform attaches to a button: of the "purchase" kind, for one
/// product. Purchase() buys it and answers through the notices given to it.
class PurchaseTrigger : public eng::Component {
    KC_COMPONENT(PurchaseTrigger)
public:
    std::string kind = "purchase";
    std::string productId;
    bool triggerEnabled = false;
    PurchaseService::Completed onPurchaseComplete;
    PurchaseService::Failed onPurchaseFailed;
    static void describe(eng::Fields<PurchaseTrigger>& f) {
        KC_STATE(f, kind, productId, triggerEnabled);
    }
    /// Without a service the platform answers at once with a failure.
    void Purchase();
};

/// The stand-in store: ready `readySeconds` after it wakes (real time), each purchase
/// answered `purchaseSeconds` later, a success unless `failPurchases`. Outside the editor mode
/// it serves only when `onlyInEditor` is off (tests).
class SimulatedStore : public eng::Component, public PurchaseService {
    KC_COMPONENT(SimulatedStore)
public:
    std::vector<PurchaseProduct> products;
    float readySeconds = 0.5f;
    float purchaseSeconds = 1;
    bool failPurchases = false;
    std::string failureReason = "PaymentDeclined";
    bool onlyInEditor = true;
    float upTime = 0;
    int purchasesStarted = 0;
    static void describe(eng::Fields<SimulatedStore>& f) {
        KC_FIELDS(f, products, readySeconds, purchaseSeconds, failPurchases, failureReason,
                  onlyInEditor);
        KC_STATE(f, upTime, purchasesStarted);
    }

    bool storeReady() const override { return upTime >= readySeconds; }
    std::optional<StoreProduct> product(const std::string& productId) const override;
    void purchase(const std::string& productId, Completed done, Failed failed) override;

    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    struct Pending {
        std::string productId;
        float remaining = 0;
        Completed done;
        Failed failed;
    };
    std::vector<Pending> pending_;
};

}  // namespace kc
