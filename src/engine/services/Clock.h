#pragma once

namespace ostras {

/// The machine's two clocks. The date is for what the calendar decides (daily resets, offers, how long the hero was
/// away); the real seconds only measure frames and waits, and never go back when the date is changed. The game reads
/// them only through `Services::Clock()`, so that a test decides what time it is.
class Clock {
public:
    virtual ~Clock() = default;

    /// Now, UTC, as seconds since 1970-01-01 with a fraction.
    virtual double UtcNow() const = 0;
    /// Seconds from an arbitrary start, steadily increasing.
    virtual double RealSeconds() const = 0;
    /// Minutes that the device's wall clock runs ahead of UTC at `utc` (seconds since 1970): its time zone, with
    /// summer time where the zone keeps it. A time of day the player reads is UTC moved on by this.
    virtual int UtcOffsetMinutes(double utc) const = 0;
};

/// The clock of tests and play scripts: it stands still until it is moved on, and starts on a fixed date. Its zone
/// is UTC unless a test moves it.
class SteppedClock final : public Clock {
public:
    /// Monday 2 March 2026, 10:00 UTC: a morning, so that a day's reset is hours away.
    static constexpr double START = 1772445600.0;

    explicit SteppedClock(double utcStart = START) : _utc(utcStart) {}

    double UtcNow() const override { return _utc; }
    double RealSeconds() const override { return _real; }
    int UtcOffsetMinutes(double) const override { return _offsetMinutes; }
    void SetUtcOffsetMinutes(int minutes) { _offsetMinutes = minutes; }

    /// Moves both clocks on. A negative step does nothing: real time never goes back.
    void Advance(double seconds);

private:
    double _utc;
    double _real = 0.0;
    int _offsetMinutes = 0;
};

} // namespace ostras
