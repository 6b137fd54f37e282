#pragma once

#include "framework/registration.h"

#include <corvane/core/axis.h>
#include <corvane/input/key.h>

#include <glm/vec3.hpp>

#include <cstdint>

// A developer's handle on an object: keys move it along its parent's axes (or its own) and
// turn it about one axis, in the game and in the editor. Space toggles whether its sound
// emitter is heard from where it stands.
class DummyController : public core::Component {
    RTTI_DECLARE_TYPE(DummyController)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr unsigned POSITIONAL_TOGGLE_KEY = 32; // Space
    static constexpr float DEGREES_TO_RADIANS = 0.017453292f;

    void update() override;
    void editor_update() override;

    // "Axis": 0 turns about X, 1 about Y, 2 about Z; another index is kept and leaves the
    // rotation axis as it was.
    Axis get_axis() const { return Axis(axis_index); }
    void set_axis(Axis axis);

    // Moves by the held keys for one frame, then turns by the held rotation keys.
    void move();

    float mVelocity = 10.0f; // units per second
    // Along the parent's axes Up and Down move along Y, Left toward +X and Right toward -X,
    // Back toward +Z and Front toward -Z.
    Key mUp = Key::W;
    Key mDown = Key::S;
    Key mLeft = Key::A;
    Key mRight = Key::D;
    Key mBack = Key::X;
    Key mFront = Key::Z;
    bool mMoveInEditor = true;
    bool mMoveAlongLocalAxes = false;
    bool mMoveInGame = true;
    bool mRotate = true;
    Key mRotatePositive = Key::Q;
    Key mRotateNegative = Key::E;

    float rotation_speed = 180.0f; // degrees per second
    std::uint32_t axis_index = 0;
    glm::vec3 rotation_axis{1.0f, 0.0f, 0.0f};
};
