// The browser's HttpClient: the same class as the desktop's, over the page's fetch(). The page runs
// each transfer; update() collects the finished ones and runs their completions, so callers see
// the same order of events as on the desktop. What a browser decides for itself differs: it
// follows up to its own number of redirects (maxRedirects 0 still refuses them), it drops headers
// a page may not set, it answers only where the server allows cross-origin requests, and one
// timeout covers connecting and the whole transfer. A page cannot see where a redirect leads
// before the browser follows it, with the caller's headers: so a request that carries headers
// refuses redirects unless keepHeadersOnRedirect says they may go along anywhere.
#include "engine/net/HttpClient.hpp"

#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"

// clang-format off
EM_JS(void, grubbly_fetch_start, (int id, const char* method, const char* url, const char* headers,
                                  const char* body, int bodyLength, double timeoutMs, double maxBytes,
                                  int followRedirects), {
    const all = Module.grubblyFetches || (Module.grubblyFetches = {});
    const controller = new AbortController();
    const t = { done: false, controller: controller, status: 0, headers: {}, body: null, error: "" };
    all[id] = t;
    const finish = (error) => {
        if (t.done) return;
        t.done = true;
        t.error = error;
        clearTimeout(t.timer);
    };
    t.timer = setTimeout(() => { finish("timed out"); controller.abort(); }, timeoutMs);
    const init = {
        method: UTF8ToString(method),
        headers: JSON.parse(UTF8ToString(headers)),
        redirect: followRedirects ? "follow" : "manual",
        signal: controller.signal,
        cache: "no-store",
        credentials: "omit",
    };
    if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
    fetch(UTF8ToString(url), init).then(async (response) => {
        if (response.type === "opaqueredirect") return finish("redirect refused");
        t.status = response.status;
        response.headers.forEach((value, name) => { t.headers[name.toLowerCase()] = value; });
        const chunks = [];
        let size = 0;
        if (response.body) {
            const reader = response.body.getReader();
            for (;;) {
                const part = await reader.read();
                if (part.done) break;
                size += part.value.length;
                if (size > maxBytes) {
                    controller.abort();
                    return finish("response too large");
                }
                chunks.push(part.value);
            }
        }
        const whole = new Uint8Array(size);
        let at = 0;
        for (const c of chunks) { whole.set(c, at); at += c.length; }
        t.body = whole;
        finish("");
    }).catch((e) => finish(t.done ? t.error : "network failure: " + (e && e.message ? e.message : e)));
});

// -1 while running; else the body's length.
EM_JS(int, grubbly_fetch_poll, (int id), {
    const t = (Module.grubblyFetches || {})[id];
    if (!t) return 0;
    if (!t.done) return -1;
    return t.error || !t.body ? 0 : t.body.length;
});

// Copies the body out and forgets the transfer; returns {"status","error","headers"} as JSON text
// (malloc'd: the caller frees it).
EM_JS(char*, grubbly_fetch_take, (int id, unsigned char* body), {
    const all = Module.grubblyFetches || {};
    const t = all[id];
    delete all[id];
    if (!t) return stringToNewUTF8(JSON.stringify({ status: 0, error: "network failure", headers: {} }));
    if (!t.error && t.body) HEAPU8.set(t.body, body);
    return stringToNewUTF8(JSON.stringify({ status: t.status, error: t.error, headers: t.headers }));
});

EM_JS(void, grubbly_fetch_abort, (int id), {
    const all = Module.grubblyFetches || {};
    const t = all[id];
    delete all[id];
    if (t && !t.done) {
        clearTimeout(t.timer);
        t.done = true;
        t.controller.abort();
    }
});
// clang-format on

namespace eng {

struct HttpClient::Transfer {
    int id = 0;
    HttpCallback onDone;
    bool isDownload = false;
    std::string destPath;
    ~Transfer() { grubbly_fetch_abort(id); }
};

namespace {

bool is2xx(long s) {
    return s >= 200 && s < 300;
}

// RFC 9110's token: what a method may be made of.
bool isToken(const std::string& s) {
    static const std::string extra = "!#$%&'*+-.^_`|~";
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || extra.find(static_cast<char>(c)) != std::string::npos;
    });
}

bool webScheme(const std::string& url) {
    const auto colon = url.find(':');
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return scheme == "http" || scheme == "https";
}

