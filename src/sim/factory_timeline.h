// FactoryTimeline: the factory chain's output per 2-minute window of a
// laundry-sim run. The runner calls Sample after every step; twice a
// simulated second it reads the stations' totals (parts made, boxes packed,
// boxes the trucks swallowed, cash bundles they threw out) and adds what is
// new to the window of that moment. Totals survive scene changes: stations
// that go away keep what they made.
#pragma once
#include <array>
#include <vector>

class FactoryTimeline {
public:
    static constexpr double kWindowSeconds = 120.0;
    static constexpr double kSampleSeconds = 0.5;

    enum Count { PartsMade, BoxesPacked, BoxesShipped, TruckBundles, kCounts };
    using Counts = std::array<long long, kCounts>;

    static FactoryTimeline& Current();

    void Reset();
    void Sample(double simSeconds);
    // Takes in what the stations made since the last sample (into that sample's window).
    void Flush() { Take(lastSampleAt_); }

    // Whether any factory station was seen during the run.
    bool SawFactory() const { return sawFactory_; }
    const std::vector<Counts>& PerWindow() const { return perWindow_; }
    Counts Totals() const;
    // Totals with what the loaded stations made since the last sample, the windows untouched.
    Counts RunTotals() const;

    // The loaded stations' totals now.
    static Counts StationTotals(bool* anyStation = nullptr);

private:
    void Take(double simSeconds);

    double nextSample_ = 0;
    double lastSampleAt_ = 0;
    bool sawFactory_ = false;
    Counts seen_{};  // the stations of now, at the last sample
    std::vector<Counts> perWindow_;
};
