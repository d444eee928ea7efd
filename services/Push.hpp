#pragma once
// Push notifications: the platform's notification events and the device registration with the
// push service.
//
// A phone hands the game its push token ("remoteRegistration") and tells it when a push arrived
// ("remote"). A desktop has neither, so events come only from a platform layer that has them, or
// from a test, through PushEvents::deliver().
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.hpp"

namespace svc {

struct PushEvent {
    std::string type;    // "remoteRegistration" or "remote"
    std::string token;   // remoteRegistration: the device's push token
    std::string payload; // remote: the push's data as the platform gave it (JSON text)
};

class PushEvents {
  public:
    using Listener = std::function<void(const PushEvent&)>;
    // One listener (the game's Notification). Events delivered before anyone listens wait for it.
    void listen(Listener listener);
    void deliver(const PushEvent& event);

  private:
    Listener listener_;
    std::vector<PushEvent> waiting_;
};

struct PushConfig {
    std::string serviceUrl;  // PUSH_URL; empty, or not https (http only to this machine): no registration
    std::string application; // the push service's application code of the platform (PUSHWOOSH)
    std::string hwId;        // the device's identifier (DeviceInfo::deviceId)
};

class PushRegistration {
  public:
    virtual ~PushRegistration() = default;
    // Registers the push token; the answer is only logged and nothing is retried.
    virtual void registerDevice(const std::string& token) = 0;
};

// POST <serviceUrl>/json/1.1/registerDevice with "Content-Type: application/json" and
// "Accept-Language: en-US", body
//   {"request": {"application": ..., "device_id": <token>, "language": "en", "hw_id": ...,
//                "timezone": <local minus UTC in seconds, now>, "device_type": 1}}
// Neither the token nor the body is ever logged.
class HttpPushRegistration : public PushRegistration {
  public:
    // now: the wall clock in seconds since the epoch; the time-zone offset is taken at that moment.
    HttpPushRegistration(eng::HttpClient& http, PushConfig config, std::function<std::int64_t()> now);
    void registerDevice(const std::string& token) override;

    static eng::HttpRequest makeRequest(const PushConfig& config, const std::string& token,
                                        int timezoneOffset);

  private:
    eng::HttpClient& http_;
    PushConfig config_;
    std::function<std::int64_t()> now_;
};

// Records the tokens; for tests and for builds with no push service.
class RecordingPushRegistration : public PushRegistration {
  public:
    void registerDevice(const std::string& token) override { tokens.push_back(token); }
    std::vector<std::string> tokens;
};

} // namespace svc
