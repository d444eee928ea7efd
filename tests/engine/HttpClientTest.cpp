// The HTTP client against a real server on loopback, started inside the test process.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/Engine.hpp"
#include "engine/net/HttpClient.hpp"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Routes are registered in the constructor before the listening thread starts, and handlers run on
// the server's own threads. That is why the state shared with the test thread, hits and stopping_,
// is atomic.
class LoopbackServer {
  public:
    // Another loopback address (127.0.0.2) is this machine to the kernel but not to the address
    // rule: a stand-in for a host elsewhere.
    explicit LoopbackServer(std::string host = "127.0.0.1") : host_(std::move(host)) {
        srv_.Get("/ok", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("hello", "text/plain");
        });
        // The 404 carries a body, so a test can tell an HTTP status the client passes on from a
        // transfer that failed and has nothing to show.
        srv_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("nope", "text/plain");
        });
        srv_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Method, one header and body are joined with bars so that a single string comparison
            // checks all three. A header that did not arrive leaves its field empty.
            res.set_content(req.method + "|" + req.get_header_value("X-Token") + "|" + req.body,
                            "text/plain");
        });
        // The loop lasts about 3 s at most (300 waits of 10 ms). It also watches stopping_, so
        // destroying the server does not have to sit out the rest of the wait.
        srv_.Get("/hang", [this](const httplib::Request&, httplib::Response& res) {
            // Never answers in time; gives up by itself so the test always ends.
            for (int i = 0; i < 300 && !stopping_; ++i)
                std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        srv_.Get("/file", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(100000, 'x'), "application/octet-stream");
        });
        srv_.Get("/cut", [](const httplib::Request&, httplib::Response& res) {
            // Promises 100000 bytes, sends 1000, then drops the connection.
            res.set_content_provider(100000, "application/octet-stream",
                                     [](size_t offset, size_t, httplib::DataSink& sink) {
                                         // The first call has offset 0 and writes 1000 bytes, so
                                         // the next call comes with offset 1000. Returning false
                                         // there aborts the response, and the client is left 99000
                                         // bytes short of the announced length.
                                         if (offset > 0) return false;
                                         std::string part(1000, 'y');
                                         sink.write(part.data(), part.size());
                                         return true;
                                     });
        });
        // Here the length is announced up front, so a client with a smaller cap can refuse before
        // the body arrives. /stream below covers the other case.
        srv_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(300000, 'z'), "application/octet-stream");
        });
        srv_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
            // No length announced: the cap has to be enforced while the bytes arrive.
            res.set_chunked_content_provider("application/octet-stream",
                                             [](size_t offset, httplib::DataSink& sink) {
                                                 // The offset counts the bytes already sent. Thirty
                                                 // calls of 10000 bytes bring it to 300000, and
                                                 // done() then ends the chunked body properly, so
                                                 // only a cap can make this transfer fail.
                                                 if (offset >= 300000) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string part(10000, 's');
                                                 sink.write(part.data(), part.size());
                                                 return true;
                                             });
        });
        srv_.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
        srv_.Get("/hop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/ok"); });
        // What arrived, for the redirect tests: method, the headers a caller may set, body.
        auto headers = [this](const httplib::Request& req, httplib::Response& res) {
            // Only /headers and /to count their visitors. A test that relies on hits has to aim at
            // one of these two routes, since /ok and the others leave it unchanged.
            ++hits;
            res.set_content(req.method + "|" + req.get_header_value("X-Token") + "|" +
                                req.get_header_value("Authorization") + "|" + req.get_header_value("Cookie") +
                                "|" + req.body,
                            "text/plain");
        };
        srv_.Get("/headers", headers);
        srv_.Post("/headers", headers);
        // /to?code=N&url=U answers N with Location U.
        auto to = [this](const httplib::Request& req, httplib::Response& res) {
            ++hits;
            // The query value arrives here already decoded. The target must therefore be sent
            // through encoded(), or an & inside it would end the url parameter early.
            res.set_redirect(req.get_param_value("url"), std::stoi(req.get_param_value("code")));
        };
        srv_.Get("/to", to);
        srv_.Post("/to", to);
        // Binding happens on the constructing thread, so the port the system picked is known
        // before url() can be called.
        port_ = srv_.bind_to_any_port(host_);
        // When the host cannot be bound, no thread is started and listening() stays false. The
        // object can still be destroyed, because the destructor joins only a thread that exists.
        if (port_ <= 0) return;
        thread_ = std::thread([this] { srv_.listen_after_bind(); });
        // Waits up to about a second for the accept loop, so that the destructor's stop() meets a
        // server that is really running.
        for (int i = 0; i < 1000 && !srv_.is_running(); ++i)
            std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        // The flag goes up first so that a handler still sleeping in /hang returns. Then stop()
        // ends the accept loop, and only after that can the join finish.
        stopping_ = true;
        srv_.stop();
        if (thread_.joinable()) thread_.join();
    }
    bool listening() const { return port_ > 0; }
    int port() const { return port_; }
    std::string url(const std::string& path) const {
        return "http://" + host_ + ":" + std::to_string(port_) + path;
    }

    std::atomic<int> hits{0};

  private:
    std::string host_;
    httplib::Server srv_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    int port_ = 0;
};

