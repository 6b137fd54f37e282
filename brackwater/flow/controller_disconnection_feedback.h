#pragma once

#include "framework/registration.h"

// Holds its space still for as long as its object exists: the message shown while a player's
// controller is gone.
class ControllerDisconnectionFeedback : public core::Component {
    RTTI_DECLARE_TYPE(ControllerDisconnectionFeedback)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
    void shutdown() override;

    bool holding = false;
};
