#pragma once
// A secret kept between runs in one small file that only the user may read or write (mode 0600),
// replaced atomically, never logged. An empty path keeps nothing (the token lives in memory only).
#include <optional>
#include <string>

namespace svc {

class TokenFile {
  public:
    explicit TokenFile(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }
    // The stored token, or nothing when there is none or it is unreadable. A file others could read
    // (an older copy, a restored backup) is made private again first.
    std::optional<std::string> load() const;
    // False (logged without the token) when it cannot be written; the old one is then kept.
    bool save(const std::string& token) const;
    void clear() const;
    // Whether a token could be stored: printable ASCII without blanks, at most 4096 bytes.
    static bool isStorable(const std::string& token);

  private:
    std::string path_;
};

} // namespace svc
