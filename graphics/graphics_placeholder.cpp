// Graphics: sources follow.
