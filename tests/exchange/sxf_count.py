# An independent reader of the SXF feature-comment form: decodes the file as
# CP932, checks the framing and prints each feature name with its count, one
# per line ("line_feature 3"), then "end ok".
import re, sys
text = open(sys.argv[1], "rb").read().decode("cp932")
assert text.startswith("ISO-10303-21;"), "no ISO-10303-21 start"
assert "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));" in text
data = text[text.index("DATA;"):]
counts = {}
for m in re.finditer(r"/\*SXF\s*#(\d+)\s*=\s*([a-z_0-9]+)\((.*?)\)\s*SXF\*/", data, re.S):
    counts[m.group(2)] = counts.get(m.group(2), 0) + 1
for name in sorted(counts):
    print(name, counts[name])
print("end", "ok" if text.rstrip("\r\n").endswith("END-ISO-10303-21;") else "bad")
