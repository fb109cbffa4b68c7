/*
 * Checks written DXF files through an independent reader: a Python script using ezdxf prints what
 * it finds as lines of a key and values, and tests look these up and compare them. ReadWithEzdxf
 * writes the script into the test's directory, runs it through RunCommand and splits the output
 * into lines. Get and All then search those lines by key, and ExpectNumbers compares the numbers
 * of one line. Texts travel as hex of their UTF-8 bytes, so spaces and Japanese characters cannot
 * upset the line format; Hex gives the expected side in the same form.
 */
#include "tests/exchange/ezdxf_reader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <sstream>

namespace testsupport {

namespace {

// Reads the file with ezdxf and prints one fact per line: a key followed by
// values.  Numbers go through repr, so nothing is rounded on the way.
constexpr const char* kReader = R"PY(
import sys, ezdxf, ezdxf.filemanagement
from ezdxf.lldxf.encoding import decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
aud = doc.audit()
print("audit", len(aud.errors), len(aud.fixes))
for e in aud.errors: print("auditerror", e.message)
for e in aud.fixes: print("auditfix", e.message)
h = doc.header
# ezdxf takes R13 files in as R2000: the version as written comes from the file itself.
print("acadver", ezdxf.filemanagement.dxf_file_info(sys.argv[1]).version)
print("codepage", h["$DWGCODEPAGE"])
print("insunits", h["$INSUNITS"])
for k in ("$EXTMIN", "$EXTMAX", "$LIMMIN", "$LIMMAX", "$PEXTMIN", "$PEXTMAX", "$PLIMMIN", "$PLIMMAX"):
    if k not in h: continue
    v = h[k]
    print(k, repr(v[0]), repr(v[1]))
for lt in doc.linetypes:
    p = [t.value for t in lt.pattern_tags.tags if t.code in (40, 49)]
    print("ltype", lt.dxf.name, " ".join(repr(x) for x in p))
    print("ltdesc", lt.dxf.name, lt.dxf.description.encode("utf-8").hex())
for l in doc.layers:
    print("layer", l.dxf.name, l.is_off(), l.color, l.dxf.linetype)
    print("layerplot", l.dxf.name, l.dxf.get("plot", 1))
msp = doc.modelspace()
counts = {}
for e in msp: counts[e.dxftype()] = counts.get(e.dxftype(), 0) + 1
for k in sorted(counts): print("count", k, counts[k])
names = [b.name for b in doc.blocks if not b.name.lower().startswith("*model_space") and not b.name.lower().startswith("*paper_space")]
print("blockcount", len(names))
for n in names: print("block", n)
for e in msp.query("IMAGE"):
    d = e.image_def
    print("image", d.dxf.filename, repr(e.dxf.image_size.x), repr(e.dxf.image_size.y),
          repr(e.dxf.u_pixel.x * e.dxf.image_size.x), repr(e.dxf.v_pixel.y * e.dxf.image_size.y))
for e in msp:
    t = e.dxftype()
    # Both polyline forms as one: R13 knows only POLYLINE, later versions write LWPOLYLINE.
    pre = ["POLY" if t in ("POLYLINE", "LWPOLYLINE") else t, e.dxf.layer, e.dxf.linetype, str(e.dxf.color)]
    if t == "LINE":
        v = [e.dxf.start.x, e.dxf.start.y, e.dxf.end.x, e.dxf.end.y]
    elif t == "POLYLINE":
        v = [1 if e.is_closed else 0]
        for p in e.points(): v += [p[0], p[1]]
    elif t == "LWPOLYLINE":
        v = [1 if e.closed else 0]
        for p in e.get_points("xy"): v += [p[0], p[1]]
    elif t == "CIRCLE":
        v = [e.dxf.center.x, e.dxf.center.y, e.dxf.radius]
    elif t == "ARC":
        v = [e.dxf.center.x, e.dxf.center.y, e.dxf.radius, e.dxf.start_angle, e.dxf.end_angle]
        print("arcends", " ".join(repr(float(c)) for c in (e.start_point.x, e.start_point.y, e.end_point.x, e.end_point.y)))
    elif t == "TEXT":
        v = [e.dxf.insert.x, e.dxf.insert.y, e.dxf.height, e.dxf.rotation]
        a = e.dxf.get("align_point")
        print("textalign", e.dxf.halign, e.dxf.valign, e.dxf.width,
              " ".join(repr(float(c)) for c in ((a.x, a.y) if a is not None else ())))
        # ezdxf keeps DXF's "\\U+XXXX" escapes as they stand; its own decoder reads them.
        print("text", decode_dxf_unicode(e.dxf.text).encode("utf-8").hex())
    else:
        v = []
    print("entity", " ".join(pre), " ".join(repr(float(x)) for x in v))
)PY";

}  // namespace