// A proxy that counts who comes and turns everyone away.
class CountingProxy {
  public:
    CountingProxy() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed address leaves the port at 0, which asks the kernel for any free one.
        // getsockname then reads the chosen port back into the same structure for url().
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 8);
        // Connections are served one at a time on this thread, which blocks in accept until a
        // client comes or the destructor shuts the socket down.
        thread_ = std::thread([this] {
            while (true) {
                const int c = ::accept(fd_, nullptr, nullptr);
                // Both ways of being woken for shutdown end the loop: accept failing, or a
                // connection that slips in after stopping_ was set. The latter is closed without
                // being counted or answered.
                if (c < 0 || stopping_) {
                    if (c >= 0) ::close(c);
                    return;
                }
                // One hit is one connection, because each is answered once and then closed. The
                // count goes up before the answer is sent, so a client that has seen the 502 is
                // already included.
                ++hits;
                char buf[4096];
                (void)::recv(c, buf, sizeof buf, 0);
                // Being an array, the answer has its length known to sizeof. The send leaves out
                // the last byte, the string's terminating zero.
                const char answer[] =
                    "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
                (void)::send(c, answer, sizeof answer - 1, MSG_NOSIGNAL);
                ::close(c);
            }
        });
    }
    ~CountingProxy() {
        // Must be set before the shutdown wakes accept, so the thread finds it when it looks. The
        // join comes last, since the thread uses fd_ and the counter until it returns.
        stopping_ = true;
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::atomic<int> hits{0};

  private:
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// Sets (or, with nullptr, removes) environment variables for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(std::initializer_list<std::pair<const char*, const char*>> vars) {
        for (const auto& [name, value] : vars) {
            const char* old = std::getenv(name);
            // The old value is copied because a later setenv may invalidate the pointer getenv
            // returned. An unset variable is kept as nullopt, distinct from one set to an empty
            // string, so the destructor can remove it again.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
                ::setenv(name, value, 1);
            else
                ::unsetenv(name);
        }
    }
    ~ScopedEnv() {
        // Values are put back in the order they were saved, so each name should be listed once. A
        // second entry for the same name would have saved the first entry's override, and that
        // would be restored last.
        for (const auto& [name, old] : saved_)
            if (old)
                ::setenv(name.c_str(), old->c_str(), 1);
            else
                ::unsetenv(name.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Pumps the client like the frame loop does until the callback has run (or 5 s of real time).
std::optional<eng::HttpResponse> runOne(eng::HttpClient& client,
                                        const std::function<int(eng::HttpCallback)>& start) {
    // Stays empty if the deadline passes without a callback. Callers therefore assert on the
    // returned optional before looking inside it.
    std::optional<eng::HttpResponse> got;
    start([&](const eng::HttpResponse& r) { got = r; });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!got && std::chrono::steady_clock::now() < deadline) {
        client.update();
        std::this_thread::sleep_for(1ms);
    }
    return got;
}

// Every byte but letters and digits as %XX: a whole address as one query value.
std::string encoded(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string q;
    // The bytes are taken as unsigned: a negative char would be outside what isalnum accepts and
    // would give a negative index into the hex digits.
    for (unsigned char ch : text) {
        if (std::isalnum(ch)) {
            q += static_cast<char>(ch);
        } else {
            q += '%';
            // High half first, then low half: '/' is 0x2F, so its digits are hex[2] and hex[15],
            // giving %2F.
            q += hex[ch >> 4];
            q += hex[ch & 15];
        }
    }
    return q;
}

// Sets only the address and leaves every other field at its HttpRequest default, so each test
// spells out just the settings it is about.
eng::HttpRequest get(const std::string& url) {
    eng::HttpRequest r;
    r.url = url;
    return r;
}

// A file that cannot be opened reads as an empty string. Tests that care whether a file exists
// check that separately.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Each test gets a fresh fixture, so the server's hits start at zero. client_ is declared after
// server_ and is thus destroyed first, while the server it may still be talking to is alive.
class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep test processes running at the same time out of
        // each other's folder. The remove_all below clears what an earlier run with the same id
        // may have left.
        dir_ = fs::temp_directory_path() / ("grubbly_http_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    // Nothing but the finished files: no temporary left behind.
    std::vector<std::string> filesInDir() const {
        std::vector<std::string> names;
        for (auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // A directory iterator gives entries in no particular order, so they are sorted to be
        // comparable with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }
    LoopbackServer server_;
    eng::HttpClient client_;
    fs::path dir_;
};

} // namespace

TEST_F(HttpClientTest, RequestsReportStatusBodyAndErrorFlag) {
    struct Case {
        const char* path;
        long status;
        // isError means that no usable answer came, not that the status was bad: the 404 row
        // expects false and still gets its body.
        bool isError;
        const char* body;
    } cases[] = {
        {"/ok", 200, false, "hello"},
        {"/missing", 404, false, "nope"}, // an answer, just not a happy one
        {"/hop", 200, false, "hello"},    // one redirect is followed
        {"/loop", 0, true, ""},           // endless redirects stop at the limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = runOne(client_,
                        [&](eng::HttpCallback cb) { return client_.request(get(server_.url(c.path)), cb); });
        ASSERT_TRUE(r);
        EXPECT_EQ(r->isError, c.isError) << r->errorMessage;
        // The status is compared only when an answer is expected, so the 0 in the /loop row is a
        // filler. The body is compared in every row and must be empty for the failure.
        if (!c.isError) {
            EXPECT_EQ(r->status, c.status);
        }
        EXPECT_EQ(r->body, c.body);
    }
    EXPECT_EQ(client_.inFlight(), 0u);
}

TEST_F(HttpClientTest, PostCarriesMethodHeadersAndBody) {
    eng::HttpRequest req = get(server_.url("/echo"));
    req.method = "POST";
    // The second header has a line break in its name. Its presence must neither fail the request
    // nor disturb the token and body that are echoed back.
    req.headers = {{"X-Token", "abc"}, {"X-Bad\r\nInjected", "1"}};
    req.body = "message=hi there";
    auto r = runOne(client_, [&](eng::HttpCallback cb) { return client_.request(req, cb); });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->isError);
    EXPECT_EQ(r->body, "POST|abc|message=hi there");
    // The lookup uses a lower-case name although the server sends Content-Type, so the client has
    // to normalise header names before storing them. at() throws if the entry is absent.
    EXPECT_EQ(r->headers.at("content-type"), "text/plain");
}

