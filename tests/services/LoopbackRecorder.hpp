#pragma once
// A loopback HTTP server for the outside-service tests: records every request it gets and answers
// with the status the test sets. Binds 127.0.0.1 on a free port.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

struct RecordedRequest {
    std::string method, path, body;
    httplib::Headers headers;
    std::string header(const std::string& name) const {
        auto it = headers.find(name);
        return it == headers.end() ? std::string() : it->second;
    }
};

class LoopbackRecorder {
  public:
    LoopbackRecorder() {
        auto record = [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back({req.method, req.path, req.body, req.headers});
            res.status = status_;
            res.set_content("{\"status_code\":" + std::to_string(status_.load()) + "}", "application/json");
        };
        srv_.Post(".*", record);
        srv_.Get(".*", record);
        port_ = srv_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        for (int i = 0; i < 1000 && !srv_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackRecorder() {
        srv_.stop();
        thread_.join();
    }
    std::string url(const std::string& path = "") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void setStatus(int s) { status_ = s; }
    std::vector<RecordedRequest> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

  private:
    httplib::Server srv_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> status_{200};
    mutable std::mutex mutex_;
    std::vector<RecordedRequest> requests_;
};

// A loopback address where nothing listens (a port that was free a moment ago).
std::string deadUrl(const std::string& path = "");

// Pumps `pump` until `done` holds or 5 s of real time have passed; true when it held.
inline bool pumpUntil(const std::function<void()>& pump, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Sets TZ for the life of the object (tzdata names, e.g. "Europe/Berlin").
struct ScopedTimeZone {
    std::string previous;
    bool had = false;
    explicit ScopedTimeZone(const char* zone);
    ~ScopedTimeZone();
};

// Seconds since the epoch of a local wall-clock time in the current zone (isdst from the zone).
long long localEpoch(int year, int month, int day, int hour, int minute, int second = 0);

} // namespace testsupport
