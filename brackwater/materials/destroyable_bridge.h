#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"
#include "materials/transformer_sm.h"

#include <corvane/collision/collision_event.h>
#include <corvane/core/object_ptr.h>

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

struct Explosion;
class PlayerMovementSM;
class TexturedModel;
namespace collision {
class Collider;
}

// A bridge that bombs break and players repair. Broken, its walkway (the object's own collider)
// becomes a ghost zone and two side blockers become solid; players in the zone who press
// action work on it (locked in WorkingState), and while anyone works the progress drains every
// frame and grows for every player in the zone holding the stick down-right. At Top the bridge
// is whole again and the workers are free. It is a TransformerSM only for the feedback sprites:
// it runs no states and takes no materials.
//
// Its object must carry a TexturedModel and a collider.
struct DestroyableBridge : TransformerSM {
    RTTI_DECLARE_TYPE(DestroyableBridge)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr std::size_t SLOT_COUNT = 4;
    static constexpr int PLAYER_TAG = 2;
    static constexpr int BOMB_TAG = 8;
    static constexpr float BLOCKER_HEIGHT = 25.0f;

    // One of the first four players found at start-up.
    struct PlayerSlot {
        core::ObjectPtr player;
        PlayerMovementSM* movement = nullptr; // reaches the player's flags, input and states
        bool in_zone = false;                 // a part of the player touches the bridge's zone
    };

    void initialize() override;
    void update() override;
    void shutdown() override;

    void on_collision_started(const collision::CollisionStarted& event);
    void on_collision_ended(const collision::CollisionEnded& event);
    void on_explosion(const Explosion& event);

    void destroy_bridge();
    // One frame of repair while anyone works.
    void rebuild_progress();
    // The players in the zone holding the stick in the working direction this frame.
    std::uint32_t count_turning_players() const;

    std::array<PlayerSlot, SLOT_COUNT> slots{};
    resource::Interface<Model> mDestroyedBridgeModel;
    resource::Interface<Model> mConstructedBridgeModel;
    resource::Interface<core::Archetype> mPEmitterArchetype; // the break effect
    float mBasespeedup = 1.0f;   // per frame, per counted player
    float mBasespeeddown = 0.8f; // per frame while anyone works
    float mTop = 100.0f;         // the progress of a whole bridge
    float progress = 0.0f;
    std::uint32_t mXparticles = 0; // particles of the break effect
    core::ObjectPtr hit_object;    // what broke the bridge, removed on the next update
    collision::Collider* main_collider = nullptr; // the walkway, and the zone while broken
    std::uint32_t working_count = 0;
    TexturedModel* model = nullptr;
    bool destroyed = false;
    std::array<bool, SLOT_COUNT> working{};
    std::array<collision::Collider*, 2> side_colliders{};
    glm::vec2 axis{0.0f}; // x and z size of the side blockers

private:
    // The slot of the player that the touching object is a part of, or null.
    PlayerSlot* slot_of_part(const core::GameObject& part);
    // Locks the slot's player in WorkingState, or frees it back to IdleState.
    void set_working(std::size_t slot, bool on);
    void make_side_blockers();
};
