#pragma once

#include "framework/registration.h"

#include <corvane/core/object_ptr.h>
#include <corvane/graphics/animation_comp.h>

// Makes its object copy the look and animation of the first player ("Player1"), taking over
// each change at its next update.
class DummyHackedPlayerController : public core::Component {
    RTTI_DECLARE_TYPE(DummyHackedPlayerController)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* PLAYER_NAME = "Player1";

    void initialize() override;
    void update() override;

    AnimationComp* own_animation = nullptr;
    // The player is held by handle: it may leave the space while the copy still runs.
    core::ObjectPtr player;
    AnimationComp::AnimationRef current_animation;
    resource::Interface<Model> current_model;

private:
    // The player's animation component while the player is there.
    AnimationComp* player_animation() const;
};
