#include <corvane/space/game.h>

#include <corvane/application/time.h>
#include <corvane/audio/system.h>
#include <corvane/input/frame.h>
#include <corvane/physics/physics_world.h>

#include <algorithm>

namespace space {

namespace {
Game* running_game = nullptr;
}

Game::Game()
{
    running_game = this;
    mQuitRequested = input::detail::take_quit_before_game();
    create_space("Main");
}

Game::~Game()
{
    // Every space shuts its objects down while the others still exist.
    for (const auto& space : mSpaces)
        space->clear();
    mSpaces.clear();
    if (running_game == this)
        running_game = nullptr;
}

Game* Game::current()
{
    return running_game;
}

Space& Game::create_space(std::string name)
{
    if (Space* existing = find_space(name))
        return *existing;
    mSpaces.push_back(std::make_unique<Space>(*this, std::move(name)));
    return *mSpaces.back();
}

void Game::destroy_space(std::string_view name)
{
    mSpacesToDestroy.emplace_back(name);
}

Space* Game::find_space(std::string_view name) const
{
    for (const auto& space : mSpaces)
        if (space->name() == name)
            return space.get();
    return nullptr;
}

void Game::run_frame()
{
    input::detail::begin_frame(mFrame);

    // Spaces made during the frame run from the next one.
    const std::size_t count = mSpaces.size();
    for (std::size_t i = 0; i < count; ++i)
        mSpaces[i]->update_components();
    for (std::size_t i = 0; i < count; ++i)
        if (!mSpaces[i]->is_paused())
            mSpaces[i]->update_action_queues();
    for (std::size_t i = 0; i < count; ++i)
        if (!mSpaces[i]->is_paused()) {
            mSpaces[i]->physics().step_and_dispatch(Time::dt);
        }
    audio::detail::update(Time::dt);

    for (std::size_t i = 0; i < mSpaces.size(); ++i)
        mSpaces[i]->flush_destroyed();
    // The main space stays for the whole game (main_space() always has one).
    // Taken out first: a shutdown may ask for more spaces to go (next frame).
    const std::vector<std::string> doomed = std::move(mSpacesToDestroy);
    mSpacesToDestroy.clear();
    for (const std::string& name : doomed) {
        const auto it = std::find_if(mSpaces.begin() + 1, mSpaces.end(),
                                     [&](const std::unique_ptr<Space>& space) { return space->name() == name; });
        if (it == mSpaces.end())
            continue;
        Space* space = it->get();
        space->clear(); // may create spaces, so the position is looked up again
        mSpaces.erase(std::find_if(mSpaces.begin(), mSpaces.end(),
                                   [&](const std::unique_ptr<Space>& s) { return s.get() == space; }));
    }

    for (std::size_t i = 0; i < mSpaces.size(); ++i)
        mSpaces[i]->apply_pending_level_change();

    Time::total += Time::dt;
    ++mFrame;
}

} // namespace space
