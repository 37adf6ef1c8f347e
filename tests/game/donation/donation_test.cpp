// The donation loop as the saved flags make it, the donate button's answers, the store
// facade without a backend, and the parental gate in front of the purchase and the link.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/ui_graphics.h"
#include "game/donation/donation_behaviours.h"
#include "game/donation/iap_manager.h"
#include "game/donation/ui_open_link_button.h"
#include "game/flow/persistent_data.h"
#include "game/flow/step_state.h"
#include "tests/game/donation/donation_world.h"

using kc::PersistentData;
namespace pid = eng::platform_id;

namespace {
// Marks the meal as eaten and gives the scene 0.2 s to react. The object is looked up on each call
// because reopening the scene makes a new one, which has to be finished again.
void finishFood(test::DonationWorld& w) {
    w.object("Dinner")->getComponent<kc::FinishState>()->isFinished = true;
    w.run(0.2);
}
std::string textOf(test::DonationWorld& w, const std::string& name) {
    return w.object(name)->getComponentInChildren<eng::ui::Text>(true)->text;
}
bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}
}  // namespace

TEST(Donation, OnAPhoneTheRestartWaitsForAVisitAndTheInvitationLeadsThere) {
    test::DonationWorld w("end_win.json", pid::Android, false);
    EXPECT_FALSE(w.active("Invite"));
    EXPECT_FALSE(w.active("Restart"));
    finishFood(w);
    EXPECT_TRUE(w.active("Invite"));
    // Far longer than the 0.2 s in which the invitation came, so restart objects that were merely
    // slow would show up here.
    w.run(10);
    EXPECT_FALSE(w.active("Restart")) << "no visit, no donation: the restart objects wait";

    w.click("Heart");  // the invitation's picture, over its sprite button
    w.run(1);
    ASSERT_EQ(kc::GameSceneManager::instance->currentSceneName(), "donate");
    // The visit alone sets this flag, and it is enough to release the restart objects later; the
    // donation flag stays off.
    EXPECT_TRUE(PersistentData::HasSeenWinScreenDonationScreen());
    EXPECT_FALSE(PersistentData::HasDonated());

    w.click("Back Button");
    w.run(1);
    ASSERT_EQ(kc::GameSceneManager::instance->currentSceneName(), "end_win");
    // Shown before the food is finished this time: arriving from the donation screen is reason
    // enough.
    EXPECT_TRUE(w.active("Invite")) << "back from the donation screen";
    finishFood(w);
    EXPECT_TRUE(w.active("Restart"));
    EXPECT_TRUE(kc::GameState::instance->endSceneRestartObjectsDisplayed);

    // A second showing in the same run starts in its final pose.
    w.open("donate");
    w.open("end_win");
    // That the restart objects were already shown is kept in the GameState, which outlives the
    // scene change. The director therefore stands at its end at once instead of playing again.
    finishFood(w);
    auto* director = w.object("Restart")->getComponent<eng::PlayableDirector>();
    EXPECT_DOUBLE_EQ(director->time(), director->duration());
}

TEST(Donation, LaterGamesInviteAfterTheBookAndNeverOnceDonated) {
    test::DonationWorld w("end_win.json", pid::Android, false);
    // Set before the food is finished, so this game counts as one after an earlier visit and the
    // restart needs no new one.
    PersistentData::HasSeenWinScreenDonationScreen(true);
    finishFood(w);
    EXPECT_TRUE(w.active("Restart")) << "seen before: the restart objects come with the food";
    EXPECT_FALSE(w.active("Invite")) << "a scene without a recipe book never invites then";
    auto* bookObject = w.engine.createObject("Book");
    bookObject->setActive(false);  // only its flag is read
    auto* book = bookObject->addComponent<kc::OpenRecipeBook>();
    // Connected by hand because this scene has no book of its own. The invitation now waits for
    // `wasOpened`: it stays off while that is false and comes on within 0.1 s of its change.
    w.object("Donation Invitation")->getComponent<kc::EnableWaveToDonate>()->recipeBook = book;
    w.run(0.1);
    EXPECT_FALSE(w.active("Invite"));
    book->wasOpened = true;
    w.run(0.1);
    EXPECT_TRUE(w.active("Invite")) << "the book was read";
    PersistentData::HasDonated(true);
    // Coming back from the donation screen is the way that brought the invitation up without
    // finished food in the phone test, so the donated flag has to win over it.
    w.open("donate");
    w.open("end_win");
    finishFood(w);
    EXPECT_FALSE(w.active("Invite")) << "after a donation nothing invites, even back from it";
}

TEST(Donation, OnADesktopNothingInvitesAndTheRestartComesWithTheFood) {
    test::DonationWorld w("end_win.json", pid::DesktopLinux, false);
    // There has been neither a visit nor a donation, which on a phone would hold the restart back;
    // here the finished food is enough.
    finishFood(w);
    EXPECT_FALSE(w.active("Invite"));
    EXPECT_TRUE(w.active("Restart"));
    w.open("donate");
    EXPECT_FALSE(w.active("Donate Button"));
    EXPECT_TRUE(w.active("Back Button"));
}

