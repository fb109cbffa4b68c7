#!/usr/bin/python3
"""Reference reading of an enhanced metafile for the vanlisk tests.

Reads the metafile with the struct module, independently of vanlisk, and
writes what vanlisk must print for one well-formed file and what its record
file must hold:

    emf_reference.py METAFILE LISTING_OUT RECORDS_OUT [/OPTION ...]

The listing is written as UTF-8 bytes (the tests run under C.UTF-8), the
record file as code page 932 with CRLF line ends.
"""
import struct
import sys

NAMES = {
    1: "HEADER", 2: "POLYBEZIER", 3: "POLYGON", 4: "POLYLINE", 5: "POLYBEZIERTO", 6: "POLYLINETO",
    7: "POLYPOLYLINE", 8: "POLYPOLYGON", 9: "SETWINDOWEXTEX", 10: "SETWINDOWORGEX",
    11: "SETVIEWPORTEXTEX", 12: "SETVIEWPORTORGEX", 13: "SETBRUSHORGEX", 14: "EOF", 15: "SETPIXELV",
    16: "SETMAPPERFLAGS", 17: "SETMAPMODE", 18: "SETBKMODE", 19: "SETPOLYFILLMODE", 20: "SETROP2",
    21: "SETSTRETCHBLTMODE", 22: "SETTEXTALIGN", 23: "SETCOLORADJUSTMENT", 24: "SETTEXTCOLOR",
    25: "SETBKCOLOR", 26: "OFFSETCLIPRGN", 27: "MOVETOEX", 28: "SETMETARGN", 29: "EXCLUDECLIPRECT",
    30: "INTERSECTCLIPRECT", 31: "SCALEVIEWPORTEXTEX", 32: "SCALEWINDOWEXTEX", 33: "SAVEDC",
    34: "RESTOREDC", 35: "SETWORLDTRANSFORM", 36: "MODIFYWORLDTRANSFORM", 37: "SELECTOBJECT",
    38: "CREATEPEN", 39: "CREATEBRUSHINDIRECT", 40: "DELETEOBJECT", 41: "ANGLEARC", 42: "ELLIPSE",
    43: "RECTANGLE", 44: "ROUNDRECT", 45: "ARC", 46: "CHORD", 47: "PIE", 48: "SELECTPALETTE",
    49: "CREATEPALETTE", 50: "SETPALETTEENTRIES", 51: "RESIZEPALETTE", 52: "REALIZEPALETTE",
    53: "EXTFLOODFILL", 54: "LINETO", 55: "ARCTO", 56: "POLYDRAW", 57: "SETARCDIRECTION",
    58: "SETMITERLIMIT", 59: "BEGINPATH", 60: "ENDPATH", 61: "CLOSEFIGURE", 62: "FILLPATH",
    63: "STROKEANDFILLPATH", 64: "STROKEPATH", 65: "FLATTENPATH", 66: "WIDENPATH",
    67: "SELECTCLIPPATH", 68: "ABORTPATH", 70: "GDICOMMENT", 71: "FILLRGN", 72: "FRAMERGN",
    73: "INVERTRGN", 74: "PAINTRGN", 75: "EXTSELECTCLIPRGN", 76: "BITBLT", 77: "STRETCHBLT",
    78: "MASKBLT", 79: "PLGBLT", 80: "SETDIBITSTODEVICE", 81: "STRETCHDIBITS",
    82: "EXTCREATEFONTINDIRECTW", 83: "EXTTEXTOUTA", 84: "EXTTEXTOUTW", 85: "POLYBEZIER16",
    86: "POLYGON16", 87: "POLYLINE16", 88: "POLYBEZIERTO16", 89: "POLYLINETO16",
    90: "POLYPOLYLINE16", 91: "POLYPOLYGON16", 92: "POLYDRAW16", 93: "CREATEMONOBRUSH",
    94: "CREATEDIBPATTERNBRUSHPT", 95: "EXTCREATEPEN", 96: "POLYTEXTOUTA", 97: "POLYTEXTOUTW",
    98: "SETICMMODE", 99: "CREATECOLORSPACE", 100: "SETCOLORSPACE", 101: "DELETECOLORSPACE",
}


def utf16_until_zero(data, off, count):
    chars = []
    for i in range(count):
        (c,) = struct.unpack_from("<H", data, off + 2 * i)
        if c == 0:
            break
        chars.append(c)
    return struct.pack("<%dH" % len(chars), *chars).decode("utf-16le", errors="replace")


def cp932(text):
    text = text.replace("\r", " ").replace("\n", " ")
    return text.encode("cp932", errors="replace")


def g6(value):
    """The stream's default floating-point notation: 6 significant digits."""
    return "%g" % value


