// Save costs: one durable settings write (median and 99th percentile over the run) and opening
// an existing save at start-up.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "RunOnce.hpp"
#include "engine/core/Log.hpp"
#include "game/dbManager.hpp"

namespace {

// Owns a fresh directory for one benchmark and deletes it with its contents on destruction. Both
// benchmarks declare it before their dbManager, so the database object is destroyed first and the
// directory goes last.
struct BenchDir {
    std::filesystem::path path;
    BenchDir() {
        // GRUBBLY_BENCH_DIR lets the measurement run on the disk the game would really use.
        const char* base = std::getenv("GRUBBLY_BENCH_DIR");
        // mkdtemp overwrites the six X's in place, so the template has to be a writable string.
        std::string tmpl =
            (std::filesystem::path(base ? base : std::filesystem::temp_directory_path().string()) /
             "grubbly-bench-XXXXXX")
                .string();
        path = mkdtemp(tmpl.data());
    }
    ~BenchDir() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

void quiet() {
    eng::setLogSink([](eng::LogLevel, std::string_view) {});
}

// Sorts the samples in place and picks by index: with 200 samples the median is element 100 and
// the 99th percentile element 198. With no samples it sets no counters.
void reportPercentiles(benchmark::State& state, std::vector<double>& micros) {
    if (micros.empty()) return;
    std::sort(micros.begin(), micros.end());
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
}

void BM_SettingsWrite(benchmark::State& state) {
    quiet();
    BenchDir dir;
    grubbly::dbManager db(dir.path, 4000);
    // A record of realistic size: a few dozen keys, a rewards list, tutorials.
    for (int i = 1; i <= 12; ++i)
        db.setTutorialRan(i);
    db.saveRewards(nlohmann::json::array({{{"day", 1}, {"type", "cash"}, {"value", 500}}}));
    std::vector<double> micros;
    // Room up front, so that growing the vector does not add to the benchmark's own time in the
    // first 100,000 passes.
    micros.reserve(100000);
    // Rises on each pass, so every write carries a new value.
    long long cash = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        db.saveTotalCash(++cash);
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_SettingsWrite)->Unit(benchmark::kMicrosecond)->MinTime(grubbly::bench::runOnce() ? 0.01 : 2.0);

void BM_OpenExistingSave(benchmark::State& state) {
    quiet();
    BenchDir dir;
    {
        // The inner scope destroys this dbManager before the timed loop opens the same folder
        // again.
        grubbly::dbManager db(dir.path, 4000);
        for (int i = 1; i <= 60; ++i)
            db.insertDailySales(i * 100);
        for (int i = 1; i <= 25; ++i)
            db.addItem("ingredient_" + std::to_string(i), "ingredient");
        std::vector<grubbly::FriendRecord> friends;
        for (int i = 0; i < 300; ++i)
            friends.push_back(
                {std::to_string(1000 + i), "Friend " + std::to_string(i), "NULL", "Friend", ""});
        db.insertFriends(friends);
    }
    std::vector<double> micros;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        grubbly::dbManager db(dir.path, 4000);
        benchmark::DoNotOptimize(db.getTotalCash());
        // Taken before db goes out of scope, so the percentiles cover opening and the first read
        // but not the destructor, which the benchmark's own time does include.
        auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    reportPercentiles(state, micros);
}
BENCHMARK(BM_OpenExistingSave)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
