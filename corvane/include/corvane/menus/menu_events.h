#pragma once

#include <corvane/event/event.h>
#include <corvane/resource/resource.h>
#include <corvane/space/level.h>

namespace menus {

// The pause menu's "resume" was chosen (dispatched to every subscriber).
class CORVANE_API ResumeClicked : public event::Event {};

// The pause menu asked for another level (dispatched to every subscriber).
class CORVANE_API LevelChangeClicked : public event::Event {
public:
    explicit LevelChangeClicked(resource::Interface<space::Level> level) : mLevel(level) {}
    resource::Interface<space::Level> level() const { return mLevel; }

private:
    resource::Interface<space::Level> mLevel;
};

} // namespace menus
