#include "engine/backends/sdl/RasterPool.hpp"

#include <SDL.h>
#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "engine/assets/AssetResolver.hpp"
#include "engine/assets/ImageProbe.hpp"
#include "engine/render/TurnedRaster.hpp"

namespace eng {
namespace {

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// The value of attribute `name` in a tag's text, and where it sits (quotes included); npos if absent.
std::string attribute(const std::string& tag, const std::string& name, size_t& at, size_t& len) {
    for (size_t i = tag.find(name); i != std::string::npos; i = tag.find(name, i + 1)) {
        const bool starts =
            i > 0 && (tag[i - 1] == ' ' || tag[i - 1] == '\t' || tag[i - 1] == '\n' || tag[i - 1] == '\r');
        size_t j = i + name.size();
        while (j < tag.size() && (tag[j] == ' ' || tag[j] == '\t' || tag[j] == '\n' || tag[j] == '\r'))
            ++j;
        if (!starts || j >= tag.size() || tag[j] != '=') continue;
        ++j;
        while (j < tag.size() && (tag[j] == ' ' || tag[j] == '\t' || tag[j] == '\n' || tag[j] == '\r'))
            ++j;
        if (j >= tag.size() || (tag[j] != '"' && tag[j] != '\'')) continue;
        const size_t end = tag.find(tag[j], j + 1);
        if (end == std::string::npos) break;
        at = i;
        len = end + 1 - i;
        return tag.substr(j + 1, end - j - 1);
    }
    at = std::string::npos;
    len = 0;
    return {};
}

// A plain length in user units ("90", "74.7", "90px"); 0 when it is anything else.
double plainLength(const std::string& v) {
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    if (end == v.c_str() || !(d > 0)) return 0;
    const std::string rest(end);
    return rest.empty() || rest == "px" ? d : 0;
}

// Resamples an RGBA raster to w x h (bilinear, as a scaled copy is drawn).
std::shared_ptr<CachedRaster> resampled(const std::shared_ptr<CachedRaster>& in, int w, int h) {
    if (!in || (in->width == w && in->height == h) || w <= 0 || h <= 0) return in;
    SDL_Surface* from =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(in->rgba.data()), in->width, in->height,
                                           32, in->width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    std::shared_ptr<CachedRaster> out;
    if (from && to && SDL_SoftStretchLinear(from, nullptr, to, nullptr) == 0) out = rasterFromSurface(to);
    if (from) SDL_FreeSurface(from);
    if (to) SDL_FreeSurface(to);
    return out ? out : in;
}

} // namespace

std::string svgSizedTo(const std::string& svg, int w, int h) {
    const size_t open = svg.find("<svg");
    if (open == std::string::npos || w <= 0 || h <= 0) return svg;
    const size_t close = svg.find('>', open);
    if (close == std::string::npos) return svg;
    std::string tag = svg.substr(open, close - open);
    size_t at = 0, len = 0;
    std::string viewBox = attribute(tag, "viewBox", at, len);
    const double ownW = plainLength(attribute(tag, "width", at, len));
    const double ownH = plainLength(attribute(tag, "height", at, len));
    if (viewBox.empty()) {
        if (!(ownW > 0) || !(ownH > 0)) return svg; // nothing says what the picture's box is
        char box[64];
        std::snprintf(box, sizeof box, "0 0 %g %g", ownW, ownH);
        viewBox = box;
    }
    for (const char* name : {"width", "height", "viewBox", "preserveAspectRatio"}) {
        attribute(tag, name, at, len);
        if (at != std::string::npos) tag.erase(at - 1, len + 1); // with the space before it
    }
    char sized[160];
    std::snprintf(sized, sizeof sized,
                  " width=\"%d\" height=\"%d\" viewBox=\"%s\" preserveAspectRatio=\"none\"", w, h,
                  viewBox.c_str());
    // The attributes that stay (namespaces, ...) keep their place after the element's name.
    std::string out = svg.substr(0, open);
    out += "<svg";
    out += sized;
    out += tag.substr(4);
    out += svg.substr(close);
    return out;
}

// Copies a surface into tightly packed RGBA. The caller keeps ownership of the surface; only a
// converted copy is freed here. Returns null for a null surface or a failed conversion.
std::shared_ptr<CachedRaster> rasterFromSurface(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_RGBA32
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    auto r = std::make_shared<CachedRaster>();
    r->width = rgba->w;
    r->height = rgba->h;
    const size_t row = static_cast<size_t>(rgba->w) * 4;
    r->rgba.resize(row * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    // A surface's pitch can be larger than width * 4, so rows are copied one at a time to leave
    // the padding out.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(r->rgba.data() + row * static_cast<size_t>(y),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                    row);
    SDL_UnlockSurface(rgba);
    if (rgba != s) SDL_FreeSurface(rgba);
    // No pixel lets anything through: such a picture can be copied without blending.
    r->opaque = true;
    // Alpha is the fourth byte of each pixel: indexes 3, 7, 11 and so on.
    for (size_t i = 3; i < r->rgba.size(); i += 4)
        if (r->rgba[i] != 255) {
            r->opaque = false;
            break;
        }
    return r;
}

RasterPool::RasterPool(const AssetResolver& resolver, int threads) : resolver_(resolver) {
#if defined(__GLIBC__)
    // Rasters are megabytes each, made on the workers and freed on the main thread. glibc raises
    // its threshold for giving such blocks their own mapping after the first is freed, and from
    // then on keeps them in the workers' heaps, which hardly ever shrink: a cold start's pictures
    // stayed resident twice over. A fixed threshold gives every large block back when it is freed,
    // at the price of fresh pages for each raster (a warm screen's pictures take longer to read).
    static const bool bounded = [] { return mallopt(M_MMAP_THRESHOLD, 256 * 1024) == 1; }();
    (void)bounded;
#endif
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    threads = -1; // a page without threads: the main thread runs every job itself
#endif
    if (threads < 0) return;
    if (threads == 0) threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 1, 4);
    for (int i = 0; i < threads; ++i)
        workers_.emplace_back([this] { run(); });
}

RasterPool::~RasterPool() {
    {
        // Set under the mutex, so a worker that has just checked its condition but is not yet
        // asleep cannot miss the wake-up.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    // The writes left are finished by the workers before they go.
    wake_.notify_all();
    for (auto& t : workers_)
        t.join();
}

void RasterPool::setDiskCache(std::shared_ptr<RasterCache> cache) {
    std::lock_guard<std::mutex> lock(mutex_);
    cache_ = std::move(cache);
}

std::shared_ptr<RasterJob> RasterPool::submit(const std::string& path, int w, int h, bool urgent,
                                              std::uint32_t mod) {
    auto job = std::make_shared<RasterJob>();
    job->path = path;
    job->w = w;
    job->h = h;
    job->mod = mod;
    // Looked up here, on the caller's thread: the resolver's language may change between frames.
    job->resolved = resolver_.resolveImage(path);
    if (!job->resolved) {
        make(*job, resolver_, nullptr);
        job->finished.store(true, std::memory_order_release);
        return job;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (urgent)
            queue_.push_front(job);
        else
            queue_.push_back(job);
    }
    wake_.notify_one();
    return job;
}

// A job still queued is pulled out and run on the calling thread, so the caller does not sit
// behind the jobs ahead of it. One already started is waited for. The started flag is read and set
// under the mutex, so a job is not run twice.
void RasterPool::wait(const std::shared_ptr<RasterJob>& job) {
    if (!job || job->done()) return;
    std::unique_lock<std::mutex> lock(mutex_);
    if (!job->started) {
        auto it = std::find(queue_.begin(), queue_.end(), job);
        if (it != queue_.end()) queue_.erase(it);
        execute(job, lock, false);
        return;
    }
    finished_.wait(lock, [&] { return job->done(); });
}

size_t RasterPool::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size() + running_;
}

// The budget is checked between jobs, so the last one may overrun: with 4 ms and jobs of 3 ms, the
// second starts at 3 and ends at 6. Waiting disk writes are then all done, whatever the budget.
void RasterPool::runQueued(double budgetMs) {
    const auto start = std::chrono::steady_clock::now();
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty() &&
           std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() <
               budgetMs) {
        auto job = std::move(queue_.front());
        queue_.pop_front();
        execute(job, lock, true);
    }
    while (!writes_.empty()) {
        auto write = std::move(writes_.front());
        writes_.pop_front();
        lock.unlock();
        write();
        lock.lock();
    }
}

