// The one record of the game's variables, of static storage: every field is
// zero at program start, so the first frame runs the reset scene.
#pragma once

#include <cstdint>

#include "key_state.h"

// 11 x 11 cells, [row][column]; rows and columns 1..9 are the playing field,
// the outer ring a border that is never a playing cell.
typedef int32_t SeaGrid[11][11];

typedef int32_t Scene;
enum : Scene {
    SCENE_RESET = 0,
    SCENE_TITLE = 1,
    SCENE_FLEET_SIZE = 2,
    SCENE_PLACEMENT = 3,
    SCENE_ENEMY_DEPLOY = 4,
    SCENE_BATTLE = 5,
    SCENE_RESULT = 6,
};

// Mark grid cells.
enum : int32_t {
    MARK_UNKNOWN = 0,
    MARK_CLEAR = -1,
    MARK_NEAR = -2,
    MARK_SUNK = -3,
};

enum : int32_t {
    WINNER_NONE = 0,
    WINNER_PLAYER = 1,
    WINNER_ENEMY = 2,
};

enum : int32_t {
    TURN_PLAYER = 0,
    TURN_ENEMY = 1,        // the computer is choosing a target
    TURN_ENEMY_FIRED = 2,  // the computer's shot is on its way or being shown
};

enum : int32_t {
    SHOT_NONE = 0,
    SHOT_SUNK = 1,
    SHOT_CLEAR = -1,
    SHOT_NEAR = -2,
};

struct GameState {
    Scene scene;
    int32_t fleetSize;
    int32_t playerShipCount;
    int32_t enemyShipCount;
    int32_t winner;
    SeaGrid playerFleet;
    SeaGrid enemyFleet;
    SeaGrid playerMarks;
    SeaGrid enemyMarks;
    int32_t cursorRow;
    int32_t cursorCol;
    int32_t cursorX;
    int32_t cursorY;
    int32_t radarCursorX;
    int32_t radarCursorY;
    float repeatTimer;
    int32_t seaView;
    int32_t turn;
    int32_t targetRow;
    int32_t targetCol;
    int32_t enemyAimX;
    int32_t enemyAimY;
    int32_t nearCount;
    int32_t shotResult;
    float turnTimer;
    int32_t splashActive;
    int32_t splashFrame;
    int32_t splashLatched;
    int32_t splashX;
    int32_t splashY;
    float splashTimer;
    int32_t shotLanded;
    float blinkTimer;
    int32_t blinkHidden;
    KeyState keyUp;
    KeyState keyDown;
    KeyState keyLeft;
    KeyState keyRight;
    KeyState keySpace;
    KeyState keyX;
    KeyState keyY;
    KeyState keyN;
    KeyState keyV;
    KeyState keyQ;
    KeyState keyDigit[9];   // main-keyboard 1..9
    KeyState keyNumpad[9];  // numeric-pad 1..9
};

extern GameState gameState;
