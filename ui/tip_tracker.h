// When the hover tip shows and hides: the pointer's rest, suppression by keys and clicks until the
// pointer moves with nothing held, staleness after 30 s, and where a tip of a given size is placed.
// Window-free, on a millisecond clock the caller passes in.
#pragma once

#include <cstdint>

#include "ui/ui_geometry.h"

class CTipTracker {
public:
    static constexpr std::uint64_t kRestMs = 300;
    static constexpr std::uint64_t kStaleMs = 29999;

    enum class TickAction { None, HideIfStale, AskSources };

    CTipTracker(UiPoint pointer, std::uint64_t now) : m_lastPointer(pointer), m_lastChange(now) {}

    // One timer tick: a moved pointer is remembered; over a visible tip the caller checks staleness; after
    // a rest of 300 ms without suppression the tip sources are asked.
    TickAction OnTick(UiPoint pointer, std::uint64_t now, bool visible);
    // A pointer move seen by the event filter; true when a visible tip is to hide. nothingHeld lifts the
    // suppression.
    bool OnPointerMove(UiPoint pointer, bool nothingHeld, std::uint64_t now);
    // A key, click or wheel: suppresses tips; a visible tip is to hide.
    void OnInput(std::uint64_t now);
    // True when a tip shown more than 29,999 ms ago is to hide; it then stays suppressed.
    bool IsStale(std::uint64_t now, bool visible);
    void OnShown(std::uint64_t now) { m_lastChange = now; }

    bool IsSuppressed() const { return m_suppressed; }

private:
    UiPoint m_lastPointer;
    std::uint64_t m_lastChange;
    bool m_suppressed = false;
};

// The top-left corner of a tip of the given size for an anchor: right of the anchor unless it would pass
// the monitor's right edge less 25 pixels; offset below the anchor, or above it near the monitor's
// bottom; never left of or above 0.
UiPoint PlaceTipWindow(UiPoint anchor, std::int32_t offset, UiSize size, const UiRect& monitor);
