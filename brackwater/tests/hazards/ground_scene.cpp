/*
 * Gives the ground tests their globals and a round-start event, plus a finiteness check on
 * vectors.
 */
#include "ground_scene.h"

#include "flow/round_start_event.h"

#include <corvane/event/dispatcher.h>
#include <corvane/random/random.h>

#include <cmath>

namespace test {

void GroundScene::prepare_globals()
{
    capture_message_boxes();
    // With one fixed seed, random draws such as the quake time repeat from run to run.
    random::seed(5489);
}

void GroundScene::start_round()
{
    event::dispatcher::dispatch(gameEvents::RoundStartEvent{});
}

bool is_finite(const glm::vec3& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace test
