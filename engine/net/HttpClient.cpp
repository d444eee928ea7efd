/*
 * Runs HTTP transfers on one curl multi handle and queues their results for later delivery.
 * request() builds a Transfer, attaches its easy handle and files it in transfers_ by id;
 * download() does the same and then hooks a temporary file to it. collect() drives curl, whose
 * callbacks onBody() and onHeader() fill the Transfer, then takes each completed one out and
 * either sends it on another hop through followRedirect() or settles it in finish() and moves the
 * result to finished_. update() delivers from there, after collect() is done with transfers_, so a
 * callback can start or cancel transfers.
 */
#include "engine/net/HttpClient.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

#include "engine/core/Guard.hpp"
#include "engine/core/Log.hpp"

namespace eng {

// Curl holds raw pointers to this object (private data, write data, header data), so its address
// must stay fixed while the easy handle is in use. Moving the owning unique_ptr between containers
// is fine; moving or copying the Transfer itself would not be.
struct HttpClient::Transfer {
    int id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpCallback onDone;
    HttpResponse response;
    std::size_t cap = 0;
    // Bytes of the current hop, including those of error and redirect pages that are not kept; set
    // back to 0 for the next hop.
    std::size_t received = 0;
    bool tooBig = false;
    bool isDownload = false;
    // A non-empty tmpPath means there is a temporary file still to be removed; finish() clears it
    // once the file has been renamed.
    std::string destPath, tmpPath;
    std::FILE* file = nullptr;
    bool writeFailed = false;
    // Redirects are followed here rather than by libcurl, which would send the caller's headers
    // to whatever host a server names.
    std::string url;    // where the current hop goes
    std::string method; // as sent on the current hop (upper case)
    // Kept for the whole transfer because the curl list is rebuilt from them on each hop.
    std::vector<std::pair<std::string, std::string>> callerHeaders;
    bool sendsBody = false;
    bool keepHeaders = false;
    bool headersDropped = false;
    bool follows = false; // maxRedirects 0: a 3xx is the answer
    bool plainHttpAnywhere = false;
    int redirectsLeft = 0;
    // One limit for the whole chain of hops, not one per hop.
    std::chrono::steady_clock::time_point deadline;
    // Empty when followRedirect() returns false means the 3xx itself is the answer; otherwise the
    // transfer fails with this text.
    std::string redirectError;

    // The easy handle must already be out of the multi handle when this runs. It is cleaned up
    // before the header list is freed because curl keeps a pointer to the list rather than a copy.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
        discardFile();
    }
    // Closes before removing, since some platforms refuse to delete an open file. Both members are
    // reset, so a second call, such as the destructor's after finish(), does nothing.
    void discardFile() {
        if (file) {
            std::fclose(file);
            file = nullptr;
        }
        if (!tmpPath.empty()) {
            std::error_code ec;
            std::filesystem::remove(tmpPath, ec);
            tmpPath.clear();
        }
    }
    // Gives 0 while no status line has arrived, for instance after a failed connection.
    long status() const {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }
};

namespace {

// Curl's global setup has to come before other curl calls and must not run twice at once; the
// once_flag covers several clients in one process.
void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool is2xx(long s) {
    return s >= 200 && s < 300;
}

// Returning anything other than len makes curl abort with a write error; the tooBig and
// writeFailed flags tell finish() which cause to report.
std::size_t onBody(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    const std::size_t len = size * n;
    // A reply of exactly cap bytes passes. With the default of 8388608, one byte more sets tooBig,
    // and the piece that crosses the limit is not stored.
    if (t->received + len > t->cap) {
        t->tooBig = true;
        return 0; // aborts the transfer
    }
    t->received += len;
    if (!t->isDownload) {
        t->response.body.append(data, len);
        return len;
    }
    // An error page is not the file the caller asked for: count it, keep none of it.
    if (!is2xx(t->status())) return len;
    if (!t->file || std::fwrite(data, 1, len, t->file) != len) {
        t->writeFailed = true;
        return 0;
    }
    return len;
}

// Called once per header line. "Content-Type: text/html" is stored as headers["content-type"] =
// "text/html"; when a name repeats, the last value wins.
std::size_t onHeader(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<HttpClient::Transfer*>(user);
    const std::size_t len = size * n;
    std::string line(data, len);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0) {
        t->response.headers.clear(); // a new reply (after a redirect or a 100 Continue)
        return len;
    }
    const auto colon = line.find(':');
    // The blank line that ends the headers has no colon and falls out here.
    if (colon == std::string::npos) return len;
    std::string name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    std::size_t v = colon + 1;
    while (v < line.size() && (line[v] == ' ' || line[v] == '\t'))
        ++v;
    t->response.headers[name] = line.substr(v);
    return len;
}