TEST_F(HttpClientTest, ConnectionRefusedIsAnError) {
    // A port that was free a moment ago and has nothing listening on it.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 and closing the socket again yields a port number that was free. The
    // socket never listens, so a connection to that port is refused.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const int deadPort = ntohs(addr.sin_port);
    ::close(fd);
    auto r = runOne(client_, [&](eng::HttpCallback cb) {
        return client_.request(get("http://127.0.0.1:" + std::to_string(deadPort) + "/ok"), cb);
    });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isError);
    // Zero stands for no HTTP answer at all, which keeps a refused connection apart from any
    // status a server could send.
    EXPECT_EQ(r->status, 0);
}

TEST_F(HttpClientTest, SilentServerTimesOutWithoutBlockingTheFrame) {
    eng::HttpRequest req = get(server_.url("/hang"));
    // Well below the roughly 3 s that /hang takes to answer, so the client's own timeout is what
    // has to end this transfer.
    req.timeoutMs = 300;
    const auto t0 = std::chrono::steady_clock::now();
    std::optional<eng::HttpResponse> got;
    client_.request(req, [&](const eng::HttpResponse& r) { got = r; });
    double longestUpdateMs = 0;
    while (!got && std::chrono::steady_clock::now() - t0 < 5s) {
        const auto u0 = std::chrono::steady_clock::now();
        client_.update();
        // Each update() is timed separately and the worst one kept. The total time alone would not
        // reveal one call that blocked for the whole 300 ms.
        longestUpdateMs = std::max(
            longestUpdateMs,
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - u0).count());
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(got);
    EXPECT_TRUE(got->isError);
    // The 2 s limit sits between the 300 ms timeout and the handler's late answer at about 3 s.
    // Passing it shows that the timeout ended the wait, with room for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 2s);
    EXPECT_LT(longestUpdateMs, 100.0); // a frame is never held hostage by the network
}

