/*
 * Runs the level's earthquakes. initialize gathers the tagged buildings and the round clock on
 * "Timer", draws how many quakes the round gets, works out the length of each draw window and
 * draws the first quake time. update compares the clock's elapsed time with next_quake, then
 * counts and fires each quake that is due and draws the next time from a window opening two
 * spacings later. A quake walks the building handles gathered at initialize. Without a clock, no
 * time is drawn and update does nothing.
 */
#include "hazards/hazard_earthquake.h"

#include "flow/gameloop.h"
#include "hazards/earthquake_drop.h"
#include "materials/building.h"
#include "player/missing_object_report.h"

#include <corvane/core/game_object.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <climits>
#include <string>

RTTI_DEFINE_TYPE(HazardEarthquake, core::Component);
PROPERTY_REGISTER(HazardEarthquake)
{
    using E = HazardEarthquake;
    property::add_property(E::PROPERTIES, "mPossibleNumQuakes", &E::mPossibleNumQuakes);
    property::add_property(E::PROPERTIES, "mStartTimeOffset", &E::mStartTimeOffset);
    property::add_property(E::PROPERTIES, "mTimeBetweenQuakes", &E::mTimeBetweenQuakes);
    property::add_property(E::PROPERTIES, "mAmountDropped", &E::mAmountDropped);
    property::add_property(E::PROPERTIES, "TESTING", &E::TESTING);
    property::add_property(E::PROPERTIES, "mEnabled", &E::mEnabled);
}

namespace {
const char* const TIMER_NAME = "Timer";
} // namespace

void HazardEarthquake::initialize()
{
    // Gathered once: buildings tagged after initialize are never shaken.
    buildings = space().find_all(BUILDING_TAG);
    timer = space().find_object(TIMER_NAME);
    // A "Timer" object without a Gameloop counts as missing too.
    gameloop = timer ? timer->get<Gameloop>() : nullptr;
    if (!gameloop) {
        report_missing_object(TIMER_NAME, std::string("The level has no object \"") + TIMER_NAME +
                                              "\" with a round clock: the earthquakes never come.");
        return;
    }

    // No quake at all is a round without earthquakes; no window to share out either.
    const int most = static_cast<int>(std::min<std::uint32_t>(mPossibleNumQuakes, INT_MAX));
    quake_count = most > 0 ? static_cast<std::uint32_t>(random::Int(1, most)) : 0;
    // E.g. round 300, offset 30, spacing 30, 3 quakes, none done: 300 - (3 * 30 + 30) = 180,
    // shared by 3 gives windows of 60.
    window = window_for(gameloop->time_for_round, mStartTimeOffset, mTimeBetweenQuakes, quake_count, quakes_done);
    if (quake_count == 0)
        return;
    // The first window opens at the start offset, here [30, 90] in the example above.
    schedule_next(mStartTimeOffset + (quakes_done > 0 ? mTimeBetweenQuakes : 0.0f));
}

float HazardEarthquake::window_for(float round_time, float start_offset, float between, std::uint32_t count,
                                   std::uint32_t done)
{
    if (count == 0)
        return 0.0f;
    // min keeps the unsigned subtraction from wrapping when more are done than counted.
    const float left = static_cast<float>(count - std::min(done, count));
    const float spare = round_time - (left * between + start_offset);
    // E.g. round 100 with the same settings: 100 - 120 = -20, clamped to 0.
    return std::max(spare / static_cast<float>(count), 0.0f);
}

const Gameloop* HazardEarthquake::clock() const
{
    // The gameloop pointer is not owned, so the timer handle is checked first: once the Timer
    // object goes, the pointer is not used.
    return timer ? gameloop : nullptr;
}

void HazardEarthquake::schedule_next(float opens)
{
    // With a window of 0 the draw range collapses to its opening time.
    next_quake = random::Float(opens, opens + window);
}

void HazardEarthquake::update()
{
    const Gameloop* round = clock();
    if (!mEnabled || !round)
        return;
    const float now = round->elapsed;
    if (TESTING) {
        quake();
        TESTING = false;
        schedule_next(now + mTimeBetweenQuakes + (quakes_done > 0 ? mTimeBetweenQuakes : 0.0f));
    }
    // Once quake_count quakes are done, next_quake is no longer drawn.
    if (quakes_done < quake_count && next_quake <= now) {
        quakes_done += 1;
        quake();
        // E.g. a quake at 75 with spacing 30 opens the next window at 135.
        schedule_next(now + mTimeBetweenQuakes + mTimeBetweenQuakes);
    }
}

void HazardEarthquake::quake()
{
    // Handles whose object has gone are skipped, and so are tagged objects without a Building.
    for (const core::ObjectPtr& handle : buildings)
        if (core::GameObject* object = handle.get())
            if (auto* building = object->get<Building>())
                drop_delivered_materials(space(), *building, mAmountDropped);
}
