#pragma once

#include "framework/registration.h"
#include "framework/resource_types.h"

#include <corvane/audio/sound_data.h>

namespace menus {
class ResumeClicked;
class LevelChangeClicked;
} // namespace menus
namespace window {
class LoseKeyboardFocus;
}
namespace space {
class Space;
}

// A play level's pause menu: on P, Escape, a controller's Start or a focus loss it opens the
// space "Pause" with the pause level and holds its own space still; the menu's events resume
// the play or change the level after a short fade.
class CreatePause : public core::Component {
    RTTI_DECLARE_TYPE(CreatePause)
    PROPERTY_DECLARE_SERIALIZABLE()

public:
    static constexpr const char* PAUSE_SPACE = "Pause";
    static constexpr unsigned PAUSE_KEY = 80;  // P
    static constexpr unsigned ESCAPE_KEY = 27;
    static constexpr int PAUSE_BUTTON = 4;     // Start
    static constexpr float LEVEL_CHANGE_FADE = 0.5f;

    void initialize() override;
    void update() override;
    void shutdown() override;

    // Opens the pause space; nothing while one is open (or still closing).
    void open_pause();
    // Closes the pause space (at the end of the frame) and gives back the hold on the play.
    void close_pause();
    void on_resume(const menus::ResumeClicked& event);
    void on_level_change(const menus::LevelChangeClicked& event);
    void on_focus_lost(const window::LoseKeyboardFocus& event);

    space::Space* pause_space = nullptr; // the game owns it
    resource::Interface<space::Level> mPauseLevel;
    resource::Interface<space::Level> pending_level; // asked for from the menu
    audio::SoundData mEnterPauseSound;
    bool holding = false; // holds its own space still while the menu is open

private:
    bool open_requested() const;
};
