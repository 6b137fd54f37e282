#pragma once

#include "flow/tutorial_stages.h"
#include "framework/resource_types.h"

#include <corvane/core/object_ptr.h>

#include <glm/vec2.hpp>

#include <array>
#include <cstddef>
#include <cstdint>

class Sprite;
struct TutorialAllDoneEvent;

// One step of a sign board: its picture, place and size, and what ends it.
struct StateData {
    resource::Interface<Texture2D> texture;
    glm::vec2 position{0.0f}; // x, y; the board stands at z 0
    glm::vec2 scale{1.0f};
    float time_for = 0.0f;    // above 0.1 s the step also ends after this time
    std::uint32_t state = 0;  // event kind that ends the step
    std::uint32_t state2 = 0; // a second one
    PROPERTY_KEY_TABLE("Texture, Position, Scale, TimeFor, State, State2", texture, position, scale, time_for, state,
                       state2);
};

// A tutorial sign board: it moves, resizes and changes its picture step by step, and a board
// that shows the ending plays four texts at its ending step and then tells TutorialStartEnd.
class TutorialSigns : public TutorialStages {
    RTTI_DECLARE_TYPE(TutorialSigns)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr std::size_t STEP_COUNT = 14;
    static constexpr std::uint32_t ENDING_STEP = 12;
    static constexpr HouseJumps JUMPS{6, 6, 9, 11};
    static constexpr std::size_t TEXT_COUNT = 4;
    static constexpr const char* TEXT_NAMES[TEXT_COUNT] = {"Text1", "Text2", "Text3", "Text4"};
    // A squared change of size above this glides; a smaller one bounces from BOUNCE_FROM of it.
    static constexpr float SCALE_CHANGE = 0.01f;
    static constexpr float BOUNCE_FROM = 0.8f;
    static constexpr float BOUNCE_SECONDS = 0.5f;

    void initialize() override;

    bool is_state(unsigned kind) const override;
    void on_stage_changed() override;
    void update_stage() override;
    void on_house_event(int kind) override;
    std::size_t step_count() const override { return STEP_COUNT; }

    void on_all_done(const TutorialAllDoneEvent& event);

    std::array<StateData, STEP_COUNT> mStateData{};
    float mTransitionDuration = 2.0f;
    bool mShowEndingText = false;
    std::array<core::ObjectPtr, TEXT_COUNT> texts; // the children "Text1" to "Text4"
    float fade_timer = 0.0f;
    float fade_duration = 1.0f;
    float text_timer = 0.0f;
    float text_duration = 6.5f;
    std::size_t text_index = 0; // never past TEXT_COUNT

private:
    const StateData& step() const;
    // The sprite of an ending text, or null when the level lacks it.
    Sprite* text(std::size_t which) const;
    // One frame of the ending texts.
    void play_ending();
    // Counts this board on the level's TutorialStartEnd.
    void report_finished();
};
