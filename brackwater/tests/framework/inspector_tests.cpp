#include "fixture_data.h"
#include "tests/support/headless_imgui.h"

#include "framework/property_traits.h"
#include "framework/random_sound.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <tuple>
#include <vector>

namespace {

using property::PropertyTraits;

REFLECTIVE_ENUM(Season, spring, summer, autumn, winter);

struct Sign {
    float time_for = 1.0f;
    Season season;
    PROPERTY_KEY_TABLE("TimeFor, Season", time_for, season);
};

// The inspectors drawn in one headless Dear ImGui frame, inside one window; ImGui's own checks
// catch unbalanced tree nodes at the end of the frame.
class Inspectors : public test::FixtureResources {
protected:
    void SetUp() override
    {
        test::FixtureResources::SetUp();
        test::create_headless_imgui();
    }
    void TearDown() override
    {
        ImGui::DestroyContext();
        test::FixtureResources::TearDown();
    }

    void frame(const std::function<void()>& body)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        body();
        ImGui::End();
        ImGui::Render();
    }
};

TEST_F(Inspectors, UntouchedInspectorsReportNoChangeAndKeepTheirValue)
{
    std::chrono::duration<float> delay(2.0f);
    Season season = Season::autumn;
    std::vector<float> list{1.0f, 2.0f};
    std::array<Sign, 2> signs{};
    std::tuple<resource::Interface<Model>, resource::Interface<Texture2D>, math::Color> look{
        resource::manager::get<Model>("Cube"), nullptr, math::Color()};
    std::array<decltype(look), 2> looks{look, look};
    auto crate = resource::manager::get<core::Archetype>("Crate");
    audio::SoundList sounds;
    sounds.sounds = {resource::manager::get<audio::Sound>("Blip"), nullptr};

    for (int i = 0; i < 2; ++i) {
        frame([&] {
            EXPECT_FALSE(PropertyTraits<decltype(delay)>::to_gui(delay, "Delay"));
            EXPECT_FALSE(PropertyTraits<Season>::to_gui(season, "Season"));
            EXPECT_FALSE(PropertyTraits<decltype(list)>::to_gui(list, "List"));
            EXPECT_FALSE(PropertyTraits<decltype(signs)>::to_gui(signs, "Signs"));
            EXPECT_FALSE(PropertyTraits<decltype(look)>::to_gui(look, "Look"));
            EXPECT_FALSE(PropertyTraits<decltype(looks)>::to_gui(looks, "ModelsPerLevel"));
            EXPECT_FALSE(PropertyTraits<decltype(crate)>::to_gui(crate, "Archetype"));
            EXPECT_FALSE(PropertyTraits<decltype(sounds)>::to_gui(sounds, "Sounds"));
        });
    }
    EXPECT_FLOAT_EQ(delay.count(), 2.0f);
    EXPECT_EQ(season, Season::autumn);
    EXPECT_EQ(list.size(), 2u);
    EXPECT_EQ(std::get<0>(look).key(), "Cube");
    EXPECT_EQ(crate.key(), "Crate");
    EXPECT_EQ(sounds.sounds.size(), 2u);
}

TEST_F(Inspectors, ADurationIsLabelledInSeconds)
{
    std::chrono::duration<float> delay(2.0f);
    frame([&] {
        PropertyTraits<decltype(delay)>::to_gui(delay, "Delay");
        EXPECT_EQ(ImGui::GetItemID(), ImGui::GetID("Delay (seconds)"));
    });
}

TEST_F(Inspectors, ASoundArrayIsShownUnderSoundsWhateverItsLabel)
{
    std::array<resource::Interface<audio::Sound>, 2> chatter{};
    frame([&] {
        // With the node "Sounds" closed, it is the last item drawn: no rows follow it.
        ImGui::GetStateStorage()->SetInt(ImGui::GetID("Sounds"), 0);
        EXPECT_FALSE(PropertyTraits<decltype(chatter)>::to_gui(chatter, "SquirrelSounds"));
        EXPECT_EQ(ImGui::GetItemID(), ImGui::GetID("Sounds"));
    });
}

} // namespace
