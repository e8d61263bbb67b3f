// The music slots the game loads and plays.
#pragma once

enum {
    BGM_TITLE = 0,   // Sound/title.mid
    BGM_SELECT = 1,  // Sound/select.mid
};
