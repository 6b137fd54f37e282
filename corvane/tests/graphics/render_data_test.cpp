/*
 * Tests the render components through their type records, their JSON data and their inspector
 * rows. Components are created by name through rtti::Type::find and the type's creator, so each
 * check runs on what data loading would build. JSON from data is compared with same_json, which
 * lets 1 equal 1.0. JSON written by the engine on both sides must match exactly. The last test
 * draws each component in a headless inspector frame.
 */
#include "../support/headless_inspector.h"
#include "graphics_fixture.h"

#include <corvane/debug/message_box.h>
#include <corvane/graphics/animation_comp.h>
#include <corvane/graphics/camera.h>
#include <corvane/graphics/cloth_renderable.h>
#include <corvane/graphics/directional_controller.h>
#include <corvane/graphics/light.h>
#include <corvane/graphics/particle_emitter.h>
#include <corvane/graphics/speech_bubbler.h>
#include <corvane/graphics/sprite.h>
#include <corvane/graphics/textured_model_mix.h>

#include <json/reader.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using RenderDataTest = test::GraphicsTest;

Json::Value parse(const char* text)
{
    Json::Value value;
    // A parse failure is recorded as a test failure that shows the text. The value is still
    // returned, so the caller carries on.
    EXPECT_TRUE(Json::Reader().parse(text, value)) << text;
    return value;
}

// Numbers compare by value: data writes 1 where the engine writes 1.0.
bool same_json(const Json::Value& a, const Json::Value& b)
{
    // Numbers of any kind compare as doubles, so the integer 12 equals the real 12.0.
    if (a.isNumeric() && b.isNumeric())
        return a.asDouble() == b.asDouble();
    // Differing types or sizes fail before any member is compared.
    if (a.type() != b.type() || a.size() != b.size())
        return false;
    if (a.isArray()) {
        for (Json::ArrayIndex i = 0; i < a.size(); ++i)
            if (!same_json(a[i], b[i]))
                return false;
        return true;
    }
    if (a.isObject()) {
        // Members are looked up by name, so key order does not matter.
        for (const std::string& key : a.getMemberNames())
            if (!same_json(a[key], b[key]))
                return false;
        return true;
    }
    // Strings, booleans and null compare directly.
    return a == b;
}

std::unique_ptr<core::Component> create(const char* name)
{
    const rtti::Type* type = rtti::Type::find(name);
    EXPECT_NE(type, nullptr) << name;
    // An unknown name has already failed the expectation above. A type without a creator also
    // gives null, so callers must check.
    if (!type || !type->creator())
        return nullptr;
    // The creator's product is released from its owner and cast to Component, since every name
    // passed here is a component type.
    return std::unique_ptr<core::Component>(static_cast<core::Component*>(type->creator()->create().release()));
}

TEST_F(RenderDataTest, RecordNamesBasesAndCreators)
{
    struct Case {
        const char* name;
        const rtti::Type* base;
        bool creatable;
    };
    // base is the direct parent: TexturedModelMix sits under TexturedModel, and Camera under
    // CameraBase.
    const Case cases[] = {
        {"Renderable", &core::Component::TYPE, false},
        {"Sprite", &Renderable::TYPE, true},
        {"TexturedModel", &Renderable::TYPE, true},
        {"TexturedModelMix", &TexturedModel::TYPE, true},
        {"ParticleEmitter", &Renderable::TYPE, true},
        {"ClothRenderable", &Renderable::TYPE, true},
        {"Light", &core::Component::TYPE, true},
        {"CameraBase", &core::Component::TYPE, false},
        {"Camera", &CameraBase::TYPE, true},
        {"AnimationComp", &core::Component::TYPE, true},
        {"DirectionalController", &core::Component::TYPE, true},
        {"SpeechBubbler", &core::Component::TYPE, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const rtti::Type* type = rtti::Type::find(c.name);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type->base(), c.base);
        EXPECT_EQ(type->creator() != nullptr, c.creatable);
        if (c.creatable) {
            // What a type's creator builds must report that same type.
            EXPECT_EQ(&create(c.name)->type(), type);
        }
    }
    // Finding the type by name gives the very record the class declares.
    EXPECT_EQ(rtti::Type::find("ClothRenderable"), &graphics::ClothRenderable::TYPE);
}

// Writing a component, reading that into a fresh one and writing again gives the same JSON.
TEST_F(RenderDataTest, EveryComponentRoundTripsItsData)
{
    struct Case {
        const char* name;
        const char* json;
    };
    const Case cases[] = {
        {"Sprite", R"({"Visible": false, "Color": [0.5, 0.25, 1, 0.75], "Texture": "grass"})"},
        {"TexturedModel", R"({"Color": [1, 0, 0, 1], "Model": "cube", "Texture": "stone", "Program": "grass"})"},
        {"TexturedModelMix", R"({"Model": "cube", "Mix": 0.5})"},
        {"ParticleEmitter", R"({"Playing": false, "EmissionAmount": 12, "ParticleCount": 7,
            "StartColor": [1, 1, 0, 1], "EndColor": [0, 0, 0, 0], "Lifetime": 2, "LifetimeVariance": 0.5})"},
        {"ClothRenderable", R"({"Size": 3, "Resolution": 8, "Texture": "grass"})"},
        {"Light", R"({"LightType": 0, "Diffuse": [1, 0.5, 0], "Specular": [0, 0, 1], "Direction": [1, 0, 0]})"},
        {"Camera", R"({"FocusDistance": 4, "FieldOfView": 45, "NearPlane": 1, "FarPlane": 50})"},
        {"AnimationComp", R"({"Model": "cube", "Animation": "walk", "PlaybackSpeed": 50, "Loop": false})"},
        {"DirectionalController", "{}"},
        {"SpeechBubbler", "{}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Json::Value given = parse(c.json);
        std::unique_ptr<core::Component> first = create(c.name);
        // Pass one reads the given data and checks that each given key is written back with the
        // same value. Extra keys that the component writes are not checked.
        first->from_json(given);
        Json::Value written;
        first->to_json(written);
        for (const std::string& key : given.getMemberNames())
            EXPECT_TRUE(same_json(written[key], given[key])) << key << ": " << written[key].toStyledString();

        std::unique_ptr<core::Component> second = create(c.name);
        // Pass two reads the engine's own output, so its output must match exactly, without
        // same_json's leniency.
        second->from_json(written);
        Json::Value again;
        second->to_json(again);
        EXPECT_EQ(again, written);
    }
}

