#pragma once
// The transfers one service has running on the engine's shared HTTP client. A completion reaches
// the service only while it lives; when it goes, whatever still runs is cancelled, and a finished
// download it never looked at is removed. Never touches the engine, so a service may outlive it.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/net/HttpClient.hpp"

namespace svc {

class ServiceTransfers {
  public:
    explicit ServiceTransfers(std::shared_ptr<eng::HttpClient> http) : http_(std::move(http)) {}
    ~ServiceTransfers();
    ServiceTransfers(const ServiceTransfers&) = delete;
    ServiceTransfers& operator=(const ServiceTransfers&) = delete;

    // As HttpClient::request and download; 0 when it could not start (done still runs, later).
    int request(eng::HttpRequest req, eng::HttpCallback done);
    int download(eng::HttpRequest req, const std::string& destPath, eng::HttpCallback done);
    void cancel(int id);

  private:
    int track(int id, std::string file);
    eng::HttpCallback wrap(eng::HttpCallback done, std::shared_ptr<int> id);
    std::shared_ptr<eng::HttpClient> http_;
    // id -> the download's file (empty for requests); shared so late callbacks can tell we are gone
    std::shared_ptr<std::map<int, std::string>> running_ = std::make_shared<std::map<int, std::string>>();
};

} // namespace svc
