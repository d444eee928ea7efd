#include "services/DesktopPurchases.hpp"

#include <algorithm>
#include <deque>
#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "engine/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"
#include "engine/widgets/Alert.hpp"

namespace svc {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {
constexpr std::size_t kMaxFileBytes = 16 << 20;
} // namespace

struct DesktopPurchaseService::State : std::enable_shared_from_this<State> {
    eng::Engine& engine;
    std::weak_ptr<const void> engineAlive;
    DesktopPurchaseOptions options;
    TransactionListener listener;
    std::vector<StoreProduct> products;
    std::deque<std::string> waiting; // sandbox: ids still to be asked about
    std::weak_ptr<eng::Alert> alert;
    std::vector<Transaction> unfinished; // sandbox purchases not finished yet (kept in the file)
    bool started = false;
    bool saveQueued = false;
    std::mt19937_64 ids{std::random_device{}()};

    State(eng::Engine& e, DesktopPurchaseOptions o)
        : engine(e), engineAlive(e.lifetime()), options(std::move(o)) {}

    bool engineThere() const { return !engineAlive.expired(); }

    // Sixteen hex digits, each from the low four bits of one draw: a draw ending in 1010 adds an
    // 'a'. finishTransaction() matches on this text alone.
    std::string newId() {
        static const char* hex = "0123456789abcdef";
        std::string id = options.sandbox ? "sandbox-" : "desktop-";
        for (int i = 0; i < 16; ++i)
            id += hex[ids() & 15];
        return id;
    }

    // Every report goes through the engine's next frame, never from inside the caller.
    void deliver(Transaction t) {
        if (!engineThere()) return;
        // The listener is looked up when the frame runs, so a report queued before a second init()
        // goes to the new listener.
        engine.post([weak = weak_from_this(), t = std::move(t)] {
            auto self = weak.lock();
            if (!self) return;
            if (auto l = self->listener) l(t); // a copy: the listener may start the service again
        });
    }

    // Null for an unknown id. The pointer leads into products and dies when init() replaces the
    // list, so use it at once.
    const StoreProduct* product(const std::string& id) const {
        auto it = std::find_if(products.begin(), products.end(),
                               [&](const StoreProduct& p) { return p.productIdentifier == id; });
        return it == products.end() ? nullptr : &*it;
    }

    // --- The file of unfinished sandbox purchases --------------------------------------------

    std::string pendingFile() const {
        if (!options.pendingFile.empty()) return options.pendingFile;
        if (!engineThere()) return {};
        return (fs::path(engine.platform().documentsDir()) / "sandbox-store.json").string();
    }

    void load() {
        const std::string path = pendingFile();
        if (path.empty()) return;
        const eng::FileRead file = eng::readRegularFile(path, {.maxBytes = kMaxFileBytes});
        if (file.status == eng::FileRead::Status::Missing) return;
        if (!file.ok()) {
            eng::logWarn("sandbox store: ignoring " + path + ", which " + file.error);
            return;
        }
        const json j = json::parse(file.bytes, nullptr, false);
        const auto list = j.is_object() ? j.find("unfinished") : j.end();
        if (!j.is_object() || list == j.end() || !list->is_array()) {
            eng::logWarn("sandbox store: ignoring an unreadable " + path);
            return;
        }
        for (const auto& e : *list) {
            if (!e.is_object() || !e.value("identifier", json()).is_string() ||
                !e.value("productIdentifier", json()).is_string())
                continue;
            Transaction t;
            t.state = TransactionState::Purchased;
            t.identifier = e["identifier"].get<std::string>();
            t.productIdentifier = e["productIdentifier"].get<std::string>();
            unfinished.push_back(std::move(t));
        }
    }

    // The file rewritten whole (never through a link, never half); false when it was not.
    bool save() const {
        const std::string path = pendingFile();
        if (path.empty()) return true;
        json list = json::array();
        for (const auto& t : unfinished)
            list.push_back({{"identifier", t.identifier}, {"productIdentifier", t.productIdentifier}});
        std::string why;
        if (!eng::writeFileAtomically(path, json{{"unfinished", list}}.dump(2) + "\n", why,
                                      {.durable = true})) {
            eng::logWarn("sandbox store: cannot write " + path + ": " + why);
            return false;
        }
        if (engineThere()) engine.platform().documentsChanged();
        return true;
    }

    // Finished transactions leave the file at the end of the frame, all at once: a store that
    // reports thousands does not rewrite the file thousands of times. Until then a kill only
    // brings back transactions the game has already paid, which it recognises.
    void saveSoon() {
        if (saveQueued) return;
        if (!engineThere()) {
            save();
            return;
        }
        saveQueued = true;
        engine.post([weak = weak_from_this()] {
            if (auto self = weak.lock()) {
                self->saveQueued = false;
                self->save();
            }
        });
    }

