// The game: its state, the seven scenes and the board screen.
#pragma once

#include "game_state.h"

// Calls the function of the current scene; a value outside 0..6 calls nothing.
void RunScene();

void RunResetScene();
void RunTitleScene();
void RunFleetSizeScene();
void RunPlacementScene();
void RunEnemyDeployScene();
void RunBattleScene();
void RunResultScene();

// Placement and battle helpers.
void MoveCursor();
void DeployEnemyFleet();
void PlayerFire();
void ResolveShot();
void ChooseEnemyTarget();

// The board screen of the placement and battle scenes.
void DrawBattleScreen();
