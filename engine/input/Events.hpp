#pragma once
// Events the engine delivers. Positions are logical content points (the game's 480/512/568 x 320
// space), never window pixels.
#include <string>

namespace eng {

class DisplayObject;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

struct TouchEvent {
    TouchPhase phase = TouchPhase::Began;
    float x = 0, y = 0;              // where the finger is now
    float xStart = 0, yStart = 0;    // where this touch began
    int id = 0;                      // one id per finger for the life of the touch
    double time = 0;                 // virtual clock, ms
    DisplayObject* target = nullptr; // the object whose listener is being called

    const char* phaseName() const {
        switch (phase) {
        case TouchPhase::Began:
            return "began";
        case TouchPhase::Moved:
            return "moved";
        case TouchPhase::Ended:
            return "ended";
        case TouchPhase::Cancelled:
            return "cancelled";
        }
        return "";
    }
};

// A touch that began and ended close together on the same spot.
struct TapEvent {
    float x = 0, y = 0;
    int numTaps = 1;
    DisplayObject* target = nullptr;
};

// The mouse wheel turned over (x, y), in notches: dy > 0 turned away from the player (towards
// the start of a list), dx > 0 tilted right.
struct WheelEvent {
    float x = 0, y = 0;
    float dx = 0, dy = 0;
    DisplayObject* target = nullptr;
};

enum class KeyPhase { Down, Up };

struct KeyEvent {
    std::string keyName; // "back" for Escape and the Android back key
    KeyPhase phase = KeyPhase::Down;
};

enum class SystemEventType { Start, Suspend, Resume, Exit };

struct SystemEvent {
    SystemEventType type = SystemEventType::Start;
};

} // namespace eng
