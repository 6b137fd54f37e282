#pragma once

#include "framework/registration.h"
#include "player/drop_event.h"

#include <corvane/audio/sound_data.h>
#include <corvane/collision/collision_event.h>
#include <corvane/core/object_destruction.h>
#include <corvane/core/object_ptr.h>

#include <glm/vec3.hpp>

struct Explosion;
class PlayerProperties;
namespace phy {
class RigidBody;
}

// The pick sensor on a player's child "picksensor": offers what the player touches with the
// action button a PickEvent, carries what accepts it at a fixed offset (static and non-solid),
// and throws it with the action button in the player's own axes. Explosions, the object's
// destruction, a knockback, death and a thief make the player let go.
class Player_Pick_Throw : public core::Component {
    RTTI_DECLARE_TYPE(Player_Pick_Throw)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The name of the sensor's object among the player's children.
    static constexpr const char* SENSOR_NAME = "picksensor";

    void initialize() override;
    // Keeps the carried object in place and throws it on the action button.
    void update() override;

    // Takes the object into the player's hands (letting go of anything held first).
    void pick(core::ObjectPtr object);
    // Lets go without a throw.
    void drop();
    // Whether the object holds this sensor's player, itself or through what it holds. An object
    // holds what a sensor on it or on its children carries, and a sensor stands for its player.
    bool is_held_by(const core::GameObject& object) const;
    // Throws the carried object with the impulse in the player's axes (x lateral, y up,
    // z forward), plus the player's own velocity when asked.
    void throw_object(bool add_player_velocity, const glm::vec3& impulse);

    void on_collision_persisted(const collision::CollisionPersisted& event);
    void on_explosion(const Explosion& event);
    void on_drop(const DropEvent& event);
    void on_object_destruction(const core::ObjectDestruction& event);

    // The object in the player's hands, or empty.
    core::ObjectPtr carried_object() const { return carried; }

    phy::RigidBody* carried_body = nullptr; // null when the hands are free
    audio::SoundData mPickupSound;
    audio::SoundData mPlaceSound; // read from data; nothing plays it
    bool picked_this_frame = false; // a pick never turns into a throw in the same frame
    bool thrown_this_frame = false; // no pick is offered in a frame that threw or lost
    core::ObjectPtr player;
    glm::vec3 throw_force{0.0f};        // the throw's impulse: x lateral, y up, z forward
    glm::vec3 pickobj_offset_pos{0.0f}; // of the carried object from the player, world axes
    PlayerProperties* properties = nullptr;

private:
    // Lets go of the carried object's destruction.
    void stop_watching_carried();
    void forget_carried();

    core::ObjectPtr carried;
};
