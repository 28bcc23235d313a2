"""The action-tag ranges of the layout files, in one table. A set that instantiates other files
(a screen holding girls, butterflies, the sun) plays all their timelines as one, so every file
takes its action tags from a range of its own and no two ranges overlap (checked on import).

Depends on nothing. A file's builder asks first(file) for its base and adds small offsets to it;
the generator checks every written layout file against its row (outside).
"""

# file: (first tag, room). The rows of the girls' activity trees are ten wide: a tree uses its
# base plus 1 to 6.
RANGES = {
    "main.csb": (1000, 100),
    "girl1.csb": (1100, 100),
    "girl2.csb": (1200, 100),
    "butterfly.csb": (1500, 100),
    "water.csb": (1600, 100),
    "sun.csb": (1700, 100),
    "levelUp.csb": (1800, 100),
    "mainAd.csb": (1900, 100),
    "exitMenu.csb": (2000, 50),
    "exitMenuLand.csb": (2050, 50),
    "girl11.csb": (2100, 100),
    "girl21.csb": (2200, 100),
    "splashLandQuillbrook.csb": (2300, 10),
    "girl13.csb": (2310, 10),
    "girl23.csb": (2320, 10),
    "girl14.csb": (2330, 10),
    "girl24.csb": (2340, 10),
    "girl15.csb": (2350, 10),
    "girl22.csb": (2360, 10),
    "girl25.csb": (2370, 10),
    "selection.csb": (2400, 100),
    "eating.csb": (3000, 100),
    "spa.csb": (3100, 100),
    "makeup.csb": (3200, 100),
    "dressup.csb": (3300, 100),
    "playing.csb": (3400, 50),
    "swim.csb": (3450, 50),
    "repair.csb": (3500, 100),
    "cleaning.csb": (3600, 100),
}


def first(file):
    return RANGES[file][0]


def outside(file, layout):
    """The action tags of a layout file (its own nodes and tracks; the files it instantiates
    answer for theirs) that lie outside its range; a file without a row has none of its own."""
    used = set()
    stack = [layout["root"]]
    while stack:
        node = stack.pop()
        if "actionTag" in node:
            used.add(node["actionTag"])
        stack.extend(node.get("children", []))
    used.update(t["actionTag"] for t in layout.get("timeline", {}).get("tracks", []))
    first_tag, room = RANGES.get(file, (0, 0))
    return sorted(t for t in used if not first_tag <= t < first_tag + room)


def _check():
    rows = sorted(RANGES.items(), key=lambda kv: kv[1][0])
    for (a, (fa, na)), (b, (fb, _)) in zip(rows, rows[1:]):
        assert fa + na <= fb, "action tags of %s run into those of %s" % (a, b)


_check()
