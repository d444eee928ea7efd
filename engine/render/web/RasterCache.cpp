// The browser's stand-in: its caches folder lives in memory for the page's lifetime, so a copy of
// every raster there would only double what the textures already hold. Nothing is kept.
#include "engine/render/RasterCache.hpp"

namespace eng {

RasterCache::RasterCache(std::string dir, std::size_t maxBytes) : dir_(std::move(dir)), maxBytes_(maxBytes) {}

std::string RasterCache::fileFor(const std::string&, int, int) const {
    return {};
}

std::optional<CachedRaster> RasterCache::load(const std::string&, int, int, std::uint64_t) {
    return std::nullopt;
}

bool RasterCache::store(const std::string&, int, int, std::uint64_t, const CachedRaster&) {
    return false;
}

std::size_t RasterCache::totalBytes() {
    return 0;
}

} // namespace eng
