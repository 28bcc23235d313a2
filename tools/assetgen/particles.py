"""Particle emitters (XML property lists in the usual emitter key set) and the two sprite sheets
of the coin overlay, with the textures they name.

Depends on common, props and ui. A particle file names its texture relative to its own folder;
a sheet names its image the same way in metadata.textureFileName.
"""
import math

import props
import ui
from common import canvas


def emitter(texture, **kw):
    """Defaults describe a short soft burst; keyword arguments override single keys."""
    e = {
        "emitterType": 0, "maxParticles": 60, "duration": 0.3,
        "particleLifespan": 0.8, "particleLifespanVariance": 0.3,
        "angle": 90.0, "angleVariance": 180.0, "speed": 180.0, "speedVariance": 60.0,
        "gravityx": 0.0, "gravityy": -120.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 4.0, "sourcePositionVariancey": 4.0,
        "startParticleSize": 30.0, "startParticleSizeVariance": 10.0,
        "finishParticleSize": 8.0, "finishParticleSizeVariance": 4.0,
        "rotationStart": 0.0, "rotationStartVariance": 180.0,
        "rotationEnd": 180.0, "rotationEndVariance": 90.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": 770, "blendFuncDestination": 771,
        "textureFileName": texture,
    }
    colours = {"start": (1.0, 0.9, 0.4, 1.0), "startVar": (0.0, 0.1, 0.2, 0.0),
               "finish": (1.0, 0.5, 0.6, 0.0), "finishVar": (0.0, 0.1, 0.1, 0.0)}
    for k in ("start", "startVar", "finish", "finishVar"):
        if k in kw:
            colours[k] = kw.pop(k)
    names = {"start": "startColor", "startVar": "startColorVariance",
             "finish": "finishColor", "finishVar": "finishColorVariance"}
    for k, prefix in names.items():
        for ch, v in zip(("Red", "Green", "Blue", "Alpha"), colours[k]):
            e[prefix + ch] = float(v)
    for k, v in kw.items():
        e[k] = float(v) if isinstance(v, float) else v
    return e