// An HTTP method is a token (RFC 9110): letters, digits and a few marks, never a space, CR or LF.
bool isToken(const std::string& s) {
    static const std::string marks = "!#$%&'*+-.^_`|~";
    // The emptiness test is needed because all_of is true for an empty string.
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) {
        return std::isalnum(c) || marks.find(static_cast<char>(c)) != std::string::npos;
    });
}

struct Origin {
    std::string scheme, host, port;
    bool operator==(const Origin&) const = default;
};

std::optional<Origin> originOf(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return std::nullopt;
    std::optional<Origin> o;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char *scheme = nullptr, *host = nullptr, *port = nullptr;
        if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
            curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK) {
            auto lower = [](std::string v) {
                std::transform(v.begin(), v.end(), v.begin(),
                               [](unsigned char c) { return std::tolower(c); });
                return v;
            };
            o = Origin{lower(scheme), lower(host), port};
        }
        // Each part is a separate allocation owned by this function. Parts that were not fetched
        // are still null, which curl_free accepts.
        curl_free(scheme);
        curl_free(host);
        curl_free(port);
    }
    curl_url_cleanup(u);
    return o;
}

// Other 3xx codes, such as 304, go to the caller as ordinary answers.
bool isFollowed(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The caller's headers (unless a redirect dropped them), checked for smuggled line breaks.
curl_slist* headerList(const HttpClient::Transfer& t) {
    // The caller owns the returned list. It stays null when there is nothing to send, which
    // request() and followRedirect() both allow for.
    curl_slist* list = nullptr;
    if (!t.headersDropped) {
        for (const auto& [k, v] : t.callerHeaders) {
            // A header name or value carrying a line break would smuggle in headers of its own.
            if (k.find_first_of("\r\n:") != std::string::npos || v.find_first_of("\r\n") != std::string::npos)
                continue;
            list = curl_slist_append(list, (k + ": " + v).c_str());
        }
    }
    if (t.sendsBody) list = curl_slist_append(list, "Expect:"); // no 100-continue round trip
    return list;
}

// Loopback never goes through a proxy, whatever http_proxy or ALL_PROXY say: a request to a local
// fake carries the app's credential, which a proxy has no business seeing. The player's own
// no_proxy list still counts.
std::string noProxyList() {
    std::string list = "localhost,127.0.0.0/8,::1";
    for (const char* name : {"no_proxy", "NO_PROXY"})
        if (const char* v = std::getenv(name); v && *v) {
            list += ",";
            list += v;
            break;
        }
    return list;
}

// Whole milliseconds, rounded towards zero, and negative once the deadline has passed; 0.4 ms left
// counts as 0, which followRedirect() treats as a timeout.
long remainingMs(const HttpClient::Transfer& t) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - std::chrono::steady_clock::now());
    return static_cast<long>(left.count());
}

} // namespace

