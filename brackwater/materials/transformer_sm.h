#pragma once

#include "framework/registration.h"
#include "materials/material_type.h"

#include <corvane/audio/sound_data.h>
#include <corvane/core/object_ptr.h>
#include <corvane/sm/state_machine_comp.h>

#include <cstdint>

class PlayerProperties;
namespace audio {
class SoundEmitter;
}

// The base of every machine (and of the repairable bridge, for its feedback sprites). A
// machine takes one touching material of its input type, places it on top of itself, and hands
// it back as its output type to the player who brought it. Its states come from level data; a
// plain TransformerSM never runs them.
//
// The children "Feedback" (a ten-step progress sprite) and "MinigameIndicator" are expected;
// a machine without them works, it only shows nothing.
class TransformerSM : public SM::StateMachineComp {
    RTTI_DECLARE_TYPE(TransformerSM)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* FEEDBACK_NAME = "Feedback";
    static constexpr const char* INDICATOR_NAME = "MinigameIndicator";
    // Textures "Feedback_0" to "Feedback_9".
    static constexpr const char* FEEDBACK_TEXTURE_PREFIX = "Feedback_";
    static constexpr std::uint32_t FEEDBACK_STEPS = 10;
    // A taken material is shown at this uniform scale on top of the machine.
    static constexpr float HELD_MATERIAL_SCALE = 1.5f;

    // Inert: only the concrete machines run their states.
    void initialize() override {}
    void update() override {}

    // Takes a touching material of the input type into the free machine; true when it did.
    bool take(core::ObjectPtr other);
    // Hands the held material, turned into the output type, to the player; raises
    // MaterialTransformed and plays FinishedSound.
    void output();
    // Shows progress step n (0 to 9) on the "Feedback" sprite; larger steps change nothing.
    void set_feedback_level(std::uint32_t n);
    // Shows the step of a progress fraction (truncated to tenths) when it differs from the one
    // shown; a full bar stays on the last step.
    void show_progress(float fraction);
    // When the locked player presses attack, destroys the held material; true when it did.
    bool abort_on_attack();
    void show_indicator(bool visible);
    // Locks (on) or frees the player and shows or hides the sprites.
    void show_minigame(bool on);
    void find_feedback_children();
    void set_material_physics(bool on);

    // The player who carried the material last, when it still exists; null otherwise.
    static PlayerProperties* player_who_brought(const core::GameObject& material);
    // The mini-game machines take only a material that somebody brought: nobody else could
    // play the game or receive the product.
    bool take_for_mini_game(core::ObjectPtr other);
    // The waiting states of the mini-game machines: takes the touching material and switches
    // to the mini-game state; true when it did.
    bool start_mini_game_with(core::ObjectPtr other, const rtti::Type& mini_game);
    // The machine a state runs in, or null.
    static TransformerSM* of(const SM::State& state);

    MaterialType mInType = MaterialType::clay;
    MaterialType mOutType = MaterialType::refined_clay;
    core::ObjectPtr held_material;            // empty while the machine is free
    PlayerProperties* player = nullptr;       // locked at the machine during a mini-game
    audio::SoundEmitter* sound_emitter = nullptr;
    audio::SoundData mFinishedSound;
    core::ObjectPtr indicator; // the child "MinigameIndicator"
    core::ObjectPtr feedback;  // the child "Feedback"
    std::uint32_t feedback_level = 0;

protected:
    // The start-up that the furnace, the loom and the workbench share: children found and
    // hidden, states started, sound emitter found.
    void start_machine();
};
