"""Builders for layout files (JSON, format "sls-layout" version 1): nodes, tracks, timelines.

Depends on nothing but the standard library. Members equal to the loader's defaults are left out,
so the files stay short and readable.
"""


def _base(kind, name, tag=None, pos=None, actionTag=None, children=None, **kw):
    n = {"type": kind}
    if name:
        n["name"] = name
    if tag is not None:
        n["tag"] = tag
    if actionTag:
        n["actionTag"] = actionTag
    if pos is not None and list(pos) != [0, 0]:
        n["pos"] = [float(pos[0]), float(pos[1])]
    for k, v in kw.items():
        if v is None:
            continue
        if k in ("anchor", "size", "scale", "innerSize"):
            v = [float(v[0]), float(v[1])]
        n[k] = v
    if children:
        n["children"] = list(children)
    return n


def node(name="", **kw):
    return _base("node", name, **kw)


def sprite(image, name="", **kw):
    return _base("sprite", name, image=image, **kw)


def frame_sprite(frame, name="", **kw):
    return _base("sprite", name, frame=frame, **kw)


def particle(file, name="", **kw):
    return _base("particle", name, file=file, **kw)


def ref(file, name="", **kw):
    """A node that instantiates another layout file in place."""
    return _base("layout", name, file=file, **kw)


def text(s, name="", font="fonts/ARLRDBD_0.TTF", fontSize=28, **kw):
    return _base("text", name, text=s, font=font, fontSize=fontSize, **kw)


def scrollview(name, size, innerSize, **kw):
    return _base("scrollview", name, size=size, innerSize=innerSize, direction="horizontal", **kw)


def track(actionTag, prop, keys):
    """keys: (frame, value) or (frame, value, ease) tuples, in frame order."""
    out = []
    for k in keys:
        key = {"frame": int(k[0]), "value": list(k[1]) if isinstance(k[1], (list, tuple)) else k[1]}
        if len(k) > 2 and k[2] != "linear":
            key["ease"] = k[2]
        out.append(key)
    return {"actionTag": actionTag, "property": prop, "keys": out}


# The frame rate the game counts timeline frames at (a frame is 1/30 s, as the game's own frame).
FILE_FPS = 30


def timeline(anims, tracks, fps=60):
    """anims: (name, start, end). Tracks for the same node and property are merged into one.
    Frames are authored at `fps` and written at FILE_FPS: the game counts an animation's frames at
    30 a second (the main menu waits for its title by them), so a file at another rate would make
    those waits wrong. Keys that land on one written frame keep the later one."""
    if fps != FILE_FPS:
        k = FILE_FPS / float(fps)
        conv = lambda f: int(round(f * k))  # noqa: E731
        anims = [(a[0], conv(a[1]), conv(a[2])) + tuple(a[3:]) for a in anims]
        scaled = []
        for t in tracks:
            keys = {}
            for key in sorted(t["keys"], key=lambda key: key["frame"]):
                keys[conv(key["frame"])] = dict(key, frame=conv(key["frame"]))
            scaled.append(dict(t, keys=list(keys.values())))
        tracks = scaled
        fps = FILE_FPS
    merged = {}
    order = []
    for t in tracks:
        key = (t["actionTag"], t["property"])
        if key not in merged:
            merged[key] = {"actionTag": t["actionTag"], "property": t["property"], "keys": []}
            order.append(key)
        merged[key]["keys"].extend(t["keys"])
    out = []
    for key in order:
        t = merged[key]
        t["keys"].sort(key=lambda k: k["frame"])
        frames = [k["frame"] for k in t["keys"]]
        assert len(frames) == len(set(frames)), "two keys on one frame in track %r" % (key,)
        out.append(t)
    duration = max([a[2] for a in anims] + [0])
    return {"fps": fps, "duration": duration,
            "animations": [{"name": a[0], "start": a[1], "end": a[2]} for a in anims],
            "tracks": out}


def layout_file(root, tl=None):
    f = {"format": "sls-layout", "version": 1, "root": root}
    if tl is not None:
        f["timeline"] = tl
    return f


def screen_root(children, name="root"):
    return node(name, size=(960, 640), children=children)