TEST_F(HttpClientTest, ResponseOverTheCapIsRefused) {
    eng::HttpRequest req;
    // Both bodies are 300000 bytes, three times this cap. /big can be judged by its announced
    // length, /stream only by counting, and both must end in the same error with no partial body.
    req.maxResponseBytes = 100000;
    for (const char* path : {"/big", "/stream"}) {
        SCOPED_TRACE(path);
        req.url = server_.url(path);
        auto r = runOne(client_, [&](eng::HttpCallback cb) { return client_.request(req, cb); });
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->isError);
        EXPECT_EQ(r->errorMessage, "response too large");
        EXPECT_TRUE(r->body.empty());
    }
    req.url = server_.url("/big");

    const fs::path dest = dir_ / "big.bin";
    auto r = runOne(client_, [&](eng::HttpCallback cb) { return client_.download(req, dest.string(), cb); });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isError);
    // The empty folder rules out two leftovers at once: a truncated big.bin and a temporary file.
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(HttpClientTest, CompleteDownloadLandsInPlace) {
    // SetUp creates dir_ but not sub, so the download has to create the missing parent folder
    // itself.
    const fs::path dest = dir_ / "sub" / "42.png";
    auto r = runOne(client_, [&](eng::HttpCallback cb) {
        return client_.download(get(server_.url("/file")), dest.string(), cb);
    });
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->isError) << r->errorMessage;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->filePath, dest.string());
    EXPECT_EQ(slurp(dest), std::string(100000, 'x'));
    // The parent folder is listed here instead of using filesInDir(), which would show only the
    // name sub. A temporary left beside the image would make the list longer than one.
    EXPECT_EQ(std::vector<std::string>{"42.png"}, [&] {
        std::vector<std::string> n;
        for (auto& e : fs::directory_iterator(dest.parent_path()))
            n.push_back(e.path().filename().string());
        return n;
    }());
}

