#pragma once
// The save's files go through a thin layer over SQLite's own file layer that gives a lock release
// which failed (one EIO at one fcntl) a few more tries. Left as it is, SQLite keeps believing it
// holds that lock: each later read spends seconds in SQLite's own retries and ends in "locking
// protocol", for the rest of the run.
#include <string>

namespace grubbly {

// The name of the layer over `base` (empty: SQLite's default), registered on first use.
const char* retryingVfs(const std::string& base);

} // namespace grubbly
