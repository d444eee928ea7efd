/*
 * Keeps finished transfers until deliver() runs their callbacks. A cancel reaches the batch being
 * delivered as well as the waiting list, through delivering_.
 */
#include "engine/net/HttpClient.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/Guard.hpp"

namespace eng {

void HttpDeliveries::add(int id, HttpCallback onDone, HttpResponse response) {
    waiting_.push_back({id, std::move(onDone), std::move(response)});
}

void HttpDeliveries::drop(int id) {
    waiting_.erase(
        std::remove_if(waiting_.begin(), waiting_.end(), [id](const Finished& f) { return f.id == id; }),
        waiting_.end());
    // Emptied, not erased: deliver() is still walking this vector by index.
    if (delivering_)
        for (auto& f : *delivering_)
            if (f.id == id) f.onDone = nullptr;
}

void HttpDeliveries::dropAll() {
    waiting_.clear();
    if (delivering_)
        for (auto& f : *delivering_)
            f.onDone = nullptr;
}

void HttpDeliveries::deliver() {
    if (waiting_.empty()) return;
    std::vector<Finished> ready;
    ready.swap(waiting_);
    auto* outer = delivering_;
    delivering_ = &ready;
    for (std::size_t i = 0; i < ready.size(); ++i) {
        // Moved out first, so a callback that cancels its own id does not destroy the function it
        // is running in.
        HttpCallback cb = std::move(ready[i].onDone);
        ready[i].onDone = nullptr;
        if (cb) guarded("http completion", [&] { cb(ready[i].response); });
    }
    delivering_ = outer;
}

} // namespace eng
