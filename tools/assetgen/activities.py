"""The game's activities, by the names the program takes after --start, in the order the chain
plays them. The generator's one list of them: the selection pictures (file i is the i-th name) and
the activity modules (activity_<name>.py) follow it. A C++ test reads this list and compares it
with the game's own activity rows, so a new activity is added here and there together.

Depends on nothing.
"""

NAMES = ["eating", "spa", "makeup", "dressup", "playing", "repairing", "cleaning"]
