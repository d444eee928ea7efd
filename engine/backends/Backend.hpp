#pragma once
// What the app drives: a window, or no window at all. Both draw the engine's stage with the same
// renderer; they differ in where time comes from and where pixels go. No SDL in this header.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;

constexpr double kFrameMs = 1000.0 / 60.0;

struct Capture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba; // row-major, 4 bytes a pixel, no padding
    // Pixel as 0xRRGGBBAA; 0 outside the picture.
    std::uint32_t at(int x, int y) const;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Headless: steps the clock by ms in frame steps. Window: runs real frames for ms of wall time.
    virtual void advance(double ms) = 0;
    // Draws the current frame at the device pixel size and returns its pixels.
    virtual Capture capture() = 0;
    // capture() written as a PNG; false (and logged) when it cannot be written.
    bool screenshot(const std::string& pngPath);
    // Plays until the game quits or the window closes (headless: a few frames). Returns the exit code.
    virtual int run() = 0;
    virtual bool isHeadless() const = 0;
    // The window's full screen (no window: always off).
    virtual bool fullScreen() const { return false; }
    virtual void setFullScreen(bool) {}
};

// No window: dummy video driver, software renderer on an RGBA surface of the device pixel size.
// The clock moves only through advance(). Returns null (logged) if SDL cannot start.
std::unique_ptr<Backend> makeHeadlessBackend(Engine& engine, int pixelWidth, int pixelHeight);
// A resizable high-DPI window showing a device screen of the given pixel size: it opens at 80% of
// the usable area of its display at that shape (at the device size itself when asked for one
// that fits), and the device screen is letterboxed into whatever shape it is given later.
// Returns null when no window can be shown (no display, no renderer), with the reason in words.
std::unique_ptr<Backend> makeWindowBackend(Engine& engine, int deviceWidth, int deviceHeight,
                                           bool exactSize = false, std::string* problem = nullptr);

bool writePng(const Capture& frame, const std::string& path);

} // namespace eng
