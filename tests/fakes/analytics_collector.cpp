// grubbly_analytics_collector: a collector for the game's analytics batches on this machine, to
// watch a session's events arrive by hand.
//
//   grubbly_analytics_collector [--port N] [--status CODE] [--keys FILE]
//
// Prints every event on stdout as it arrives, "<local time>  <name>", in the order received, and
// drops an id it has seen already (the repeat of a batch a killed game sent twice). Every batch
// is answered with CODE (default 200, accepted; 503 makes the game keep its queue). --keys adds
// "ANALYTICS_URL" to FILE (a keys.json, made when missing; put it in the data folder). Runs until
// interrupted.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "fakes/LoopbackHttp.hpp"

namespace {
volatile std::sig_atomic_t stop = 0;
void onSignal(int) {
    stop = 1;
}
} // namespace

int main(int argc, char** argv) {
    int port = 0, status = 200;
    std::string keysFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if ((a == "--port" || a == "--status" || a == "--keys") && i + 1 < argc) {
            const std::string v = argv[++i];
            if (a == "--port") port = std::atoi(v.c_str());
            if (a == "--status") status = std::atoi(v.c_str());
            if (a == "--keys") keysFile = v;
        } else {
            std::cerr << "usage: " << argv[0] << " [--port N] [--status CODE] [--keys FILE]\n";
            return 2;
        }
    }

    fakes::LoopbackHttp http;
    std::mutex mutex;
    std::set<std::string> seen;
    http.server.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
        const auto body = nlohmann::json::parse(req.body, nullptr, false);
        std::lock_guard<std::mutex> lock(mutex);
        if (!body.is_object() || !body.contains("events") || !body["events"].is_array()) {
            std::cerr << "not a batch: " << req.body.size() << " bytes\n";
            res.status = 400;
            return;
        }
        for (const auto& e : body["events"]) {
            const std::string id = e.value("id", "");
            if (!seen.insert(id).second) {
                std::cerr << "(repeat of " << id << " dropped)\n";
                continue;
            }
            std::cout << e.value("time", "?") << "  " << e.value("name", "?") << std::endl;
        }
        res.status = status;
    });
    if (http.listen(port) <= 0) {
        std::cerr << "cannot listen on the port asked for\n";
        return 1;
    }
    const std::string url = http.url() + "/collect";
    if (!keysFile.empty()) {
        nlohmann::json keys = nlohmann::json::object();
        if (std::ifstream in(keysFile); in) {
            auto old = nlohmann::json::parse(in, nullptr, false);
            if (old.is_object()) keys = std::move(old);
        }
        keys["ANALYTICS_URL"] = url;
        std::ofstream out(keysFile, std::ios::trunc);
        out << keys.dump(2) << "\n";
        if (!out.flush()) {
            std::cerr << "cannot write " << keysFile << "\n";
            return 1;
        }
        std::cerr << "ANALYTICS_URL written to " << keysFile << "\n";
    }
    std::cerr << "collecting at " << url << " (answering " << status << "). Ctrl-C stops.\n";
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
