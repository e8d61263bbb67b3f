#include <cstring>

#include "game.h"
#include "music_player.h"

void RunScene() {
    switch (gameState.scene) {
        case SCENE_RESET: RunResetScene(); break;
        case SCENE_TITLE: RunTitleScene(); break;
        case SCENE_FLEET_SIZE: RunFleetSizeScene(); break;
        case SCENE_PLACEMENT: RunPlacementScene(); break;
        case SCENE_ENEMY_DEPLOY: RunEnemyDeployScene(); break;
        case SCENE_BATTLE: RunBattleScene(); break;
        case SCENE_RESULT: RunResultScene(); break;
        default: break;  // not a scene: nothing runs
    }
}

// One frame, no keys polled and nothing drawn. Everything the next game depends
// on is put back; the blink phase, the auto-repeat timer and the key slots carry
// over on purpose.
void RunResetScene() {
    GameState& g = gameState;

    StopMusic(BGM_SELECT);
    PlayMusic(BGM_TITLE, 1, 0);

    g.cursorX = 72;
    g.cursorY = 88;
    g.radarCursorX = 419;
    g.radarCursorY = 75;
    g.cursorCol = 1;
    g.cursorRow = 1;
    g.targetCol = 0;
    g.targetRow = 0;

    // The border ring too: the 3 x 3 sums read it as water.
    std::memset(g.playerFleet, 0, sizeof g.playerFleet);
    std::memset(g.enemyFleet, 0, sizeof g.enemyFleet);
    std::memset(g.playerMarks, 0, sizeof g.playerMarks);
    std::memset(g.enemyMarks, 0, sizeof g.enemyMarks);

    g.playerShipCount = 0;
    g.enemyShipCount = 0;
    g.fleetSize = 0;
    g.seaView = 0;
    g.turn = TURN_PLAYER;
    g.winner = WINNER_NONE;
    g.nearCount = 0;
    g.shotResult = SHOT_NONE;
    g.shotLanded = 0;
    g.splashActive = 0;
    g.splashFrame = 0;
    g.splashLatched = 0;
    g.splashTimer = 0.0f;
    g.turnTimer = 0.0f;

    g.scene = SCENE_TITLE;
}
