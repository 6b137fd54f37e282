#include "fixture_data.h"

#include "framework/property_traits.h"
#include "framework/random_sound.h"

#include "gui/headless_gui.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using property::PropertyTraits;

REFLECTIVE_ENUM(Season, spring, summer, autumn, winter);

struct Sign {
    float time_for = 1.0f;
    Season season;
    PROPERTY_KEY_TABLE("TimeFor, Season", time_for, season);
};

// The inspectors drawn in headless Dear ImGui frames, inside one window; ImGui's own checks
// catch unbalanced tree nodes at the end of each frame.
class Inspectors : public test::FixtureResources {
protected:
    void frame(const std::function<void()>& body) { gui.frame(body); }
    // The centre of a row of the open combo's list (the list of a combo with a filter box).
    static ImVec2 combo_row(int row)
    {
        const ImGuiWindow* list = HeadlessGui::find_active_window("/Item list_");
        if (!list) {
            ADD_FAILURE() << "no combo list is open";
            return ImVec2(-1.0f, -1.0f);
        }
        const float height = ImGui::GetFontSize() + ImGui::GetStyle().ItemSpacing.y;
        return ImVec2(list->DC.CursorStartPos.x + 10.0f,
                      list->DC.CursorStartPos.y + static_cast<float>(row) * height + ImGui::GetFontSize() / 2.0f);
    }

    HeadlessGui gui;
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

// A reference shows its key when the manager lists it, and "null" otherwise: also for a
// resource the manager does not hold, whose key sorts among the listed ones.
TEST_F(Inspectors, AReferenceShowsItsListedKeyOrNull)
{
    Model elsewhere("Ball", "models/Ball.json");
    struct Case {
        const char* what;
        resource::Interface<Model> reference;
        const char* shows;
        const char* hides;
    };
    const Case cases[] = {
        {"a listed key", resource::manager::get<Model>("Cube"), "Cube", "null"},
        {"a key the manager lacks", resource::Interface<Model>(&elsewhere), "null", "Cube"},
        {"no resource", nullptr, "null", "Cube"},
    };
    for (Case c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = gui.logged([&] { PropertyTraits<resource::Interface<Model>>::to_gui(c.reference, "Model"); });
        EXPECT_NE(text.find(c.shows), std::string::npos) << text;
        EXPECT_EQ(text.find(c.hides), std::string::npos) << text;
    }
}

TEST_F(Inspectors, ChoosingNullEmptiesAReference)
{
    auto model = resource::manager::get<Model>("Cube");
    ASSERT_TRUE(model);
    int changes = 0;
    ImVec2 combo;
    bool measured = false;
    const auto body = [&] {
        changes += PropertyTraits<decltype(model)>::to_gui(model, "Model");
        if (!std::exchange(measured, true))
            combo = GImGui->LastItemData.Rect.GetCenter();
    };
    frame(body);
    gui.click(combo, body);
    frame(body); // the filter box takes the keyboard
    ImGui::GetIO().AddInputCharactersUTF8("null");
    frame(body);
    gui.click(combo_row(0), body);
    frame(body);
    EXPECT_FALSE(model);
    EXPECT_EQ(changes, 1);
}

TEST_F(Inspectors, LoweringTheSizeOfAListDropsItsTail)
{
    // Where the size field of a list labelled "List" is drawn: the first row inside its node.
    ImVec2 size_field;
    frame([&] {
        if (ImGui::TreeNodeEx("List", property::detail::TREE_NODE_OPEN)) {
            std::uint64_t size = 3;
            PropertyTraits<std::uint64_t>::to_gui(size, "Size");
            size_field = GImGui->LastItemData.Rect.GetCenter();
            ImGui::TreePop();
        }
    });

    std::vector<float> list{1.0f, 2.0f, 3.0f};
    int changes = 0;
    const auto body = [&] { changes += PropertyTraits<decltype(list)>::to_gui(list, "List"); };
    frame(body);
    gui.click(size_field, body); // a click selects the whole number
    ImGui::GetIO().AddInputCharactersUTF8("1");
    frame(body);
    EXPECT_EQ(list, std::vector<float>{1.0f});
    EXPECT_EQ(changes, 1);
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
