#pragma once

#include <corvane/space/space.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace space {

// All spaces of the running game and the frame loop over them. The first space made is the
// main one, where the first level loads.
class CORVANE_API Game {
public:
    // Starts quitting when the input script quit before any game ran.
    Game();
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // A new empty space with this name (names are unique: an existing one is returned).
    Space& create_space(std::string name);
    // Deferred to the end of the frame, so a component may destroy its own space.
    void destroy_space(std::string_view name);
    Space* find_space(std::string_view name) const;
    Space& main_space() const { return *mSpaces.front(); }
    const std::vector<std::unique_ptr<Space>>& spaces() const { return mSpaces; }

    // One fixed step: input, updates, action queues, physics, collision events, sound stop
    // callbacks, deferred destruction, level changes.
    void run_frame();
    std::uint64_t frame() const { return mFrame; }
    void quit() { mQuitRequested = true; }
    bool quit_requested() const { return mQuitRequested; }

    // The running game, or null outside application::run and tests.
    static Game* current();

private:
    std::vector<std::unique_ptr<Space>> mSpaces;
    std::vector<std::string> mSpacesToDestroy;
    std::uint64_t mFrame = 0;
    bool mQuitRequested = false;
};

} // namespace space