// A 2xx body lands beside the destination first and is renamed over it once whole.
bool writeWhole(const std::string& dest, const std::string& tmp, const std::string& body) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (fs::path(dest).has_parent_path()) fs::create_directories(fs::path(dest).parent_path(), ec);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return false;
    const bool written = std::fwrite(body.data(), 1, body.size(), f) == body.size();
    const bool closed = std::fclose(f) == 0;
    if (written && closed) fs::rename(tmp, dest, ec);
    if (!written || !closed || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

} // namespace

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    cancelAll();
}

int HttpClient::request(HttpRequest req, HttpCallback onDone) {
    auto failStart = [&](const char* why) {
        HttpResponse r;
        r.isError = true;
        r.errorMessage = why;
        finished_.add(0, std::move(onDone), std::move(r));
        return 0;
    };
    if (!webScheme(req.url)) return failStart("unsupported address");
    if (!isToken(req.method)) return failStart("invalid method");
    std::string method = req.method;
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    nlohmann::json headers = nlohmann::json::object();
    for (const auto& [k, v] : req.headers) {
        // A header name or value carrying a line break would smuggle in headers of its own.
        if (k.empty() || k.find_first_of("\r\n:") != std::string::npos ||
            v.find_first_of("\r\n") != std::string::npos)
            continue;
        headers[k] = v;
    }
    const std::string headerText = headers.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const bool withBody = !req.body.empty() && method != "GET" && method != "HEAD";
    const bool follow = req.maxRedirects > 0 && (headers.empty() || req.keepHeadersOnRedirect);
    auto t = std::make_unique<Transfer>();
    t->id = nextId_++;
    t->onDone = std::move(onDone);
    grubbly_fetch_start(t->id, method.c_str(), req.url.c_str(), headerText.c_str(),
                        withBody ? req.body.data() : nullptr,
                        withBody ? static_cast<int>(req.body.size()) : 0, std::max(1.0, req.timeoutMs),
                        static_cast<double>(req.maxResponseBytes), follow ? 1 : 0);
    const int id = t->id;
    transfers_.emplace(id, std::move(t));
    return id;
}

int HttpClient::download(HttpRequest req, const std::string& destPath, HttpCallback onDone) {
    const int id = request(std::move(req), std::move(onDone));
    if (id == 0) return 0;
    Transfer& t = *transfers_.at(id);
    t.isDownload = true;
    t.destPath = destPath;
    return id;
}

void HttpClient::cancel(int id) {
    if (id == 0) return;
    finished_.drop(id);
    transfers_.erase(id); // ~Transfer stops the page's fetch
}

void HttpClient::cancelAll() {
    transfers_.clear();
    finished_.dropAll();
}

std::size_t HttpClient::inFlight() const {
    return transfers_.size() + finished_.size();
}

// A page cannot block: the browser answers between frames, so there is nothing to wait for here.
void HttpClient::waitForCompletion(double) {
    collect();
}

void HttpClient::collect() {
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        const int length = grubbly_fetch_poll(it->first);
        if (length < 0) {
            ++it;
            continue;
        }
        std::unique_ptr<Transfer> t = std::move(it->second);
        it = transfers_.erase(it);
        std::string body(static_cast<std::size_t>(length), '\0');
        char* meta = grubbly_fetch_take(t->id, reinterpret_cast<unsigned char*>(body.data()));
        const auto info = nlohmann::json::parse(meta ? meta : "", nullptr, false);
        std::free(meta);
        HttpResponse r;
        if (info.is_object()) {
            r.status = info.value("status", 0L);
            r.errorMessage = info.value("error", std::string());
            if (const auto h = info.find("headers"); h != info.end() && h->is_object())
                for (const auto& [k, v] : h->items())
                    if (v.is_string()) r.headers[k] = v.get<std::string>();
        } else {
            r.errorMessage = "network failure";
        }
        r.isError = !r.errorMessage.empty();
        if (!r.isError && t->isDownload) {
            if (!is2xx(r.status)) {
                r.isError = true;
                r.errorMessage = "HTTP status " + std::to_string(r.status);
            } else if (!writeWhole(t->destPath, t->destPath + ".part" + std::to_string(t->id), body)) {
                r.isError = true;
                r.errorMessage = "cannot write the download";
            } else {
                r.filePath = t->destPath;
            }
        } else if (!r.isError) {
            r.body = std::move(body);
        }
        if (r.isError) logWarn("http: " + r.errorMessage);
        const int id = t->id;
        t->id = 0; // nothing left to stop in the page
        finished_.add(id, std::move(t->onDone), std::move(r));
    }
}

void HttpClient::update() {
    collect();
    finished_.deliver();
}

} // namespace eng
