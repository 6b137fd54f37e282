/*
 * Sign board stage: each step change swaps the board's texture and tweens its scale and position,
 * and time or event kinds end a step. With mShowEndingText, the ending step hides the board and
 * plays the child texts one after another, cross-fading each into the next; after the last one it
 * adds one to the progress of the level's TutorialStartEnd, and TutorialAllDoneEvent later hides
 * the last text.
 */
#include "flow/tutorial_signs.h"

#include "flow/tutorial_all_done_event.h"
#include "flow/tutorial_start_end.h"
#include "player/missing_object_report.h"

#include <corvane/application/time.h>
#include <corvane/event/event_handler.h>
#include <corvane/graphics/sprite.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <string>

RTTI_DEFINE_TYPE(TutorialSigns, TutorialStages);
REQUIRE_COMPONENT(TutorialSigns, Sprite);
PROPERTY_REGISTER(TutorialSigns)
{
    using S = TutorialSigns;
    property::add_base_class<S, TutorialStages>(S::PROPERTIES, "TutorialStages");
    property::add_property(S::PROPERTIES, "mStateData", &S::mStateData);
    property::add_property(S::PROPERTIES, "mTransitionDuration", &S::mTransitionDuration);
    property::add_property(S::PROPERTIES, "mShowEndingText", &S::mShowEndingText);
}

void TutorialSigns::initialize()
{
    TutorialStages::initialize();
    // Registered on every board; on_all_done itself ignores boards without the ending.
    owner().event_handler().register_handler(&TutorialSigns::on_all_done, this);
    if (!mShowEndingText)
        return;
    bool complete = true;
    for (std::size_t i = 0; i < TEXT_COUNT; ++i) {
        texts[i] = core::ObjectPtr(owner().find_child_by_name(TEXT_NAMES[i]));
        // A slot counts as missing when its child is absent or has no Sprite; the report does not
        // stop play.
        complete = complete && text(i);
    }
    if (!complete)
        report_missing_object("tutorial ending texts",
                              "\"" + owner().name() +
                                  "\" shows the tutorial's ending but lacks some of the children \"Text1\" to "
                                  "\"Text4\", each with a Sprite: the missing texts are skipped.");
}

const StateData& TutorialSigns::step() const
{
    return mStateData[std::min<std::size_t>(index, STEP_COUNT - 1)];
}

Sprite* TutorialSigns::text(std::size_t which) const
{
    // Out-of-range indices, missing children and children without a Sprite all give null, which
    // the ending treats as an empty slot.
    core::GameObject* object = which < TEXT_COUNT ? texts[which].get() : nullptr;
    return object ? object->get<Sprite>() : nullptr;
}

bool TutorialSigns::is_state(unsigned kind) const
{
    return step().state == kind || step().state2 == kind;
}

void TutorialSigns::on_stage_changed()
{
    const StateData& e = step();
    auto* board = owner().get<Sprite>();
    // The ending plays once: a board shown its ending step again keeps its last text.
    if (mShowEndingText && index == ENDING_STEP && text_index < TEXT_COUNT) {
        // The first text starts transparent and the board's sprite is hidden; the step's texture
        // is still set below.
        ending = true;
        if (Sprite* first = text(text_index)) {
            first->color().a = 0.0f;
            first->set_visible(true);
        }
        if (board)
            board->set_visible(false);
    }

    const glm::vec3 size(e.scale.x, e.scale.y, 0.0f);
    const glm::vec3 current = owner().transform().scale;
    // Only x and y are compared: current (1, 1) and target (1, 1.5) give 0.25, weighed against
    // SCALE_CHANGE to choose a glide or a bounce.
    const float dx = current.x - e.scale.x;
    const float dy = current.y - e.scale.y;
    if (dx * dx + dy * dy > SCALE_CHANGE) {
        tween<interpolation::quadratic, interpolation::GetScale, interpolation::SetScale>(size, mTransitionDuration);
    } else {
        // The same size again: a short bounce shows that the step changed.
        owner().transform().scale = glm::vec3(BOUNCE_FROM * e.scale.x, BOUNCE_FROM * e.scale.y, 0.0f);
        tween<interpolation::out_elastic, interpolation::GetScale, interpolation::SetScale>(
            size, BOUNCE_SECONDS, interpolation::out_elastic{0.2f, 10.0f});
    }
    if (board)
        board->texture() = e.texture;
    // The board moves only in x and y; z of both position and scale is set to 0.
    tween<interpolation::quadratic_ease_in_out, interpolation::GetPosition, interpolation::SetPosition>(
        glm::vec3(e.position.x, e.position.y, 0.0f), mTransitionDuration);
    timer = 0.0f;
}

void TutorialSigns::update_stage()
{
    // While the ending plays, count_step_time is not called, so time alone no longer ends the
    // step.
    if (ending)
        play_ending();
    else
        count_step_time(step().time_for);
}

void TutorialSigns::play_ending()
{
    text_timer += Time::dt;
    // Each text holds for text_duration; passing the last index ends the ending and reports it
    // once.
    if (text_timer >= text_duration) {
        text_index += 1;
        if (text_index >= TEXT_COUNT) {
            ending = false;
            report_finished();
            return;
        }
        text_timer = 0.0f;
        fade_timer = 0.0f;
        if (Sprite* next = text(text_index)) {
            next->color().a = 0.0f;
            next->set_visible(true);
        }
    }

    // Whatever an earlier slot still shows fades out while the current text fades in; the slot
    // of a missing text stays empty, so its fade only takes the text before it away. Alphas
    // stay within [0, 1].
    for (std::size_t earlier = 0; earlier < text_index; ++earlier) {
        Sprite* shown = text(earlier);
        if (!shown || shown->color().a <= 0.0f)
            continue;
        // E.g. fade_timer at 45% of fade_duration leaves an earlier text at 0.55; from 90% it is
        // at most 0.1 and is hidden.
        shown->color().a = std::clamp(1.0f - fade_timer / fade_duration, 0.0f, 1.0f);
        if (shown->color().a <= 0.1f) {
            shown->set_visible(false);
            shown->color().a = 0.0f;
        }
    }
    Sprite* current = text(text_index);
    // fade_timer climbs only while the current text is below full or its slot is empty, and not
    // once past fade_duration; a text reaching full resets it to 0, while an empty slot leaves it
    // just past the duration.
    if ((!current || current->color().a < 1.0f) && fade_timer <= fade_duration) {
        fade_timer += Time::dt;
        if (current) {
            current->color().a = std::clamp(fade_timer / fade_duration, 0.0f, 1.0f);
            if (current->color().a >= 1.0f)
                fade_timer = 0.0f;
        }
    }
}

void TutorialSigns::report_finished()
{
    for (const auto& object : space().objects())
        if (auto* bracket = object->get<TutorialStartEnd>()) {
            // Only the first TutorialStartEnd found is counted up, once per board that finishes
            // its ending.
            bracket->progress += 1;
            return;
        }
    report_missing_object("tutorial end counter",
                          "The level has no object with a TutorialStartEnd: the tutorial's ending texts have "
                          "played, but the tutorial cannot end.");
}

void TutorialSigns::on_house_event(int kind)
{
    // The board's jumps are used as they stand, with no shift for a trailing last step.
    jump_on_house_event(kind, JUMPS);
}

void TutorialSigns::on_all_done(const TutorialAllDoneEvent&)
{
    if (!mShowEndingText)
        return;
    if (Sprite* last = text(TEXT_COUNT - 1))
        last->set_visible(false);
}
