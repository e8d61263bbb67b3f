// COM and DirectMusic stand-in: sources follow.
