#pragma once

#include "framework/registration.h"

// The common base of the trebuchet's states; it adds nothing.
class TrebuchetState : public SM::State {
    RTTI_DECLARE_TYPE(TrebuchetState)
    PROPERTY_DECLARE_SERIALIZABLE()
};
