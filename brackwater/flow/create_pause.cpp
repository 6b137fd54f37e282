#include "flow/create_pause.h"

#include "flow/any_controller.h"
#include "flow/play_pause.h"
#include "framework/data_error.h"

#include <corvane/audio/sound_emitter.h>
#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>
#include <corvane/input/keyboard.h>
#include <corvane/menus/menu_events.h>
#include <corvane/resource/json_file.h>
#include <corvane/resource/manager.h>
#include <corvane/space/game.h>
#include <corvane/space/space.h>
#include <corvane/window/keyboard_focus.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

// The file the manifest gives a level key, or none when it has no such level. Asked before the
// look-up, which forgets a key whose file is gone.
std::optional<std::filesystem::path> level_file(const std::string& key)
{
    auto& resources = resource::manager::detail::impl::instance.resources;
    const auto levels = resources.find(&space::Level::TYPE);
    if (levels == resources.end())
        return std::nullopt;
    const auto found = resource::manager::detail::find(levels->second, key);
    if (found == levels->second.end())
        return std::nullopt;
    return resource::manager::data_folder() / (*found)->file();
}

// A key that names no level would leave the menu without one: refused where it is read, so the
// message names the key given, and the file when the manifest names one that is gone.
void read_pause_level(const Json::Value& value, resource::Interface<space::Level>& level)
{
    const std::optional<std::filesystem::path> file =
        value.isString() ? level_file(value.asString()) : std::nullopt;
    property::PropertyTraits<resource::Interface<space::Level>>::from_json(value, level);
    if (level || !value.isString())
        return;
    const std::string key = resource::quoted_text(value.asString());
    if (file)
        throw std::runtime_error("level " + key + ": file " + resource::display_name(*file) + " not found");
    throw std::runtime_error("manifest.json has no level " + key);
}

} // namespace

RTTI_DEFINE_TYPE(CreatePause, core::Component);
REQUIRE_COMPONENT(CreatePause, audio::SoundEmitter);
PROPERTY_REGISTER(CreatePause)
{
    property::add_property(CreatePause::PROPERTIES, "mPauseLevel", &CreatePause::mPauseLevel, {},
                           property::Reader<resource::Interface<space::Level>>(read_pause_level));
    property::add_property(CreatePause::PROPERTIES, "mEnterPauseSound", &CreatePause::mEnterPauseSound);
}

void CreatePause::initialize()
{
    // Without its level the menu would open as an empty space that holds the play for good.
    if (!mPauseLevel)
        throw data_error(*this, "PauseLevel", "no level to open the menu in");
    event::EventHandler& handler = owner().event_handler();
    handler.register_handler(&CreatePause::on_resume, this);
    handler.register_handler(&CreatePause::on_level_change, this);
    handler.register_handler(&CreatePause::on_focus_lost, this);
}

void CreatePause::open_pause()
{
    // One pause at a time: a second request (in the same frame, or while the last menu is
    // still closing) would leave the play space held by a menu that is gone.
    if (pause_space || game().find_space(PAUSE_SPACE))
        return;
    pause_space = &game().create_space(PAUSE_SPACE);
    pause_space->load_level_uninitialized(mPauseLevel);
    pause_space->initialize(game());
    if (!holding) {
        hold_pause(space());
        holding = true;
    }
    if (mEnterPauseSound.has_sound())
        if (auto* emitter = owner().get<audio::SoundEmitter>())
            emitter->play(mEnterPauseSound);
}

bool CreatePause::open_requested() const
{
    return input::is_pressed(Key(PAUSE_KEY)) || input::is_pressed(Key(ESCAPE_KEY)) ||
           pressed_on_any_controller(Button(PAUSE_BUTTON));
}

void CreatePause::update()
{
    if (open_requested())
        open_pause();
    if (pending_level) {
        space().fade_to_black_then_load_level(pending_level, LEVEL_CHANGE_FADE);
        pending_level = nullptr;
    }
}

// Closed at once rather than at this component's next update: that update never comes while
// the victory screen or a lost controller still holds the play.
void CreatePause::close_pause()
{
    if (pause_space)
        game().destroy_space(PAUSE_SPACE);
    pause_space = nullptr;
    if (holding)
        release_pause(space());
    holding = false;
}

void CreatePause::on_resume(const menus::ResumeClicked&)
{
    close_pause();
}

// The fade to the chosen level starts at the next update, once the play runs again.
void CreatePause::on_level_change(const menus::LevelChangeClicked& event)
{
    close_pause();
    pending_level = event.level();
}

void CreatePause::on_focus_lost(const window::LoseKeyboardFocus&)
{
    if (!pause_space)
        open_pause();
}

void CreatePause::shutdown()
{
    close_pause();
}
