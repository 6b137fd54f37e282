#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>

#include <cstdint>
#include <vector>

class Gameloop;

// Earthquakes across the whole level: a random number of them at random times of the round,
// each making every team building drop some of its delivered materials at its safe spot. It
// times itself by the round clock on "Timer", so nothing happens while the clock stands.
//
// The n earthquakes of a round fall in windows: the first in [S, S + w], each later one in
// [t + 2B, t + 2B + w], t being the time of the one before, with S the start offset, B the
// time between quakes and w the round time left after S and n spacings, shared by n.
class HazardEarthquake : public core::Component {
    RTTI_DECLARE_TYPE(HazardEarthquake)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr int BUILDING_TAG = 7;

    void initialize() override;
    void update() override;

    // One earthquake: each building drops up to AmountDropped delivered materials.
    void quake();
    // The length of each window: the round time left after the start offset and the spacings
    // of the quakes still to come, shared by all of them. A round too short for its quakes
    // leaves no room to draw in (0): each then comes as its window opens.
    static float window_for(float round_time, float start_offset, float between, std::uint32_t count,
                            std::uint32_t done);

    std::uint32_t mPossibleNumQuakes = 3; // the round's quakes are drawn in 1 to this; 0: none
    float mStartTimeOffset = 30.0f;       // round seconds before the first window opens
    float mTimeBetweenQuakes = 30.0f;
    std::uint32_t mAmountDropped = 2; // per building and earthquake
    bool TESTING = false;             // set in the editor: one earthquake at once, not counted
    bool mEnabled = false;

    std::vector<core::ObjectPtr> buildings;
    Gameloop* gameloop = nullptr; // the round clock; not owned
    core::ObjectPtr timer;        // its object, which may go
    float next_quake = 0.0f;      // round time of the next counted earthquake
    float window = 0.0f;          // length of each window, never negative
    std::uint32_t quakes_done = 0;
    std::uint32_t quake_count = 0;

private:
    // The round clock, or null once it is gone.
    const Gameloop* clock() const;
    void schedule_next(float opens);
};
