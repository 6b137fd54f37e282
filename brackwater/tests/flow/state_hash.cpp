/*
 * Reduces a whole game to one 64-bit FNV-1a value, so the state of two runs can be compared as a
 * single number. It walks spaces, objects and components in the order the containers give them. It
 * hashes names, the raw bytes of each transform, each component's type name and compact JSON form,
 * and run-time fields read directly from a handful of known component types. These fields are
 * state machine states and times, building progress, the game loop clock, what a player carries,
 * player flags and stamina. Values go in as raw bytes, so any difference in order or in
 * floating-point bits, such as 0.0 against -0.0, changes the hash.
 */
#include "state_hash.h"

#include "flow/gameloop.h"
#include "materials/building.h"
#include "player/player_pick_throw.h"
#include "player/player_properties.h"
#include "player/player_stamina.h"

#include <corvane/core/game_object.h>
#include <corvane/sm/state_machine_comp.h>
#include <corvane/sm/superstate.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>

#include <json/json.h>

#include <string>

namespace test {
namespace {

// FNV-1a over the bytes given.
class Fnv1a {
public:
    // Each byte is XORed into the value, which is then multiplied by the FNV prime; the
    // multiplication wraps modulo 2^64 because the value is unsigned.
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i)
            mValue = (mValue ^ bytes[i]) * 1099511628211ull;
    }
    // Neither length nor terminator is hashed, so adding "ab" then "c" gives the same value as "a"
    // then "bc".
    void add(const std::string& text) { add(text.data(), text.size()); }
    // Hashes sizeof value raw bytes of the object, so for floats 0.0 and -0.0 hash differently.
    template <class T>
    void add_value(const T& value)
    {
        add(&value, sizeof value);
    }
    std::uint64_t value() const { return mValue; }

private:
    std::uint64_t mValue = 14695981039346656037ull;
};

// The current state of a machine and of the inner machines below it, with the time spent in each.
void add_states(Fnv1a& hash, const SM::StateMachine& machine)
{
    // An empty machine is hashed as a marker text, so it still adds bytes rather than nothing.
    const SM::State* state = machine.get_current_state();
    if (!state) {
        hash.add("no state");
        return;
    }
    hash.add(state->type().name());
    hash.add_value(state->time());
    // For a superstate, its inner machine is walked after it, depth first, so nested states and
    // their times all count.
    if (const auto* superstate = dynamic_cast<const SM::Superstate*>(state))
        add_states(hash, superstate->inner_machine());
}

void add_run_time_state(Fnv1a& hash, const core::Component& component)
{
    // These checks are independent, so a component matching more than one cast adds each matching
    // group of fields, in this fixed order.
    if (const auto* machine = dynamic_cast<const SM::StateMachineComp*>(&component))
        add_states(hash, machine->machine());
    if (const auto* building = dynamic_cast<const Building*>(&component)) {
        hash.add_value(building->level);
        // Recipe elements are hashed in their stored order, as type then delivered count.
        for (const Recipe::RecipeElement& element : building->recipe.mElements) {
            hash.add_value(element.type.value);
            hash.add_value(element.delivered);
        }
    }
    if (const auto* clock = dynamic_cast<const Gameloop*>(&component))
        hash.add_value(clock->elapsed);
    if (const auto* hands = dynamic_cast<const Player_Pick_Throw*>(&component)) {
        const core::ObjectPtr carried = hands->carried_object();
        // The carried object counts by name; an empty hand is hashed as a marker text.
        hash.add(carried ? carried->name() : std::string("empty hands"));
    }
    if (const auto* player = dynamic_cast<const PlayerProperties*>(&component))
        for (const bool flag : {player->carrying, player->invulnerable, player->flashing, player->can_move,
                                player->can_act})
            hash.add_value(flag);
    if (const auto* stamina = dynamic_cast<const PlayerStamina*>(&component)) {
        hash.add_value(stamina->stamina);
        hash.add_value(stamina->exhausted);
    }
}

} // namespace

std::uint64_t state_hash(const space::Game& game)
{
    Fnv1a hash;
    Json::StreamWriterBuilder writer;
    // Empty indentation gives compact JSON, so the hash depends on the values and not on layout
    // settings.
    writer["indentation"] = "";
    for (const auto& space : game.spaces()) {
        hash.add(space->name());
        for (const auto& object : space->objects()) {
            hash.add(object->name());
            const math::Transform& t = object->transform();
            hash.add_value(t.position);
            hash.add_value(t.scale);
            hash.add_value(t.rotation);
            for (const auto& component : object->components()) {
                // A fresh Value for each component, so no keys from the previous component's JSON
                // leak into this one.
                Json::Value value;
                component->to_json(value);
                // The type name precedes the JSON, so two types that write the same JSON still
                // hash differently.
                hash.add(component->type().name());
                hash.add(Json::writeString(writer, value));
                add_run_time_state(hash, *component);
            }
        }
    }
    return hash.value();
}

} // namespace test