TEST_F(HttpClientTest, FailedDownloadsLeaveNothingInPlace) {
    // An older copy stays as it was when a new download fails.
    const fs::path kept = dir_ / "kept.png";
    // The temporary stream is closed at the end of this statement, so the old contents are on disk
    // before any download is aimed at the same path.
    std::ofstream(kept) << "old";
    for (const char* path : {"/cut", "/missing"}) {
        SCOPED_TRACE(path);
        const fs::path dest = dir_ / "new.png";
        auto r = runOne(client_, [&](eng::HttpCallback cb) {
            return client_.download(get(server_.url(path)), dest.string(), cb);
        });
        ASSERT_TRUE(r);
        // For a download a 404 is an error, unlike for request(), because an error page must not
        // be saved as if it were the wanted file.
        EXPECT_TRUE(r->isError);
        EXPECT_FALSE(fs::exists(dest));
        r = runOne(client_, [&](eng::HttpCallback cb) {
            return client_.download(get(server_.url(path)), kept.string(), cb);
        });
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->isError);
        EXPECT_EQ(slurp(kept), "old");
    }
    // Four failed downloads later, the exact listing shows that neither new.png nor a temporary
    // file remains.
    EXPECT_EQ(filesInDir(), std::vector<std::string>{"kept.png"});
}

TEST_F(HttpClientTest, UnsupportedSchemeFailsSoftly) {
    auto r =
        runOne(client_, [&](eng::HttpCallback cb) { return client_.request(get("file:///etc/passwd"), cb); });
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->isError);
    EXPECT_TRUE(r->body.empty());
}

TEST_F(HttpClientTest, CancelAndShutdownWithTransfersInFlightAreClean) {
    // Declared outside the inner scope because both callbacks refer to it. It must still exist
    // while the client is destroyed, which is when a stray call would show.
    bool called = false;
    const fs::path dest = dir_ / "never.png";
    {
        eng::HttpClient local;
        int a = local.request(get(server_.url("/hang")), [&](const eng::HttpResponse&) { called = true; });
        local.download(get(server_.url("/hang")), dest.string(),
                       [&](const eng::HttpResponse&) { called = true; });
        // About 20 ms of pumping gets both transfers under way, so the cancel and the destructor
        // meet live connections rather than requests still waiting to start.
        for (int i = 0; i < 20; ++i) {
            local.update();
            std::this_thread::sleep_for(1ms);
        }
        local.cancel(a);
        // The cancelled request leaves the count at once, without another update(). The one left
        // is the download, which the destructor has to deal with.
        EXPECT_EQ(local.inFlight(), 1u);
    } // destroyed with the download still running
    EXPECT_FALSE(called);
    EXPECT_TRUE(filesInDir().empty());
}

TEST_F(HttpClientTest, CallbackMayStartTheNextRequest) {
    std::optional<eng::HttpResponse> second;
    auto first = runOne(client_, [&](eng::HttpCallback cb) {
        // cb is captured by copy because this wrapper runs later, from update(), when the
        // parameter it came from is gone. Starting a request there means the client must cope with
        // its set of transfers growing during delivery.
        return client_.request(get(server_.url("/ok")), [&, cb](const eng::HttpResponse& r) {
            client_.request(get(server_.url("/missing")), [&](const eng::HttpResponse& r2) { second = r2; });
            cb(r);
        });
    });
    ASSERT_TRUE(first);
    // runOne returns as soon as the first callback has run, so the second request needs its own
    // pumping and its own deadline.
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!second && std::chrono::steady_clock::now() < deadline) {
        client_.update();
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 404);
}