HttpClient::HttpClient() {
    globalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Easy handles must leave the multi handle before either is destroyed, so the transfers go
    // first.
    cancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

int HttpClient::request(HttpRequest req, HttpCallback onDone) {
    auto t = std::make_unique<Transfer>();
    t->onDone = std::move(onDone);
    // Queues the error instead of calling back from inside request(), so the caller never sees its
    // callback run before request() returns. It moves onDone out of the Transfer, so it must be
    // the last thing done with t.
    auto failStart = [&](const char* why) {
        HttpResponse r;
        r.isError = true;
        r.errorMessage = why;
        finished_.add(0, std::move(t->onDone), std::move(r));
        return 0;
    };
    if (!multi_) return failStart("network unavailable");
    std::string method = req.method;
    if (!isToken(method)) return failStart("invalid HTTP method");
    if (!req.plainHttpAnywhere && !isSecureOrLocalAddress(req.url))
        return failStart("plain http is only for this machine");
    std::transform(method.begin(), method.end(), method.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    t->easy = curl_easy_init();
    if (!t->easy) return failStart("network unavailable");
    t->id = nextId_++;
    t->cap = req.maxResponseBytes;
    CURL* e = t->easy;

    curl_easy_setopt(e, CURLOPT_URL, req.url.c_str());
    // Lets collect() get from a finished easy handle back to its Transfer.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
    // Curl reads a timeout of 0 as "no limit", so values below 1 ms are raised to 1.
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max(1.0, req.timeoutMs)));
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max(1.0, req.connectTimeoutMs)));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    // Only the web: no file://, no other scheme, neither asked for nor reached by a redirect.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L); // followed by update(), see followRedirect()
    // Refuses early when the server announces a larger size; onBody() enforces the same cap when
    // no size is announced.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(req.maxResponseBytes));
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "Grubbly/1.1");
    const std::string noProxy = noProxyList(); // libcurl copies it
    curl_easy_setopt(e, CURLOPT_NOPROXY, noProxy.c_str());

    if (method == "HEAD") {
        // NOBODY tells curl that no body will follow; merely naming the method HEAD would leave it
        // waiting for one.
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method == "POST") {
        // The size must be set before COPYPOSTFIELDS, or curl measures the body with strlen and
        // cuts it at the first zero byte. Curl keeps its own copy, so a 307 or 308 can resend the
        // body after req is gone.
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
        curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, req.body.c_str());
    } else if (method != "GET") {
        // Changes only the verb; a body, if there is one, still goes out through curl's POST
        // machinery.
        curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (!req.body.empty()) {
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(req.body.size()));
            curl_easy_setopt(e, CURLOPT_COPYPOSTFIELDS, req.body.c_str());
        }
    }
    t->url = req.url;
    t->method = method;
    t->callerHeaders = std::move(req.headers);
    t->sendsBody = !req.body.empty() && method != "GET";
    t->keepHeaders = req.keepHeadersOnRedirect;
    // Kept apart from redirectsLeft so that "do not follow" differs from "used up": with
    // maxRedirects 0 the first 3xx is the answer, with 5 the sixth redirect is an error.
    t->follows = req.maxRedirects > 0;
    t->plainHttpAnywhere = req.plainHttpAnywhere;
    t->redirectsLeft = std::max(0, req.maxRedirects);
    t->deadline = std::chrono::steady_clock::now() +
                  std::chrono::milliseconds(static_cast<long long>(std::max(1.0, req.timeoutMs)));
    t->headerList = headerList(*t);
    if (t->headerList) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headerList);

    // Nothing is sent yet; the transfer first moves in the next collect().
    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK)
        return failStart("network unavailable");
    const int id = t->id;
    transfers_.emplace(id, std::move(t));
    return id;
}

int HttpClient::download(HttpRequest req, const std::string& destPath, HttpCallback onDone) {
    namespace fs = std::filesystem;
    const int id = nextId_; // the id request() is about to hand out
    // The id keeps two downloads to the same destPath apart: "a/b.png" with id 7 is written to
    // "a/b.png.part7". Staying in the same directory lets the final rename replace the file
    // without copying.
    const std::string tmp = destPath + ".part" + std::to_string(id);
    std::error_code ec;
    // The error is not looked at here: if the directory is missing, the fopen below fails and
    // reports it.
    if (fs::path(destPath).has_parent_path()) fs::create_directories(fs::path(destPath).parent_path(), ec);
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        HttpResponse r;
        r.isError = true;
        r.errorMessage = "cannot write the download";
        finished_.add(0, std::move(onDone), std::move(r));
        return 0;
    }
    const int got = request(std::move(req), std::move(onDone));
    // request() has already queued the error for the callback, so only the file is left to clean
    // up.
    if (got == 0) {
        std::fclose(f);
        fs::remove(tmp, ec);
        return 0;
    }
    // Setting these after request() is in time, because no body data can arrive before the next
    // collect().
    Transfer& t = *transfers_.at(got);
    t.isDownload = true;
    t.destPath = destPath;
    t.tmpPath = tmp;
    t.file = f;
    return got;
}