TEST(Donation, ADonationThroughTheGateIsSavedAndThanked) {
    // Editor mode runs the simulated store. The world's first second covers the half second it
    // needs, so the price is there and the button is ready.
    test::DonationWorld w("scenes/donate.json", pid::Android, true);
    EXPECT_EQ(textOf(w, "Price"), "EUR 1.99");
    w.click("Donate Button");
    EXPECT_TRUE(w.gate().asking);
    EXPECT_FALSE(w.active("Loading")) << "nothing starts before the gate is passed";
    w.passGate();
    EXPECT_FALSE(w.gate().asking);
    // The purchase starts with the last correct digit and is still running here; the two seconds
    // below let it finish.
    EXPECT_TRUE(w.active("Loading"));
    w.run(2);
    EXPECT_FALSE(w.active("Loading"));
    EXPECT_TRUE(PersistentData::HasDonated());
    EXPECT_EQ(textOf(w, "Reward"), "Thank you!");
    EXPECT_TRUE(contains(w.logs(), "IAP successful: kitchenclock.donation"));
    auto* heart = w.object("Heart Motion")->getComponent<eng::Animator>();
    EXPECT_EQ(heart->currentStateName(), "hop");
}

TEST(Donation, AFailedPurchaseSaysSoAndSavesNothing) {
    test::DonationWorld w("scenes/donate.json", pid::Android, true);
    // Only the store's answer changes: the gate and the loading display run as for a purchase that
    // succeeds, so the loading display has to be taken down on this path too.
    w.object("Store")->getComponent<kc::SimulatedStore>()->failPurchases = true;
    w.click("Donate Button");
    w.passGate();
    w.run(2);
    EXPECT_EQ(textOf(w, "Reward"), "IT DIDN'T WORK, SORRY");
    EXPECT_FALSE(w.active("Loading"));
    EXPECT_FALSE(PersistentData::HasDonated());
    auto logs = w.logs();
    EXPECT_TRUE(contains(logs, "purchase of kitchenclock.donation failed: PaymentDeclined"));
    EXPECT_TRUE(contains(logs, "IAP failed: kitchenclock.donation"));
}

TEST(Donation, BeforeTheStoreIsReadyTheButtonSaysThereIsNoConnection) {
    // Outside the editor mode no store runs at all; in it, the store needs half a second.
    for (bool editor : {false, true}) {
        SCOPED_TRACE(editor ? "store starting" : "no store");
        test::DonationWorld w("scenes/donate.json", pid::Android, editor);
        // Turns the store's clock back, so it is more than ten seconds from ready when the button
        // is clicked.
        if (editor) w.object("Store")->getComponent<kc::SimulatedStore>()->upTime = -10;
        w.click("Donate Button");
        EXPECT_TRUE(w.active("Error"));
        EXPECT_EQ(textOf(w, "Error"), "No internet connection.");
        EXPECT_FALSE(w.active("Loading"));
        // The connection is tested before the gate is shown, so nobody is asked for a number when
        // no purchase could follow.
        EXPECT_FALSE(w.gate().asking);
        if (!editor) {
            EXPECT_EQ(textOf(w, "Price"), "") << "no price without a store";
        }
    }
}

TEST(Donation, AChildsRandomTapsNeverGetThroughTheGate) {
    test::DonationWorld w("scenes/donate.json", pid::Android, true);
    auto* store = w.object("Store")->getComponent<kc::SimulatedStore>();
    // The fixed seed gives the same taps on each run, so a lucky guess cannot make the test fail
    // now and then.
    eng::Random random(7);
    int asked = 0;
    for (int i = 0; i < 600; ++i) {
        // Opening the gate uses up one of the 600 turns. `asked` therefore counts how often the
        // gate had closed and had to be opened again.
        if (!w.gate().asking) {
            w.click("Donate Button");
            ++asked;
            continue;
        }
        // Mostly on the keys, sometimes anywhere on the screen.
        if (random.range(0, 4) > 0)
            w.click("Key " + std::to_string(random.range(0, 10)));
        else
            w.click(eng::Vec2{random.range(0.f, 1280.f), random.range(0.f, 720.f)});
    }
    EXPECT_GT(asked, 20) << "the gate closed itself after wrong numbers, again and again";
    // Stricter than the saved flag below, which would also stay off if a purchase had begun and
    // then failed.
    EXPECT_EQ(store->purchasesStarted, 0);
    EXPECT_FALSE(PersistentData::HasDonated());
}

