# A fixture for tools/assetgen/copies.py: one six-line block written three times with other names
# and numbers (it must be found), beside a column of constants and a five-line block (they must not).
RED = (1, 0, 0)
GREEN = (0, 1, 0)
BLUE = (0, 0, 1)
CYAN = (0, 1, 1)
PINK = (1, 0, 1)
GREY = (1, 1, 1)


def first(c):
    c.new_path()
    c.move_to(1, 2)
    c.line_to(3, 4)
    c.line_to(5, 6)
    c.close_path()
    fill(c, RED)


def second(d):
    d.new_path()
    d.move_to(10, 20)
    d.line_to(30, 40)
    d.line_to(50, 60)
    d.close_path()
    fill(d, GREEN)


def third(e):
    e.new_path()
    e.move_to(7, 8)
    e.line_to(9, 10)
    e.line_to(11, 12)
    e.close_path()
    fill(e, BLUE)


def short(c):
    c.save()
    c.translate(1, 2)
    c.scale(3, 3)
    c.paint()
    c.restore()


def short2(c):
    c.save()
    c.translate(4, 5)
    c.scale(6, 6)
    c.paint()
    c.restore()


def short3(c):
    c.save()
    c.translate(7, 8)
    c.scale(9, 9)
    c.paint()
    c.restore()


def fill(c, col):
    c.set_source_rgb(*col)
    c.fill()