def write(out):
    M = "misc/"
    out.write_png(M + "star.png", props.star(64))
    out.write_png(M + "sparkle.png", props.sparkle(48))
    out.write_png(M + "particles/star.png", props.star(64))
    out.write_png(M + "particles/sparkle.png", props.sparkle(48, (1.0, 0.9, 0.6)))
    out.write_png(M + "particles/heart.png", props.heart(48))
    out.write_png(M + "Adloading/sparkle.png", props.sparkle(48))
    out.write_png(M + "coins/sparkle.png", props.sparkle(48, (1.0, 0.85, 0.3)))

    # Big celebration: stars shoot out of the centre and rain down in all the palette's colours.
    out.write_plist(M + "complitionExplosion.plist", emitter(
        "star.png", maxParticles=160, duration=0.45, particleLifespan=1.8, particleLifespanVariance=0.5,
        speed=420.0, speedVariance=140.0, gravityy=-380.0, startParticleSize=46.0,
        startParticleSizeVariance=18.0, finishParticleSize=20.0, sourcePositionVariancex=30.0,
        sourcePositionVariancey=20.0, start=(1.0, 0.75, 0.5, 1.0), startVar=(0.0, 0.25, 0.5, 0.0),
        finish=(1.0, 0.9, 0.9, 0.2), finishVar=(0.0, 0.1, 0.1, 0.1)))
    # Touch feedback: a little puff of sparkles under the finger (sizes are set by the code).
    out.write_plist(M + "clickingEffect.plist", emitter(
        "sparkle.png", maxParticles=24, duration=0.15, particleLifespan=0.45, particleLifespanVariance=0.15,
        speed=110.0, speedVariance=40.0, gravityy=0.0, start=(1.0, 1.0, 0.8, 1.0),
        finish=(0.6, 0.9, 1.0, 0.0)))
    # Coin popup burst (folder coins/).
    out.write_plist(M + "coins/complition.plist", emitter(
        "sparkle.png", maxParticles=80, duration=0.5, particleLifespan=1.2, speed=260.0, speedVariance=80.0,
        gravityy=-200.0, startParticleSize=36.0, finishParticleSize=10.0, start=(1.0, 0.85, 0.3, 1.0),
        startVar=(0.0, 0.1, 0.1, 0.0), finish=(1.0, 1.0, 0.8, 0.0)))
    out.write_plist(M + "complition.plist", emitter(
        "sparkle.png", maxParticles=80, duration=0.5, particleLifespan=1.2, speed=260.0, speedVariance=80.0,
        gravityy=-200.0, startParticleSize=36.0, finishParticleSize=10.0, start=(1.0, 0.85, 0.3, 1.0),
        startVar=(0.0, 0.1, 0.1, 0.0), finish=(1.0, 1.0, 0.8, 0.0)))
    # Splash podium: a fountain of hearts and stars rising from the podium.
    out.write_plist(M + "particles/onPodium.plist", emitter(
        "heart.png", maxParticles=90, duration=1.2, particleLifespan=1.6, particleLifespanVariance=0.4,
        angle=90.0, angleVariance=35.0, speed=330.0, speedVariance=80.0, gravityy=-300.0,
        sourcePositionVariancex=140.0, sourcePositionVariancey=6.0, startParticleSize=34.0,
        finishParticleSize=16.0, start=(1.0, 0.55, 0.6, 1.0), startVar=(0.0, 0.3, 0.4, 0.0),
        finish=(1.0, 0.8, 0.9, 0.0)))
    # Title twinkle: endless slow sparkles over the title (duration -1 = forever).
    title = dict(maxParticles=30, duration=-1.0, particleLifespan=1.4, particleLifespanVariance=0.4,
                 speed=14.0, speedVariance=8.0, gravityy=10.0, sourcePositionVariancex=220.0,
                 sourcePositionVariancey=70.0, startParticleSize=28.0, startParticleSizeVariance=12.0,
                 finishParticleSize=4.0, start=(1.0, 1.0, 0.9, 1.0), startVar=(0.0, 0.0, 0.1, 0.0),
                 finish=(1.0, 0.9, 0.5, 0.0), blendFuncDestination=1)
    out.write_plist(M + "particles/title.plist", emitter("sparkle.png", **title))
    out.write_plist(M + "Adloading/title.plist", emitter("sparkle.png", **title))

    # Digit sheet: c0.png to c9.png in one row.
    frames = {}
    sheet, c = canvas(600, 80)
    for d in range(10):
        c.set_source_surface(ui.digit(d), d * 60, 0)
        c.paint()
        frames["c%d.png" % d] = frame(d * 60, 0, 60, 80)
    out.write_png(M + "coins/text/countPlist.png", sheet)
    out.write_plist(M + "coins/text/countPlist.plist", sheet_plist(frames, "countPlist.png", 600, 80))
    # Coin spin: six frames, one turn.
    frames = {}
    sheet, c = canvas(6 * 72, 72)
    for i in range(6):
        c.set_source_surface(ui.coin(i * math.pi / 6), i * 72, 0)
        c.paint()
        frames["%d.png" % i] = frame(i * 72, 0, 72, 72)
    out.write_png(M + "coins/coins/coinPlist.png", sheet)
    out.write_plist(M + "coins/coins/coinPlist.plist", sheet_plist(frames, "coinPlist.png", 6 * 72, 72))


def frame(x, y, w, h):
    return {"frame": "{{%d,%d},{%d,%d}}" % (x, y, w, h), "offset": "{0,0}", "rotated": False,
            "sourceColorRect": "{{0,0},{%d,%d}}" % (w, h), "sourceSize": "{%d,%d}" % (w, h)}


def sheet_plist(frames, texture, w, h):
    return {"frames": frames,
            "metadata": {"format": 2, "textureFileName": texture, "realTextureFileName": texture,
                         "size": "{%d,%d}" % (w, h)}}
