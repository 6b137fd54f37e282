#pragma once

#include "tests/support/scene.h"

namespace test {

// The shared scene over the player fixtures.
class PlayerScene : public Scene {
protected:
    PlayerScene() : Scene("player") {}
};

// The one-player level, a couple of frames in; p is its keyboard player "Player1".
class OnePlayerScene : public PlayerScene {
protected:
    void SetUp() override
    {
        PlayerScene::SetUp();
        load("one_player.json");
        p = player("Player1");
        run_frames(2);
    }

    PlayerParts p;
};

} // namespace test
