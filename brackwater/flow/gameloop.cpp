/*
 * Runs the round clock. initialize collects the buildings tagged BUILDING_TAG, the first three
 * children's sprites as digits, the first digit's colour and scale, and the textures "0" to "9".
 * While start is set, update adds Time::dt to elapsed, raises Victory once elapsed reaches
 * time_for_round and redraws the digits. In the last seconds it queues one pulse at a time, gated
 * by flashing. clock_digits, is_lit_pulse and round_winner hold the arithmetic.
 */
#include "flow/gameloop.h"

#include "framework/resource_lookup.h"
#include "materials/building.h"
#include "materials/victory.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/renderable.h>
#include <corvane/graphics/sprite.h>
#include <corvane/interpolation/action_group.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/space/space.h>
#include <corvane/utils/clamped_cast.h>

#include <algorithm>
#include <string>

RTTI_DEFINE_TYPE(Gameloop, core::Component);
PROPERTY_REGISTER(Gameloop)
{
    property::add_property(Gameloop::PROPERTIES, "time_for_round", &Gameloop::time_for_round);
    property::add_property(Gameloop::PROPERTIES, "flashing_start_second", &Gameloop::flashing_start_second);
    property::add_property(Gameloop::PROPERTIES, "flash_color", &Gameloop::flash_color);
    property::add_property(Gameloop::PROPERTIES, "flash_size", &Gameloop::flash_size);
    property::add_property(Gameloop::PROPERTIES, "start", &Gameloop::start);
}

ClockDigits clock_digits(float time_for_round, float elapsed)
{
    ClockDigits digits;
    // A round too long (or too far over) for a whole number of seconds shows its limit.
    digits.seconds = utils::clamped_cast<int>(time_for_round - elapsed);
    digits.hundreds = digits.seconds / 100;
    digits.tens = (digits.seconds - 100 * digits.hundreds) / 10;
    // units is what remains after taking out tens and hundreds: 87 - 10*(8 + 0) = 7.
    digits.units = digits.seconds - 10 * (digits.tens + 10 * digits.hundreds);
    return digits;
}

bool is_lit_pulse(int seconds)
{
    // 20 and 0 are lit, 19 is not, and -2 is not lit because it is negative.
    return seconds >= 0 && seconds % 2 == 0;
}

Team round_winner(std::span<Building* const> buildings)
{
    // The first pass keeps every non-null building at the highest level: levels 2, 3, 3 leave the
    // two level-3 buildings.
    std::vector<const Building*> leaders;
    for (const Building* building : buildings) {
        if (!building)
            continue;
        if (leaders.empty() || building->level == leaders.front()->level)
            leaders.push_back(building);
        else if (building->level > leaders.front()->level)
            leaders.assign(1, building);
    }
    // A single leader wins outright. With no buildings, leaders stays empty, ties stays 0 and the
    // result is a draw.
    if (leaders.size() == 1)
        return leaders.front()->mMyPlayer;

    const Building* best = nullptr;
    int best_count = -1;
    int ties = 0;
    // Among the leaders, the most deliveries wins: 2 against 1 leaves ties at 1 and the first
    // wins, while 2 against 2 makes ties 2, a draw.
    for (const Building* leader : leaders) {
        const auto& elements = leader->recipe.mElements;
        const int delivered = static_cast<int>(
            std::count_if(elements.begin(), elements.end(), [](const Recipe::RecipeElement& e) { return e.delivered; }));
        if (delivered > best_count) {
            best = leader;
            best_count = delivered;
            ties = 1;
        } else if (delivered == best_count) {
            ++ties;
        }
    }
    return ties == 1 ? best->mMyPlayer : Team(Team::draw);
}

void Gameloop::initialize()
{
    // Buildings are collected once; round_winner sees only these.
    for (const core::ObjectPtr& object : space().find_all(BUILDING_TAG))
        if (auto* building = object->get<Building>())
            buildings.push_back(building);

    const auto& children = owner().children();
    // A missing child leaves a null digit that the drawing loop skips.
    for (std::size_t i = 0; i < digits.size(); ++i)
        digits[i] = i < children.size() ? children[i]->get<Sprite>() : nullptr;
    // The pulses restore normal_color and original_size, both taken from the first child.
    if (digits[0])
        normal_color = digits[0]->color();
    if (!children.empty())
        original_size = children[0]->transform().scale;
    // Loaded now rather than when a digit first shows, so the round itself reads no file.
    for (std::size_t digit = 0; digit < digit_textures.size(); ++digit)
        digit_textures[digit] = resource::manager::get<Texture2D>(std::string(1, static_cast<char>('0' + digit)));

    // A clock that waits for the presentation stays hidden until start_round shows it.
    if (!start)
        set_timer_visible(false);
}

void Gameloop::set_timer_visible(bool visible)
{
    for (core::GameObject* child : owner().children())
        if (auto* renderable = child->get_derived_from<Renderable>())
            renderable->set_visible(visible);
}

void Gameloop::update()
{
    if (!start)
        return;
    elapsed += Time::dt;
    // Not latched: every frame past the end raises Victory until the victory screen pauses us.
    if (elapsed >= time_for_round)
        decide_winner();
    show_remaining_time();
}

void Gameloop::decide_winner()
{
    event::dispatcher::dispatch(Victory(round_winner(buildings)));
}

void Gameloop::show_remaining_time()
{
    const ClockDigits shown = clock_digits(time_for_round, elapsed);

    // A new pulse is queued only once the last one's closing function has cleared flashing, about
    // one per second. Each pulse sets the digit colours at once and scales the children over
    // PULSE_SECONDS: to flash_size and flash_color on even seconds, back to the originals on odd
    // ones.
    if (shown.seconds <= flashing_start_second && !flashing) {
        interpolation::ActionQueue& queue = owner().add_action_queue();
        const bool lit = is_lit_pulse(shown.seconds);
        const glm::vec3 target_size = lit ? flash_size : original_size;
        interpolation::ActionGroup& group = queue.add_action_group();
        const auto& children = owner().children();
        for (std::size_t i = 0; i < digits.size(); ++i) {
            if (digits[i])
                digits[i]->set_color(lit ? flash_color : normal_color);
            if (i < children.size())
                group.add_action_queue().interpolate(&children[i]->transform().scale, target_size, PULSE_SECONDS);
        }
        queue.add_function([this] { flashing = false; });
        flashing = true;
    }

    // Ordered like digits: hundreds, tens, units.
    const int values[] = {shown.hundreds, shown.tens, shown.units};
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A negative time or a thousand seconds and more has no texture for its digit.
        if (!digits[i] || values[i] < 0 || values[i] > 9)
            continue;
        // A value from 0 to 9 picks its preloaded texture.
        digits[i]->texture() = digit_textures[static_cast<std::size_t>(values[i])];
    }
}