void RasterPool::flush() {
    if (workers_.empty()) runQueued(1e9);
    std::unique_lock<std::mutex> lock(mutex_);
    // Whoever waits for everything takes nothing meanwhile: the workers must not wait for it.
    ++flushing_;
    wake_.notify_all();
    finished_.wait(lock, [&] { return queue_.empty() && running_ == 0 && writes_.empty() && writing_ == 0; });
    --flushing_;
}

void RasterPool::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty() || !writes_.empty(); });
        if (!stopping_ && !queue_.empty() && flushing_ == 0 && held_->load() > kMaxHeldBytes) {
            // Never for long: a raster nobody takes must not stop the others.
            wake_.wait_for(lock, std::chrono::milliseconds(20),
                           [&] { return stopping_ || flushing_ > 0 || held_->load() <= kMaxHeldBytes; });
            if (queue_.empty() && writes_.empty() && !stopping_) continue;
        }
        if (!stopping_ && !queue_.empty()) {
            auto job = std::move(queue_.front());
            queue_.pop_front();
            execute(job, lock, true);
        } else if (!writes_.empty()) {
            auto write = std::move(writes_.front());
            writes_.pop_front();
            ++writing_;
            lock.unlock();
            write();
            lock.lock();
            --writing_;
            finished_.notify_all();
        } else {
            return; // stopping, nothing left to write
        }
    }
}

