/*
 * Turns hazard changes into log lines: find records each hazard component in the space with its
 * current state, and watch, called each frame after it, compares every hazard with its record,
 * writes a line on a change and stores the new state.
 */
#include "flow/sky_hazard_watch.h"

#include "hazards/hazard_wind.h"
#include "hazards/pirate_ship_acorn_spawner.h"
#include "hazards/spawn_random_bombs.h"
#include "hazards/squirrel_bomb_spawner.h"

#include <corvane/core/game_object.h>
#include <corvane/space/space.h>

void SkyHazardWatch::find(space::Space& space)
{
    // The state read here is the baseline, so a hazard already active at find writes nothing until
    // it changes again.
    for (const auto& object : space.objects()) {
        const core::ObjectPtr handle = object->self();
        if (auto* spawner = object->get<PirateShipAcornSpawner>())
            ship_spawners.push_back({handle, spawner, spawner->pirate_ship});
        if (auto* squirrel = object->get<SquirrelBombSpawner>())
            squirrels.push_back({handle, squirrel, squirrel->moving});
        if (auto* rain = object->get<SpawnRandomBombs>())
            bomb_rains.push_back({handle, rain, rain->bombs_dropped});
        if (auto* wind = object->get<HazardWind>())
            winds.push_back({handle, wind, wind->timer});
    }
}

void SkyHazardWatch::watch(Writer write)
{
    // Each entry is skipped once its object handle no longer tests true, before its hazard pointer
    // is ever read.
    for (ShipSpawner& watched : ship_spawners)
        if (watched.object && watched.hazard->pirate_ship != watched.last_ship) {
            watched.last_ship = watched.hazard->pirate_ship;
            // A ship leaving, with the handle turning empty, only updates the record; just a new
            // ship writes a line.
            if (watched.last_ship)
                write("pirate ship arrives");
        }
    for (Squirrel& watched : squirrels)
        if (watched.object) {
            // Only the step from still to moving counts, so one drop writes once however many
            // frames it moves.
            if (watched.hazard->moving && !watched.was_moving)
                write("squirrel drops a bomb: " + watched.object->name());
            watched.was_moving = watched.hazard->moving;
        }
    for (BombRain& watched : bomb_rains)
        if (watched.object) {
            // Any change counts as one line, so two bombs counted between frames still write a
            // single line.
            if (watched.hazard->bombs_dropped != watched.last_dropped)
                write(watched.hazard->last_under_parachute ? "bomb rain: a bomb falls under a parachute"
                                                           : "bomb rain: a bomb falls");
            watched.last_dropped = watched.hazard->bombs_dropped;
        }
    for (Wind& watched : winds)
        if (watched.object) {
            // A timer lower than last frame's means it started again; that restart writes only
            // when gust is set.
            if (watched.hazard->timer < watched.last_timer && watched.hazard->gust)
                write("gust of wind");
            watched.last_timer = watched.hazard->timer;
        }
}
