#pragma once

#include "framework/registration.h"
#include "player/end_running_event.h"

#include <corvane/core/object_ptr.h>

#include <glm/vec3.hpp>

class PlayerProperties;
class Sprite;

// Running drains the stamina (faster while carrying), attacks take lumps of it, and it grows
// back while the player neither runs nor attacks. Below zero the player is exhausted: grey bar,
// slow speeds, no running or attacking until the stamina is full again. Shown as three sprites
// of "HealthStaminaFeedback" beside the player that fade out once the stamina is full.
class PlayerStamina : public core::Component {
    RTTI_DECLARE_TYPE(PlayerStamina)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* FEEDBACK_NAME = "HealthStaminaFeedback";
    // The bar objects' names are these prefixes followed by the player object's name.
    static constexpr const char* FILL_PREFIX = "S_";
    static constexpr const char* FRAME_PREFIX = "SBar_";
    static constexpr const char* BACK_PREFIX = "SBack_";

    void initialize() override;
    void update() override;

    // Below zero: clamps to 0, exhausts the player, greys the bar and tells the movement.
    bool check_exhausted();
    void regenerate();
    void update_bar();
    void fade_bar();
    void on_end_running(const gameEvents::EndRunningEvent& event);

    float max_stamina = 100.0f;
    float stamina = 100.0f;
    float drain_rate = 30.0f;       // per second, running with free hands
    float carry_drain_rate = 50.0f; // per second, running with something in the hands
    float attack_cost = 30.0f;
    float regen_rate = 30.0f; // per second
    float full_timer = 0.0f;
    float hide_delay = 2.0f; // seconds a full bar stays before it fades
    float fade_timer = 0.0f;
    float fade_duration = 0.5f;
    bool fading = false;
    float fill_width = 0.0f; // the fill's x scale at full stamina
    float fill_z = 0.0f;
    bool running = false;
    bool exhausted = false;
    bool attacking = false; // no regeneration meanwhile
    core::ObjectPtr fill_bar;
    core::ObjectPtr frame_bar;
    core::ObjectPtr back_bar;
    Sprite* fill_sprite = nullptr;
    PlayerProperties* properties = nullptr;
    glm::vec3 mBarOffset{-1.1f, 0.3f, 0.0f}; // of the bar from the player
    glm::vec3 mRedOffset{0.01f, -0.02f, 0.0f}; // further offset of the back sprite

private:
    void set_alpha(const core::ObjectPtr& bar, float alpha);
    void find_bars();
};
