/*
 * Keeps zstd-packed pixel rasters as one file per master and requested size, behind a fixed header
 * that a load checks before it trusts the pixels. Both load and store first bring in the files of
 * earlier runs through a one-time folder scan, then record the use in an in-memory index. A store
 * ends by trimming that index and the folder, least recently used first. The mutex guards the
 * index, the running total and the counters, while packing, unpacking and file access for a raster
 * happen outside it.
 */
#include "engine/render/RasterCache.hpp"

#include <zstd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.hpp"
#include "engine/platform/Files.hpp"

namespace eng {
namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'G', 'R', 'R', 'C'};
// Checked for equality on load, so raising it turns every older file into a miss. Raise it
// whenever the header layout or the pixel format changes.
constexpr std::uint32_t kVersion = 1;
// Magic, version, key, content hash, width, height, flags, raw size, packed size: 52 bytes. The
// offsets read in load() and the order of writes in store() must both match this sum.
constexpr std::size_t kHeaderBytes = 4 + 4 + 8 + 8 + 4 + 4 + 4 + 8 + 8;
constexpr int kLevel = 1; // flat art packs 60-130x even at the fastest levels
// 32768. At this limit a raster is 32768 * 32768 * 4 = 2^32 bytes, one more than 32 bits can hold,
// hence the 64-bit size fields.
constexpr int kMaxSide = 1 << 15;
const char* const kSuffix = ".raster";

// Lowest byte first whatever the machine's own order: 0x01020304 is written as 04 03 02 01.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put64(std::string& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i)
        out += static_cast<char>((v >> (8 * i)) & 0xFF);
}
// Inverse of put32 and put64: starts at the highest byte and shifts down to p[0]. n may be at most
// 8.
std::uint64_t get(const unsigned char* p, int n) {
    std::uint64_t v = 0;
    for (int i = n - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// The requested size is part of the key, so "a|64x32" and "a|32x64" get separate files. The
// content hash is left out: an edited master maps to the same file and replaces it.
std::uint64_t keyHash(const std::string& master, int w, int h) {
    return hashBytes(master + '|' + std::to_string(w) + 'x' + std::to_string(h));
}

std::string hex16(std::uint64_t v) {
    // Sixteen digits and the terminating zero; padding keeps every name the same length.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(v));
    return buf;
}

} // namespace

RasterCache::RasterCache(std::string dir, std::size_t maxBytes) : dir_(std::move(dir)), maxBytes_(maxBytes) {}

std::string RasterCache::fileFor(const std::string& master, int w, int h) const {
    return (fs::path(dir_) / (hex16(keyHash(master, w, h)) + kSuffix)).string();
}

// The caller must hold mutex_. It also creates the folder, so it has to come before the first
// write.
void RasterCache::scanOnce() {
    if (scanned_) return;
    scanned_ = true;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    // Files left by earlier runs, oldest first, so trimming drops what was used longest ago.
    std::vector<std::pair<fs::file_time_type, std::pair<std::string, std::size_t>>> found;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Separate from ec, which controls the loop: trouble with one file must not end the whole
        // scan.
        std::error_code e2;
        if (name.size() <= 7 || name.compare(name.size() - 7, 7, kSuffix) != 0 || !it->is_regular_file(e2))
            continue;
        const auto size = it->file_size(e2);
        const auto when = it->last_write_time(e2);
        if (!e2) found.push_back({when, {name, static_cast<std::size_t>(size)}});
    }
    std::sort(found.begin(), found.end());
    for (const auto& [when, f] : found) {
        // Counter values follow the sorted order, so anything used in this run ranks as newer than
        // every file found here.
        files_[f.first] = Entry{f.second, ++useCounter_};
        total_ += f.second;
    }
}

// The caller must hold mutex_. A new entry starts at 0 bytes, so adding and replacing share one
// formula: with a total of 5000, a 1000-byte file rewritten as 1200 gives 5200.
void RasterCache::touch(const std::string& name, std::size_t bytes) {
    auto& e = files_[name];
    total_ = total_ - e.bytes + bytes;
    e.bytes = bytes;
    e.lastUse = ++useCounter_;
}

// The caller must hold mutex_. The file just stored has the highest counter and so is the last to
// go.
void RasterCache::trim() {
    if (total_ <= maxBytes_) return;
    std::vector<std::pair<std::uint64_t, std::string>> order;
    for (const auto& [name, e] : files_)
        order.emplace_back(e.lastUse, name);
    std::sort(order.begin(), order.end());
    // Down to three quarters, so a full cache does not trim on every store.
    for (const auto& [use, name] : order) {
        // With the default 96 MiB bound, removal starts above 96 MiB and stops at 72 MiB or less.
        if (total_ <= maxBytes_ / 4 * 3) break;
        std::error_code ec;
        fs::remove(fs::path(dir_) / name, ec);
        total_ -= files_[name].bytes;
        files_.erase(name);
    }
}

std::size_t RasterCache::totalBytes() {
    std::lock_guard<std::mutex> lock(mutex_);
    scanOnce();
    return total_;
}

