#pragma once

#include "framework/registration.h"

#include <corvane/collision/collision_event.h>
#include <corvane/collision/collision_group_handle.h>
#include <corvane/core/object_ptr.h>

#include <array>
#include <cstdint>
#include <vector>

// The mole moves in and out of the ground: it rises and stays up until a player's hit sends
// it down; it waits underground, then comes up in a random dig area of the building that the
// hitter's counter names, rising again. While up or rising it starts an earthquake once its
// time has come (or "test" asks for one).
class DiggingState : public SM::State {
    RTTI_DECLARE_TYPE(DiggingState)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr int DIG_AREA_TAG = 0;
    static constexpr int PLAYER_TAG = 2;
    // The building index of an area that belongs to no counted building.
    static constexpr std::uint32_t NO_BUILDING = 4;
    static constexpr std::size_t COUNTED_BUILDINGS = 4;

    // A dig area and the building it belongs to.
    struct Area {
        core::ObjectPtr object; // its live local position and scale are read; may go
        std::uint32_t building = NO_BUILDING;
    };

    void initialize() override;
    void enter() override;
    void update() override;

    void on_collision_started(const collision::CollisionStarted& event);

    // The area with the index of its nearest building.
    Area classify_area(const core::GameObject& area) const;
    // One update of the rise, the dive, the wait underground or the move elsewhere.
    void move();

    float mUndergroundTime = 2.0f;
    float mGetOutTime = 1.0f; // seconds of the rise, and of the dive
    float minOffset = -1.0f;  // low height, underground, from the rest height
    float maxOffset = 1.0f;   // high height, surfaced, from the rest height
    float mTimeTillEarthquake = 25.0f;
    collision::CollisionGroupHandle mOtherGroupShouldHave; // the dig areas' group
    bool test = false; // set in the editor: an earthquake at the next chance
    // Per player, the building index + 1 near which the mole comes up after that player's hit.
    std::uint32_t mPlayer1CounterTo = 0;
    std::uint32_t mPlayer2CounterTo = 0;
    std::uint32_t mPlayer3CounterTo = 0;
    std::uint32_t mPlayer4CounterTo = 0;

    bool surfacing = true; // up or coming up; false while diving or underground
    float underground_time = 0.0f;
    float progress = 0.0f; // of the current rise or dive
    std::vector<Area> areas;
    std::array<std::uint32_t, COUNTED_BUILDINGS> area_counts{};
    float rest_height = 0.0f;
    std::uint32_t hitter = 0; // 1 to 4: the player whose hit sent the mole down; 0: none

private:
    // The building index where the mole comes up after the hitter's hit.
    std::uint32_t building_after_hit() const;
    void come_up_elsewhere();
};
