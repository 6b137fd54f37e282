/*
 * Registers the type with ChangeLevelOnInput's properties as its base. At initialize it swaps in
 * last_played_level for mNextLevel when that is set.
 */
#include "flow/change_to_last_played_level_on_input.h"

#include "player/team_selection.h"

RTTI_DEFINE_TYPE(ChangeToLastPlayedLevelOnInput, ChangeLevelOnInput);
PROPERTY_REGISTER(ChangeToLastPlayedLevelOnInput)
{
    property::add_base_class<ChangeToLastPlayedLevelOnInput, ChangeLevelOnInput>(
        ChangeToLastPlayedLevelOnInput::PROPERTIES, "ChangeLevelOnInput");
}

void ChangeToLastPlayedLevelOnInput::initialize()
{
    if (last_played_level)
        mNextLevel = last_played_level;
}
