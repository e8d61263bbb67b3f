// Sprite drawing: a rectangle of a texture slot's image copied to the screen.
#pragma once

// Draws the srcW x srcH rectangle at (srcX, srcY) of the slot's image with its
// top-left corner at screen pixel (x, y), then resets the sprite transform.
void DrawSprite(int x, int y, int slot, int srcX, int srcY, int srcW, int srcH);