void HttpClient::cancel(int id) {
    // 0 marks requests that never started. Several of them may be waiting at once, so it
    // identifies none.
    if (id == 0) return;
    finished_.drop(id);
    auto it = transfers_.find(id);
    if (it == transfers_.end()) return;
    // Must come before the erase, which destroys the easy handle.
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), it->second->easy);
    transfers_.erase(it); // ~Transfer drops the partial file
}

void HttpClient::cancelAll() {
    for (auto& [id, t] : transfers_)
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    transfers_.clear();
    finished_.dropAll();
}

std::size_t HttpClient::inFlight() const {
    return transfers_.size() + finished_.size();
}

// Turns curl's result into the caller's response. For a plain request a 404 is a normal answer
// with its body; for a download, anything but 2xx is an error.
void HttpClient::finish(Transfer& t, int code) {
    HttpResponse& r = t.response;
    r.status = t.status();
    // Checked before the general case, because an abort by onBody() also arrives as a curl error
    // and would otherwise get a vaguer message.
    if (t.tooBig || code == CURLE_FILESIZE_EXCEEDED) {
        r.isError = true;
        r.errorMessage = "response too large";
    } else if (code != CURLE_OK) {
        r.isError = true;
        r.errorMessage =
            t.writeFailed ? "cannot write the download" : curl_easy_strerror(static_cast<CURLcode>(code));
    }
    if (r.isError) r.body.clear();
    if (!t.isDownload) return;
    if (!r.isError && !is2xx(r.status)) {
        r.isError = true;
        r.errorMessage = "HTTP status " + std::to_string(r.status);
    }
    if (r.isError) {
        t.discardFile();
        return;
    }
    // Buffered bytes may reach the disk only now, so a full disk can first show up in either call.
    // The file is also closed before the rename, which some platforms require.
    const bool flushed = std::fflush(t.file) == 0;
    const bool closed = std::fclose(t.file) == 0;
    // The FILE is gone even if fclose failed; clearing the pointer stops discardFile() from
    // closing it twice.
    t.file = nullptr;
    std::error_code ec;
    if (flushed && closed) std::filesystem::rename(t.tmpPath, t.destPath, ec);
    if (!flushed || !closed || ec) {
        r.isError = true;
        r.errorMessage = "cannot write the download";
        t.discardFile();
        return;
    }
    t.tmpPath.clear();
    r.filePath = t.destPath;
}

