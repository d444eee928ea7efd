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
} // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE void grubbly_page_back() {
    if (hooks().back) hooks().back();
}
EMSCRIPTEN_KEEPALIVE void grubbly_page_visibility(int hidden) {
    if (hooks().visibility) hooks().visibility(hidden != 0);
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
        if (ctx && ctx.state === "suspended" && document.visibilityState === "visible") ctx.resume().catch(() => {});
    };
    for (const name of ["pointerup", "touchend", "mousedown", "keydown", "click"])
        document.addEventListener(name, wake, true);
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

namespace {
int dropFocusEvents(void*, SDL_Event* e) {
    if (e->type != SDL_WINDOWEVENT) return 1;
    return e->window.event != SDL_WINDOWEVENT_FOCUS_LOST && e->window.event != SDL_WINDOWEVENT_FOCUS_GAINED;
}
} // namespace

void ignoreFocusChanges() {
    SDL_SetEventFilter(dropFocusEvents, nullptr);
}

} // namespace eng::web
