// The desktop purchase service and the scripted one the game's tests use, driven like a player
// would: purchases asked, the sandbox alert's buttons pressed, frames stepped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/widgets/Alert.hpp"
#include "services/DesktopPurchases.hpp"
#include "services/FakePurchases.hpp"
#include "support/TestSupport.hpp"

namespace fs = std::filesystem;
using svc::Transaction;
using svc::TransactionState;

namespace {

// Drives two purchase services through a headless engine and checks the transactions they report.
// The fixture owns the data folder, the engine and the list of reports; a service gets the engine
// and a callback that appends to that list. A test asks for a purchase, presses a button of the
// alert if one opens, steps frames and then reads the list, because results arrive on a frame and
// not inside the call. The folder outlives the engine, so a test can put a new engine in place and
// see what the next run finds there.
constexpr double kFrame = 1000.0 / 60;

// Cash3 stands before cash1, so a question with the right name and price for cash1 shows that
// products are found by id and not by position.
std::vector<svc::StoreProduct> packs() {
    return {{"com.example.cash3", "G$200,000", "4.99"}, {"com.example.cash1", "G$20,000", "0.99"}};
}

// The folder must stay declared before the engine: makeEngine() reads dir.path while the members
// are being initialised, and on the way out the engine is destroyed first.
struct Purchases : ::testing::Test {
    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine = makeEngine();
    std::vector<Transaction> reports;

    std::unique_ptr<eng::Engine> makeEngine() {
        eng::LaunchOptions o;
        o.headless = true;
        o.dataDir = dir.path.string();
        auto e = std::make_unique<eng::Engine>(o);
        e->configureScreen(480, 320, 480, 320);
        return e;
    }
    // Binds to the engine of the moment, so after a restart a new store has to be made. The
    // callback holds the fixture's address; a store local to a test body is gone before the
    // fixture is.
    std::unique_ptr<svc::DesktopPurchaseService> store(bool sandbox) {
        auto s =
            std::make_unique<svc::DesktopPurchaseService>(*engine, svc::DesktopPurchaseOptions{sandbox, {}});
        s->init(svc::PurchaseService::kGooglePlay, packs(),
                [this](const Transaction& t) { reports.push_back(t); });
        return s;
    }
    // Two frames are about 33 ms of virtual time.
    void frames(int n = 2) {
        for (int i = 0; i < n; ++i)
            engine->step(kFrame);
    }
    // Both touches land on the middle of the button with no frame between them. Buttons count from
    // 1 in the order of their labels: 1 is Buy, 2 Cancel, 3 Fail.
    void press(eng::Alert& alert, int button) {
        const eng::Rect2 b = alert.buttonBounds(button);
        engine->injectTouch(eng::TouchPhase::Began, b.x + b.w / 2, b.y + b.h / 2);
        engine->injectTouch(eng::TouchPhase::Ended, b.x + b.w / 2, b.y + b.h / 2);
    }
    // Looks at direct children only and keeps their order, in which the question precedes the
    // labels; that is why callers can take element 0 as the question. The cast is valid only after
    // the check of kind().
    static std::vector<std::string> texts(const eng::Group& g) {
        std::vector<std::string> out;
        for (const auto& c : g.children())
            if (c->kind() == eng::Kind::Text) out.push_back(static_cast<const eng::Text&>(*c).text());
        return out;
    }
};

} // namespace

TEST_F(Purchases, WithoutAStoreEveryPurchaseFailsOnTheNextFrame) {
    auto s = store(false);
    EXPECT_FALSE(s->isAvailable(svc::PurchaseService::kAppleStore));
    EXPECT_FALSE(s->isAvailable(svc::PurchaseService::kGooglePlay));
    s->purchase({"com.example.cash3", "com.example.cash1"});
    EXPECT_TRUE(reports.empty()); // never from inside purchase()
    EXPECT_EQ(engine->alertLayer().numChildren(), 0);
    frames();
    ASSERT_EQ(reports.size(), 2u);
    for (const auto& r : reports)
        EXPECT_EQ(r.state, TransactionState::Failed);
    EXPECT_EQ(reports[0].productIdentifier, "com.example.cash3");
    // Two failures asked for in one call are still two transactions, so their identifiers must
    // differ.
    EXPECT_NE(reports[0].identifier, reports[1].identifier);
    EXPECT_FALSE(reports[0].identifier.empty());
    s->finishTransaction(reports[0]);
    s->finishTransaction(reports[0]); // twice: nothing happens
}

