// Game: sources follow.
