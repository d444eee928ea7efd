/*
 * Keeps one token in a file, going through raw POSIX calls so that links, file type, owner and
 * mode stay under control. Saving writes a temporary file beside the target and renames it over
 * the old one, so a failure before the rename leaves the old token in place. Loading and saving
 * share one check of the token's form, so a damaged file reads as no token.
 */
#include "services/social/TokenFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/core/Log.hpp"

namespace svc {

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kMaxToken = 4096;
}

bool TokenFile::isStorable(const std::string& token) {
    if (token.empty() || token.size() > kMaxToken) return false;
    for (const char ch : token) {
        const auto c = static_cast<unsigned char>(ch);
        // Line ends are refused here, which lets load() strip trailing ones without eating part of
        // a token.
        if (c <= ' ' || c >= 127) return false;
    }
    return true;
}

std::optional<std::string> TokenFile::load() const {
    if (path_.empty()) return std::nullopt;
    // Non-blocking: a fifo planted here would otherwise hold the start until someone writes to it.
    const int fd = ::open(path_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file examined is the one read even if the
    // name is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
        ::close(fd);
        eng::logWarn("token file " + path_ + " is not a private file of this user; ignored");
        return std::nullopt;
    }
    if ((st.st_mode & 077) != 0) ::fchmod(fd, S_IRUSR | S_IWUSR);
    // Room for the longest token plus CR LF: 4096 + 2 bytes. A run of 4097 token characters still
    // fits and is then refused for its length, not cut short.
    std::string text(kMaxToken + 2, '\0');
    std::size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    if (!isStorable(text)) return std::nullopt;
    return text;
}

bool TokenFile::save(const std::string& token) const {
    if (path_.empty()) return false;
    if (!isStorable(token)) {
        eng::logWarn("token not stored: it has an unexpected form");
        return false;
    }
    std::error_code ec;
    const fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string tmp = path_ + ".new" + std::to_string(::getpid());
    ::unlink(tmp.c_str());
    // Created private from the first byte: never a moment where others could read it.
    const int fd =
        ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0) {
        eng::logWarn("cannot store the token in " + path_ + ": " + std::strerror(errno));
        return false;
    }
    const std::string text = token + "\n";
    std::size_t put = 0;
    bool ok = true;
    while (put < text.size()) {
        const ssize_t n = ::write(fd, text.data() + put, text.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        put += static_cast<std::size_t>(n);
    }
    // The data is synced before the rename, so a crash should not leave the final name on an
    // unwritten file.
    ok = ok && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && ::fsync(fd) == 0;
    // close() stands first so that it runs even when an earlier step failed.
    ok = ::close(fd) == 0 && ok;
    if (ok) ok = ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) {
        eng::logWarn("cannot store the token in " + path_ + ": " + std::strerror(errno));
        ::unlink(tmp.c_str());
    }
    return ok;
}

void TokenFile::clear() const {
    if (path_.empty()) return;
    if (::unlink(path_.c_str()) != 0 && errno != ENOENT)
        eng::logWarn("cannot remove the token file " + path_ + ": " + std::strerror(errno));
}

} // namespace svc