TEST_F(Purchases, TheSandboxAsksAndReportsWhatTheTesterChose) {
    struct Case {
        int button; // 0: the back key
        TransactionState state;
    };
    const Case cases[] = {{1, TransactionState::Purchased},
                          {2, TransactionState::Cancelled},
                          {3, TransactionState::Failed},
                          {0, TransactionState::Cancelled}};
    auto s = store(true);
    EXPECT_TRUE(s->isAvailable(svc::PurchaseService::kAppleStore));
    for (const auto& c : cases) {
        // One service runs through the four rounds; clearing here makes the later count of 1 mean
        // this round alone.
        reports.clear();
        s->purchase({"com.example.cash3"});
        // Holding on to the alert lets the test ask isOpen() after the press has closed it.
        auto alert = s->currentAlert();
        ASSERT_TRUE(alert) << c.button;
        EXPECT_EQ(texts(*alert), (std::vector<std::string>{"Sandbox: buy G$200,000 for USD 4.99?", "Buy",
                                                           "Cancel", "Fail"}));
        frames();
        EXPECT_TRUE(reports.empty()); // waits for the tester
        if (c.button)
            press(*alert, c.button);
        else
            engine->injectKey("back", eng::KeyPhase::Down);
        // The alert closes with the input itself, before a frame is stepped; the report needs the
        // frames below.
        EXPECT_FALSE(alert->isOpen());
        frames();
        ASSERT_EQ(reports.size(), 1u) << c.button;
        EXPECT_EQ(reports[0].state, c.state) << c.button;
        EXPECT_EQ(reports[0].productIdentifier, "com.example.cash3");
        s->finishTransaction(reports[0]);
    }
    EXPECT_FALSE(engine->quitRequested()); // the back key closed the alert and went no further

    // Several ids: one question at a time, in order; an id the game does not sell fails.
    reports.clear();
    // Cash9 is not in packs(), so it fails without a question and does not hold up the other two.
    // Cash1 is then asked about, and cash3 only once cash1 has its answer.
    s->purchase({"com.example.cash9", "com.example.cash1", "com.example.cash3"});
    frames();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, TransactionState::Failed);
    EXPECT_EQ(reports[0].productIdentifier, "com.example.cash9");
    ASSERT_TRUE(s->currentAlert());
    EXPECT_EQ(texts(*s->currentAlert())[0], "Sandbox: buy G$20,000 for USD 0.99?");
    press(*s->currentAlert(), 1);
    frames();
    ASSERT_TRUE(s->currentAlert());
    EXPECT_EQ(texts(*s->currentAlert())[0], "Sandbox: buy G$200,000 for USD 4.99?");
    press(*s->currentAlert(), 2);
    frames();
    // The list was not cleared between the answers: cash9 failed, cash1 purchased, cash3
    // cancelled.
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[1].state, TransactionState::Purchased);
    EXPECT_EQ(reports[2].state, TransactionState::Cancelled);
}

// Plays three runs on one folder: buy and leave unfinished, see the purchase again and finish it,
// then see nothing. The braces end a service before its engine is replaced.
TEST_F(Purchases, AnUnfinishedSandboxPurchaseIsReportedAgainAtTheNextStart) {
    std::string id;
    {
        auto s = store(true);
        s->purchase({"com.example.cash3"});
        press(*s->currentAlert(), 1);
        frames();
        ASSERT_EQ(reports.size(), 1u);
        id = reports[0].identifier;
        // Killed before the game finished it.
    }
    // The new engine is built before the assignment destroys the old one, so for a moment both
    // exist on the same folder.
    engine = makeEngine(); // the next run, same data folder
    reports.clear();
    {
        auto s = store(true);
        // A purchase left over from the last run keeps the same rule as a new one: it is reported
        // on a frame, not from inside init().
        EXPECT_TRUE(reports.empty());
        frames();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].identifier, id); // the same transaction, so the game can tell
        EXPECT_EQ(reports[0].state, TransactionState::Purchased);
        EXPECT_EQ(reports[0].productIdentifier, "com.example.cash3");
        s->finishTransaction(reports[0]);
    }
    engine = makeEngine();
    reports.clear();
    auto s = store(true);
    frames();
    EXPECT_TRUE(reports.empty()); // finished: gone for good

    // A service left with its alert open after the engine has gone does nothing at all.
    s->purchase({"com.example.cash1"});
    ASSERT_TRUE(s->currentAlert());
    // The engine goes first here, the reverse of the order elsewhere. No check follows; the test
    // passes if destroying the service does not crash.
    engine.reset();
    s.reset();
}

