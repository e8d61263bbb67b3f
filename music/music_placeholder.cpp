// Music: sources follow.
