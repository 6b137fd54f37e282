#include "fixture.h"

#include <corvane/core/game_object.h>
#include <corvane/event/event_handler.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

struct Nudge : event::Event {};

resource::Interface<core::Archetype> fixture_archetype(const char* key)
{
    return resource::Interface<core::Archetype>(
        static_cast<core::Archetype*>(resource::manager::detail::lookup(core::Archetype::TYPE, key)));
}

// Spawns one of its own kind on a nudge and hands the nudge on to it: a loop that data can make
// (a generator whose material is a generator).
class Breeder : public core::Component {
public:
    RTTI_DECLARE_TYPE(Breeder)
    void initialize() override { owner().event_handler().register_handler(&Breeder::on_nudge, this); }
    void on_nudge(const Nudge& nudge)
    {
        if (const core::ObjectPtr young = space().add_object_from_archetype(fixture_archetype("Breeder")))
            young->event_handler().handle(nudge);
    }
};
RTTI_DEFINE_TYPE(Breeder, core::Component);

// Spawns one of its own kind as it starts.
class SelfStarter : public core::Component {
public:
    RTTI_DECLARE_TYPE(SelfStarter)
    void initialize() override { space().add_object_from_archetype(fixture_archetype("SelfStarter")); }
};
RTTI_DEFINE_TYPE(SelfStarter, core::Component);

// Spawns one of its own kind unstarted and starts it by hand (as a crafting table starts its
// recipe icons); on a level's "Table", after an unrelated object.
class LateStarter : public core::Component {
public:
    RTTI_DECLARE_TYPE(LateStarter)
    void initialize() override
    {
        if (owner().name() == "Table")
            space().add_object_from_archetype(fixture_archetype("Walker"));
        if (const core::ObjectPtr late = space().add_uninitialized_object_from_archetype(fixture_archetype("LateStarter")))
            late->initialize();
    }
};
RTTI_DEFINE_TYPE(LateStarter, core::Component);

// Hands a nudge to the object its partner names: two that name each other hand it back and
// forth without a spawn.
class Echo : public core::Component {
public:
    RTTI_DECLARE_TYPE(Echo)
    void initialize() override { owner().event_handler().register_handler(&Echo::on_nudge, this); }
    void on_nudge(const Nudge& nudge)
    {
        if (const core::ObjectPtr partner = space().find_object(owner().name() == "ping" ? "pong" : "ping"))
            partner->event_handler().handle(nudge);
    }
};
RTTI_DEFINE_TYPE(Echo, core::Component);

// Spawns many objects one after the other on a nudge, and nudges a few levels of litters.
class Litter : public core::Component {
public:
    RTTI_DECLARE_TYPE(Litter)
    static inline int levels_left = 0;
    void initialize() override { owner().event_handler().register_handler(&Litter::on_nudge, this); }
    void on_nudge(const Nudge& nudge)
    {
        for (int i = 0; i < 100; ++i)
            space().add_object_from_archetype(fixture_archetype("Walker"));
        if (levels_left-- > 0)
            space().add_object_from_archetype(fixture_archetype("Litter"))->event_handler().handle(nudge);
    }
};
RTTI_DEFINE_TYPE(Litter, core::Component);

using SpawnNestingTest = test::SpaceTest;

// A level's object description: a name and one component.
Json::Value described(const char* name, const char* component)
{
    Json::Value description(Json::objectValue);
    description["name"] = name;
    description["components"][0]["type"] = component;
    return description;
}

std::string error_of(const std::function<void()>& run)
{
    try {
        run();
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "no error";
}

TEST_F(SpawnNestingTest, SpawnsInsideStartsAreRefusedPastTheBoundWithTheObjectsThatLedThere)
{
    const std::string bound = "spawns inside spawns nest more than 64 deep, through archetypes ";
    // One that spawns its own kind as it starts; the first spawn is made outside any other.
    const auto self_start = [&] { space.add_object_from_archetype(fixture_archetype("SelfStarter")); };
    EXPECT_EQ(error_of(self_start), "archetypes/self_starter.json: " + bound + "SelfStarter (65 times)");
    EXPECT_LE(space.objects().size(), 65u);
    // The refused run left nothing behind: the next one goes exactly as deep.
    EXPECT_EQ(error_of(self_start), "archetypes/self_starter.json: " + bound + "SelfStarter (65 times)");

    // Built unstarted and started by hand, under a level object that spawned something else
    // first: the chain holds the objects in the making, the level object first, and only them.
    core::GameObject& table = space.add_object_from_json(described("Table", "LateStarter"), "levels/X.json: objects[0]");
    EXPECT_EQ(error_of([&] { table.initialize(); }),
              "archetypes/late_starter.json: " + bound + "\"Table\" -> LateStarter (64 times)");
}

TEST_F(SpawnNestingTest, EventsHandedOnInsideEventsAreRefusedPastTheBound)
{
    const std::string bound = "events handed on inside events nest more than 64 deep, through objects ";
    // A handler that spawns its own kind and hands its event on to it.
    const core::ObjectPtr first = space.add_object_from_archetype(fixture_archetype("Breeder"));
    const auto nudge_first = [&] { first->event_handler().handle(Nudge{}); };
    EXPECT_EQ(error_of(nudge_first), "archetypes/breeder.json \"Breeder\": " + bound + "\"Breeder\" (65 times)");
    EXPECT_EQ(error_of(nudge_first), "archetypes/breeder.json \"Breeder\": " + bound + "\"Breeder\" (65 times)");

    // Two objects that hand it to each other, without a spawn.
    for (const char* name : {"ping", "pong"})
        space.add_object_from_json(described(name, "Echo"), "levels/X.json: objects[1]").initialize();
    EXPECT_EQ(error_of([&] { space.find_object("ping")->event_handler().handle(Nudge{}); }),
              "levels/X.json: objects[1] \"ping\": " + bound + "[\"ping\" -> \"pong\"] (32 times) -> \"ping\"");
}

TEST_F(SpawnNestingTest, SpawnsOneAfterTheOtherAndShallowNestingPlayOn)
{
    Litter::levels_left = 10;
    const core::ObjectPtr litter = space.add_object_from_archetype(fixture_archetype("Litter"));
    litter->event_handler().handle(Nudge{});
    // Eleven litters, each with a hundred walkers of two objects (a walker has feet).
    EXPECT_EQ(space.objects().size(), 11u + 11u * 100u * 2u);
}

} // namespace
