/*
 * Drives the pause menu. initialize notes the opening frame and colours the entries. update reads
 * keys and pad buttons until a choice is made. resume and confirm set chosen and dispatch the
 * matching menu event, after which update returns at once.
 */
#include "flow/pause_menu.h"

#include "flow/any_controller.h"

#include <corvane/core/game_object.h>
#include <corvane/event/dispatcher.h>
#include <corvane/graphics/sprite.h>
#include <corvane/input/keyboard.h>
#include <corvane/menus/menu_events.h>
#include <corvane/space/game.h>

#include <lintel/math/helpers.h>

RTTI_DEFINE_TYPE(PauseMenu, core::Component);
PROPERTY_REGISTER(PauseMenu)
{
    property::add_property(PauseMenu::PROPERTIES, "mLevels", &PauseMenu::mLevels);
}

void PauseMenu::initialize()
{
    opened_frame = game().frame();
    highlight();
}

std::size_t PauseMenu::entry_count() const
{
    // The resume entry plus one per level: with 2 levels, the selection wraps over 0, 1 and 2.
    return 1 + mLevels.size();
}

void PauseMenu::highlight()
{
    const auto& entries = owner().children();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (auto* sprite = entries[i]->get<Sprite>())
            sprite->set_color(i == selected ? math::Color::yellow(1.0f) : math::Color::white(1.0f));
}

void PauseMenu::update()
{
    if (chosen || game().frame() == opened_frame)
        return;
    if (input::is_pressed(Key::ESCAPE) || input::is_pressed(Key::P) || pressed_on_any_controller(Button::B) ||
        pressed_on_any_controller(Button::Start)) {
        resume();
        return;
    }
    if (input::is_pressed(Key::RETURN) || pressed_on_any_controller(Button::A)) {
        confirm();
        return;
    }
    if (input::is_pressed(Key::DOWN) || pressed_on_any_controller(Button::DPadDown))
        selected = math::increment_circular(selected, entry_count());
    if (input::is_pressed(Key::UP) || pressed_on_any_controller(Button::DPadUp))
        selected = math::decrement_circular(selected, entry_count());
    // The colours are set again every frame, whether or not the selection moved.
    highlight();
}

void PauseMenu::resume()
{
    chosen = true;
    event::dispatcher::dispatch(menus::ResumeClicked());
}

void PauseMenu::confirm()
{
    // Entry 0, and any index past the levels, resumes; entry k changes to mLevels[k-1], so
    // selected 2 picks mLevels[1].
    if (selected == 0 || selected > mLevels.size()) {
        resume();
        return;
    }
    chosen = true;
    event::dispatcher::dispatch(menus::LevelChangeClicked(mLevels[selected - 1]));
}