TEST_F(HttpClientTest, TheEnginesClientIsPumpedByTheFrameLoop) {
    eng::LaunchOptions o;
    o.headless = true;
    std::optional<eng::HttpResponse> got;
    {
        eng::Engine engine(o);
        engine.http().request(get(server_.url("/ok")), [&](const eng::HttpResponse& r) { got = r; });
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (!got && std::chrono::steady_clock::now() < deadline) {
            // The test does not call update() itself. The response can arrive only if step() pumps
            // the engine's client.
            engine.step(16);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(got);
        EXPECT_EQ(got->body, "hello");
        engine.http().request(get(server_.url("/hang")), [&](const eng::HttpResponse& r) { got = r; });
        // Clears the hello of the first request, so that a value in got after the engine is gone
        // could only come from the second callback.
        got.reset();
    } // the engine goes with a transfer in flight: no callback
    EXPECT_FALSE(got);
}

TEST_F(HttpClientTest, RedirectToAnotherOriginDropsTheCallersHeaders) {
    LoopbackServer other; // another port: another origin, as another host would be
    auto via = [&](const LoopbackServer& first, int code, const std::string& target) {
        // The target is encoded as a whole, which lets calls be nested: in the last case below, a
        // colon becomes %3A in the inner address and %253A in the outer one, and each server
        // removes one layer.
        return first.url("/to?code=" + std::to_string(code) + "&url=" + encoded(target));
    };
    struct Case {
        const char* what;
        std::string url;
        const char* method;
        bool keep;
        std::string expect; // method|X-Token|Authorization|Cookie|body as the last server saw them
    };
    // In the expected strings, empty fields are headers that did not arrive: GET|||| is a GET
    // without any of the three and without a body, and POST||||a=1 is a POST that kept only its
    // body.
    const std::vector<Case> cases = {
        {"same origin keeps them", via(server_, 302, server_.url("/headers")), "GET", false,
         "GET|t0k3n|Bearer x|c=1|"},
        {"another port drops them", via(server_, 302, other.url("/headers")), "GET", false, "GET||||"},
        {"unless the caller opts in", via(server_, 302, other.url("/headers")), "GET", true,
         "GET|t0k3n|Bearer x|c=1|"},
        {"307 repeats the POST, without the headers", via(server_, 307, other.url("/headers")), "POST", false,
         "POST||||a=1"},
        {"302 turns a POST into a GET", via(server_, 302, server_.url("/headers")), "POST", false,
         "GET|t0k3n|Bearer x|c=1|"},
        {"back again after a hop elsewhere stays dropped",
         via(server_, 302, via(other, 302, server_.url("/headers"))), "GET", false, "GET||||"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::HttpRequest req = get(c.url);
        req.method = c.method;
        req.headers = {{"X-Token", "t0k3n"}, {"Authorization", "Bearer x"}, {"Cookie", "c=1"}};
        // Only the POST cases send a body. That makes the empty last field in the 302 case
        // meaningful: the body was dropped along with the method.
        if (req.method == "POST") req.body = "a=1";
        req.keepHeadersOnRedirect = c.keep;
        auto r = runOne(client_, [&](eng::HttpCallback cb) { return client_.request(req, cb); });
        ASSERT_TRUE(r);
        ASSERT_FALSE(r->isError) << r->errorMessage;
        EXPECT_EQ(r->status, 200);
        EXPECT_EQ(r->body, c.expect);
    }
    // A download follows the same rule and lands only the final body.
    eng::HttpRequest req = get(via(server_, 301, other.url("/headers")));
    req.headers = {{"X-Token", "t0k3n"}};
    const fs::path dest = dir_ / "got.txt";
    auto r = runOne(client_, [&](eng::HttpCallback cb) { return client_.download(req, dest.string(), cb); });
    ASSERT_TRUE(r);
    ASSERT_FALSE(r->isError) << r->errorMessage;
    EXPECT_EQ(slurp(dest), "GET||||");
    // Not following at all hands over the redirect itself.
    eng::HttpRequest stay = get(via(server_, 302, other.url("/headers")));
    // With no redirects allowed, the 302 counts as the answer itself and not as an error, whereas
    // running into the limit on /loop is one.
    stay.maxRedirects = 0;
    auto kept = runOne(client_, [&](eng::HttpCallback cb) { return client_.request(stay, cb); });
    ASSERT_TRUE(kept);
    EXPECT_FALSE(kept->isError);
    EXPECT_EQ(kept->status, 302);
    // Off the web is refused on the way, as it is at the start.
    auto off = runOne(client_, [&](eng::HttpCallback cb) {
        return client_.request(get(via(server_, 302, "file:///etc/passwd")), cb);
    });
    ASSERT_TRUE(off);
    EXPECT_TRUE(off->isError);
    EXPECT_TRUE(off->body.empty());
}

TEST(AddressRule, HttpsAnywherePlainHttpOnlyToThisMachine) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://graph.example.com/v1/me?access_token=x", true},
        {"HTTPS://API.EXAMPLE.COM", true},
        {"http://127.0.0.1:8080/collect", true},
        {"http://localhost/x?y=1", true},
        {"HTTP://LOCALHOST:80", true},
        {"http://[::1]:9000/", true},
        {"http://127.0.0.2/collect", false}, // loopback to the kernel, but not this machine's address
        {"http://192.0.2.7/collect", false},
        {"http://127.0.0.1.example.com/", false},
        {"http://localhost.example.com/", false},
        {"http://127.0.0.1@evil.example/", false},
        {"http://evil.example#@127.0.0.1/", false},
        {"http://evil.example\\@127.0.0.1/", false},
        {"http://127.0.0.1:80x/", false},
        {"http://[::1]x/", false},
        {"ftp://127.0.0.1/", false},
        {"https:///nohost", false},
        {"http://127.0.0.1/a b", false},
    };
    // Most refused entries hold a local name somewhere other than as the exact host: as the start
    // of a longer name, before an @ or after a #. Searching for it or comparing a prefix would let
    // them through, so the host has to be parsed out.
    for (const auto& c : cases)
        EXPECT_EQ(eng::isSecureOrLocalAddress(c.url), c.ok) << c.url;
}