TEST_F(Purchases, TheScriptedStoreAnswersAnyStateTwiceLateOrForAnUnknownId) {
    svc::ScriptedPurchaseService fake(engine.get());
    fake.init("google", packs(), [this](const Transaction& t) { reports.push_back(t); });
    // One scripted answer for two purchases: cash3 takes it, and cash1 stays in the waiting list
    // until answer() is called.
    fake.script = {TransactionState::Restored};
    fake.purchase({"com.example.cash3", "com.example.cash1"}); // the second waits for an answer
    EXPECT_TRUE(reports.empty());
    frames();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, TransactionState::Restored);
    EXPECT_EQ(fake.waiting.size(), 1u);

    EXPECT_TRUE(fake.answer(TransactionState::Purchased)); // late
    // The last reported transaction is read after answer(), so this repeats the purchase of cash1
    // and not the restored cash3. With the refund that makes 1 + 3 = 4 reports.
    fake.replay(fake.reported.back());                     // and again, same id
    fake.report(TransactionState::Refunded, "com.other.cash7");
    frames();
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[1].identifier, reports[2].identifier);
    EXPECT_EQ(reports[3].productIdentifier, "com.other.cash7");
    EXPECT_FALSE(fake.answer(TransactionState::Failed)); // nothing waits any more
    fake.finishTransaction(reports[1]);
    EXPECT_TRUE(fake.isFinished(reports[1].identifier));
    // Only ids passed to purchase() are listed; the replay and the refund for an unknown id add
    // nothing.
    EXPECT_EQ(fake.purchased, (std::vector<std::string>{"com.example.cash3", "com.example.cash1"}));
}

TEST_F(Purchases, TheSandboxRefusesAPurchaseItCannotKeepAndNeverWritesThroughALink) {
    const fs::path docs = fs::path(engine->platform().documentsDir());
    const fs::path victim = dir.path / "victim";
    std::ofstream(victim) << "secret";
    // Its old fixed temporary name, planted: never used, never followed.
    fs::create_symlink(victim, docs / "sandbox-store.json.tmp");
    {
        auto s = store(true);
        s->purchase({"com.example.cash3"});
        press(*s->currentAlert(), 1);
        frames();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].state, TransactionState::Purchased);
        s->finishTransaction(reports[0]);
        frames();
    }
    EXPECT_EQ(testsupport::readAll(victim), "secret");

    // Its record cannot be written (here: something not a file stands where it goes): the
    // purchase is refused before it is taken, not taken and forgotten.
    fs::remove(docs / "sandbox-store.json");
    fs::create_directory(docs / "sandbox-store.json");
    reports.clear();
    {
        auto s = store(true);
        s->purchase({"com.example.cash1"});
        press(*s->currentAlert(), 1);
        frames();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].state, TransactionState::Failed);
        EXPECT_FALSE(reports[0].errorString.empty());
    }
    fs::remove(docs / "sandbox-store.json");
    fs::create_symlink(victim, docs / "sandbox-store.json");
    reports.clear();
    auto s = store(true);
    frames();
    EXPECT_TRUE(reports.empty()); // a link is not read as the record either
    s->purchase({"com.example.cash1"});
    press(*s->currentAlert(), 1);
    frames();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].state, TransactionState::Failed);
    EXPECT_EQ(testsupport::readAll(victim), "secret");
}

// Finished at the end of the frame, all at once (not one rewrite of the whole file each).
TEST_F(Purchases, ManyUnfinishedPurchasesFinishedInOneFrameStayFinished) {
    {
        nlohmann::json list = nlohmann::json::array();
        for (int i = 0; i < 2000; ++i)
            list.push_back(
                {{"identifier", "sandbox-" + std::to_string(i)}, {"productIdentifier", "com.example.cash1"}});
        std::ofstream(fs::path(engine->platform().documentsDir()) / "sandbox-store.json")
            << nlohmann::json{{"unfinished", list}}.dump();
    }
    auto s = store(true);
    frames(1);
    ASSERT_EQ(reports.size(), 2000u);
    for (const auto& t : reports)
        s->finishTransaction(t);
    frames(1);
    engine = makeEngine();
    reports.clear();
    auto again = store(true);
    frames();
    EXPECT_TRUE(reports.empty());
}
