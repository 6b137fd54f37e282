#pragma once

#include <corvane/core/game_object.h>

// Events about one player carry its object's name; a handler acts when the name is its own
// player's, compared as text.
inline bool is_player_named(const core::GameObject& player, const char* name)
{
    return name != nullptr && player.name() == name;
}
