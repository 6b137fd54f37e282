/*
 * Tests how collision events reach game objects across frames. The fixture listens to unit boxes A
 * at x 0 and B at x 5, and moving A to 4.5 makes them overlap; test::Journal records each event
 * heard as "receiver kind other". A new pair yields started and then persisted in the same frame,
 * and a lasting pair yields persisted each frame. A pair that separates, is destroyed, is disabled
 * or becomes related yields ended, on both sides. Listening, destruction and disabling may happen
 * between frames or inside a handler, and the tests pin down the frame in which each takes effect.
 */
#include "../physics/scene.h"

namespace {

using test::collider_of;
using Lines = std::vector<std::string>;

class CollisionEvents : public test::Scene {
protected:
    void SetUp() override
    {
        journal.listen(box("A", {0.0f, 0.0f, 0.0f}));
        journal.listen(box("B", {5.0f, 0.0f, 0.0f}));
    }
    // The pointer is dereferenced unchecked, so these are only called while the object still
    // exists.
    core::GameObject& a() { return *space.find_object("A"); }
    core::GameObject& b() { return *space.find_object("B"); }

    // The lines of the frame in which A meets B and its handler switches B off.
    Lines when_a_switches_b_off(void (*switch_off)(const collision::CollisionStarted&))
    {
        // The struct adapts a plain function pointer to the member-function handler that
        // register_handler takes.
        struct Switch {
            void (*off)(const collision::CollisionStarted&);
            void on_started(const collision::CollisionStarted& e) { off(e); }
        } handler{switch_off};
        // Only A handles, so B's removal happens inside A's started event, after which B's own
        // started line is still heard.
        a().event_handler().register_handler(&Switch::on_started, &handler);
        a().transform().position.x = 4.5f;
        frame();
        // The handler is a local, so it is unregistered before the function returns and it goes
        // out of scope.
        a().event_handler().unregister_handler(&Switch::on_started, &handler);
        return journal.take();
    }

