// The wait for the display's next refresh after a windowed present.
#pragma once

#include <windows.h>

// Takes the display's refresh rate in Hz (0 where the driver does not know
// it: 60 Hz then) and forgets any deadline of an earlier device.
void StartFramePacing(UINT refreshRate);
// Called after each windowed Present: sleeps out what is left of one refresh
// period since the previous present, so that a Present that returns at once
// does not let the frame loop spin. A frame that took most of the period (a
// Present that waited for the display, say) waits no more.
void WaitForNextRefresh();
