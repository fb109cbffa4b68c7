"""Writes the DXF import's fixture drawing with ezdxf in one version and
form, and prints what ezdxf itself makes of it, one fact per line.

usage: dxf_fixtures.py <file> <R12|R2000|…|R2018> <ascii|bin>
"""
import math
import sys

import ezdxf
import re
from ezdxf.math import bulge_to_arc

path, version, form = sys.argv[1], sys.argv[2], sys.argv[3]


def decode_dxf_unicode(s):
    return re.sub(r"\\U\+([0-9A-Fa-f]{4})", lambda m: chr(int(m[1], 16)), s)


doc = ezdxf.new(version)
r12 = version == "R12"
if version in ("R12", "R2000", "R2004"):
    doc.encoding = "cp932"  # $DWGCODEPAGE ANSI_932, texts in CP932
doc.layers.add("道路", color=3, linetype="DASHED" if "DASHED" in doc.linetypes else "CONTINUOUS")
doc.layers.add("L2", color=1)
msp = doc.modelspace()

lw = {} if r12 else {"lineweight": 35}
msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "道路", **lw})
msp.add_line((10, 10), (20, 30), dxfattribs={"layer": "L2", **({} if r12 else {"lineweight": 50})})
msp.add_circle((50, 50), 20)
msp.add_arc((100, 100), 30, 10, 120)
points = [(0, 0, 0), (50, 0, 0.5), (50, 50, 0), (0, 50, 0)]
if r12:
    pl = msp.add_polyline2d([(x, y) for x, y, _ in points])
    for v, (_, _, b) in zip(pl.vertices, points):
        v.dxf.bulge = b
else:
    msp.add_lwpolyline(points, format="xyb")
msp.add_text("日本語テキスト", dxfattribs={"height": 5, "layer": "道路"}).set_pos((10, 80))
msp.add_point((5, 5))
msp.add_leader([(0, 100), (20, 120), (40, 120)]) if not r12 else None
blk = doc.blocks.new("BLK3", base_point=(0, 0))
blk.add_line((0, 0), (10, 0))
blk.add_circle((5, 5), 3)
blk.add_arc((0, 0), 4, 0, 90)
msp.add_blockref("BLK3", (200, 200), dxfattribs={"xscale": 2, "yscale": 2, "rotation": 30})
dim = msp.add_linear_dim(base=(0, -20), p1=(0, 0), p2=(100, 0))
dim.render()
if not r12:
    msp.add_ellipse((300, 0), major_axis=(40, 10), ratio=0.5)
    msp.add_spline([(0, 200), (30, 240), (60, 200), (90, 230)])
    msp.add_mtext("一行目\\P{\\H2;二}行目", dxfattribs={"char_height": 4, "insert": (0, 300)})
    hatch = msp.add_hatch(color=2)
    hatch.paths.add_polyline_path([(400, 0), (450, 0), (450, 40), (400, 40)], is_closed=True)
    edges = hatch.paths.add_edge_path()
    edges.add_line((500, 0), (540, 0))
    edges.add_arc((520, 0), 20, 0, 180)

cp932 = version in ("R12", "R2000", "R2004")
doc.saveas(path, fmt="bin" if form == "bin" else "asc", encoding="cp932" if cp932 else None)

# What ezdxf reads back from the file written.
back = ezdxf.readfile(path, encoding="cp932") if cp932 and form != "bin" else ezdxf.readfile(path)
m = back.modelspace()
counts = {}
for e in m:
    counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
for k in sorted(counts):
    print("count", k, counts[k])
for e in m.query("TEXT"):
    print("text", decode_dxf_unicode(e.dxf.text).encode("utf-8").hex())
for e in m.query("LINE"):
    print("line", e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y, decode_dxf_unicode(e.dxf.layer).encode().hex(),
          e.dxf.get("lineweight", -1))
for e in m.query("INSERT"):
    for v in e.virtual_entities():
        if v.dxftype() == "CIRCLE":
            print("insertcircle", repr(v.dxf.center.x), repr(v.dxf.center.y), repr(v.dxf.radius))
        if v.dxftype() == "LINE":
            print("insertline", repr(v.dxf.start.x), repr(v.dxf.start.y), repr(v.dxf.end.x), repr(v.dxf.end.y))
for e in m.query("DIMENSION"):
    print("dimparts", sum(1 for _ in e.virtual_entities()))
c, s, t, r = bulge_to_arc((50, 0), (50, 50), 0.5)
print("bulgearc", repr(c.x), repr(c.y), repr(r))
