// A save that has grown: what a day does once per customer, against the number of stored rows.
// BadgeRecount: the store badge a departing customer recounts (what the cash buys now), with 0 or
// 20,000 item rows the catalogue does not sell. FriendPick: the friend behind a new customer's face,
// among 1 or 50,000 stored friends. Both should cost the same whatever the rows.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "game/commonFunctions.hpp"
#include "game/dbManager.hpp"
#include "game/facebookUtil.hpp"
#include "support/BusyScenes.hpp"

namespace {

struct Grown {
    std::filesystem::path dir = grubbly::bench::scratchDir("growth");
    std::unique_ptr<eng::Engine> engine;
    std::unique_ptr<grubbly::SessionState> state;

    Grown(long long items, long long friends) {
        eng::setLogSink([](eng::LogLevel, std::string_view) {});
        eng::LaunchOptions o;
        o.dataDir = dir.string();
        o.seed = 4;
        o.headless = true;
        engine = std::make_unique<eng::Engine>(o);
        engine->setPlatform(eng::makeDesktopPlatform(o, 1136, 640));
        state = grubbly::boot(*engine);
        auto& db = state->db();
        const auto types = state->items().itemTypes().badgeTypes();
        db.transaction([&] {
            for (long long i = 0; i < items; ++i)
                db.addItem("grown" + std::to_string(i), types[static_cast<size_t>(i) % types.size()]);
            return true;
        });
        std::vector<grubbly::FriendRecord> list;
        for (long long i = 0; i < friends; ++i)
            list.push_back({std::to_string(100000 + i), "Friend " + std::to_string(i), std::nullopt,
                            std::nullopt, std::nullopt});
        if (!list.empty()) db.insertFriends(list);
    }
    ~Grown() {
        engine.reset();
        state.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BadgeRecount(benchmark::State& state) {
    Grown g(state.range(0), 0);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            n += grubbly::commonFunctions::affordableCount(std::nullopt, g.state->db(), g.state->items()));
}
BENCHMARK(BadgeRecount)->ArgName("rows")->Arg(0)->Arg(20000)->Unit(benchmark::kMicrosecond);

void FriendPick(benchmark::State& state) {
    Grown g(0, state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(g.state->fbUtil->getRandomFriend());
}
BENCHMARK(FriendPick)->ArgName("friends")->Arg(1)->Arg(50000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