// A collector on 127.0.0.1 answering 307 to plain http elsewhere must not get the batch re-posted
// there, key and all: every hop passes the rule the first address passed.
TEST_F(HttpClientTest, PlainHttpOffThisMachineIsRefusedOnTheFirstHopAndOnEveryRedirect) {
    LoopbackServer elsewhere("127.0.0.2");
    if (!elsewhere.listening()) GTEST_SKIP() << "127.0.0.2 cannot be bound here";
    auto to = [&](int code, const std::string& target) {
        return server_.url("/to?code=" + std::to_string(code) + "&url=" + encoded(target));
    };
    // Names the same server by host name instead of number, which shows that the redirect check
    // accepts localhost as well as 127.0.0.1.
    const std::string localhost = "http://localhost:" + std::to_string(server_.port()) + "/headers";
    struct Case {
        const char* what;
        std::string url;
        bool anywhere;
        bool arrives; // at 127.0.0.2
        std::string error;
    } cases[] = {
        {"a first address elsewhere", elsewhere.url("/headers"), false, false,
         "plain http is only for this machine"},
        {"a 307 elsewhere", to(307, elsewhere.url("/headers")), false, false,
         "redirect to plain http off this machine"},
        {"a 302 elsewhere", to(302, elsewhere.url("/headers")), false, false,
         "redirect to plain http off this machine"},
        {"a hop to localhost is this machine", to(307, localhost), false, false, ""},
        {"public content may go anywhere", to(307, elsewhere.url("/headers")), true, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The counter runs on across the cases, so each one is judged by the difference.
        const int before = elsewhere.hits;
        eng::HttpRequest req = get(c.url);
        req.method = "POST";
        req.body = "key=FLURRYKEY";
        req.plainHttpAnywhere = c.anywhere;
        auto r = runOne(client_, [&](eng::HttpCallback cb) { return client_.request(req, cb); });
        ASSERT_TRUE(r);
        // Checked for the refused cases too: an error alone would not show whether the request had
        // already been sent. The localhost case expects 0 because it arrives at server_, not at
        // 127.0.0.2.
        EXPECT_EQ(elsewhere.hits - before, c.arrives ? 1 : 0);
        if (c.error.empty()) {
            EXPECT_FALSE(r->isError) << r->errorMessage;
            // Both successful cases go through a 307, which repeats the method and body unchanged.
            // The three empty fields are headers this request never set.
            EXPECT_EQ(r->body, "POST||||key=FLURRYKEY");
        } else {
            EXPECT_TRUE(r->isError);
            EXPECT_EQ(r->errorMessage, c.error);
            EXPECT_TRUE(r->body.empty());
        }
    }
}

// With a proxy in the environment, loopback goes straight to this machine (it carries the app's
// credential to a local fake); anything else still goes through the proxy.
TEST_F(HttpClientTest, LoopbackNeverGoesThroughAProxy) {
    CountingProxy proxy;
    const std::string p = proxy.url();
    // The two no_proxy variables are removed because an inherited exemption could keep loopback
    // off the proxy and let the test pass for the wrong reason.
    ScopedEnv env{{"http_proxy", p.c_str()}, {"HTTPS_PROXY", p.c_str()}, {"https_proxy", p.c_str()},
                  {"ALL_PROXY", p.c_str()},  {"all_proxy", p.c_str()},   {"no_proxy", nullptr},
                  {"NO_PROXY", nullptr}};
    const std::string localhost = "http://localhost:" + std::to_string(server_.port()) + "/ok";
    // Three ways to reach loopback: by number, by name, and as the target of a redirect. The last
    // shows that the proxy choice holds for later hops too.
    const std::vector<std::string> urls = {server_.url("/ok"), localhost,
                                           server_.url("/to?code=302&url=" + encoded(localhost))};
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        auto r = runOne(client_, [&](eng::HttpCallback cb) { return client_.request(get(url), cb); });
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->isError) << r->errorMessage;
        EXPECT_EQ(r->body, "hello");
    }
    EXPECT_EQ(proxy.hits, 0);
    // The proxy is honoured for the rest of the world (an address that never resolves).
    eng::HttpRequest away = get("http://grubbly-proxy-check.invalid/ok");
    // Without this the plain http address would be refused before any connection was made, and the
    // proxy would never be asked.
    away.plainHttpAnywhere = true;
    auto r = runOne(client_, [&](eng::HttpCallback cb) { return client_.request(away, cb); });
    ASSERT_TRUE(r);
    // The host name cannot resolve, so this 502 can only be the proxy's own answer.
    EXPECT_EQ(r->status, 502);
    EXPECT_EQ(proxy.hits, 1);
}

