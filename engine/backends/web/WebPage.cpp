#include "engine/backends/web/WebPage.hpp"

#include <SDL.h>

#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

namespace {
eng::web::PageHooks& hooks() {
    static eng::web::PageHooks h;
    return h;
}

// What keeps the game from the player's eyes: the page hidden (another app, the screen off), or
// the phone held upright, where the page shows a picture asking to turn it instead of the game.
struct Cover {
    bool hidden = false, turned = false;
    bool covered() const { return hidden || turned; }
};
Cover& cover() {
    static Cover c;
    return c;
}

// The window backend hears of the page hidden and shown through SDL's own visibility events; a
// phone turned upright looks the same to it. Shown again while still upright is not shown.
void sendWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
}

void coverChanged() {
    if (hooks().covered) hooks().covered(cover().covered(), cover().hidden);
}
} // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void grubbly_page_back() {
    if (hooks().back) hooks().back();
}
EMSCRIPTEN_KEEPALIVE void grubbly_page_visibility(int hidden) {
    cover().hidden = hidden != 0;
    coverChanged();
}
EMSCRIPTEN_KEEPALIVE void grubbly_page_turned(int turned) {
    Cover& c = cover();
    if (c.turned == (turned != 0)) return;
    c.turned = turned != 0;
    if (!c.hidden) sendWindowEvent(c.turned ? SDL_WINDOWEVENT_HIDDEN : SDL_WINDOWEVENT_SHOWN);
    coverChanged();
}
}

// clang-format off
EM_JS(void, grubbly_install_page_hooks, (), {
    // One extra history entry that the back button pops: the game hears "back" and stays.
    history.pushState({ grubbly: true }, "");
    addEventListener("popstate", () => {
        history.pushState({ grubbly: true }, "");
        _grubbly_page_back();
    });
    document.addEventListener("visibilitychange", () => {
        _grubbly_page_visibility(document.visibilityState === "hidden" ? 1 : 0);
    });
    // Browsers let sound start only from an input that counts as the player's consent: the end
    // of a touch, a click, a key. A touch's start does not, so resuming there (as SDL's own
    // hook does, once) stays silent on phones. Ask on every such input until it plays.
    const wake = () => {
        const ctx = Module.SDL2 && Module.SDL2.audioContext;
        if (ctx && ctx.state === "suspended" && document.visibilityState === "visible" && !Module.grubblyTurned)
            ctx.resume().catch(() => {});
    };
    for (const name of ["pointerup", "touchend", "mousedown", "keydown", "click"])
        document.addEventListener(name, wake, true);

    // A phone held upright: the page shows its "turn your phone" picture (shell.html's CSS, on
    // the same query) and the game is covered.
    const upright = matchMedia("(orientation: portrait) and (pointer: coarse)");
    const turned = () => {
        Module.grubblyTurned = upright.matches;
        _grubbly_page_turned(upright.matches ? 1 : 0);
    };
    if (upright.addEventListener) upright.addEventListener("change", turned);
    else upright.addListener(turned);
    turned();

    // The first touch (a phone's or a tablet's, not a mouse's click on a desktop): the whole
    // screen, held sideways, where the browser allows either. An installed app that starts in
    // full screen only locks. What happened is kept for tests.
    const phone = Module.grubblyPhone = { fullscreen: "not asked", orientation: "not asked" };
    let asked = false;
    const lock = () => {
        const o = screen.orientation;
        if (!o || !o.lock) { phone.orientation = "unsupported"; return; }
        o.lock("landscape").then(() => { phone.orientation = "locked"; },
                                 (e) => { phone.orientation = "refused: " + e.name; });
    };
    document.addEventListener("touchend", () => {
        if (asked) return;
        asked = true;
        const root = document.documentElement;
        const full = root.requestFullscreen || root.webkitRequestFullscreen;
        if (document.fullscreenElement || document.webkitFullscreenElement) {
            phone.fullscreen = "already";
            lock();
        } else if (!full) {
            phone.fullscreen = "unsupported";
            lock();
        } else {
            Promise.resolve(full.call(root, { navigationUI: "hide" })).then(
                () => { phone.fullscreen = "on"; lock(); },
                (e) => { phone.fullscreen = "refused: " + e.name; lock(); });
        }
    }, true);

    // The screen kept on while the game asks: a wake lock, which the browser drops when the page
    // is hidden; it is asked for again when the page is shown if the game still wants it.
    const awake = Module.grubblyAwake = { wanted: false, lock: null, asking: false, state: "off" };
    awake.apply = () => {
        const want = awake.wanted && document.visibilityState === "visible";
        if (want && !awake.lock && !awake.asking) {
            if (!(navigator.wakeLock && navigator.wakeLock.request)) { awake.state = "unsupported"; return; }
            awake.asking = true;
            navigator.wakeLock.request("screen").then((l) => {
                awake.asking = false;
                awake.lock = l;
                awake.state = "held";
                l.addEventListener("release", () => {
                    if (awake.lock === l) { awake.lock = null; awake.state = "off"; }
                });
                awake.apply(); // the game may have let go meanwhile
            }, (e) => {
                awake.asking = false;
                if (awake.state !== "refused: " + e.name) console.warn("grubbly: the screen may dim:", e.name);
                awake.state = "refused: " + e.name;
            });
        } else if (!want && awake.lock) {
            const l = awake.lock;
            awake.lock = null;
            awake.state = "off";
            l.release().catch(() => {});
        }
    };
    document.addEventListener("visibilitychange", awake.apply);
});

