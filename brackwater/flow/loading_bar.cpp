/*
 * Grows the bar with the loading screen's progress. initialize records the authored width and
 * centre and empties the bar, and update sets the scale and centre each frame.
 */
#include "flow/loading_bar.h"

#include <corvane/core/game_object.h>
#include <corvane/resource/loading_screen.h>

RTTI_DEFINE_TYPE(LoadingBar, core::Component);
PROPERTY_REGISTER(LoadingBar) {}

void LoadingBar::initialize()
{
    math::Transform& local = owner().transform();
    full_width = local.scale.x;
    local.scale.x = 0.0f;
    end_x = local.position.x;
    // Starting the centre half a width to the left keeps the left edge fixed: width 4 at x 10
    // gives start 8, and at progress 0.5 the bar has scale 2 and x 9, so its edge is still at 8.
    local.position.x -= full_width * 0.5f;
    start_x = local.position.x;
}

void LoadingBar::update()
{
    const auto* screen = owner().get<resource::LoadingScreen>();
    // A bar without a loading screen has no progress to show and stays empty.
    const float progress = screen ? screen->progress() : 0.0f;
    math::Transform& local = owner().transform();
    local.scale.x = progress * full_width;
    local.position.x = start_x + (end_x - start_x) * progress;
}
