// The browser's HttpClient against the test's server on another origin (tools/web/test.mjs):
// http_check.html?api=http://127.0.0.1:PORT, and the page's own OAuth signing (the desktop's is
// OpenSSL). Each case logs "http: ok NAME" or
// "http: FAIL NAME: why"; the last line is "http: done N passed, N failed".
#include <emscripten.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/net/HttpClient.hpp"
#include "services/microblog/OAuth1.hpp"

namespace {

// stringToNewUTF8 allocates the copy on the C heap, so the caller must free it. A page address
// without the api parameter gives an empty string.
EM_JS(char*, check_api_base, (),
      { return stringToNewUTF8(new URLSearchParams(location.search).get("api") || ""); });

// One check, run in two halves by tick(): start is called once, then verdict is polled once per
// frame until it holds a value or the time limit passes.
struct Case {
    std::string name;
    std::function<void()> start;                         // starts the transfer(s)
    std::function<std::optional<std::string>()> verdict; // nullopt while waiting; "" = ok
};

// Must be set before makeCases(), which builds the request addresses from it.
std::string api;
eng::HttpClient* client = nullptr;
std::vector<Case> cases;
std::size_t current = 0;
// frames counts ticks since the current case started, not since the page loaded.
int frames = 0, passed = 0, failed = 0;
// Start time of the current case in milliseconds; 0 means it has not been started yet.
double started = 0;

std::string readFile(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One request whose response the verdict inspects.
Case one(std::string name, eng::HttpRequest req, std::function<std::string(const eng::HttpResponse&)> judge) {
    // The response arrives after start has returned, so both lambdas share ownership of this slot:
    // the callback fills it and the verdict reads it. While it is empty the case is still waiting.
    auto got = std::make_shared<std::optional<eng::HttpResponse>>();
    return {name, [req, got] { client->request(req, [got](const eng::HttpResponse& r) { *got = r; }); },
            [got, judge]() -> std::optional<std::string> {
                if (!*got) return std::nullopt;
                return judge(**got);
            }};
}

std::string expect(bool ok, const std::string& why) {
    return ok ? "" : why;
}

// A case that needs no network: its verdict is ready at once.
Case now(std::string name, std::function<std::string()> judge) {
    // start has nothing to do, and the judge runs on the first poll, one frame after the case
    // becomes current.
    return {name, [] {}, [judge]() -> std::optional<std::string> { return judge(); }};
}

// Only queues the cases; nothing is sent here. They later run one at a time in the order they are
// pushed, so a case may rely on what earlier ones left in the file system.
void makeCases() {
    using R = eng::HttpResponse;
    namespace oauth1 = svc::oauth1;
    // The base string is cut into adjacent literals that the compiler joins, so a split inside an
    // escape such as %25253D changes nothing. All three results are printed on failure.
    cases.push_back(now("OAuth signing gives the published signatures", [] {
        // RFC 5849's example, RFC 2202's long-key case (a key over 64 bytes is hashed first) and
        // the empty message.
        const std::string rfc = oauth1::hmacSha1Base64(
            oauth1::signingKey("j49sk3j29djd", "dh893hdasih9"),
            "POST&http%3A%2F%2Fexample.com%2Frequest&a2%3Dr%2520b%26a3%3D2%2520q%26a3%3Da%26b5%3D%253D%"
            "25253D%"
            "26c%2540%3D%26c2%3D%26oauth_consumer_key%3D9djdj82h48djs9d2%26oauth_nonce%3D7d8f3e4a%26oauth_"
            "signature_method%3DHMAC-SHA1%26oauth_timestamp%3D137131201%26oauth_token%3Dkkk9d7dh3k39sjv7");
        const std::string longKey = oauth1::hmacSha1Base64(
            std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First");
        const std::string empty = oauth1::hmacSha1Base64("", "");
        return expect(rfc == "r6/TJjbCOr97/+UU0NsvSne7s5g=" && longKey == "qkrl4VJy0A6VcFY3zoo7Ve1AIRI=" &&
                          empty == "+9sdGxiqbAgyS31ktx+3Y3BpDh0=",
                      rfc + " " + longKey + " " + empty);
    }));
    cases.push_back(now("OAuth nonces differ", [] {
        const std::string a = oauth1::makeNonce(), b = oauth1::makeNonce();
        return expect(a != b && a.size() == 32, a + " " + b);
    }));
    // The trailing space in the expected body is deliberate: the echo puts the X-Token value after
    // it, as in "GET /echo?moved t1" further down. The header is looked up in lower case, and
    // count() comes before at() because at() throws on a missing key.
    cases.push_back(
        one("a GET brings status, body and exposed headers", {.url = api + "/echo?x=1"}, [](const R& r) {
            return expect(!r.isError && r.status == 200 && r.body == "GET /echo?x=1 " &&
                              r.headers.count("x-grubbly") && r.headers.at("x-grubbly") == "yes",
                          "status " + std::to_string(r.status) + " body '" + r.body + "' " + r.errorMessage);
        }));
    cases.push_back(
        one("a POST carries method, header and body",
            {.method = "POST", .url = api + "/echo", .headers = {{"X-Token", "t1"}}, .body = "a=b"},
            [](const R& r) {
                return expect(!r.isError && r.body == "POST /echo t1 a=b", r.body + r.errorMessage);
            }));
    // For request() a 404 still counts as a completed exchange, so isError stays false and the
    // caller must look at status.
    cases.push_back(
        one("an error status is an answer, not a failure", {.url = api + "/status/404"}, [](const R& r) {
            return expect(!r.isError && r.status == 404, std::to_string(r.status) + r.errorMessage);
        }));
    cases.push_back(one("a reply over the cap is refused", {.url = api + "/big", .maxResponseBytes = 1000},
                        [](const R& r) { return expect(r.isError && r.body.empty(), r.errorMessage); }));
    // More than five frames must have passed since the start, which shows that the page kept
    // ticking during the 400 ms wait instead of being blocked by it.
    cases.push_back(
        one("a silent server times out", {.url = api + "/silent", .timeoutMs = 400}, [](const R& r) {
            return expect(r.isError && r.errorMessage == "timed out" && frames > 5,
                          r.errorMessage + " after " + std::to_string(frames) + " frames");
        }));
    // Status 0 tells this apart from the 404 case: the page gets no HTTP status at all.
    cases.push_back(one("a server that does not allow this origin is a failure", {.url = api + "/private"},
                        [](const R& r) { return expect(r.isError && r.status == 0, r.errorMessage); }));
    cases.push_back(one("redirects are followed", {.url = api + "/moved"}, [](const R& r) {
        return expect(!r.isError && r.body == "GET /echo?moved ", r.body + r.errorMessage);
    }));
    cases.push_back(one("maxRedirects 0 refuses a redirect", {.url = api + "/moved", .maxRedirects = 0},
                        [](const R& r) { return expect(r.isError, "followed it"); }));
    // Same address as the two cases above, but now with a caller's header and without
    // keepHeadersOnRedirect, which is enough to turn the redirect into an error.
    cases.push_back(one("a redirect would carry the caller's headers: refused",
                        {.url = api + "/moved", .headers = {{"X-Token", "t1"}}},
                        [](const R& r) { return expect(r.isError, "followed it: " + r.body); }));
    // The t1 at the end of the echoed body proves that the header reached the redirect's target.
    cases.push_back(
        one("headers the caller lets go along follow the redirect",
            {.url = api + "/moved", .headers = {{"X-Token", "t1"}}, .keepHeadersOnRedirect = true},
            [](const R& r) {
                return expect(!r.isError && r.body == "GET /echo?moved t1", r.body + r.errorMessage);
            }));
    // The line break inside the method would start a header line of its own if sent as it stands.
    // The exact message is compared so that some other network error does not pass for this
    // refusal.
    cases.push_back(one(
        "a method that is not a token is refused", {.method = "GET\r\nX-Evil: 1", .url = api + "/echo"},
        [](const R& r) { return expect(r.isError && r.errorMessage == "invalid method", r.errorMessage); }));
    cases.push_back(one("only the web's schemes", {.url = "file:///etc/passwd"},
                        [](const R& r) { return expect(r.isError, "fetched a file: address"); }));
    {
        const std::string dest = "/tmp/photos/a.jpg";
        auto got = std::make_shared<std::optional<R>>();
        // The directory must hold exactly one entry, so a leftover partial file beside the photo
        // fails the case, as would any earlier case that saved something there. The content check
        // comes first in the && chain, so the directory is known to exist before the iterator
        // opens it, which would otherwise throw.
        cases.push_back(
            {"a download lands whole at its place",
             [dest, got] {
                 client->download({.url = api + "/echo?photo"}, dest, [got](const R& r) { *got = r; });
             },
             [dest, got]() -> std::optional<std::string> {
                 if (!*got) return std::nullopt;
                 const R& r = **got;
                 return expect(!r.isError && r.filePath == dest && readFile(dest) == "GET /echo?photo " &&
                                   std::distance(std::filesystem::directory_iterator("/tmp/photos"),
                                                 std::filesystem::directory_iterator{}) == 1,
                               r.errorMessage);
             }});
    }
    {
        const std::string dest = "/tmp/photos/b.jpg";
        auto got = std::make_shared<std::optional<R>>();
        // Unlike request(), download() has to report an error status as a failure, so that an
        // error page is not saved as the photo.
        cases.push_back(
            {"a failed download leaves nothing",
             [dest, got] {
                 client->download({.url = api + "/status/500"}, dest, [got](const R& r) { *got = r; });
             },
             [dest, got]() -> std::optional<std::string> {
                 if (!*got) return std::nullopt;
                 return expect((*got)->isError && !std::filesystem::exists(dest), (*got)->errorMessage);
             }});
    }
    {
        auto calls = std::make_shared<int>(0);
        // Counts polls between calls of the verdict. It lives behind a shared pointer because a
        // lambda that is not mutable cannot change an int captured by value.
        auto waited = std::make_shared<int>(0);
        cases.push_back({"a cancelled request never calls back",
                         [calls] {
                             const int id = client->request({.url = api + "/echo?late"},
                                                            [calls](const R&) { ++*calls; });
                             // Cancelled in the same call that issued it, before the next
                             // client->update().
                             client->cancel(id);
                         },
                         [calls, waited]() -> std::optional<std::string> {
                             // The first 29 polls keep waiting and the 30th decides, which gives a
                             // late callback time to show up.
                             if (++*waited < 30) return std::nullopt; // half a second of frames
                             return expect(*calls == 0 && client->inFlight() == 0, "called back");
                         }});
    }
}

// One frame of the test run. The client is updated first, and this goes on even after the last
// case; the cases then advance by at most one step: start the current one, keep waiting, or record
// its result.
void tick() {
    ++frames;
    client->update();
    if (current >= cases.size()) return;
    Case& c = cases[current];
    // Starting takes a whole frame, so the verdict is first asked on the next tick, when frames is
    // 1.
    if (started == 0) {
        started = emscripten_get_now();
        frames = 0;
        c.start();
        return;
    }
    std::optional<std::string> v = c.verdict();
    // Past ten seconds an undecided case falls through with v still empty and is counted as
    // failed, so one lost reply cannot stall the rest.
    if (!v && emscripten_get_now() - started < 10000) return;
    if (v && v->empty()) {
        ++passed;
        std::printf("http: ok %s\n", c.name.c_str());
    } else {
        ++failed;
        std::printf("http: FAIL %s: %s\n", c.name.c_str(), v ? v->c_str() : "no answer in 10 s");
    }
    // Makes the next tick start the following case.
    started = 0;
    // Reached once: from then on current equals cases.size() and tick() returns early, so the
    // closing line is not repeated.
    if (++current == cases.size()) {
        std::printf("http: done %d passed, %d failed\n", passed, failed);
        std::fflush(stdout);
    }
}

} // namespace

int main() {
    char* base = check_api_base();
    api = base ? base : "";
    std::free(base);
    // Allocated on the heap because tick() goes on using it after main() has returned.
    client = new eng::HttpClient;
    makeCases();
    // A rate of 0 ties tick() to the browser's animation frames. The last 0 lets this call return
    // instead of simulating an endless loop, so main() ends while the ticks carry on.
    emscripten_set_main_loop(tick, 0, 0);
    return 0;
}