TEST_F(HttpClientTest, MethodWithALineBreakIsRefused) {
    for (const char* method : {"GET\r\nX-Evil: 1", "POST\n", "GE T", ""}) {
        eng::HttpRequest req = get(server_.url("/headers"));
        req.method = method;
        // Starts at -1 so that the 0 expected below must have been returned by request() and is
        // not just the initial value.
        int id = -1;
        auto r = runOne(client_, [&](eng::HttpCallback cb) { return id = client_.request(req, cb); });
        ASSERT_TRUE(r);
        EXPECT_EQ(id, 0);
        EXPECT_TRUE(r->isError);
        EXPECT_EQ(r->errorMessage, "invalid HTTP method");
    }
    // /headers counts each arrival, so zero after four attempts shows that the methods were
    // refused before anything was sent.
    EXPECT_EQ(server_.hits, 0);
}

TEST_F(HttpClientTest, ATransferCancelledByAnEarlierCompletionOfTheSameFrameStaysSilent) {
    // The callbacks hold ids by reference, since the first is created before the second id exists.
    // By the time update() runs them both are filled in, and 1 - i picks the other transfer.
    int ids[2] = {0, 0}, calls = 0;
    for (int i = 0; i < 2; ++i)
        ids[i] = client_.request(get(server_.url("/ok")), [&, i](const eng::HttpResponse&) {
            ++calls;
            client_.cancel(ids[1 - i]);
        });
    // Let both finish without delivering anything, then deliver them in one go. (Should one be
    // slower, the first completion cancels it all the same: one call either way, unless a cancel
    // fails to reach a completion already set aside.)
    const auto until = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < until) {
        // Lets the transfers progress without running callbacks. Calling update() here could
        // deliver them in separate frames and miss the case under test.
        client_.waitForCompletion(20);
        std::this_thread::sleep_for(5ms);
    }
    client_.update();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(client_.inFlight(), 0u);
}
