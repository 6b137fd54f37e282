#pragma once

#include "flow/change_level_on_input.h"

// A ChangeLevelOnInput that offers the level last started from team selection instead of its
// own next level, once one was started.
class ChangeToLastPlayedLevelOnInput : public ChangeLevelOnInput {
    RTTI_DECLARE_TYPE(ChangeToLastPlayedLevelOnInput)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    void initialize() override;
};
