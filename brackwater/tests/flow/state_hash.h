#pragma once

#include <cstdint>

namespace space {
class Game;
}

namespace test {

// A fingerprint of the whole game: in every space, each object's name and transform, each
// component's properties as JSON, and the run-time state that no property holds (building levels
// and recipes, the round clock, what each player carries, the players' flags and stamina, and the
// current state of every state machine, inner machines included). Two runs that agree on it
// played the same game.
std::uint64_t state_hash(const space::Game& game);

} // namespace test
