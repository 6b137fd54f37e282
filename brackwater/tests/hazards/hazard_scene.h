#pragma once

#include "tests/support/scene.h"

#include <corvane/audio/sound_emitter.h>

#include <glm/vec3.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace test {

// The shared scene over the hazard fixtures: the archetypes of fixtures/hazards/archetypes join
// the data folder's, every test starts from the same random seed, and message boxes are kept.
class HazardScene : public Scene {
protected:
    HazardScene() : Scene("hazards") {}

    void prepare_globals() override;
    // Live objects of the main space with this name (destruction pending counts as gone).
    std::size_t count(std::string_view name) const;
    // Sounds an object's emitter started with this sound key.
    static std::size_t sounds_played(const core::GameObject& object, std::string_view sound);
    // The missing-object reports whose text contains the part.
    std::size_t reports_about(std::string_view part) const;
};

} // namespace test