std::optional<CachedRaster> RasterCache::load(const std::string& master, int w, int h,
                                              std::uint64_t contentHash) {
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return std::nullopt;
    const std::string path = fileFor(master, w, h);
    // No file this cache wrote is larger than its header and the packed bound of the largest
    // raster; a link (to /dev/zero, say), a fifo or a huge file planted here is simply not used.
    const FileRead file = readRegularFile(
        path, {.maxBytes = kHeaderBytes + ZSTD_compressBound(static_cast<std::size_t>(w) *
                                                             static_cast<std::size_t>(h) * 4)});
    if (!file.ok()) return std::nullopt;
    const std::string& data = file.bytes;
    // Must precede the fixed-offset reads below, and keeps the subtraction of the header size from
    // wrapping around.
    if (data.size() < kHeaderBytes) return std::nullopt;
    const auto* p = reinterpret_cast<const unsigned char*>(data.data());
    if (!std::equal(kMagic, kMagic + 4, data.data())) return std::nullopt;
    const auto version = static_cast<std::uint32_t>(get(p + 4, 4));
    const std::uint64_t key = get(p + 8, 8), content = get(p + 16, 8);
    const auto fw = static_cast<int>(get(p + 24, 4)), fh = static_cast<int>(get(p + 28, 4));
    const auto flags = static_cast<std::uint32_t>(get(p + 32, 4));
    const std::uint64_t raw = get(p + 36, 8), packed = get(p + 44, 8);
    // The key catches a file sitting under another raster's name, the content hash one made from
    // older master bytes. Checking raw against the sides before the resize keeps a damaged size
    // field from causing an arbitrary allocation.
    if (version != kVersion || key != keyHash(master, w, h) || content != contentHash || fw <= 0 || fh <= 0 ||
        fw > kMaxSide || fh > kMaxSide ||
        raw != static_cast<std::uint64_t>(fw) * static_cast<std::uint64_t>(fh) * 4 ||
        packed != data.size() - kHeaderBytes)
        return std::nullopt;
    CachedRaster r;
    r.width = fw;
    r.height = fh;
    r.opaque = (flags & 1) != 0;
    r.rgba.resize(static_cast<std::size_t>(raw));
    // The frame carries its own checksum, so damage inside the payload is caught here too.
    const std::size_t got = ZSTD_decompress(r.rgba.data(), r.rgba.size(), data.data() + kHeaderBytes,
                                            static_cast<std::size_t>(packed));
    if (ZSTD_isError(got) || got != r.rgba.size()) return std::nullopt;
    {
        // Only a raster that unpacked fully counts as used; a rejected file does not move up in
        // the order.
        std::lock_guard<std::mutex> lock(mutex_);
        scanOnce();
        touch(fs::path(path).filename().string(), data.size());
    }
    std::error_code ec;
    // The use counter is not saved, so the file time is what carries the order into the next run's
    // scan. A failure here is ignored, as the raster itself is good.
    fs::last_write_time(path, fs::file_time_type::clock::now(), ec); // used: the next run keeps it longer
    return r;
}

bool RasterCache::store(const std::string& master, int w, int h, std::uint64_t contentHash,
                        const CachedRaster& r) {
    // A buffer that does not match its sides is refused here, since load() would reject the
    // resulting file anyway.
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || r.width <= 0 || r.height <= 0 ||
        r.width > kMaxSide || r.height > kMaxSide ||
        r.rgba.size() != static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height) * 4)
        return false;
    std::string out;
    out.append(kMagic, 4);
    put32(out, kVersion);
    put64(out, keyHash(master, w, h));
    put64(out, contentHash);
    put32(out, static_cast<std::uint32_t>(r.width));
    put32(out, static_cast<std::uint32_t>(r.height));
    put32(out, r.opaque ? 1u : 0u);
    put64(out, r.rgba.size());
    const std::size_t packedAt = out.size();
    put64(out, 0); // packed size, filled in below
    // Room for the worst case, so incompressible pixels still fit; the excess is cut off once the
    // packed size is known.
    out.resize(kHeaderBytes + ZSTD_compressBound(r.rgba.size()));
    ZSTD_CCtx* cctx = ZSTD_createCCtx();
    if (!cctx) return false;
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, kLevel);
    ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
    const std::size_t packed = ZSTD_compress2(cctx, out.data() + kHeaderBytes, out.size() - kHeaderBytes,
                                              r.rgba.data(), r.rgba.size());
    ZSTD_freeCCtx(cctx);
    if (ZSTD_isError(packed)) return false;
    out.resize(kHeaderBytes + packed);
    // Overwrites the eight placeholder bytes in the same low-byte-first order as put64.
    for (int i = 0; i < 8; ++i)
        out[packedAt + static_cast<std::size_t>(i)] = static_cast<char>((packed >> (8 * i)) & 0xFF);

    const std::string path = fileFor(master, w, h);
    {
        // Released again before the write, so slow disk work does not hold up other threads using
        // the index.
        std::lock_guard<std::mutex> lock(mutex_);
        scanOnce();
    }
    // Written aside and renamed over, so a reader (or a crash) never sees half a file.
    std::string why;
    if (!writeFileAtomically(path, out, why)) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!warned_) logWarn("raster cache: cannot write in " + dir_ + ": " + why);
        warned_ = true;
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    touch(fs::path(path).filename().string(), out.size());
    trim();
    return true;
}

} // namespace eng
