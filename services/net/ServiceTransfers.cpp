/*
 * Starts transfers on the shared client and keeps a map of those still running. Each completion is
 * wrapped so that it first leaves the map and then calls the caller. Destruction cancels what is
 * left.
 */
#include "services/net/ServiceTransfers.hpp"

#include <filesystem>

namespace svc {

ServiceTransfers::~ServiceTransfers() {
    for (const auto& [id, file] : *running_) {
        http_->cancel(id);
        std::error_code ec;
        if (!file.empty()) std::filesystem::remove(file, ec);
    }
}

eng::HttpCallback ServiceTransfers::wrap(eng::HttpCallback done, std::shared_ptr<int> id) {
    std::weak_ptr<std::map<int, std::string>> running = running_;
    return [running, id, done = std::move(done)](const eng::HttpResponse& r) {
        auto live = running.lock();
        if (!live) return; // the service is gone
        // Erased before done runs, so a service destroyed inside done does not delete the file
        // just downloaded.
        live->erase(*id);
        if (done) done(r);
    };
}

int ServiceTransfers::track(int id, std::string file) {
    // Id 0 means nothing started, so it never enters the map.
    if (id) (*running_)[id] = std::move(file);
    return id;
}

int ServiceTransfers::request(eng::HttpRequest req, eng::HttpCallback done) {
    auto id = std::make_shared<int>(0);
    *id = http_->request(std::move(req), wrap(std::move(done), id));
    return track(*id, {});
}

int ServiceTransfers::download(eng::HttpRequest req, const std::string& destPath, eng::HttpCallback done) {
    auto id = std::make_shared<int>(0);
    *id = http_->download(std::move(req), destPath, wrap(std::move(done), id));
    return track(*id, destPath);
}

void ServiceTransfers::cancel(int id) {
    if (running_->erase(id)) http_->cancel(id);
}

} // namespace svc