TEST(Donation, TheGateSpellsTheNumberAndAWrongDigitDrawsANewOne) {
    EXPECT_EQ(kc::ParentalGate::InWords("7204"), "seven - two - zero - four");
    test::DonationWorld w("scenes/donate.json", pid::Android, true);
    kc::ParentalGate& gate = w.gate();
    int passed = 0;
    gate.Ask([&] { ++passed; });
    ASSERT_EQ(gate.expected.size(), 4u);
    EXPECT_EQ(textOf(w, "Number"), kc::ParentalGate::InWords(gate.expected));
    // A copy, because the gate puts a new number into `expected` after a wrong digit.
    std::string first = gate.expected;
    gate.TypeDigit(first[0] - '0');
    EXPECT_EQ(textOf(w, "Typed"), std::string(1, first[0]) + " _ _ _");
    // Adding one modulo 10 gives a digit that is certainly wrong and still on the keypad: 3
    // becomes 4 and 9 becomes 0.
    gate.TypeDigit((first[1] - '0' + 1) % 10);
    // One wrong digit fails the whole attempt at once, without waiting for the other two, and
    // clears the correct one typed before it. The gate stays open.
    EXPECT_EQ(gate.failedAttempts, 1);
    EXPECT_EQ(gate.entered, "");
    EXPECT_TRUE(gate.asking);
    // The way back bubble closes it without passing.
    gate.Close();
    EXPECT_FALSE(w.active("Gate Dialog"));
    EXPECT_EQ(passed, 0);
}

TEST(Donation, AGateThatAsksTooLittleIsRefusedWithItsPlace) {
    test::DonationWorld w("bad_gate.json", pid::Android, true);
    bool named = false;
    // All three parts must stand in the same log line, so that the message names the file, the
    // field and the rule together.
    for (const std::string& l : w.logs())
        named = named || (l.find("bad_gate.json") != std::string::npos &&
                          l.find("digitCount") != std::string::npos &&
                          l.find("3 digits or more") != std::string::npos);
    EXPECT_TRUE(named);
}

TEST(Donation, TheLinkOpensOnlyOnceAGrownUpPassedTheGate) {
    test::DonationWorld w("scenes/donate.json", pid::Android, true);
    std::vector<std::string> opened;
    // Replaces the opener with a recorder, so the test sees each address and no browser is
    // started.
    w.engine.app.urlOpener = [&](const std::string& url) { opened.push_back(url); };
    auto* o = w.engine.createObject("Link");
    auto* button = o->addComponent<eng::ui::Button>();
    auto* link = o->addComponent<kc::UIOpenLinkButton>();
    link->linkStr = "https://example.org/kitchen-clock";
    link->gate = &w.gate();
    // Gives the new components a frame to start before the button is clicked.
    w.frame();
    button->click();
    EXPECT_TRUE(w.gate().asking);
    EXPECT_TRUE(opened.empty());
    // Typed straight into the gate: this button has no picture, so it would take the clicks.
    for (char d : std::string(w.gate().expected)) w.gate().TypeDigit(d - '0');
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/kitchen-clock"});
}

namespace {
// A backend that is ready from the start and does nothing by itself. The facade gets references to
// its two events, and the test fires them by hand to play the store's answer.
struct FakeBackend : kc::IPurchaseManager {
    kc::ProductEvent complete, failed;
    std::vector<kc::PurchaseProduct> list{{"a", 1, "EUR"}, {"donation", 2.5f, "USD"}};
    bool isInitialized() const override { return true; }
    void Initialize() override {}
    void InitializePurchase(const std::string&) override {}
    kc::ProductEvent& OnPurchaseComplete() override { return complete; }
    kc::ProductEvent& OnPurchaseFailed() override { return failed; }
    const std::vector<kc::PurchaseProduct>& products() const override { return list; }
    void CancelAllPurchases() override {}
};
}  // namespace

TEST(Donation, TheFacadeAnswersNoneWithoutABackendAndRelaysOne) {
    test::DonationWorld w("scenes/donate.json", pid::Android, true);
    kc::IAPManager& m = *kc::IAPManager::instance();
    EXPECT_FALSE(kc::IAPManager::isSupported());
    EXPECT_FALSE(m.initialized());
    EXPECT_TRUE(m.products().empty());
    EXPECT_FALSE(m.GetProduct("kitchenclock.donation"));
    // With no backend these three calls have to return quietly; there is nothing to check but that
    // the test goes on.
    m.CheckConnection();
    m.InitializePurchase("kitchenclock.donation");
    m.CancelAllPurchases();
    EXPECT_EQ((kc::PurchaseProduct{"x", 1.5f, "EUR"}).ToString(), "id: x, price: 1.5");

    auto backend = std::make_shared<FakeBackend>();
    // Installed before the component below is created, which is then initialized at once because
    // this backend already is.
    kc::IAPManager::InstallBackend(backend);
    {
        auto* o = w.engine.createObject("Backed");
        auto* backed = o->addComponent<kc::IAPManager>();
        std::vector<std::string> got;
        backed->OnPurchaseComplete.add([&](const std::string& id) { got.push_back(id); });
        EXPECT_TRUE(backed->initialized());
        EXPECT_EQ(backed->GetProduct("donation")->currency, "USD");
        backend->complete("donation");
        EXPECT_EQ(got, std::vector<std::string>{"donation"});
        w.engine.destroy(o);
        w.frame();
        // The backend outlives the component, so a relay left behind would call into a destroyed
        // object at the next purchase.
        EXPECT_EQ(backend->complete.size(), 0u) << "relays detached when destroyed";
    }
    // The backend is held statically and would otherwise still be there for the tests that follow.
    kc::IAPManager::InstallBackend(nullptr);
}