// Expects the easy handle to be out of the multi handle, as collect() leaves it, since its options
// are changed here.
bool HttpClient::followRedirect(Transfer& t) {
    char* next = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &next);
    if (!next) return false; // no Location: the 3xx is the answer
    // Copied because the string belongs to the easy handle, which is reconfigured below.
    const std::string target = next;
    const auto from = originOf(t.url), to = originOf(target);
    if (!to || (to->scheme != "http" && to->scheme != "https")) {
        t.redirectError = "redirect to an address that is not on the web";
        return false;
    }
    // Every hop passes the rule the first address passed: a redirect is no way to plain http.
    if (!t.plainHttpAnywhere && !isSecureOrLocalAddress(target)) {
        t.redirectError = "redirect to plain http off this machine";
        return false;
    }
    if (t.redirectsLeft <= 0) {
        t.redirectError = "too many redirects";
        return false;
    }
    const long left = remainingMs(t);
    if (left <= 0) {
        t.redirectError = "timeout";
        return false;
    }
    --t.redirectsLeft;
    const long status = t.status();
    // As browsers do: 303 turns anything but HEAD into GET, 301 and 302 turn POST into GET; 307
    // and 308 repeat the request as it was.
    if ((status == 303 && t.method != "HEAD") || ((status == 301 || status == 302) && t.method == "POST")) {
        t.method = "GET";
        t.sendsBody = false;
        // Clears a verb set by request(); otherwise curl would go on sending it instead of GET.
        curl_easy_setopt(t.easy, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(t.easy, CURLOPT_HTTPGET, 1L);
    }
    // Never set back: after a hop from one origin to another and back again, the headers stay off.
    // An unparsable current address counts as a different origin.
    if (!t.keepHeaders && !(from && *from == *to)) t.headersDropped = true;
    // The handle still points to the freed list until the HTTPHEADER line below replaces it, even
    // if the new list is null.
    curl_slist_free_all(t.headerList);
    t.headerList = headerList(t);
    curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headerList);
    t.url = target;
    curl_easy_setopt(t.easy, CURLOPT_URL, t.url.c_str());
    // Curl starts its clock afresh for each hop, so it gets only what is left: with 15000 ms in
    // total and 4000 used, the next hop has 11000.
    curl_easy_setopt(t.easy, CURLOPT_TIMEOUT_MS, std::max(1L, left));
    // Keeps the redirect's own headers and body out of the final response. A download's file needs
    // no rewinding, as onBody() writes nothing for a 3xx.
    t.response = HttpResponse{};
    t.received = 0;
    return true;
}

void HttpClient::collect() {
    if (!multi_ || transfers_.empty()) return;
    auto* m = static_cast<CURLM*>(multi_);
    // Next hops are held here until the message loop ends and then re-added together.
    std::vector<std::unique_ptr<Transfer>> nextHops;
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        const int code = msg->data.result; // msg dies with remove_handle below
        Transfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&raw));
        // From here the Transfer is owned locally, so each path below must either queue its result
        // or keep it for another hop.
        auto it = raw ? transfers_.find(raw->id) : transfers_.end();
        if (it == transfers_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        transfers_.erase(it);
        curl_multi_remove_handle(m, t->easy);
        if (code == CURLE_OK && t->follows && isFollowed(t->status())) {
            if (followRedirect(*t)) {
                nextHops.push_back(std::move(t));
                continue;
            }
            if (!t->redirectError.empty()) {
                HttpResponse r;
                r.isError = true;
                r.errorMessage = t->redirectError;
                t->discardFile();
                logWarn("http: " + r.errorMessage);
                finished_.add(t->id, std::move(t->onDone), std::move(r));
                continue;
            }
        }
        finish(*t, code);
        if (t->response.isError) logWarn("http: " + t->response.errorMessage);
        finished_.add(t->id, std::move(t->onDone), std::move(t->response));
    }
    for (auto& t : nextHops) {
        const int id = t->id;
        if (curl_multi_add_handle(m, t->easy) != CURLM_OK) {
            HttpResponse r;
            r.isError = true;
            r.errorMessage = "network unavailable";
            t->discardFile();
            finished_.add(id, std::move(t->onDone), std::move(r));
            continue;
        }
        // Goes back under the same id, so the number the caller holds still cancels it after a
        // redirect.
        transfers_.emplace(id, std::move(t));
    }
}

void HttpClient::waitForCompletion(double maxMs) {
    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration<double, std::milli>(std::max(0.0, maxMs));
    while (true) {
        // Runs before the deadline check, so even maxMs 0 moves the transfers on once.
        collect();
        if (!finished_.empty() || transfers_.empty() || !multi_) return;
        // Rounded up for the poll below: 0.3 ms becomes 1, where 0 would return at once and make
        // the loop spin.
        const double left = std::chrono::duration<double, std::milli>(deadline - clock::now()).count();
        if (left <= 0) return;
        // Wakes on socket activity or curl's own timers; the loop re-checks the deadline.
        curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(std::ceil(left)), nullptr);
    }
}

void HttpClient::update() {
    // Collecting first lets a transfer that finishes in this call be delivered in it; one started
    // by a callback first moves at the next collect().
    collect();
    finished_.deliver();
}

} // namespace eng
