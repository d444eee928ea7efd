/*
 * Moves the save between an in-memory folder and IndexedDB and keeps other tabs away from it. The
 * script functions start work that finishes later and leave its outcome on the page's Module
 * object, where the C++ side polls it. The calls need an order: claimSave() until claim() gives
 * Held, loadSave() until load() stops being Pending, then writes, and releaseSave() last.
 * loadSave() does not look at the claim itself, so the caller has to.
 */
#include "engine/backends/web/WebStorage.hpp"

#include <emscripten.h>

// clang-format off
EM_JS(void, grubbly_claim_save, (), {
    const name = "grubbly-save";
    Module.grubblyClaim = "pending";
    const heartbeat = () => {
        // Without Web Locks (a page served over plain http to another machine): a note in
        // localStorage that the holder renews. Hidden tabs renew about once a minute.
        const slot = "grubbly-save-holder";
        const me = Math.random().toString(36).slice(2);
        const read = () => { try { return JSON.parse(localStorage.getItem(slot) || "null"); } catch (e) { return null; } };
        try {
            const other = read();
            // The limit outlasts the slow renewal of a hidden tab: a note 60 seconds old still
            // blocks this tab, one 80 seconds old counts as abandoned and is taken over.
            if (other && Date.now() - other.at < 75000) { Module.grubblyClaim = "elsewhere"; return; }
            const beat = () => localStorage.setItem(slot, JSON.stringify({ id: me, at: Date.now() }));
            beat();
            const timer = setInterval(beat, 1000);
            // Compares ids first, so that a note another tab has written since stays in place.
            const leave = () => { const o = read(); if (o && o.id === me) localStorage.removeItem(slot); };
            addEventListener("pagehide", leave);
            Module.grubblyUnlock = () => { clearInterval(timer); leave(); };
        } catch (e) {
            // Reached when localStorage throws, for instance on the first beat(). The claim is
            // still granted below, so the game starts without this guard.
            console.warn("grubbly: no way to keep a second tab off the save here");
        }
        Module.grubblyClaim = "held";
    };
    if (!(navigator.locks && navigator.locks.request)) return heartbeat();
    navigator.locks.request(name, { ifAvailable: true }, (lock) => {
        if (!lock) { Module.grubblyClaim = "elsewhere"; return; }
        Module.grubblyClaim = "held";
        return new Promise((resolve) => { Module.grubblyUnlock = resolve; });
    }).catch(heartbeat);
});

// A claim not yet asked for and one still waiting both give 0, which claim() reports as Pending.
EM_JS(int, grubbly_claim_state, (), {
    return { held: 1, elsewhere: 2 }[Module.grubblyClaim] || 0;
});

// write() does nothing until the state is "loaded", so a failed or unfinished load cannot replace
// the stored save with an empty folder. While a sync runs, further calls only set `again`: three
// of them lead to one more sync. That sync sets `busy` before the idle list is looked at, so
// whenIdle() callbacks wait for it too.
EM_JS(void, grubbly_load_save, (const char* rootPtr), {
    const root = UTF8ToString(rootPtr);
    const save = { state: "pending", busy: false, again: false, writes: 0, idle: [] };
    save.whenIdle = (fn) => { if (save.busy) save.idle.push(fn); else fn(); };
    Module.grubblySave = save;
    const unavailable = (why) => {
        console.warn("grubbly: the browser's storage is not available, progress lasts only this visit:", why);
        save.state = "unavailable";
    };
    save.write = () => {
        if (save.state !== "loaded") return;
        if (save.busy) { save.again = true; return; }
        save.busy = true;
        FS.syncfs(false, (err) => {
            save.busy = false;
            if (err) console.warn("grubbly: the save could not be written to the browser's storage:", err);
            else save.writes++;
            if (save.again) { save.again = false; save.write(); }
            if (!save.busy) save.idle.splice(0).forEach((fn) => fn());
        });
    };
    try {
        // Either call can throw, which ends in "unavailable". In the syncfs calls, true reads
        // IndexedDB into memory and false writes memory out.
        FS.mkdir(root);
        FS.mount(IDBFS, {}, root);
    } catch (e) { return unavailable(e); }
    FS.syncfs(true, (err) => {
        if (err) return unavailable(err);
        const db = IDBFS.dbs && IDBFS.dbs[root];
        if (db && !db.grubblyStrict) {
            // IDBFS keeps this connection and opens its later transactions on it, so wrapping the
            // method here reaches every later write. Strict durability asks the browser to report
            // completion only once the data is flushed to disk; if the call with options throws,
            // the plain one is used.
            const plain = db.transaction.bind(db);
            db.transaction = (stores, mode) => {
                try { return plain(stores, mode, { durability: "strict" }); } catch (e) { return plain(stores, mode); }
            };
            db.grubblyStrict = true;
        }
        if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
        addEventListener("visibilitychange", () => { if (document.visibilityState === "hidden") save.write(); });
        save.state = "loaded";
    });
});

EM_JS(int, grubbly_load_state, (), {
    const s = Module.grubblySave;
    return !s ? 0 : ({ loaded: 1, unavailable: 2 }[s.state] || 0);
});

// Before loadSave() there is no save object and the request is dropped.
EM_JS(void, grubbly_write_save, (), {
    if (Module.grubblySave) setTimeout(Module.grubblySave.write, 0);
});

// The lock goes only after the last sync has ended, so the next tab cannot read a half-written
// folder. With nothing loaded there is nothing to write and it goes at once. grubblyUnlock either
// resolves the promise that holds the Web Lock or stops the heartbeat; clearing it makes a second
// release do nothing.
EM_JS(void, grubbly_release_save, (), {
    const release = () => { if (Module.grubblyUnlock) { Module.grubblyUnlock(); Module.grubblyUnlock = null; } };
    const save = Module.grubblySave;
    if (!save || save.state !== "loaded") return release();
    setTimeout(() => { save.write(); save.whenIdle(release); }, 0);
});
// clang-format on

namespace eng::web {

void claimSave() {
    grubbly_claim_save();
}

Claim claim() {
    switch (grubbly_claim_state()) {
    case 1:
        return Claim::Held;
    case 2:
        return Claim::Elsewhere;
    default:
        return Claim::Pending;
    }
}

void loadSave() {
    grubbly_load_save(kDataRoot);
}

Load load() {
    switch (grubbly_load_state()) {
    case 1:
        return Load::Loaded;
    case 2:
        return Load::Unavailable;
    default:
        return Load::Pending;
    }
}

void writeSaveThrough() {
    grubbly_write_save();
}

void releaseSave() {
    grubbly_release_save();
}

} // namespace eng::web
