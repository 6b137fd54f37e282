/*
 * Runs the intro as a step counter. update adds the frame time to the timer, and while the step is
 * below waiting_for_player it hands the frame to run_timed_step, which takes the step's duration,
 * overlay action and screen to hide from the TIMED_STEPS table. After that it waits for the
 * continue key or button, fades the overlay up over final_fade_time and loads mNextLevel. The skip
 * key is checked every frame, whatever the step.
 */
#include "flow/logo_level.h"

#include "flow/any_controller.h"

#include <corvane/application/time.h>
#include <corvane/core/game_object.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/keyboard.h>
#include <corvane/space/space.h>

#include <algorithm>
#include <iterator>

RTTI_DEFINE_TYPE(LogoLevel, core::Component);
PROPERTY_REGISTER(LogoLevel)
{
    using L = LogoLevel;
    property::add_property(L::PROPERTIES, "mOrvanelTime", &L::mOrvanelTime);
    property::add_property(L::PROPERTIES, "mOrvanelFadeOutTime", &L::mOrvanelFadeOutTime);
    property::add_property(L::PROPERTIES, "mControllerFadeInTime", &L::mControllerFadeInTime);
    property::add_property(L::PROPERTIES, "mControllerTime", &L::mControllerTime);
    property::add_property(L::PROPERTIES, "mControllerFadeOutTime", &L::mControllerFadeOutTime);
    property::add_property(L::PROPERTIES, "mQuillmorFadeInTime", &L::mQuillmorFadeInTime);
    property::add_property(L::PROPERTIES, "mQuillmorTime", &L::mQuillmorTime);
    property::add_property(L::PROPERTIES, "mQuillmorFadeOut", &L::mQuillmorFadeOut);
    property::add_property(L::PROPERTIES, "mMarrowickInTime", &L::mMarrowickInTime);
    property::add_property(L::PROPERTIES, "mMarrowickWaitTime", &L::mMarrowickWaitTime);
    property::add_property(L::PROPERTIES, "mContinueKey", &L::mContinueKey);
    property::add_property(L::PROPERTIES, "mContinueButton", &L::mContinueButton);
    property::add_property(L::PROPERTIES, "mSkipKey", &L::mSkipKey);
    property::add_property(L::PROPERTIES, "mOrvanelTag", &L::mOrvanelTag);
    property::add_property(L::PROPERTIES, "mQuillmorTag", &L::mQuillmorTag);
    property::add_property(L::PROPERTIES, "mNextLevel", &L::mNextLevel);
}

void LogoLevel::initialize()
{
    // Null when the object has no Sprite; set_overlay_alpha then does nothing, and the steps still
    // advance on their times.
    overlay = owner().get<Sprite>();
}

void LogoLevel::hide_tagged(Tag tag)
{
    for (const core::ObjectPtr& object : space().find_all(static_cast<int>(tag.value)))
        if (auto* sprite = object->get<Sprite>())
            sprite->set_visible(false);
}

void LogoLevel::set_overlay_alpha(float alpha)
{
    if (overlay)
        overlay->color().a = alpha;
}

namespace {

// What a timed step does with the overlay.
enum class Overlay { untouched, fade_out, fade_in, clear };

struct TimedStep {
    Overlay overlay;
    // A member pointer, so each step reads this instance's value, including values set through the
    // registered properties.
    float LogoLevel::*duration;
    Tag LogoLevel::*hidden_at_end; // the screen the overlay has just covered; null for none
};

// Steps 0 to 9, in order; the wait for the player and the final fade follow.
constexpr TimedStep TIMED_STEPS[] = {
    {Overlay::untouched, &LogoLevel::mOrvanelTime, nullptr},
    {Overlay::fade_out, &LogoLevel::mOrvanelFadeOutTime, &LogoLevel::mOrvanelTag},
    {Overlay::fade_in, &LogoLevel::mControllerFadeInTime, nullptr},
    {Overlay::clear, &LogoLevel::mControllerTime, nullptr},
    {Overlay::fade_out, &LogoLevel::mControllerFadeOutTime, &LogoLevel::controller_tag},
    {Overlay::fade_in, &LogoLevel::mQuillmorFadeInTime, nullptr},
    {Overlay::clear, &LogoLevel::mQuillmorTime, nullptr},
    {Overlay::fade_out, &LogoLevel::mQuillmorFadeOut, &LogoLevel::mQuillmorTag},
    {Overlay::fade_in, &LogoLevel::mMarrowickInTime, nullptr},
    {Overlay::clear, &LogoLevel::mMarrowickWaitTime, nullptr},
};
// run_timed_step indexes this table by step for every step below waiting_for_player, so the table
// and the enum must grow together, or the build fails here.
static_assert(std::size(TIMED_STEPS) == LogoLevel::waiting_for_player);

// The overlay's alpha `timer` seconds into a fade of `duration`.
float fade_alpha(Overlay overlay, float timer, float duration)
{
    // For example, at 0.25 s of a 1 s fade, covered is 0.25: a fade-out shows alpha 0.25 and a
    // fade-in shows 0.75.
    const float covered = std::clamp(timer / duration, 0.0f, 1.0f);
    return overlay == Overlay::fade_out ? covered : 1.0f - covered;
}

} // namespace

bool LogoLevel::continue_pressed() const
{
    return input::key_is_pressed(mContinueKey) || pressed_on_any_controller(mContinueButton);
}

// A step's alpha is set after its end check: in the frame a fade ends, the overlay takes the
// fade's end value (fully up after a fade-out, gone after a fade-in).
void LogoLevel::run_timed_step()
{
    const TimedStep& current = TIMED_STEPS[step];
    const float duration = this->*current.duration;
    // Any overshoot past the duration is dropped: the next step's timer restarts at zero, not at
    // the excess.
    const bool ended = timer >= duration;
    if (ended) {
        ++step;
        timer = 0.0f;
        // The screen is hidden at the end of a fade-out, when the overlay is fully up, so it is
        // never seen vanishing.
        if (current.hidden_at_end)
            hide_tagged(this->*current.hidden_at_end);
    }
    switch (current.overlay) {
    case Overlay::untouched:
        break;
    // A shown step holds the overlay at 0 on every frame of its time.
    case Overlay::clear:
        set_overlay_alpha(0.0f);
        break;
    default:
        // The frame that ends a fade sets the end value directly rather than the clamped ratio, so
        // the end is exact whatever the last dt.
        set_overlay_alpha(ended ? (current.overlay == Overlay::fade_out ? 1.0f : 0.0f)
                                : fade_alpha(current.overlay, timer, duration));
        break;
    }
}

void LogoLevel::update()
{
    // The timer grows before any check, so a step's first frame already counts the dt it arrived
    // with.
    timer += Time::dt;
    if (step < waiting_for_player) {
        run_timed_step();
    } else if (step == waiting_for_player) {
        // While waiting, the overlay keeps the alpha 0 that title_shown left on it.
        if (continue_pressed()) {
            ++step;
            timer = 0.0f;
        }
    } else {
        // The last fade keeps counting, so the load is asked for every frame until it happens.
        set_overlay_alpha(fade_alpha(Overlay::fade_out, timer, final_fade_time));
        if (timer >= final_fade_time)
            space().load_level(mNextLevel);
    }
    // Checked after the step logic and in every step, including while waiting for the player.
    if (input::is_pressed(mSkipKey))
        space().load_level(mNextLevel);
}
