#pragma once
// The page around the game's canvas: the browser's back button, the page being hidden and shown
// or the phone turned upright, full screen and the landscape lock on the first touch, the screen
// kept on, a notice over the canvas, the address's options, and marks a test can wait for.
#include <functional>
#include <string>
#include <vector>

namespace eng::web {

struct PageHooks {
    std::function<void()> back; // the browser's back button (the page stays)
    // After the game was covered or uncovered: the page hidden or shown, or the phone turned
    // upright (the page then shows a picture asking to turn it) or back. The window backend hears
    // either as its window hidden or shown, and suspends and resumes the game.
    std::function<void(bool covered, bool hidden)> covered;
};
// Call once, after the SDL window exists (its own listeners must run first).
void installPageHooks(PageHooks hooks);
// The window's events as the page means them. Blur is not hiding: a page in view keeps playing
// while another window has the focus, so focus events are dropped; and the page shown again
// while the phone is upright does not show the game.
void filterWindowEvents();
// Keeps the screen on (a wake lock) while on and the page is shown; off lets it dim.
void keepScreenOn(bool on);

// Covers the canvas with a title and a line of text; a tap on it reloads the page when asked.
void showNotice(const std::string& title, const std::string& text, bool tapReloads);

// The address's options as command-line flags: "?locale=ja_JP&seed=3" -> "--locale=ja_JP",
// "--seed=3". Only the flags a page may set are passed on.
std::vector<std::string> addressFlags();
// The browser's preferred language is Japanese.
bool prefersJapanese();

// Logs "grubbly: first frame N ms" once (N since the page began to load) and keeps N for tests.
void markFirstFrame();
// Logs "grubbly: <what>" for a test waiting on the console.
void mark(const std::string& what);

// Pauses and restarts the page's audio output (SDL's audio context).
void pauseAudio(bool paused);

} // namespace eng::web
