"""The assets of the dress-up activity: its layout, the item images and sounds.
Written by assetgen.generate after the shared art; `art` is the girls' sprite names
(characters.write_art), `with_sounds` False skips the sounds."""


def write(out, art, with_sounds=True):
    pass
