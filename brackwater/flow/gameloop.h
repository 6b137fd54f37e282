#pragma once

#include "framework/registration.h"
#include "player/team.h"

#include <corvane/resource/resource.h>
#include <lintel/math/color.h>

#include <glm/vec3.hpp>

#include <array>
#include <span>
#include <vector>

class Building;
class Sprite;
class Texture2D;

// The round clock on the object "Timer": counts the round, shows the remaining seconds on its
// first three children (hundreds, tens, units), pulses them in the last seconds and, once the
// time is up, names the winner with a Victory event.
class Gameloop : public core::Component {
    RTTI_DECLARE_TYPE(Gameloop)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // One pulse lasts a little under a second, so the next one starts in the next second.
    static constexpr float PULSE_SECONDS = 0.98f;
    static constexpr int BUILDING_TAG = 7;

    void initialize() override;
    void update() override;

    void set_timer_visible(bool visible);
    // Raises Victory for the round's winner (see round_winner).
    void decide_winner();
    void show_remaining_time();

    float time_for_round = 100.0f;
    float elapsed = 0.0f; // grows only while start is set; read by the earthquake
    int flashing_start_second = 20;
    math::Color flash_color{1.0f, 0.0f, 0.0f, 1.0f};
    math::Color normal_color;           // the first digit's colour at initialize
    glm::vec3 flash_size{0.0f};
    glm::vec3 original_size{0.0f};      // the first digit's scale at initialize
    bool flashing = false;              // a pulse is queued
    bool start = true;                  // false: waits for the level presentation
    std::vector<Building*> buildings;   // the tag-7 objects' buildings, found at initialize
    std::array<Sprite*, 3> digits{};    // hundreds, tens, units; null when a child is missing
    // The textures "0" to "9", looked up at initialize: the clock shows some of them every frame.
    std::array<resource::Interface<Texture2D>, 10> digit_textures{};
};

// The whole seconds left and the three digits shown for them, all truncated toward zero.
struct ClockDigits {
    int seconds = 0;
    int hundreds = 0;
    int tens = 0;
    int units = 0;
};
ClockDigits clock_digits(float time_for_round, float elapsed);

// Whether a pulse that starts with these seconds left is lit (even and not negative).
bool is_lit_pulse(int seconds);

// The highest building wins; among the highest, the one with the most delivered materials;
// anything else (a tie on both, or no building) is a draw.
Team round_winner(std::span<Building* const> buildings);
