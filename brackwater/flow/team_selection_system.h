#pragma once

#include "flow/game_level.h"
#include "framework/registration.h"

#include <corvane/input/slot.h>

#include <array>
#include <cstdint>
#include <vector>

// The level choice of the team-selection screen: shows the chosen level's picture and name,
// steps through the list with any controller's triggers or Page Up and Page Down, and starts
// the level behind the loading screen as soon as both teams have two players.
class TeamSelectionSystem : public core::Component {
    RTTI_DECLARE_TYPE(TeamSelectionSystem)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr float TRIGGER_THRESHOLD = 0.8f;
    static constexpr unsigned NEXT_KEY = 34;     // Page Down
    static constexpr unsigned PREVIOUS_KEY = 33; // Page Up

    void initialize() override;
    void update() override;

    // Remembers the chosen level (drawing one for an entry without a level) and loads it.
    void start_level();

    std::vector<GameLevel> mNextLevels;
    std::uint64_t mNextLevelIndex = 0;
    std::array<bool, input::controller::max_controllers> right_latched{};
    std::array<bool, input::controller::max_controllers> left_latched{};

private:
    void show_entry();
    void step_on_trigger(float pull, bool& latched, bool forward);
};

// The entry that stands in for an entry without a level: one of entries 1 to size − 2 (never
// the first or the last) when the list has at least three; in a shorter list any entry that
// has a level. The index itself when nothing can be drawn.
std::uint64_t draw_random_level(const std::vector<GameLevel>& levels, std::uint64_t index);
