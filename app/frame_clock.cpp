/*
 * Holds the frame time, which DrawFrame updates before it runs the scene.
 */
#include "frame_clock.h"

DWORD lastFrameTime;
float frameSeconds;

float GetFrameSeconds() { return frameSeconds; }
