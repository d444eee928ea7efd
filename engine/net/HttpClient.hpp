#pragma once
// HTTP requests and file downloads over libcurl's multi interface. Nothing here blocks: update()
// (Engine::step calls it for the engine's own client, Engine::http()) moves every transfer on and
// runs the completions of those that finished, so completions always arrive on the thread that
// pumps the client. Destroying the client cancels what is still in flight: no completion
// runs, no half-written file stays behind.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    double timeoutMs = 15000; // whole transfer
    double connectTimeoutMs = 10000;
    std::size_t maxResponseBytes = 8u << 20; // bigger replies fail with isError
    int maxRedirects = 5;                    // 0 = do not follow redirects
    // A redirect to another scheme, host or port drops every header above (they may carry
    // tokens meant for this server only) unless this is set.
    bool keepHeadersOnRedirect = false;
    // Plain http goes only to this machine, on the first hop and on every redirect
    // (isSecureOrLocalAddress): a key, token or body sent elsewhere in the clear could be read on
    // the way. Set only for public content that carries nothing of ours (house-ad pictures).
    bool plainHttpAnywhere = false;
};

// The address rule of every outside service: https to anywhere, plain http only to this machine
// (127.0.0.1, localhost, [::1]), where the local fakes run. Nothing else (no other scheme).
bool isSecureOrLocalAddress(const std::string& url);

struct HttpResponse {
    bool isError = false; // no usable answer: network failure, timeout, cap, or (downloads) non-2xx
    long status = 0;      // HTTP status, 0 when none arrived
    std::string body;     // empty for downloads
    std::string errorMessage;
    std::string filePath;                       // downloads: where the file now is (only when !isError)
    std::map<std::string, std::string> headers; // names lower-cased
};

using HttpCallback = std::function<void(const HttpResponse&)>;

// The finished transfers of a client waiting for their completions, and the rules for running
// them: callbacks run last, in order, and may start or cancel transfers freely, including one
// about to be delivered in the same batch (it then stays silent). Shared by the libcurl client and
// the browser's fetch client (engine/net/HttpDeliveries.cpp).
class HttpDeliveries {
  public:
    void add(int id, HttpCallback onDone, HttpResponse response); // id 0: never started
    // Finished but not yet delivered counts as still running: a cancel means no callback either.
    void drop(int id);
    void dropAll();
    std::size_t size() const { return waiting_.size(); }
    bool empty() const { return waiting_.empty(); }
    // Runs every completion waiting now; those added meanwhile wait for the next call.
    void deliver();

  private:
    struct Finished {
        int id;
        HttpCallback onDone;
        HttpResponse response;
    };
    std::vector<Finished> waiting_;
    std::vector<Finished>* delivering_ = nullptr; // deliver()'s batch while its callbacks run
};

class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Both return an id for cancel(), or 0 when the transfer could not even be started (the
    // callback then still runs, on the next update, with isError): a method that is not a plain
    // HTTP token (say, one carrying CR or LF) is refused that way.
    int request(HttpRequest req, HttpCallback onDone);
    // A 2xx reply is written to a temporary file beside destPath and renamed over it only once the
    // whole body has arrived; anything else leaves destPath untouched.
    int download(HttpRequest req, const std::string& destPath, HttpCallback onDone);

    void cancel(int id); // no callback for a cancelled transfer
    void cancelAll();
    // Non-blocking: advance transfers and deliver finished ones. Safe to start or cancel transfers
    // from inside a callback.
    void update();
    // Transfers started and not yet delivered by update().
    std::size_t inFlight() const;
    // Blocks for at most maxMs of real time until some transfer has finished (its completion runs
    // at the next update()). Returns at once when nothing is in flight or one has finished already.
    // The headless frame loop uses it so virtual time never runs ahead of the network.
    void waitForCompletion(double maxMs);

    struct Transfer; // one transfer's state; defined in the .cpp

  private:
    void finish(Transfer& t, int curlCode);
    // A 3xx to follow: the transfer is set up for its next hop (true) or finished with an error.
    bool followRedirect(Transfer& t);
    // Moves transfers on (redirects included) and sets the finished ones aside for delivery;
    // calls back nobody.
    void collect();
    void* multi_ = nullptr; // CURLM
    std::map<int, std::unique_ptr<Transfer>> transfers_;
    HttpDeliveries finished_;
    int nextId_ = 1;
};

} // namespace eng
