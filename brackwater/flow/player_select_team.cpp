/*
 * Moves a team-selection icon between the red and blue sides and records joins in the shared
 * team_controller_slots and team_player_counts tables. update reads the icon's controller, or the
 * keyboard when it has none, and turns button, stick or arrow input into a one-step move and a
 * join request; a joined icon listens only for a controller's leave button. join writes the
 * controller's slot at the team's count, and leave takes it out through remove_team_slot.
 */
#include "flow/player_select_team.h"

#include "player/team_selection.h"

#include <corvane/core/game_object.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/keyboard.h>

#include <algorithm>

RTTI_DEFINE_TYPE(PlayerSelectTeam, core::Component);
PROPERTY_REGISTER(PlayerSelectTeam)
{
    property::add_property(PlayerSelectTeam::PROPERTIES, "mJumpDistance", &PlayerSelectTeam::mJumpDistance);
    property::add_property(PlayerSelectTeam::PROPERTIES, "mTeam", &PlayerSelectTeam::mTeam);
}

bool remove_team_slot(input::controller::Slot slot, Team team)
{
    if (team.value >= SELECTABLE_TEAMS)
        return false;
    auto& slots = team_controller_slots[team.value];
    std::uint64_t& count = team_player_counts[team.value];
    // The search covers only the joined slots, and the count is clamped to the array size so a
    // count past capacity cannot run the range off the end.
    const auto joined_end = slots.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(count, slots.size()));
    const auto found = std::find(slots.begin(), joined_end, slot);
    if (found == joined_end)
        return false;
    // Shifts the later slots down by one: with slots a, b, c and count 3, removing b leaves a, c,
    // c and count 2, and the stale last entry lies past the count.
    std::move(found + 1, joined_end, found);
    --count;
    return true;
}

void PlayerSelectTeam::initialize()
{
    // An empty controller here makes update read the keyboard instead.
    controller = input::controller::find_unused();
    if (auto* sprite = owner().get<Sprite>())
        saved_alpha = sprite->color().a;
}

void PlayerSelectTeam::update()
{
    if (joined) {
        if (controller && controller.is_pressed(Button(LEAVE_BUTTON)))
            leave();
        return;
    }

    const bool on_red = mTeam == Team::red;
    const bool on_blue = mTeam == Team::blue;
    int move = 0;
    bool join_requested = false;
    if (controller) {
        // The buttons take precedence over the stick, and each input counts only toward the other
        // side: an icon on red can only move to blue.
        if (controller.is_pressed(Button(MOVE_TO_RED_BUTTON)) && on_blue)
            move = -1;
        else if (controller.is_pressed(Button(MOVE_TO_BLUE_BUTTON)) && on_red)
            move = 1;
        else {
            // Since a move switches mTeam, holding the stick moves the icon only once: on blue, a
            // push to the right no longer counts.
            const float x = controller.left_joystick(STICK_DEAD_ZONE).x;
            if (x < 0.0f && on_blue)
                move = -1;
            else if (x > 0.0f && on_red)
                move = 1;
        }
        join_requested = controller.is_pressed(Button(JOIN_BUTTON));
    } else {
        if (input::is_pressed(Key(MOVE_TO_RED_KEY)) && on_blue)
            move = -1;
        else if (input::is_pressed(Key(MOVE_TO_BLUE_KEY)) && on_red)
            move = 1;
        join_requested = input::is_pressed(Key(JOIN_KEY));
    }

    if (join_requested)
        join();
    // An icon that has just joined stays on its side; a refused join lets the move happen.
    if (joined || move == 0)
        return;
    float& x = owner().transform().position.x;
    if (move < 0) {
        mTeam = Team::red;
        x -= mJumpDistance;
    } else {
        mTeam = Team::blue;
        x += mJumpDistance;
    }
}

void PlayerSelectTeam::join()
{
    // Only red and blue have places to join.
    if (mTeam.value >= SELECTABLE_TEAMS)
        return;
    std::uint64_t& count = team_player_counts[mTeam.value];
    // A full team refuses the join; the icon stays unjoined, and update still applies this frame's
    // move.
    if (count >= PLAYERS_PER_TEAM)
        return;
    team_controller_slots[mTeam.value][count] = controller.slot();
    ++count;
    joined = true;
    if (auto* sprite = owner().get<Sprite>())
        sprite->color().a = 1.0f;
    // The icon's first child is its mark: green while joined, white again after leaving.
    if (!owner().children().empty())
        if (auto* mark = owner().children().front()->get<Sprite>())
            mark->set_color(math::Color::green(1.0f));
}

void PlayerSelectTeam::leave()
{
    // The icon stays joined when its slot is not found in the team's joined slots.
    if (!remove_team_slot(controller.slot(), mTeam))
        return;
    joined = false;
    if (auto* sprite = owner().get<Sprite>())
        sprite->color().a = saved_alpha;
    if (!owner().children().empty())
        if (auto* mark = owner().children().front()->get<Sprite>())
            mark->set_color(math::Color::white(1.0f));
}