    // --- The sandbox's questions --------------------------------------------------------------

    void askNext() {
        if (!engineThere()) return;
        // One question at a time: ids queued while an alert is open stay in waiting until
        // answered() leads back here.
        if (auto open = alert.lock(); open && open->isOpen()) return;
        while (!waiting.empty()) {
            const std::string id = waiting.front();
            waiting.pop_front();
            const StoreProduct* p = product(id);
            if (!p) {
                // An unknown id fails without a question and the loop moves on: with X unknown and
                // Y known, one call reports X and asks about Y.
                deliver({TransactionState::Failed, id, newId(), "unknown product"});
                continue;
            }
            const std::string question = "Sandbox: buy " + p->title + " for USD " + p->price + "?";
            alert = eng::Alert::show(engine, "", question, {"Buy", "Cancel", "Fail"},
                                     [weak = weak_from_this(), id](const eng::AlertEvent& e) {
                                         if (auto self = weak.lock()) self->answered(id, e.index);
                                     });
            return;
        }
    }

    void answered(const std::string& id, int button) {
        Transaction t;
        t.productIdentifier = id;
        t.identifier = newId();
        switch (button) {
        case 1:
            t.state = TransactionState::Purchased;
            unfinished.push_back(t);
            // Before the report: a kill now brings the purchase back at the next start. A purchase
            // the sandbox cannot keep is refused before it is taken, as a store does.
            if (!save()) {
                unfinished.pop_back();
                t.state = TransactionState::Failed;
                t.errorString = "the sandbox store cannot keep its record of the purchase";
            }
            break;
        case 3:
            t.state = TransactionState::Failed;
            t.errorString = "failed by the tester";
            break;
        default:
            t.state = TransactionState::Cancelled;
            break; // Cancel, or the back key
        }
        deliver(std::move(t));
        // The next question waits for the next frame: this alert is still closing.
        engine.post([weak = weak_from_this()] {
            if (auto self = weak.lock()) self->askNext();
        });
    }
};

DesktopPurchaseService::DesktopPurchaseService(eng::Engine& engine, DesktopPurchaseOptions options)
    : state_(std::make_shared<State>(engine, std::move(options))) {}

DesktopPurchaseService::~DesktopPurchaseService() {
    if (state_->saveQueued) { // finished in this frame: written now, not lost with the service
        state_->saveQueued = false;
        state_->save();
    }
    auto alert = state_->alert.lock();
    if (alert && !alert->isOpen()) alert.reset();
    const bool engineThere = state_->engineThere();
    state_.reset(); // the alert's answer finds nobody and reports nothing
    if (alert && engineThere) alert->dismiss();
}

// False for both stores without the sandbox, though purchase() still answers there with a failure.
bool DesktopPurchaseService::isAvailable(const std::string& storeName) const {
    return state_->options.sandbox && (storeName == kAppleStore || storeName == kGooglePlay);
}

void DesktopPurchaseService::init(const std::string&, std::vector<StoreProduct> products,
                                  TransactionListener listener) {
    auto& s = *state_;
    s.products = std::move(products);
    s.listener = std::move(listener);
    // A later call only swaps products and listener; loading again would duplicate the unfinished
    // list and its reports.
    if (s.started) return;
    s.started = true;
    if (!s.options.sandbox) return;
    s.load();
    // These keep their stored identifiers, so the listener can meet the same purchase at each
    // start until it finishes it.
    for (const auto& t : s.unfinished)
        s.deliver(t);
}

void DesktopPurchaseService::purchase(const std::vector<std::string>& productIds) {
    auto& s = *state_;
    if (!s.started) {
        eng::logWarn("purchase asked before the store was started; ignored");
        return;
    }
    for (const auto& id : productIds) {
        if (!s.options.sandbox)
            s.deliver({TransactionState::Failed, id, s.newId(), "no app store on this computer"});
        else
            s.waiting.push_back(id);
    }
    if (s.options.sandbox) s.askNext();
}

void DesktopPurchaseService::finishTransaction(const Transaction& transaction) {
    auto& u = state_->unfinished;
    const auto before = u.size();
    u.erase(std::remove_if(u.begin(), u.end(),
                           [&](const Transaction& t) { return t.identifier == transaction.identifier; }),
            u.end());
    if (u.size() != before) state_->saveSoon();
}

std::shared_ptr<eng::Alert> DesktopPurchaseService::currentAlert() const {
    return state_->alert.lock();
}

} // namespace svc
