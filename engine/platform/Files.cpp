/*
 * Reads and replaces small files through POSIX calls, checking what kind of thing a path holds
 * before touching its content. Reading opens first and then examines the open descriptor, so the
 * checks and the bytes concern the same file. Writing fills a uniquely named temporary file in the
 * target's folder and renames it over the target as the last step that can fail. Both report
 * failure as a short phrase for a log line and close their descriptor on every way out.
 */
#include "engine/platform/Files.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

namespace {

// The link case matters to the writer, whose lstat sees the link itself; fstat on a descriptor
// opened for reading reports what was opened.
std::string kindOf(mode_t mode) {
    if (S_ISLNK(mode)) return "is a symbolic link";
    if (S_ISFIFO(mode)) return "is a fifo";
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device";
    if (S_ISSOCK(mode)) return "is a socket";
    return "is not a regular file";
}

// A name nobody can guess ahead, so a link planted for the temporary file is never there.
std::string uniqueSuffix() {
    // The seed is made once per process and the counter sets calls apart, also across threads. The
    // multiplier is odd, so different counter values give different generator seeds.
    static std::atomic<unsigned> serial{0};
    static const std::uint64_t seed = [] {
        std::random_device rd;
        return (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^
               static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }();
    std::mt19937_64 gen(seed + serial.fetch_add(1) * 0x9E3779B97F4A7C15ULL);
    static const char* hex = "0123456789abcdef";
    // Names are appended piece by piece: GCC 12 at -O3 warns (-Wrestrict, a false alarm) on
    // "." + string + "." and treats that as an error in the test builds.
    std::string s = ".";
    s += std::to_string(::getpid());
    s += '.';
    for (int i = 0; i < 12; ++i)
        s += hex[gen() & 15];
    return s;
}

// A write may take only part of the bytes: if 4 of 10 are taken, the next turn offers the other 6.
// On failure errno holds the reason; a zero result sets none, so EIO stands in.
bool writeAll(int fd, std::string_view bytes) {
    std::size_t put = 0;
    while (put < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + put, bytes.size() - put);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        put += static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

FileRead readRegularFile(const std::string& path, ReadOptions options) {
    FileRead r;
    // Non-blocking: opening a fifo for reading would otherwise wait for a writer forever.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC;
    if (!options.followLinks) flags |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(path.c_str(), flags);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT) {
            r.status = FileRead::Status::Missing;
            r.error = "does not exist";
        } else if (err == ELOOP && !options.followLinks) {
            r.status = FileRead::Status::NotRegular;
            r.error = "is a symbolic link";
        } else {
            r.status = FileRead::Status::Failed;
            r.error = std::string("cannot be opened (") + std::strerror(err) + ")";
        }
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // The status stays at its default, Failed, here and when a read fails below.
        r.error = std::string("cannot be read (") + std::strerror(errno) + ")";
        ::close(fd);
        return r;
    }
    if (!S_ISREG(st.st_mode)) {
        r.status = FileRead::Status::NotRegular;
        r.error = kindOf(st.st_mode);
        ::close(fd);
        return r;
    }
    const std::string tooLarge = "is larger than " + std::to_string(options.maxBytes) + " bytes";
    if (static_cast<std::uintmax_t>(st.st_size) > options.maxBytes) {
        r.status = FileRead::Status::TooLarge;
        r.error = tooLarge;
        ::close(fd);
        return r;
    }
    // One byte past the cap tells a file that grew after the look from one that fits.
    const std::size_t want =
        options.maxBytes == static_cast<std::size_t>(-1) ? options.maxBytes : options.maxBytes + 1;
    // One byte more than the reported size lets the end show without growing the buffer. For a
    // 33-byte file and a cap of 64, want is 65 and the buffer 34: one read gets 33 bytes, the next
    // gets 0 and ends the loop.
    std::string bytes(std::min<std::size_t>(want, static_cast<std::size_t>(st.st_size) + 1), '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == bytes.size()) {
            // A buffer full at want already holds more than the cap, so reading stops here and the
            // check after the loop reports TooLarge.
            if (bytes.size() >= want) break;
            bytes.resize(std::min(want, bytes.size() * 2 + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            r.error = std::string("cannot be read (") + std::strerror(errno) + ")";
            ::close(fd);
            return r;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (got > options.maxBytes) {
        r.status = FileRead::Status::TooLarge;
        r.error = tooLarge;
        return r;
    }
    bytes.resize(got);
    r.bytes = std::move(bytes);
    r.status = FileRead::Status::Ok;
    return r;
}

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         WriteOptions options) {
    namespace fs = std::filesystem;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        error = kindOf(st.st_mode) + "; not written over";
        return false;
    }
    const fs::path target(path);
    // The temporary file must share the target's folder because rename cannot cross file systems.
    // A bare name such as "ids" has no parent, hence ".".
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    int fd = -1;
    std::string tmp;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        std::string name = ".";
        name += target.filename().string();
        name += uniqueSuffix();
        name += ".tmp";
        tmp = (folder / name).string();
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                    static_cast<mode_t>(options.mode));
        // Only a taken name or an interrupted call is worth another try with a fresh suffix. Any
        // other error ends the loop with errno intact for the message below.
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = writeAll(fd, bytes);
    // Kept at once, since the close and unlink that follow may change errno.
    int err = ok ? 0 : errno;
    // The content must reach the disk before the rename, or a power cut could leave the new name
    // on an incomplete file.
    if (ok && options.durable && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Close can report a write error that came late; an earlier error is kept in preference to it.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    // Looked at once more just before: a device node put there meanwhile is still not replaced.
    if (ok && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        ::unlink(tmp.c_str());
        error = kindOf(st.st_mode) + "; not written over";
        return false;
    }
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        error = std::strerror(err ? err : EIO);
        return false;
    }
    // The rename is a change to the folder, so the folder is synced too for the new entry to
    // survive a power cut.
    if (options.durable) {
        const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
    return true;
}

} // namespace eng
