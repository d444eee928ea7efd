#pragma once
// Rasters of vector masters kept on disk between runs, so a screen's first showing reads its
// pictures instead of rasterising them again. One file per master and pixel size; each file
// carries the hash of the master's bytes it was made from, so an edited master is never shown
// stale. A file that is damaged, truncated or from another version is ignored (and rewritten by
// the next store). The folder is kept under a size bound, least recently used files going first.
// Safe to use from several threads at once.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Hash.hpp" // hashBytes, for the master's bytes

namespace eng {

struct CachedRaster {
    int width = 0, height = 0;
    bool opaque = false;            // no pixel lets anything through
    std::vector<std::uint8_t> rgba; // row-major, 4 bytes a pixel, no padding
};

class RasterCache {
  public:
    // dir is created when missing; maxBytes bounds the files' total size.
    explicit RasterCache(std::string dir, std::size_t maxBytes = kDefaultMaxBytes);

    static constexpr std::size_t kDefaultMaxBytes = 96u << 20;

    // The raster of `master` (its resolved file) asked for at w x h, made from bytes hashing to
    // contentHash. Its own size may be smaller: a master keeps its proportions.
    std::optional<CachedRaster> load(const std::string& master, int w, int h, std::uint64_t contentHash);
    // Writes (or replaces) it; false when it could not be written (logged once).
    bool store(const std::string& master, int w, int h, std::uint64_t contentHash,
               const CachedRaster& raster);

    const std::string& dir() const { return dir_; }
    std::size_t totalBytes();
    // Where the raster of master at w x h lives (tests damage it).
    std::string fileFor(const std::string& master, int w, int h) const;

  private:
    struct Entry {
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0; // order of use: load or store
    };
    void scanOnce();
    void trim();
    void touch(const std::string& name, std::size_t bytes);

    std::string dir_;
    std::size_t maxBytes_;
    std::mutex mutex_;
    bool scanned_ = false, warned_ = false;
    std::map<std::string, Entry> files_; // file name -> size and last use
    std::size_t total_ = 0;
    std::uint64_t useCounter_ = 0;
};

} // namespace eng
