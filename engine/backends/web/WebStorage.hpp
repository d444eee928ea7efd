#pragma once
// The save's folder in a browser: a folder of the compiler's in-memory file system, loaded from
// the page's IndexedDB before the game starts and written back after every committed change.
// One tab at a time may hold it: a second tab on the same origin is told the game is open
// elsewhere and touches nothing.
#include <string>

namespace eng::web {

// The folder the game's documents and caches live under.
inline constexpr const char* kDataRoot = "/grubbly";

enum class Claim { Pending, Held, Elsewhere };
enum class Load { Pending, Loaded, Unavailable };

// Asks for the save's lock (the Web Locks API, else a heartbeat in localStorage); the answer
// comes later, read it with claim().
void claimSave();
Claim claim();

// Mounts kDataRoot on IndexedDB and reads it in; the answer comes later, read it with load().
// Unavailable storage (a private window that refuses IndexedDB) leaves an empty folder in memory.
void loadSave();
Load load();

// Writes the folder to IndexedDB soon (after the current frame). Calls while a write runs fold
// into one more write when it ends.
void writeSaveThrough();

// The game has closed: writes the folder a last time, then lets another tab have it.
void releaseSave();

} // namespace eng::web