void RasterPool::execute(const std::shared_ptr<RasterJob>& job, std::unique_lock<std::mutex>& lock,
                         bool onWorker) {
    job->started = true;
    ++running_;
    std::shared_ptr<RasterCache> cache = cache_;
    lock.unlock();
    std::function<void()> write = make(*job, resolver_, cache);
    if (job->raster) {
        job->heldBytes = job->raster->rgba.size();
        job->heldBy = held_;
        held_->fetch_add(job->heldBytes);
    }
    lock.lock();
    job->finished.store(true, std::memory_order_release);
    --running_;
    if (write && onWorker) ++writing_;
    finished_.notify_all();
    if (!write) return;
    if (onWorker) {
        lock.unlock();
        write();
        lock.lock();
        --writing_;
        finished_.notify_all();
    } else {
        // The main thread ran this one itself: the write is a worker's business.
        writes_.push_back(std::move(write));
        wake_.notify_one();
    }
}

std::function<void()> RasterPool::make(RasterJob& job, const AssetResolver& resolver,
                                       const std::shared_ptr<RasterCache>& cache) {
    std::function<void()> write = makeRaster(job, resolver, cache);
    if (job.raster && job.mod != kNoModulation) {
        // Baked from the plain pixels, which are what the disk cache keeps.
        job.raster = std::make_shared<CachedRaster>(modulated(
            *job.raster, static_cast<std::uint8_t>(job.mod >> 24), static_cast<std::uint8_t>(job.mod >> 16),
            static_cast<std::uint8_t>(job.mod >> 8), static_cast<std::uint8_t>(job.mod)));
    }
    return write;
}

std::function<void()> RasterPool::makeRaster(RasterJob& job, const AssetResolver&,
                                             const std::shared_ptr<RasterCache>& cache) {
    const auto& res = job.resolved;
    if (!res) {
        job.missing = true;
        job.error = "missing image " + job.path;
        return {};
    }
    SDL_Surface* s = nullptr;
    std::string bytes;
    std::uint64_t hash = 0;
    const bool sized = job.w > 0 && job.h > 0;
    const bool cacheable = cache && res->vector && sized;
    if (res->vector) {
        if (!readFile(res->file, bytes)) {
            job.missing = true;
            job.error = "cannot read image " + job.path;
            return {};
        }
        // Made to fill the box exactly, so it is drawn 1:1; the hash is of the markup rasterised.
        if (sized) bytes = svgSizedTo(bytes, job.w, job.h);
        if (cacheable) {
            hash = hashBytes(bytes);
            if (auto hit = cache->load(res->file, job.w, job.h, hash)) {
                job.raster = std::make_shared<CachedRaster>(std::move(*hit));
                job.fromDisk = true;
                return {};
            }
        }
        if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
            s = IMG_LoadSizedSVG_RW(rw, job.w, job.h); // does not close the stream
            SDL_RWclose(rw);
        }
    } else if (job.path.rfind("media/", 0) == 0 || isAcceptableOutsideImage(res->file)) {
        s = IMG_Load(res->file.c_str());
    } else {
        // A file from outside (a download) is decoded only when its header says it is a PNG or
        // JPEG of a sane size: a wrong or hostile file must not cost a huge allocation.
        job.missing = true;
        job.error = "refused image " + job.path + ": not a PNG or JPEG of a usable size";
        return {};
    }
    if (!s) {
        job.missing = true;
        job.error = "cannot load image " + job.path + ": " + IMG_GetError();
        return {};
    }
    job.raster = rasterFromSurface(s);
    SDL_FreeSurface(s);
    if (!job.raster) {
        job.error = "cannot convert image " + job.path;
        return {};
    }
    // A bitmap (a downloaded photo) is resampled to its box once, so it too is drawn 1:1.
    if (!res->vector && sized) job.raster = resampled(job.raster, job.w, job.h);
    if (!cacheable) return {};
    // The pixels are shared, not copied: the renderer only reads them too.
    std::shared_ptr<const CachedRaster> keep = job.raster;
    return [cache, file = res->file, w = job.w, h = job.h, hash, keep] {
        cache->store(file, w, h, hash, *keep);
    };
}

} // namespace eng
