#pragma once
// An httplib server on 127.0.0.1 in a thread of its own, for the fakes: routes first, then
// listen(); stops and joins when destroyed.
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace fakes {

class LoopbackHttp {
  public:
    httplib::Server server;

    LoopbackHttp() {
        // One request a connection: stopping never waits for an idle client to let go.
        server.set_keep_alive_max_count(1);
    }
    ~LoopbackHttp() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    LoopbackHttp(const LoopbackHttp&) = delete;
    LoopbackHttp& operator=(const LoopbackHttp&) = delete;

    // port 0: any free one (tests); a given port for playing by hand. -1 when it cannot bind.
    int listen(int port = 0) {
        port_ = port ? (server.bind_to_port("127.0.0.1", port) ? port : -1)
                     : server.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) return port_;
        thread_ = std::thread([this] { server.listen_after_bind(); });
        for (int i = 0; i < 2000 && !server.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return port_;
    }
    int port() const { return port_; }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    std::thread thread_;
    int port_ = 0;
};

} // namespace fakes
