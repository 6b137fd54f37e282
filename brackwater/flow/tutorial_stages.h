#pragma once

#include "framework/elapsed_fraction.h"
#include "framework/registration.h"
#include "materials/material_type.h"

#include <corvane/core/game_object.h>
#include <corvane/interpolation/action_queue.h>
#include <corvane/interpolation/gettor_settor_action.h>

#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <array>
#include <memory>

struct ItemCrafted;
struct MaterialGenerated;
struct MaterialPlacedTransformer;
struct MaterialTransformed;
struct TutorialBegin;
struct TutorialHouseBombed;
struct TutorialHouseFinished;
struct TutorialHouseLevelUp;
struct TutorialHousePlacedMaterial;

// The common base of the tutorial's sign boards and arrows: a list of steps set in level data,
// each ended by its time or by a gameplay event whose source (a generator, machine, crafting
// table or tutorial house) lies inside the event zone. Data cannot create it by itself.
class TutorialStages : public core::Component {
    RTTI_DECLARE_TYPE(TutorialStages)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    // The event kinds a step waits for (its State and State2).
    static constexpr unsigned STONE_GENERATED = 1;
    static constexpr unsigned CLAY_GENERATED = 2;
    static constexpr unsigned WOOD_GENERATED = 3;
    static constexpr unsigned STONE_REFINED = 4; // a machine handed over a product of stone
    static constexpr unsigned CLAY_REFINED = 5;
    static constexpr unsigned WOOD_REFINED = 6;
    static constexpr unsigned BOMB_CRAFTED = 7;
    static constexpr unsigned CLAY_DELIVERED = 9; // the house took clay or refined clay
    static constexpr unsigned WOOD_DELIVERED = 10;
    static constexpr unsigned STONE_DELIVERED = 11;
    static constexpr unsigned WOOD_INTO_FURNACE = 12;
    static constexpr unsigned CLAY_INTO_FURNACE = 13;
    static constexpr unsigned STONE_INTO_FURNACE = 14;
    static constexpr unsigned LAST_STEP = 16; // no advance leaves such a step
    // What a house event means to the step list.
    static constexpr int HOUSE_BOMBED = 0;
    static constexpr int HOUSE_RAISED = 1; // levelled up or finished
    // A step whose TimeFor is above this also ends by its time.
    static constexpr float TIMED_STEP_ABOVE = 0.1f;

    void initialize() override;
    void update() override;

    // Moves to the next step, unless the tutorial has not begun or the step is the last.
    void advance();

    // Whether the current step waits for this kind (its State or its State2).
    virtual bool is_state(unsigned kind) const = 0;
    // Shows the current step.
    virtual void on_stage_changed() = 0;
    // The current step's work of one frame.
    virtual void update_stage() = 0;
    // Jumps the step list on a house event.
    virtual void on_house_event(int kind) = 0;
    // Steps in the list.
    virtual std::size_t step_count() const = 0;

    void on_material_generated(const MaterialGenerated& event);
    void on_item_crafted(const ItemCrafted& event);
    void on_material_placed(const MaterialPlacedTransformer& event);
    void on_material_transformed(const MaterialTransformed& event);
    void on_house_bombed(const TutorialHouseBombed& event);
    void on_house_finished(const TutorialHouseFinished& event);
    void on_house_placed_material(const TutorialHousePlacedMaterial& event);
    void on_house_level_up(const TutorialHouseLevelUp& event);
    void on_tutorial_begin(const TutorialBegin& event);

    glm::vec3 mEventZoneCenter{0.0f};
    glm::vec3 mEventZoneSize{0.0f}; // of size 0 no event is ever in the zone
    bool mStarted = false;          // the tutorial has begun
    float timer = 0.0f;             // in the current step
    bool ending = false;            // a sign board plays its ending texts
    std::uint32_t index = 0;        // the current step

protected:
    // Where house events lead a step list: a bomb leads the steps up to `bombed` to it; a
    // level-up or the finish leads the steps after `raised_after` up to `raised` to it (the
    // earlier ones are shown again), and the later ones up to `finished` to that.
    struct HouseJumps {
        std::uint32_t bombed;
        std::uint32_t raised_after;
        std::uint32_t raised;
        std::uint32_t finished;
    };
    // A step kind and the one raw material that ends it.
    struct KindOf {
        unsigned kind;
        MaterialType type;
    };

    using Kinds = std::array<KindOf, 3>;
    static constexpr Kinds GENERATED_KINDS{{{STONE_GENERATED, MaterialType::stone},
                                            {CLAY_GENERATED, MaterialType::clay},
                                            {WOOD_GENERATED, MaterialType::wood}}};
    static constexpr Kinds REFINED_KINDS{{{STONE_REFINED, MaterialType::stone},
                                          {CLAY_REFINED, MaterialType::clay},
                                          {WOOD_REFINED, MaterialType::wood}}};
    static constexpr Kinds INTO_FURNACE_KINDS{{{STONE_INTO_FURNACE, MaterialType::stone},
                                               {CLAY_INTO_FURNACE, MaterialType::clay},
                                               {WOOD_INTO_FURNACE, MaterialType::wood}}};
    static constexpr Kinds DELIVERED_KINDS{{{CLAY_DELIVERED, MaterialType::clay},
                                            {WOOD_DELIVERED, MaterialType::wood},
                                            {STONE_DELIVERED, MaterialType::stone}}};

    // Whether an event raised by this object counts here.
    bool in_zone(const core::GameObject& source) const;
    // Advances on an event of this source (a generator or a machine, null for none) when the
    // first of the kinds that the step waits for is this type's.
    void advance_on_first_kind(const core::Component* source, const Kinds& kinds, MaterialType type);
    void jump_on_house_event(int kind, const HouseJumps& jumps);
    // A timed step ends once its time has passed.
    void count_step_time(float time_for);

    // Tweens a local vector of the object (its position or scale) on a new action queue; one
    // shorter than a frame is over in one.
    template <class Ease, class Getter, class Setter>
    void tween(const glm::vec3& target, float seconds, Ease ease = {})
    {
        const core::ObjectPtr self = owner().self();
        owner().add_action_queue().add_action(
            std::make_unique<interpolation::GettorSettorInterpolationAction<glm::vec3, Ease, Getter, Setter>>(
                target, target, Getter{self}, Setter{self}, move_duration(seconds), ease));
    }
};