    test::Journal journal;
};

TEST_F(CollisionEvents, ObjectsMovedByCodeStartPersistAndEndOnBothSides)
{
    frame();
    EXPECT_EQ(journal.take(), Lines{});

    a().transform().position.x = 4.5f;
    frame();
    // In a pair's first frame both sides hear started and then persisted, with A's line before B's
    // for each kind.
    EXPECT_EQ(journal.take(), (Lines{"A started B", "B started A", "A persisted B", "B persisted A"}));
    frame();
    EXPECT_EQ(journal.take(), (Lines{"A persisted B", "B persisted A"}));

    a().transform().position.x = 0.0f;
    frame();
    // Moving back to 0 separates the boxes and ends the pair on both sides; the following frame is
    // silent.
    EXPECT_EQ(journal.take(), (Lines{"A ended B", "B ended A"}));
    frame();
    EXPECT_EQ(journal.take(), Lines{});
}

TEST_F(CollisionEvents, EachSideSeesTheOtherAndAContactFacingIt)
{
    std::vector<collision::Contact> contacts;
    std::vector<collision::Collider*> others;
    struct Probe {
        std::vector<collision::Contact>* contacts;
        std::vector<collision::Collider*>* others;
        void on_started(const collision::CollisionStarted& e)
        {
            contacts->push_back(e.contact());
            others->push_back(e.other_collider());
        }
    } probe{&contacts, &others};
    a().event_handler().register_handler(&Probe::on_started, &probe);
    b().event_handler().register_handler(&Probe::on_started, &probe);

    a().transform().position.x = 4.2f;
    frame();
    ASSERT_EQ(contacts.size(), 2u);
    EXPECT_EQ(others[0], &collider_of(b()));
    EXPECT_EQ(others[1], &collider_of(a()));
    EXPECT_EQ(contacts[0].normal, glm::vec3(1.0f, 0.0f, 0.0f)) << "from A towards B";
    EXPECT_EQ(contacts[1].normal, glm::vec3(-1.0f, 0.0f, 0.0f));
    // A spans 3.7 to 4.7 and B spans 4.5 to 5.5, so they overlap by 0.2, and the point 4.6 is the
    // middle of that overlap.
    EXPECT_NEAR(contacts[0].penetration, 0.2f, 1e-5f);
    EXPECT_NEAR(contacts[0].point.x, 4.6f, 1e-5f);
}

TEST_F(CollisionEvents, ChildCollidersReportOnTheirOwnObjectAndNeverMeetTheirFamily)
{
    core::GameObject& parent = box("Parent", {0.0f, 0.0f, 10.0f});
    core::GameObject& child = box("Child", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
    child.parent_to(&parent);
    core::GameObject& grandchild = box("Grandchild", {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
    grandchild.parent_to(&child);
    journal.listen(parent);
    journal.listen(child);
    journal.listen(grandchild);
    frame();
    EXPECT_EQ(journal.take(), Lines{}) << "all three overlap, but they are one family";

    child.transform().position = glm::vec3(5.0f, 0.0f, -10.0f); // onto B, with the grandchild
    frame();
    // Child and Grandchild each meet B in their own events, with one pair reported in full before
    // the next.
    EXPECT_EQ(journal.take(), (Lines{"B started Child", "Child started B", "B persisted Child", "Child persisted B",
                                     "B started Grandchild", "Grandchild started B", "B persisted Grandchild",
                                     "Grandchild persisted B"}));
}

TEST_F(CollisionEvents, ADestroyedObjectsContactsEndInTheFrameOfItsDestruction)
{
    a().transform().position.x = 4.5f;
    frame();
    journal.take();

    b().destroy();
    frame();
    EXPECT_EQ(journal.take(), (Lines{"A ended B", "B ended A"})) << "B still exists while its contacts end";
    // Once that frame is over the object is gone, and the next frame reports nothing.
    EXPECT_FALSE(space.find_object("B"));
    frame();
    EXPECT_EQ(journal.take(), Lines{});
}

TEST_F(CollisionEvents, AnObjectDestroyedByAHandlerEndsItsContactsBalanced)
{
    // Started is heard on both sides before the destruction, and ended follows in the same frame
    // with no persisted, so each started has its matching ended.
    EXPECT_EQ(when_a_switches_b_off([](const collision::CollisionStarted& e) { e.other_object()->destroy(); }),
              (Lines{"A started B", "B started A", "A ended B", "B ended A"}));
}

TEST_F(CollisionEvents, AColliderSwitchedOffByAHandlerEndsItsContactsInTheSameFrame)
{
    EXPECT_EQ(when_a_switches_b_off(
                  [](const collision::CollisionStarted& e) { e.other_collider()->set_enabled(false); }),
              (Lines{"A started B", "B started A", "A ended B", "B ended A"}));
}

TEST_F(CollisionEvents, AnObjectThatBeginsToListenDuringTheEventsHearsItsLaterContactsAtOnce)
{
    core::GameObject& c = box("C", {10.0f, 0.0f, 0.0f});
    box("D", {10.5f, 0.0f, 0.0f});
    frame();
    EXPECT_EQ(journal.take(), Lines{}) << "nobody listens to C and D yet";

    struct Recruit {
        test::Journal* journal;
        core::GameObject* newcomer;
        void on_started(const collision::CollisionStarted&) { journal->listen(*newcomer); }
    } recruit{&journal, &c};
    a().event_handler().register_handler(&Recruit::on_started, &recruit);
    a().transform().position.x = 4.5f;
    frame();
    // C starts listening during A's started event and hears its existing contact with D as
    // persisted in the same frame; D has no listener, so no line of D's appears.
    EXPECT_EQ(journal.take(), (Lines{"A started B", "B started A", "A persisted B", "B persisted A", "C persisted D"}));
}

TEST_F(CollisionEvents, AnObjectThatBeginsOrStopsListeningBetweenFramesIsHeardFromTheNextFrame)
{
    core::GameObject& c = box("C", {10.0f, 0.0f, 0.0f});
    box("D", {10.5f, 0.0f, 0.0f});
    frame();
    EXPECT_EQ(journal.take(), Lines{});

    journal.listen(c);
    frame();
    // Listening between frames takes effect in the next frame, and C hears only persisted, since
    // the pair started before.
    EXPECT_EQ(journal.take(), Lines{"C persisted D"});

    // disconnect_all removes the journal's handlers from C, so its contact goes unheard.
    c.event_handler().disconnect_all();
    frame();
    EXPECT_EQ(journal.take(), Lines{});
}

// A frame's step and collision pass together read a ghost once: where code left it, or where
// its body's step carried it.
TEST_F(CollisionEvents, AFramesCollisionPassMeetsGhostsWhereTheStepLeftThem)
{
    // With gravity off, the body moves only by the velocity set below.
    space.physics().set_gravity(glm::vec3(0.0f));
    core::GameObject& carried = body("Carried", {3.2f, 0.0f, 0.0f});
    collider_of(carried).set_ghost(true);
    test::body_of(carried).set_velocity({60.0f, 0.0f, 0.0f}); // a unit a frame
    journal.listen(carried);
    // Carried starts at 3.2, spanning 2.7 to 3.7 and touching nothing. The step moves it to 4.2,
    // overlapping B from 4.5, so the pass must read the moved position.
    space.physics().step_and_dispatch(test::dt);
    EXPECT_EQ(journal.take(),
              (Lines{"B started Carried", "Carried started B", "B persisted Carried", "Carried persisted B"}));
    // Stopped at 4.2, Carried keeps touching B in the later steps.
    test::body_of(carried).set_velocity(glm::vec3(0.0f));

    core::GameObject& placed = box("Placed", {-3.0f, 0.0f, 0.0f}, glm::vec3(1.0f), true);
    journal.listen(placed);
    space.physics().step_and_dispatch(test::dt);
    journal.take();
    // Placed at -0.5 spans -1 to 0 and overlaps A's -0.5 to 0.5 within this very step.
    placed.transform().position.x = -0.5f;
    space.physics().step_and_dispatch(test::dt);
    EXPECT_EQ(journal.take(), (Lines{"A started Placed", "Placed started A", "A persisted Placed",
                                     "Placed persisted A", "B persisted Carried", "Carried persisted B"}));
}

TEST_F(CollisionEvents, CollidersMadeAgainstTheirObjectsOrderStartOnceAndEndInTheOrderTheyWereMade)
{
    // The colliders are made last object first, so the pairs are found in another order than
    // the contacts are kept in.
    std::vector<core::GameObject*> objects;
    for (const char* name : {"C", "D", "E"})
        objects.push_back(&object(name, {20.0f, 0.0f, 0.0f}));
    // Colliders are made and initialised in reverse order: E, then D, then C.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        (*it)->add_uninitialized<collision::BoxCollider>();
        (*it)->initialize();
        journal.listen(**it);
    }
    frame();
    // Pairs start in the objects' order (C with D, C with E, D with E), each reported in full
    // before the next.
    EXPECT_EQ(journal.take(), (Lines{"C started D", "D started C", "C persisted D", "D persisted C",
                                     "C started E", "E started C", "C persisted E", "E persisted C",
                                     "D started E", "E started D", "D persisted E", "E persisted D"}));
    frame();
    EXPECT_EQ(journal.take(), (Lines{"C persisted D", "D persisted C", "C persisted E", "E persisted C",
                                     "D persisted E", "E persisted D"}));

    objects[0]->transform().position.x = 30.0f;
    frame();
    // E's collider was made before D's, so C's contact with E ends first; D and E still overlap.
    EXPECT_EQ(journal.take(), (Lines{"C ended E", "E ended C", "C ended D", "D ended C", "D persisted E",
                                     "E persisted D"}));
}

TEST_F(CollisionEvents, ObjectsThatBecomeParentAndChildStopMeeting)
{
    a().transform().position.x = 4.5f;
    frame();
    journal.take();

    // Becoming parent and child ends the pair, although both boxes keep their world positions.
    b().parent_to_and_keep_world_transform(&a());
    frame();
    EXPECT_EQ(journal.take(), (Lines{"A ended B", "B ended A"}));
}

TEST_F(CollisionEvents, DisablingAColliderEndsItsContactsAndEnablingStartsThemAgain)
{
    a().transform().position.x = 4.5f;
    frame();
    journal.take();

    collider_of(b()).set_enabled(false);
    frame();
    EXPECT_EQ(journal.take(), (Lines{"A ended B", "B ended A"}));
    frame();
    EXPECT_EQ(journal.take(), Lines{});

    // Re-enabling starts the pair again, heard as started and then persisted, like a new pair.
    collider_of(b()).set_enabled(true);
    frame();
    EXPECT_EQ(journal.take(), (Lines{"A started B", "B started A", "A persisted B", "B persisted A"}));
}

TEST_F(CollisionEvents, GhostsMeetGhostsAndGroupsThatDoNotMeetStaySilent)
{
    collider_of(a()).set_ghost(true);
    collider_of(b()).set_ghost(true);
    a().transform().position.x = 4.5f;
    frame();
    // Both ghosts still hear started and persisted on each side, giving four lines.
    EXPECT_EQ(journal.take().size(), 4u);

    // Groups 0 and 3 no longer meet, so moving B into group 3 ends the pair in the next frame.
    collision::groups::set_collides(collision::CollisionGroupHandle(0), collision::CollisionGroupHandle(3), false);
    collider_of(b()).set_collision_group(collision::CollisionGroupHandle(3));
    frame();
    EXPECT_EQ(journal.take(), (Lines{"A ended B", "B ended A"}));
}

TEST_F(CollisionEvents, AColliderTakesPartOnlyOnceInitialised)
{
    core::GameObject& late = object("Late", {0.0f, 0.0f, 0.0f});
    late.add_uninitialized<collision::BoxCollider>();
    journal.listen(late);
    frame();
    EXPECT_EQ(journal.take(), Lines{});

    collider_of(late).initialize(); // as a component made by code is started
    frame();
    // Late lies at the origin on A, so once its collider is initialised the pair starts in the
    // next frame.
    EXPECT_EQ(journal.take(), (Lines{"A started Late", "Late started A", "A persisted Late", "Late persisted A"}));
}

TEST_F(CollisionEvents, AGhostSphereOnAPlayerPartHitsABox)
{
    core::GameObject& player = object("Player1", {5.0f, 0.0f, 3.0f});
    player.set_tag(2);
    player.initialize();
    core::GameObject& hand = object("Hand", {0.0f, 0.0f, -1.7f});
    auto* sphere = hand.add_uninitialized<collision::SphereCollider>();
    sphere->set_ghost(true);
    hand.parent_to(&player);
    hand.initialize();

    struct Mole {
        bool hit = false;
        void on_started(const collision::CollisionStarted& e)
        {
            // The mole checks that the other collider is a ghost sphere whose object's parent has
            // tag 2, the tag set on the player.
            hit = e.other_collider()->is_ghost() && e.other_object()->parent()->tag() == 2 &&
                  e.other_collider()->type().is_derived_from(collision::SphereCollider::TYPE);
        }
    } mole;
    b().event_handler().register_handler(&Mole::on_started, &mole);
    frame();
    EXPECT_FALSE(mole.hit) << "the hand's sphere ends 0.3 short of B";

    // At -2.1 the hand sits at world z 0.9, and its sphere reaches 0.4, inside B's face at 0.5.
    hand.transform().position.z = -2.1f;
    frame();
    EXPECT_TRUE(mole.hit);
}

} // namespace
