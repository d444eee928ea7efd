#pragma once
// Reading and writing the small files the game keeps beside its save (ids, queues, caches,
// pictures) when anyone may have planted something in their place: a link to /dev/zero or to a
// file outside the folder, a fifo, a device node. A read never blocks, never follows a link (unless
// asked) and never takes more than its cap; a write never goes through a link and never replaces
// anything but a regular file.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

struct FileRead {
    enum class Status {
        Ok,
        Missing,    // nothing there
        NotRegular, // a link, fifo, device or folder: left alone
        TooLarge,   // more than the cap
        Failed,     // the system refused (see error)
    };
    Status status = Status::Failed;
    std::string bytes;
    // What happened, to follow the path in a log line: "does not exist", "is a fifo", "is larger
    // than 4096 bytes", "cannot be opened (Permission denied)".
    std::string error;
    bool ok() const { return status == Status::Ok; }
};

struct ReadOptions {
    std::size_t maxBytes = 1 << 20;
    bool followLinks = false; // a file the user names (a config, a script) may be a link
};

// The whole of a regular file of at most maxBytes.
FileRead readRegularFile(const std::string& path, ReadOptions options = {});

struct WriteOptions {
    bool durable = false; // fsync the file and its folder before saying yes
    unsigned mode = 0644; // the new file's permissions (less the umask)
};

// Writes bytes as the new content of path, whole or not at all: under a temporary name of its own
// in the same folder (created exclusively, never through a link), then renamed over path. Refuses
// when path is anything but a regular file or nothing (a link included). False with the reason in
// error when the file was not written; the old file is then as it was.
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error,
                         WriteOptions options = {});

} // namespace eng
