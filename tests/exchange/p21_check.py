# An independent reader of ISO 10303-21 exchange files: tokenizes the file,
# checks the framing, the header's schema, that every "#n" referred to is
# defined, and that every entity name (simple or in a complex instance) is
# one of the names listed in the second argument's file (one a line).
# Prints "count NAME n" for each entity name, "shared-twice NAME" for each
# style, colour or font instance whose parameters appear twice, then
# "ok <instances>" or "bad <what>".
import re, sys

SHARED = {"CURVE_STYLE", "PRESENTATION_STYLE_ASSIGNMENT", "DRAUGHTING_PRE_DEFINED_COLOUR",
          "DRAUGHTING_PRE_DEFINED_CURVE_FONT", "SYMBOL_STYLE", "SYMBOL_COLOUR", "FILL_AREA_STYLE",
          "FILL_AREA_STYLE_COLOUR", "TEXT_STYLE_FOR_DEFINED_FONT", "CURVE_STYLE_FONT_PATTERN",
          "EXTERNAL_SOURCE", "DIRECTION", "PRE_DEFINED_POINT_MARKER_SYMBOL", "PRE_DEFINED_TERMINATOR_SYMBOL"}

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>/\*.*?\*/)
  | (?P<string>'(?:[^']|'')*')
  | (?P<binary>"[0-3][0-9A-F]*")
  | (?P<enum>\.[A-Z_][A-Z0-9_]*\.)
  | (?P<ref>\#[0-9]+)
  | (?P<real>[+-]?[0-9]+\.[0-9]*(?:E[+-]?[0-9]+)?)
  | (?P<int>[+-]?[0-9]+)
  | (?P<keyword>END-ISO-10303-21|ISO-10303-21|!?[A-Z_][A-Z0-9_]*)
  | (?P<punct>[=();,$*])
""", re.S | re.X)


def tokens(text):
    pos = 0
    while pos < len(text):
        m = TOKEN.match(text, pos)
        if not m:
            raise ValueError("no token at %d: %r" % (pos, text[pos:pos + 20]))
        pos = m.end()
        kind = m.lastgroup
        if kind in ("space", "comment"):
            continue
        yield kind, m.group(kind)


def main():
    raw = open(sys.argv[1], "rb").read()
    allowed = set(open(sys.argv[2]).read().split())
    try:
        text = raw.decode("ascii")
    except UnicodeDecodeError:
        print("bad not ASCII")
        return
    try:
        toks = list(tokens(text))
    except ValueError as e:
        print("bad", e)
        return
    i = 0

    def take(kind=None, value=None):
        nonlocal i
        k, v = toks[i]
        if (kind and k != kind) or (value and v != value):
            raise ValueError("expected %s %s, got %s %s" % (kind, value, k, v))
        i += 1
        return v

    def params():
        # after "(": values up to the matching ")"; returns the refs and typed names inside
        refs, names = [], []
        depth = 1
        while depth:
            k, v = toks[i]
            take()
            if v == "(":
                depth += 1
            elif v == ")":
                depth -= 1
            elif k == "ref":
                refs.append(int(v[1:]))
            elif k == "keyword":
                names.append(v)
        return refs, names

    try:
        take("keyword", "ISO-10303-21"); take("punct", ";")
        take("keyword", "HEADER"); take("punct", ";")
        schema = ""
        while toks[i][1] != "ENDSEC":
            name = take("keyword"); start = i; take("punct", "("); params(); take("punct", ";")
            if name == "FILE_SCHEMA":
                schema = " ".join(v for _, v in toks[start:i])
        take("keyword", "ENDSEC"); take("punct", ";")
        take("keyword", "DATA"); take("punct", ";")
        defined, referred, counts, seen, twice = set(), [], {}, set(), []
        while toks[i][1] != "ENDSEC":
            n = int(take("ref")[1:]); take("punct", "=")
            if n in defined:
                raise ValueError("#%d twice" % n)
            defined.add(n)
            start = i
            if toks[i][1] == "(":
                take(); names = []
                while toks[i][1] != ")":
                    names.append(take("keyword")); take("punct", "(")
                    r, _ = params(); referred += r
                take("punct", ")")
            else:
                names = [take("keyword")]; take("punct", "(")
                r, _ = params(); referred += r
            take("punct", ";")
            for name in names:
                counts[name] = counts.get(name, 0) + 1
                if name not in allowed:
                    raise ValueError("entity %s is not in the mapping's list" % name)
            if len(names) == 1 and names[0] in SHARED:
                key = " ".join(v for _, v in toks[start:i])
                if key in seen:
                    twice.append(names[0])
                seen.add(key)
        take("keyword", "ENDSEC"); take("punct", ";")
        take("keyword", "END-ISO-10303-21"); take("punct", ";")
        if i != len(toks):
            raise ValueError("text after END-ISO-10303-21;")
        if "'ASSOCIATIVE_DRAUGHTING'" not in schema:
            raise ValueError("schema is %s" % schema)
        missing = sorted(set(referred) - defined)
        if missing:
            raise ValueError("#%d is referred to but not defined" % missing[0])
    except (ValueError, IndexError) as e:
        print("bad", e)
        return
    for name in sorted(counts):
        print("count", name, counts[name])
    for name in sorted(set(twice)):
        print("shared-twice", name)
    print("ok", len(defined))


main()
