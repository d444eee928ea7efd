#pragma once
// Pictures made off the main thread: a few worker threads read or rasterise masters (through the
// disk cache when there is one) into plain RGBA pixels; the renderer turns those into textures on
// the main thread, which is the only thread that may touch the SDL renderer. A job the main thread
// needs at once and no worker has started yet is run by the main thread itself.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/AssetResolver.hpp"
#include "engine/render/RasterCache.hpp"

struct SDL_Surface;

namespace eng {

class AssetResolver;

// A surface's pixels as RGBA bytes without row padding, with its opaque flag; null if it fails.
std::shared_ptr<CachedRaster> rasterFromSurface(SDL_Surface* surface);

// The markup of an SVG master made to fill exactly w x h pixels: its root gets that width and
// height, a view box (its own, or one from its own size) and no preserved aspect ratio, so a box
// of another shape stretches it. Markup whose size cannot be read comes back unchanged.
std::string svgSizedTo(const std::string& svg, int w, int h);

// No colour or alpha modulation (0xRRGGBBAA).
constexpr std::uint32_t kNoModulation = 0xFFFFFFFFu;

struct RasterJob {
    // What to make: the logical path at exactly this pixel size (0 x 0: the master's own size), with
    // a steady tint and fade baked in (0xRRGGBBAA, as a software blitter modulates).
    std::string path;
    int w = 0, h = 0;
    std::uint32_t mod = kNoModulation;
    std::optional<ResolvedImage> resolved; // the file behind the path, found when submitted

    // Set once done() is true (read on the main thread after wait()).
    std::shared_ptr<CachedRaster> raster; // null: nothing could be made
    bool missing = false;                 // no file for the path
    std::string error;                    // why nothing could be made
    bool fromDisk = false;

    bool done() const { return finished.load(std::memory_order_acquire); }

    RasterJob() = default;
    RasterJob(const RasterJob&) = delete;
    RasterJob& operator=(const RasterJob&) = delete;
    ~RasterJob() {
        if (heldBy) heldBy->fetch_sub(heldBytes);
    }

  private:
    friend class RasterPool;
    bool started = false; // guarded by the pool's mutex
    std::atomic<bool> finished{false};
    // Counted among the pool's finished rasters until the job goes (the renderer has taken it).
    std::shared_ptr<std::atomic<size_t>> heldBy;
    size_t heldBytes = 0;
};

class RasterPool {
  public:
    // threads = 0: one fewer than the cores, at most four (the machine has other work to do);
    // negative: none, so jobs run where they are waited for or in runQueued() (a page without
    // threads).
    explicit RasterPool(const AssetResolver& resolver, int threads = 0);
    ~RasterPool(); // waits for jobs already running and the disk writes, drops the other jobs
    RasterPool(const RasterPool&) = delete;
    RasterPool& operator=(const RasterPool&) = delete;

    void setDiskCache(std::shared_ptr<RasterCache> cache);
    const std::shared_ptr<RasterCache>& diskCache() const { return cache_; }

    // urgent: needed by the frame being drawn, so ahead of warming work.
    std::shared_ptr<RasterJob> submit(const std::string& path, int w, int h, bool urgent,
                                      std::uint32_t mod = kNoModulation);
    // Blocks until the job is done; runs it on this thread if no worker has taken it yet.
    void wait(const std::shared_ptr<RasterJob>& job);
    // Jobs queued or running.
    size_t pending() const;
    // Blocks until every job and disk write asked for so far is done.
    void flush();
    // Without workers: runs queued jobs on this thread for about budgetMs.
    void runQueued(double budgetMs);
    int threads() const { return static_cast<int>(workers_.size()); }

    // What a job does, on whichever thread runs it: fills in the result. A fresh raster of a
    // master comes back with the task that writes it to the disk cache, which nobody waits for.
    static std::function<void()> make(RasterJob& job, const AssetResolver& resolver,
                                      const std::shared_ptr<RasterCache>& cache);

  private:
    // make() without the modulation.
    static std::function<void()> makeRaster(RasterJob& job, const AssetResolver& resolver,
                                            const std::shared_ptr<RasterCache>& cache);
    void run();
    // Called with the lock held; returns with it held.
    void execute(const std::shared_ptr<RasterJob>& job, std::unique_lock<std::mutex>& lock, bool onWorker);

    // Bytes of finished rasters whose jobs are still held: past kMaxHeldBytes a worker waits a
    // little for the main thread to take them before it starts another, so a cold screen's pictures
    // are not all in memory twice (as rasters and as textures) at once.
    static constexpr size_t kMaxHeldBytes = 16u << 20;
    std::shared_ptr<std::atomic<size_t>> held_ = std::make_shared<std::atomic<size_t>>(0);

    const AssetResolver& resolver_;
    std::shared_ptr<RasterCache> cache_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::deque<std::shared_ptr<RasterJob>> queue_;
    std::deque<std::function<void()>> writes_; // disk cache writes, after every job
    size_t running_ = 0, writing_ = 0;
    bool stopping_ = false;
    int flushing_ = 0; // callers of flush() waiting
    std::vector<std::thread> workers_;
};

} // namespace eng