def main():
    emf_path, listing_path, records_path = sys.argv[1:4]
    opts = {o.upper() for o in sys.argv[4:]}
    show = dict(size=True, data=True, large=True, headers=True, file=True, records=True, desc=True)
    if "/NO_SIZE" in opts: show["size"] = False
    if "/NO_DATA" in opts: show["data"] = False
    if "/NO_LARGE_DATA_SETS" in opts: show["large"] = False
    if "/NO_HEADERS" in opts: show["headers"] = False
    if "/NO_FILE" in opts: show["file"] = False
    if "/NO_RECORDS" in opts: show["records"] = False
    if "/NO_DESCRIPTION" in opts: show["desc"] = False
    if "/FUNCTIONS_ONLY" in opts:
        show.update(file=False, headers=False, size=False, data=False, records=True)

    data = bytearray(open(emf_path, "rb").read())
    out = ["VANLISK.EXE V1.21\n\n"]
    rec = []  # record file lines (bytes)

    def put(*values):
        for v in values:
            rec.append(v if isinstance(v, bytes) else str(v).encode("ascii"))

    if show["file"]:
        out.append("File: %s\n" % emf_path)
    off = 0
    first = True
    while off < len(data) and show["records"]:
        rtype, size = struct.unpack_from("<II", data, off)
        r = data[off:off + size]
        i32 = lambda o: struct.unpack_from("<i", r, o)[0]
        u32 = lambda o: struct.unpack_from("<I", r, o)[0]

        # Record file values, read from the record's standard layout.
        if rtype == 82:
            face = utf16_until_zero(r, 40, 32)
            # unused tails of the name fields and the structure's padding are zeroed
            for (field, cap) in ((40, 32), (104, 64), (232, 32)):
                n = 0
                while n < cap and field + 2 * n + 2 <= size and struct.unpack_from("<H", r, field + 2 * n)[0]:
                    n += 1
                if n < cap and field + 2 * n + 2 <= size:
                    end = min(field + 2 * cap, size)
                    r[field + 2 * n + 2:end] = bytes(end - (field + 2 * n + 2))
            if 330 < size < 334:
                r[330:size] = bytes(size - 330)
            put(b"#_FONT", i32(8), r[35], cp932(face), i32(12), i32(16))
        elif rtype == 38:
            put(b"#_PEN", u32(8), i32(16), u32(24), u32(12))
        elif rtype == 37:
            put(b"#_SELSTYLE", u32(8))
        elif rtype == 24:
            put(b"#_TXTCOLOR", u32(8))
        elif rtype == 84:
            n, o = u32(44), u32(48)
            put(b"#_TEXT", cp932(utf16_until_zero(r, o, n)), i32(8), i32(12), i32(16), i32(20))
        elif rtype == 27:
            put(b"#_MOVETO", i32(8), i32(12))
        elif rtype == 54:
            put(b"#_LINETO", i32(8), i32(12))
        elif rtype == 3:
            n = u32(24)
            put(b"#_POLYGON", n)
            for k in range(n):
                put(i32(28 + 8 * k), i32(32 + 8 * k))
        elif rtype == 43:
            put(b"#_RECTANGLE", i32(8), i32(12), i32(16), i32(20))
        elif rtype == 76:
            x, y, cx, cy = i32(24), i32(28), i32(32), i32(36)
            if cx > 2 and cy > 2:
                put(b"#_RECTANGLE", x, y, x + cx - 1, y + cy - 1)
        elif rtype == 35:
            m11, m12, m21, m22 = struct.unpack_from("<4f", r, 8)
            put(b"#_WORLDTRANSFORM", g6(m22), g6(m11))
        elif rtype == 39:
            put(b"#_CREATEBRUSHINDIRECT", u32(8), u32(12), u32(16))

        # Listing
        name = "EMR_" + NAMES[rtype] if rtype in NAMES else "Unknown function: %X" % rtype
        out.append(name)
        if show["size"]:
            out.append(" ( %d bytes )" % size)
        out.append("\n")
        if first:
            first = False
            if show["headers"]:
                h = struct.unpack_from("<II4i4iIIIIHHIII2i2i", r, 0)
                out.append("   iType          = %d\n" % h[0])
                out.append("   nSize          = %d\n" % h[1])
                out.append("   rclBounds      = RECTL( %d, %d, %d, %d )\n" % h[2:6])
                out.append("   rclFrame       = RECTL( %d, %d, %d, %d )\n" % h[6:10])
                out.append("   dSignature     = 0x%X\n" % h[10])
                out.append("   nVersion       = 0x%X\n" % h[11])
                out.append("   nBytes         = %d\n" % h[12])
                out.append("   nRecords       = %d\n" % h[13])
                out.append("   nHandles       = %d\n" % h[14])
                out.append("   sReserved      = %d\n" % h[15])
                out.append("   nDescription   = %d  " % h[16])
                if show["desc"] and h[17]:
                    strings = r[h[17]:h[17] + 2 * h[16]].decode("utf-16le").split("\0")
                    for s in strings:
                        if not s:
                            break
                        out.append('"%s" ' % s)
                out.append("\n")
                out.append("   offDescription = %d\n" % h[17])
                out.append("   nPalEntries    = %d\n" % h[18])
                out.append("   szlDevice      = SIZEL( %d, %d )\n" % h[19:21])
                out.append("   szlMillimeters = SIZEL( %d, %d )\n" % h[21:23])
                put(b"#_BOUNDS", *h[2:6])
                put(b"#_FRAME", *h[6:10])
        elif show["data"] and (show["large"] or size < 24):
            words = struct.unpack_from("<%di" % ((size - 8) // 4), r, 8)
            for k in range(0, len(words), 5):
                out.append("   " + "  ".join("%11d" % w for w in words[k:k + 5]) + "\n")
        off += size
        if rtype == 14:
            break
    out.append("\n")
    open(listing_path, "wb").write("".join(out).encode("utf-8"))
    open(records_path, "wb").write(b"".join(line + b"\r\n" for line in rec))


if __name__ == "__main__":
    main()
