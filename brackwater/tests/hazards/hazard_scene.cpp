/*
 * Sets up the hazard scene's globals and gives tests counts over live objects, the sounds an
 * emitter started, and the captured message boxes.
 */
#include "hazard_scene.h"

#include <corvane/core/archetype.h>
#include <corvane/random/random.h>
#include <corvane/resource/manager.h>

#include <filesystem>
#include <stdexcept>

namespace test {

void HazardScene::prepare_globals()
{
    // Each fixture archetype is registered under its file name without the extension, so a file
    // "x.json" becomes archetype "x".
    for (const auto& entry : std::filesystem::directory_iterator(BRACKWATER_TEST_FIXTURES "/hazards/archetypes"))
        resource::manager::add(core::Archetype::TYPE,
                               std::make_unique<core::Archetype>(entry.path().stem().string(), entry.path()));
    capture_message_boxes();
    random::seed(5489);
}

std::size_t HazardScene::count(std::string_view name) const
{
    std::size_t found = 0;
    for (const auto& object : space().objects())
        if (object->name() == name && !object->is_destroying())
            ++found;
    return found;
}

std::size_t HazardScene::sounds_played(const core::GameObject& object, std::string_view sound)
{
    const auto* emitter = object.get<audio::SoundEmitter>();
    // An object without an emitter has played nothing.
    if (!emitter)
        return 0;
    std::size_t played = 0;
    for (const audio::SoundData& data : emitter->history())
        if (data.sound && data.sound.key() == sound)
            ++played;
    return played;
}

std::size_t HazardScene::reports_about(std::string_view part) const
{
    std::size_t found = 0;
    for (const std::string& box : message_boxes)
        if (box.find(part) != std::string::npos)
            ++found;
    return found;
}

} // namespace test
