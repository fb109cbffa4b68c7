#!/usr/bin/python3
"""Writes an older drawing for the import tests, with the struct module.

    vuxad_fixture.py OUT_BASE DRAWING_JSON

OUT_BASE is the path without extension: OUT_BASE.dat (records) and, unless
the drawing says "no_str", OUT_BASE.str (texts) are written.  The drawing (JSON):

    records  [[attributes, a, b, c, d, kind, group], ...]: 22-byte records,
             little-endian: uint16, four int32, int16, int16
    tail     bytes of a partial record appended after the records (count)
    str      pieces of the text file, in order: ["pad", n] n bytes "x",
             ["text", s] s in code page 932, ["hex", h] the bytes of h,
             ["zero"] one zero byte
    lin      a line table written as LIN_PATH (given as "lin_path"):
             {"head": mask0, "entries": {"<i>": [kind, mask]}, "size": n}
             entries 1..99 default to [7, 0xFFFF]; "size" cuts the file
"""
import json
import struct
import sys


def main():
    base, drawing = sys.argv[1], json.loads(sys.argv[2])
    ext = drawing.get("ext", ".dat")
    with open(base + ext, "wb") as f:
        for attributes, a, b, c, d, kind, group in drawing.get("records", []):
            f.write(struct.pack("<HiiiihH" if group > 32767 else "<Hiiiihh", attributes, a, b, c, d, kind, group))
        f.write(b"\x07" * drawing.get("tail", 0))
    if not drawing.get("no_str"):
        with open(base + ".str", "wb") as f:
            for piece in drawing.get("str", []):
                if piece[0] == "pad":
                    f.write(b"x" * piece[1])
                elif piece[0] == "text":
                    f.write(piece[1].encode("cp932"))
                elif piece[0] == "hex":
                    f.write(bytes.fromhex(piece[1]))
                elif piece[0] == "zero":
                    f.write(b"\0")
    lin = drawing.get("lin")
    if lin is not None:
        data = struct.pack("<H", lin.get("head", 0xFFFF))
        entries = lin.get("entries", {})
        for i in range(1, 100):
            kind, mask = entries.get(str(i), [7, 0xFFFF])
            data += struct.pack("<hH", kind, mask)
        data = data[: lin.get("size", len(data))]
        with open(drawing["lin_path"], "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
