#pragma once

#include "framework/registration.h"

#include <corvane/core/archetype.h>

#include <glm/vec3.hpp>

#include <array>

struct Explosion;
class Sprite;

// Three hearts per player: an attack's hit takes one, an explosion in reach all of them, and
// all come back after some seconds without damage. Losing the last one kills: the player drops
// what it carries, is parked out of play, a death effect travels back to the spawn point and
// the player reappears there; each death makes the next trip back longer. The hearts hover
// beside the player (sprites of "HealthStaminaFeedback") and fade out once they are full.
class HealthSystem : public core::Component {
    RTTI_DECLARE_TYPE(HealthSystem)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr int MAX_HEARTS = 3;
    // The hearts' object is this prefix followed by the player object's name.
    static constexpr const char* HEARTS_PREFIX = "H_";
    // Where a dead player waits, out of the play area, in each coordinate.
    static constexpr float PARKING_COORDINATE = 10000.0f;

    void initialize() override;
    void update() override;

    void take_damage(int amount);
    void on_explosion(const Explosion& event);

    int max_health = MAX_HEARTS; // fixed, not a property
    int health = MAX_HEARTS;
    glm::vec3 spawn_position{0.0f}; // where the player reappears
    float mRegenerationTime = 7.0f; // seconds without damage until all hearts come back
    float regen_timer = 0.0f;
    float mEmitterFirstWaitDuration = 0.2f;  // from the death to the start of the effect's trip
    float mEmitterMovementDuration = 1.0f;   // the trip back; grows by mDeathPenalty each death
    float mEmitterSecondWaitDuration = 0.2f; // from the reappearance to the effect's removal
    float mDeathPenalty = 1.0f;
    resource::Interface<core::Archetype> mDeathEmitter;
    float full_timer = 0.0f;
    float hide_delay = 2.0f; // seconds full hearts stay before they fade
    float fade_timer = 0.0f;
    float fade_duration = 0.5f;
    bool fading = false;
    glm::vec3 mIconOffset{-1.5f, 0.3f, -0.4f}; // of the first heart from the player
    float mIconSpacing = 0.4f;                 // between two hearts, along z
    std::array<Sprite*, MAX_HEARTS> hearts{};

private:
    void find_hearts();
    void die();
    void show_hearts(bool visible);
    void set_hearts_alpha(float alpha);
};
