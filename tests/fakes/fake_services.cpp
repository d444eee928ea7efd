// grubbly_fake_services: the fake social network and microblog on this machine, to play the
// game's sign-in and posting against by hand or from a headless script.
//
//   grubbly_fake_services [--graph-port N] [--microblog-port N] [--friends N] [--page-size N]
//                         [--auto-authorise] [--refuse-feed] [--pin PIN] [--keys FILE]
//
// Prints a keys.json that points the game at both; --keys writes it to FILE too (put it in the
// data folder: <data dir>/keys.json). Runs until interrupted.
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "fakes/FakeGraphServer.hpp"
#include "fakes/FakeMicroblogServer.hpp"

namespace {
volatile std::sig_atomic_t stop = 0;
void onSignal(int) {
    stop = 1;
}
} // namespace

int main(int argc, char** argv) {
    fakes::FakeGraphServer::Options g;
    fakes::FakeMicroblogServer::Options t;
    int graphPort = 0, microblogPort = 0;
    std::string keysFile;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << a << " wants a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--graph-port")
            graphPort = std::atoi(next().c_str());
        else if (a == "--microblog-port")
            microblogPort = std::atoi(next().c_str());
        else if (a == "--friends")
            g.friends = std::atoi(next().c_str());
        else if (a == "--page-size")
            g.pageSize = std::atoi(next().c_str());
        else if (a == "--auto-authorise")
            g.autoAuthorise = true;
        else if (a == "--refuse-feed") // as today's network: the post opens the share page instead
            g.grantsPublishing = false;
        else if (a == "--pin")
            t.pin = next();
        else if (a == "--keys")
            keysFile = next();
        else {
            std::cerr << "usage: " << argv[0]
                      << " [--graph-port N] [--microblog-port N] [--friends N] [--page-size N]"
                         " [--auto-authorise] [--refuse-feed] [--pin PIN] [--keys FILE]\n";
            return 2;
        }
    }
    g.interval = g.autoAuthorise ? 1 : 2;
    fakes::FakeGraphServer graph(g, graphPort);
    fakes::FakeMicroblogServer microblog(t, microblogPort);
    if (graph.port() <= 0 || microblog.port() <= 0) {
        std::cerr << "cannot listen on the ports asked for\n";
        return 1;
    }
    const nlohmann::json keys = {
        {"FACEBOOK", {{"APPID", g.appId}, {"CLIENT_TOKEN", g.clientToken}, {"GRAPH_URL", graph.url()}}},
        {"TWITTER",
         {{"CONSUMER_KEY", t.consumerKey},
          {"CONSUMER_SECRET", t.consumerSecret},
          {"API_URL", microblog.url()}}},
        {"APPLK", "https://example.test/grubbly"}};
    std::cout << keys.dump(2) << std::endl;
    if (!keysFile.empty()) {
        std::ofstream(keysFile) << keys.dump(2) << "\n";
        std::cerr << "keys written to " << keysFile << "\n";
    }
    std::cerr << "graph at " << graph.url() << " (sign-in code " << g.userCode << ", "
              << (g.autoAuthorise ? "confirmed at the first poll" : "confirm on " + graph.url() + "/device")
              << "); microblog at " << microblog.url() << " (PIN " << t.pin << "). Ctrl-C stops.\n";
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
