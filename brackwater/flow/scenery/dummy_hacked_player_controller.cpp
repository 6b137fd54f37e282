/*
 * Mirrors the player's animation component onto the owner's. initialize finds the player by name,
 * reports and stops if either component is missing, and otherwise copies model and animation.
 * update then copies each one again only when the player's value differs from the last one copied.
 */
#include "flow/scenery/dummy_hacked_player_controller.h"

#include "player/missing_object_report.h"

#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

#include <string>

RTTI_DEFINE_TYPE(DummyHackedPlayerController, core::Component);
PROPERTY_REGISTER(DummyHackedPlayerController) {}

AnimationComp* DummyHackedPlayerController::player_animation() const
{
    return player ? player->get<AnimationComp>() : nullptr;
}

void DummyHackedPlayerController::initialize()
{
    own_animation = owner().get<AnimationComp>();
    // The player is looked up only here: if it is absent at initialize, player_animation stays
    // null and update never mirrors.
    player = space().find_object(PLAYER_NAME);
    const AnimationComp* source = player_animation();
    if (!own_animation || !source) {
        report_missing_object("DummyHackedPlayerController",
                              "\"" + owner().name() + "\" copies the look of \"" + PLAYER_NAME +
                                  "\": both need an AnimationComp, and the level needs that player. It "
                                  "stays as it is.");
        return;
    }
    current_model = source->model();
    current_animation = source->get_anim();
    own_animation->model() = current_model;
    own_animation->set(current_animation);
}

void DummyHackedPlayerController::update()
{
    const AnimationComp* source = player_animation();
    if (!own_animation || !source)
        return;
    // Comparison is against the cached copies, not the owner's component, so a direct change to
    // the owner's model is overwritten only when the player's model changes.
    if (source->model() != current_model) {
        current_model = source->model();
        own_animation->model() = current_model;
    }
    if (source->get_anim() != current_animation) {
        current_animation = source->get_anim();
        own_animation->set(current_animation);
    }
}
