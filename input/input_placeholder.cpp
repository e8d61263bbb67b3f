// Key state tracker: sources follow.