TEST_F(RenderDataTest, DerivedRenderablesWriteTheirBaseKeysFlat)
{
    TexturedModelMix mix;
    Json::Value written;
    mix.to_json(written);
    // jsoncpp returns member names sorted, and Mix sits in one flat object with the inherited
    // keys.
    EXPECT_EQ(written.getMemberNames(),
              (std::vector<std::string>{"Color", "Mix", "Model", "Program", "Texture", "Visible"}));
    EXPECT_TRUE(written["Model"].isNull()) << "no model yet";
}

TEST_F(RenderDataTest, VisibilityAndColourAreWrittenInPlaceAndFoundThroughTheBase)
{
    core::GameObject& object = space.add_object("Bomb");
    object.add<DirectionalController>();
    auto* model = object.add<TexturedModelMix>();
    object.add<Sprite>();
    object.initialize();

    // DirectionalController is not a renderable, so the search returns the TexturedModelMix, which
    // was added before the Sprite.
    Renderable* renderable = object.get_derived_from<Renderable>();
    ASSERT_EQ(renderable, model) << "the first renderable in component order";
    EXPECT_TRUE(renderable->is_visible());
    EXPECT_FLOAT_EQ(renderable->color().a, 1.0f);

    // Changes made through the base pointer must show on the model, since both point at one
    // component.
    renderable->set_visible(false);
    float* alpha = &renderable->color().a; // tweens hold such pointers
    *alpha = 0.25f;
    model->mix() = 0.75f;
    model->texture() = get<Texture2D>("stone");
    EXPECT_FALSE(model->is_visible());
    EXPECT_FLOAT_EQ(model->color().a, 0.25f);
    EXPECT_FLOAT_EQ(model->mix(), 0.75f);
    EXPECT_EQ(model->texture().key(), "stone");
}

TEST_F(RenderDataTest, ReferenceKeysResolveThroughTheManager)
{
    std::vector<std::string> boxes;
    // The sink records message boxes by title, so the test can count how many were reported.
    debug::set_message_box_sink([&](const std::string& title, const std::string&, unsigned) { boxes.push_back(title); });
    Sprite sprite;
    sprite.from_json(parse(R"({"Texture": "grass"})"));
    EXPECT_EQ(sprite.texture().key(), "grass");
    // null is treated like an absent key.
    sprite.from_json(parse(R"({"Texture": null})"));
    EXPECT_EQ(sprite.texture().key(), "grass") << "null leaves the reference";
    // An unknown key gives an empty reference and raises no message box.
    sprite.from_json(parse(R"({"Texture": "nope"})"));
    EXPECT_FALSE(sprite.texture()) << "an unknown key names nothing";
    EXPECT_TRUE(boxes.empty());

    // Loading gone fails, and here that becomes one message box for the two reads.
    sprite.from_json(parse(R"({"Texture": "gone"})"));
    sprite.from_json(parse(R"({"Texture": "gone"})"));
    // The sink is cleared right away so that later code does not write into this test's local
    // vector.
    debug::set_message_box_sink({});
    EXPECT_FALSE(sprite.texture());
    EXPECT_EQ(boxes, std::vector<std::string>{"Resource not found"}) << "reported once, then forgotten";

    // A wrong JSON type reaches the loader as jsoncpp's error, which names the key there.
    EXPECT_THROW(sprite.from_json(parse(R"({"Texture": [1]})")), Json::LogicError);
}

// Shown in a headless inspector frame, every component draws its rows (resource combos among
// them) and reports no change while nobody clicks.
TEST_F(RenderDataTest, InspectorShowsEveryComponentWithoutInventingChanges)
{
    const test::HeadlessInspector inspector;
    for (const char* name : {"Sprite", "TexturedModelMix", "ParticleEmitter", "ClothRenderable", "Light", "Camera",
                             "AnimationComp", "DirectionalController", "SpeechBubbler"}) {
        SCOPED_TRACE(name);
        std::unique_ptr<core::Component> component = create(name);
        // One JSON object holding all three reference keys is given to every component, so those
        // with resource combos have a value to show.
        component->from_json(parse(R"({"Texture": "grass", "Model": "cube", "Animation": "walk"})"));
        const float before = ImGui::GetCursorPosY();
        // to_gui returns whether anything was edited, which must be false with no input. The
        // cursor moving down shows that rows were laid out.
        EXPECT_FALSE(component->to_gui(name));
        EXPECT_GT(ImGui::GetCursorPosY(), before);
    }
}

} // namespace