// Gives the rest of the first line with this key, or an empty string if there is none. The space
// after the key is part of the match, so "text" does not find a "textalign" line. A key may be
// several words: "count LINE" gives just the number.
std::string ReadBack::Get(const std::string& key) const {
  for (const auto& l : lines)
    if (l.rfind(key + " ", 0) == 0) return l.substr(key.size() + 1);
  return {};
}

// Matches as Get does but keeps every hit, in the order the script printed them.
std::vector<std::string> ReadBack::All(const std::string& key) const {
  std::vector<std::string> out;
  for (const auto& l : lines)
    if (l.rfind(key + " ", 0) == 0) out.push_back(l.substr(key.size() + 1));
  return out;
}

// Error output is merged into the normal output, so a Python traceback ends up in the text a test
// can show. The result is the exit code, or -1 if the command could not be started or did not exit
// normally.
int RunCommand(const std::string& command, std::string* output) {
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return -1;
  // A line longer than the buffer arrives in several pieces, which the loop simply joins again.
  char buf[4096];
  std::string out;
  while (fgets(buf, sizeof buf, p)) out += buf;
  const int status = pclose(p);
  if (output) *output = out;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A failed run is not reported here: the caller has to look at exitCode, since the lines then hold
// error messages instead of facts.
ReadBack ReadWithEzdxf(const TempDir& dir, const std::string& file) {
  ReadBack r;
  const std::string script = dir / "read_dxf.py";
  WriteBytes(script, kReader);
  r.exitCode = RunCommand("/usr/bin/python3 '" + script + "' '" + file + "'", &r.output);
  std::istringstream in(r.output);
  for (std::string l; std::getline(in, l);) r.lines.push_back(l);
  return r;
}

// Stops at the first word that is not a number: "1 2 x 3" gives 1 and 2. Names in front, such as
// the layer of an entity, must be cut off beforehand.
std::vector<double> Numbers(const std::string& text) {
  std::istringstream in(text);
  std::vector<double> out;
  for (double v; in >> v;) out.push_back(v);
  return out;
}

// The hex of a text's UTF-8 bytes, as the reader prints it.
std::string Hex(const std::string& s) {
  std::string out;
  char b[4];
  // The bytes must be unsigned: a negative char would be widened to eight hex digits and no longer
  // fit the buffer of two digits and the end mark. The bytes E3 81 82 give "e38182".
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02x", c);
    out += b;
  }
  return out;
}

// The allowed difference grows with the value: 1e-9 at 0 and about 1e-6 at 1000. A wrong count
// ends only this function, because the values could not be paired; the calling test goes on.
void ExpectNumbers(const std::string& what, const std::string& text, const std::vector<double>& expected) {
  std::vector<double> got = Numbers(text);
  ASSERT_EQ(got.size(), expected.size()) << what << ": " << text;
  for (size_t i = 0; i < expected.size(); ++i)
    EXPECT_NEAR(got[i], expected[i], 1e-9 * (1 + std::abs(expected[i]))) << what << " value " << i;
}

}  // namespace testsupport