EM_JS(void, grubbly_keep_screen_on, (int on), {
    const awake = Module.grubblyAwake;
    if (!awake) return;
    awake.wanted = on !== 0;
    awake.apply();
});

EM_JS(void, grubbly_show_notice, (const char* title, const char* text, int tapReloads), {
    let box = document.getElementById("notice");
    if (!box) {
        box = document.createElement("div");
        box.id = "notice";
        document.body.appendChild(box);
    }
    box.replaceChildren();
    const h = document.createElement("h1");
    h.textContent = UTF8ToString(title);
    const p = document.createElement("p");
    p.textContent = UTF8ToString(text);
    box.append(h, p);
    box.hidden = false;
    if (tapReloads) box.onclick = () => location.reload();
});

EM_JS(char*, grubbly_address_query, (), {
    const out = {};
    new URLSearchParams(location.search).forEach((v, k) => { out[k] = v; });
    return stringToNewUTF8(JSON.stringify(out));
});

EM_JS(int, grubbly_prefers_japanese, (), {
    return (navigator.language || "").toLowerCase().startsWith("ja") ? 1 : 0;
});

EM_JS(void, grubbly_mark_first_frame, (), {
    if (Module.grubblyFirstFrameMs !== undefined) return;
    Module.grubblyFirstFrameMs = performance.now();
    console.log("grubbly: first frame " + Math.round(Module.grubblyFirstFrameMs) + " ms");
});

EM_JS(void, grubbly_mark, (const char* what), {
    console.log("grubbly: " + UTF8ToString(what));
});

EM_JS(void, grubbly_pause_audio, (int paused), {
    const ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (!ctx) return;
    if (paused) ctx.suspend().catch(() => {});
    else ctx.resume().catch(() => {});
});
// clang-format on

namespace eng::web {

void installPageHooks(PageHooks h) {
    hooks() = std::move(h);
    grubbly_install_page_hooks();
}

void showNotice(const std::string& title, const std::string& text, bool tapReloads) {
    grubbly_show_notice(title.c_str(), text.c_str(), tapReloads ? 1 : 0);
}

std::vector<std::string> addressFlags() {
    char* raw = grubbly_address_query();
    const auto query = nlohmann::json::parse(raw ? raw : "", nullptr, false);
    std::free(raw);
    std::vector<std::string> flags;
    if (!query.is_object()) return flags;
    // The screen is the browser's and the folder is the page's: those are not the address's to set.
    for (const char* name : {"locale", "seed", "now", "model", "platform"}) {
        const auto it = query.find(name);
        if (it != query.end() && it->is_string())
            flags.push_back(std::string("--") + name + "=" + it->get<std::string>());
    }
    return flags;
}

bool prefersJapanese() {
    return grubbly_prefers_japanese() != 0;
}

void markFirstFrame() {
    grubbly_mark_first_frame();
}

void mark(const std::string& what) {
    grubbly_mark(what.c_str());
}

void pauseAudio(bool paused) {
    grubbly_pause_audio(paused ? 1 : 0);
}

void keepScreenOn(bool on) {
    grubbly_keep_screen_on(on ? 1 : 0);
}

namespace {
int pageEvents(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 1;
    switch (e->window.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        return 0;
    case SDL_WINDOWEVENT_SHOWN:
        return cover().turned ? 0 : 1;
    default:
        return 1;
    }
}
} // namespace

void filterWindowEvents() {
    SDL_SetEventFilter(pageEvents, nullptr);
}

} // namespace eng::web
