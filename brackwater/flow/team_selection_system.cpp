/*
 * Level picker of the team-selection screen: update clamps the index, shows the entry, starts the
 * level once both teams are full, then steps the index by triggers and keys; start_level swaps an
 * entry without a level for one from draw_random_level.
 */
#include "flow/team_selection_system.h"

#include "player/team_selection.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/controller.h>
#include <corvane/input/keyboard.h>
#include <corvane/random/random.h>
#include <corvane/space/space.h>

#include <lintel/math/helpers.h>

RTTI_DEFINE_TYPE(TeamSelectionSystem, core::Component);
PROPERTY_REGISTER(TeamSelectionSystem)
{
    property::add_property(TeamSelectionSystem::PROPERTIES, "mNextLevels", &TeamSelectionSystem::mNextLevels);
    property::add_property(TeamSelectionSystem::PROPERTIES, "mNextLevelIndex", &TeamSelectionSystem::mNextLevelIndex);
}

namespace {
// The random draw skips the first and the last entry, so it needs three entries.
constexpr std::size_t SMALLEST_DRAWING_LIST = 3;
} // namespace

std::uint64_t draw_random_level(const std::vector<GameLevel>& levels, std::uint64_t index)
{
    const std::size_t size = levels.size();
    // Any inner entry may be drawn, whether it has a level or not; for five entries the draw lies
    // between 1 and 3.
    if (size >= SMALLEST_DRAWING_LIST)
        return random::SizeT(1, size - 2);
    // A list shorter than three holds at most two entries, so two slots suffice; two entries of
    // which only entry 1 has a level give 1.
    std::size_t with_level[SMALLEST_DRAWING_LIST - 1];
    std::size_t count = 0;
    for (std::size_t i = 0; i < size; ++i)
        if (levels[i].level)
            with_level[count++] = i;
    if (count == 0)
        return index;
    return with_level[random::SizeT(0, count - 1)];
}

void TeamSelectionSystem::initialize()
{
    team_player_counts[0] = 0;
    team_player_counts[1] = 0;
}

void TeamSelectionSystem::show_entry()
{
    const GameLevel& entry = mNextLevels[mNextLevelIndex];
    if (auto* sprite = owner().get<Sprite>())
        sprite->texture() = entry.image;
    if (core::GameObject* name = owner().find_child_by_name("LevelName"))
        if (auto* sprite = name->get<Sprite>())
            sprite->texture() = entry.name_image;
}

void TeamSelectionSystem::update()
{
    // An empty list has nothing to show, step through or start.
    if (mNextLevels.empty())
        return;
    const std::size_t size = mNextLevels.size();
    // The stored index can lie past a shorter list: with three entries, index 7 becomes 2, so
    // show_entry and start_level read a valid entry.
    if (mNextLevelIndex > size - 1)
        mNextLevelIndex = size - 1;
    show_entry();

    // Checked before stepping, so the level started is the entry shown this frame; it is checked
    // again each frame while both counts stay full.
    if (team_player_counts[0] == PLAYERS_PER_TEAM && team_player_counts[1] == PLAYERS_PER_TEAM)
        start_level();

    for (unsigned c = 0; c < input::controller::max_controllers; ++c) {
        // Each controller has its own latch per trigger; the left trigger steps back, the right
        // one steps forward.
        step_on_trigger(input::controller::left_trigger(c), left_latched[c], false);
        step_on_trigger(input::controller::right_trigger(c), right_latched[c], true);
    }
    if (input::is_pressed(Key(NEXT_KEY)))
        mNextLevelIndex = math::increment_circular(mNextLevelIndex, size);
    if (input::is_pressed(Key(PREVIOUS_KEY)))
        mNextLevelIndex = math::decrement_circular(mNextLevelIndex, size);
}

// A trigger pulled past the threshold steps the list once; it steps again only after it has
// fallen below the threshold.
void TeamSelectionSystem::step_on_trigger(float pull, bool& latched, bool forward)
{
    const std::size_t size = mNextLevels.size();
    // A pull of exactly the threshold, 0.8, neither steps nor releases the latch, so the latch
    // keeps its last state.
    if (!latched && pull > TRIGGER_THRESHOLD) {
        mNextLevelIndex = forward ? math::increment_circular(mNextLevelIndex, size)
                                  : math::decrement_circular(mNextLevelIndex, size);
        latched = true;
    } else if (pull < TRIGGER_THRESHOLD) {
        latched = false;
    }
}

void TeamSelectionSystem::start_level()
{
    if (mNextLevels.empty())
        return;
    // The drawn index is stored, so the following frames show the drawn entry.
    if (!mNextLevels[mNextLevelIndex].level)
        mNextLevelIndex = draw_random_level(mNextLevels, mNextLevelIndex);
    const resource::Interface<space::Level> level = mNextLevels[mNextLevelIndex].level;
    // A drawn entry without a level starts nothing; the next frame draws again.
    if (!level)
        return;
    last_played_level = level;
    space().load_level_with_loading_screen(level);
}
