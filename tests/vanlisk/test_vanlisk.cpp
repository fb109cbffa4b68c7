// Tests of vanlisk, the EMF record lister, run as a program.
//
// The metafiles under data/ were written by LibreOffice (lo_*.emf, made from
// the .svg / .fodg beside them).  Their listing and record file are compared
// with emf_reference.py, which reads the same files with Python's struct
// module, and with values read from the records by hand.  Small metafiles for
// the record writers and the damaged inputs are built here.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Expected listings are put together as kBanner plus the case's own text, since the program prints
// it ahead of usage text, error lines and file lines alike.
const std::string kBanner = "VANLISK.EXE V1.21\n\n";
// Compared byte for byte, alignment included, so a change of wording in the program has to be
// repeated here.
const std::string kUsage =
    "Description: Lists records in Windows enhanced metafiles (EMF files).\n"
    "\n"
    "     Syntax: vanlisk filespec [/NO_FILE] [/NO_HEADERS] [/NO_RECORDS]\n"
    "                              [/NO_SIZE] [/NO_DATA] [/NO_DESCRIPTION]\n"
    "                              [/NO_LARGE_DATA_SETS] [/FUNCTIONS_ONLY]\n"
    "\n"
    "   Examples: vanlisk myfile.emf\n"
    "             vanlisk *.emf /NO_FILE /NO_DESCRIPTION\n"
    "             vanlisk *.emf /NO_RECORDS\n"
    "             vanlisk *.emf /NO_SIZE /NO_DATA\n"
    "             vanlisk *.emf /FUNCTIONS_ONLY\n"
    "\n";
// The leading \a is the bell character and belongs to the output; the damaged-file tests look for
// "\aError" to tell whether a listing holds an error.
const std::string kError5 = "\aError 5: Error reading metafile record.\n";

// A file that does not exist reads as an empty string, so a comparison with "" accepts both a
// missing and an empty record file.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes go out as they are, zero bytes included, which the built metafiles depend on.
void WriteFile(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Single quotes keep the shell from expanding or splitting an argument. A quote inside is closed,
// escaped and reopened: it's becomes 'it'\''s'.
std::string Quote(const std::string& s)
{
    std::string q = "'";
    for (char c : s) {
        if (c == '\'')
            q += "'\\''";
        else
            q += c;
    }
    return q + "'";
}

// The outcome of one shell command; code is its exit status, or 128 plus the signal number when a
// signal ended it.
struct RunResult {
    std::string out;
    std::string err;
    int code = -1;
};

// A scratch folder per test, removed afterwards.
class Scratch {
public:
    Scratch()
    {
        // mkdtemp replaces the six X in tmpl in place and creates the folder, so the string has to
        // be writable and the name differs between test processes running side by side.
        std::string tmpl = (fs::temp_directory_path() / "vanlisk_test_XXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
    }
    ~Scratch()
    {
        // With an error_code the removal cannot throw out of the destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }
    fs::path operator/(const std::string& name) const { return dir_ / name; }

    // Runs a command line in the scratch folder.
    RunResult Shell(const std::string& command) const
    {
        // The redirections bind to the last command of the line, so command should be a single
        // one. Running it after "cd" lets tests use short relative names and expect "File: x.emf"
        // with no folder in front. The two capture files lie in the same folder and are removed
        // before returning, so a test that lists the folder does not meet them.
        const fs::path out = dir_ / ".stdout", err = dir_ / ".stderr";
        const std::string line = "cd " + Quote(dir_.string()) + " && " + command + " >" + Quote(out.string()) +
                                 " 2>" + Quote(err.string());
        const int status = std::system(line.c_str());
        RunResult r;
        r.out = ReadFile(out);
        r.err = ReadFile(err);
        fs::remove(out);
        fs::remove(err);
        // A shell reports a command killed by signal n as exit code 128 + n. The same sum is used
        // when the shell itself ended that way, so signal 11 gives 139 in either case.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return r;
    }
    // The arguments are quoted one by one, so "*.emf" arrives as typed and the program's own
    // wildcard search is tested, not the shell's.
    RunResult Vanlisk(const std::vector<std::string>& args) const
    {
        std::string cmd = Quote(VANLISK_PATH);
        for (const auto& a : args)
            cmd += " " + Quote(a);
        return Shell(cmd);
    }
    // The target name may hold a folder, as in "sub/a.emf"; it is created first because copy_file
    // does not make folders.
    void Copy(const std::string& fixture, const std::string& as) const
    {
        fs::create_directories((dir_ / as).parent_path());
        fs::copy_file(fs::path(VANLISK_TESTDATA_DIR) / fixture, dir_ / as, fs::copy_options::overwrite_existing);
    }

private:
    fs::path dir_;
};

// VanliskFixture fails without Python, since its expected values come from the script; tests that
// have fixed expected values just leave out the extra comparison.
bool HavePython() { return access("/usr/bin/python3", X_OK) == 0; }

// The independent reading: expected listing and record file of one metafile.
std::pair<std::string, std::string> Reference(const Scratch& s, const std::string& file,
                                              const std::vector<std::string>& options = {})
{
    // The script is started in the scratch folder, so file is named relative to it, as for the
    // program. It leaves its two results under these dot names; they are removed after reading, so
    // a second call cannot pick up the results of the first.
    std::string cmd = "/usr/bin/python3 " + Quote(VANLISK_REFERENCE_SCRIPT) + " " + Quote(file) + " .ref_listing .ref_records";
    for (const auto& o : options)
        cmd += " " + Quote(o);
    const RunResult r = s.Shell(cmd);
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(r.code, 0) << r.err;
    std::pair<std::string, std::string> ref{ReadFile(s / ".ref_listing"), ReadFile(s / ".ref_records")};
    fs::remove(s / ".ref_listing");
    fs::remove(s / ".ref_records");
    return ref;
}

// A record file as (tag, values) pairs; lines end with CRLF.
using RecordList = std::vector<std::pair<std::string, std::vector<std::string>>>;

// Splits a record file at its CRLFs: a line starting with '#' opens a record and the lines after
// it become its values, so "#_PEN\r\n1\r\n0\r\n" gives {"#_PEN", {"1", "0"}}. A text value that
// itself starts with '#' would be taken for a tag. A last line without CRLF fails the test and
// ends the parse, but what was read so far is still returned.
RecordList ParseRecords(const std::string& bytes)
{
    RecordList list;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find("\r\n", pos);
        if (end == std::string::npos) {
            ADD_FAILURE() << "record file line without CRLF at byte " << pos;
            break;
        }
        std::string line = bytes.substr(pos, end - pos);
        pos = end + 2;
        // An empty line is not a tag; it is kept as an empty value of the current record.
        if (!line.empty() && line[0] == '#')
            list.push_back({line, {}});
        else if (!list.empty())
            list.back().second.push_back(line);
        else
            ADD_FAILURE() << "value before the first tag: " << line;
    }
    return list;
}

std::string Cp932(const char* utf8)
{
    // The few Japanese texts of these tests, in code page 932.
    const std::pair<std::string, std::string> table[] = {
        {"法面展開図 ＡＢＣ", "\x96\x40\x96\xca\x93\x57\x8a\x4a\x90\x7d\x20\x82\x60\x82\x61\x82\x62"},
        {"ＭＳ 明朝", "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9"},
        {"図", "\x90\x7d"},
    };
    // A plain lookup of whole strings, not a conversion: a test that needs another Japanese text
    // has to add its row above, or it fails here.
    for (const auto& [u, c] : table)
        if (u == utf8)
            return c;
    ADD_FAILURE() << "no code page 932 form for " << utf8;
    return {};
}

// ---------------------------------------------------------------------------
// Building small metafiles

class Emf {
public:
    // The header record: bounds, frame and an optional description area.
    explicit Emf(std::u16string description = {})
    {
        // Eight bytes for type and size plus 20 words make 88 bytes. The Put32 and Rect calls
        // below overwrite fields at their byte offsets in the header record: bounds at 8, frame at
        // 24, signature at 40, version at 44, and the device size in pixels at 72 and in
        // millimetres at 80. Fields not set stay zero.
        std::vector<std::int32_t> w(20, 0);   // words 2..21 of the 88-byte header
        Words(w);
        header_ = 0;
        Put32(0, 1);
        Rect(8, 0, 0, 999, 999);
        Rect(24, 0, 0, 5000, 5000);
        Put32(40, 0x464D4520);
        Put32(44, 0x10000);
        Put32(72, 1024);
        Put32(76, 768);
        Put32(80, 320);
        Put32(84, 240);
        if (!description.empty()) {
            // The count is in UTF-16 units, terminators included, and the text starts right after
            // the 88 fixed bytes. The 11 units of "ZOREK5\0図面\0\0" take 22 bytes, are padded to 24
            // to keep the record a multiple of 4, and bring the header to 112 bytes.
            Put32(60, static_cast<std::uint32_t>(description.size()));
            Put32(64, 88);
            for (char16_t c : description)
                Put16(c);
            while (bytes_.size() % 4)
                bytes_.push_back(0);
        }
        // The record size can be set only now, when the description and its padding are in place.
        Put32(4, static_cast<std::uint32_t>(bytes_.size()));
        ++records_;
    }

    // A record of the given type holding the given 32-bit words.
    Emf& Record(std::uint32_t type, const std::vector<std::int32_t>& words)
    {
        const std::size_t start = bytes_.size();
        Append32(type);
        // Type and size count towards the size: a pen with five words gives 8 + 4 * 5 = 28, and an
        // empty list gives 8, a record with no values at all.
        Append32(static_cast<std::uint32_t>(8 + 4 * words.size()));
        for (std::int32_t w : words)
            Append32(static_cast<std::uint32_t>(w));
        (void)start;
        ++records_;
        return *this;
    }
    // The bytes have to be one complete record with its own type and size, of a length divisible
    // by 4: nothing is checked or added here, and the count goes up by one.
    Emf& Raw(const std::string& bytes)
    {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        ++records_;
        return *this;
    }
    // The zero after the width is the y half of the pen's width, which the format stores as a
    // point. Colours have red in the low byte, so 0x0000FF is red and 0x008000 green.
    Emf& Pen(std::int32_t handle, std::int32_t style, std::int32_t width, std::uint32_t colour)
    {
        return Record(38, {handle, style, width, 0, static_cast<std::int32_t>(colour)});
    }
    // The last word repeats the record's size, 8 + 3 * 4 = 20. Call it after the other records.
    Emf& Eof() { return Record(14, {0, 16, 20}); }

    // EMR_EXTCREATEFONTINDIRECTW with a 332-byte font structure.
    Emf& Font(std::int32_t handle, std::int32_t height, std::int32_t width, std::uint8_t charset,
              const std::u16string& face, const std::u16string& faceTail)
    {
        // Type, size and handle fill the first 12 bytes. The LOGFONTW follows with height at 12,
        // width at 16, weight at 28, character set at 35 and the face name at 40.
        std::string r(332, '\0');
        auto put32 = [&](std::size_t off, std::uint32_t v) {
            for (int k = 0; k < 4; ++k)
                r[off + k] = static_cast<char>(v >> (8 * k));
        };
        put32(0, 82);
        put32(4, 332);
        put32(8, static_cast<std::uint32_t>(handle));
        put32(12, static_cast<std::uint32_t>(height));
        put32(16, static_cast<std::uint32_t>(width));
        put32(28, 400);
        r[35] = static_cast<char>(charset);
        // The face name field has room for 32 UTF-16 units, bytes 40 to 103. faceTail lands behind
        // the terminating zero, like leftovers of an earlier, longer name: a reader has to stop at
        // the zero, and "stale" must not show up in the font's name. Units beyond the 32nd are
        // dropped.
        std::u16string field = face + u'\0' + faceTail;
        for (std::size_t i = 0; i < field.size() && i < 32; ++i) {
            r[40 + 2 * i] = static_cast<char>(field[i] & 0xFF);
            r[41 + 2 * i] = static_cast<char>(field[i] >> 8);
        }
        for (std::size_t off = 104; off < 332; ++off)   // stale bytes after the names
            r[off] = static_cast<char>(0x41 + off % 7);
        // These have to come after the filler loop, which would overwrite them: the full name
        // starts at 104 and the style name at 232, and both need their terminating zero.
        r[104] = r[105] = 0;   // empty full name
        r[232] = 'B';          // style "B"
        r[233] = 0;
        r[234] = r[235] = 0;
        return Raw(r);
    }

    // EMR_EXTTEXTOUTW; nChars may be smaller than the characters stored.
    Emf& Text(const std::u16string& text, std::uint32_t nChars, std::int32_t l, std::int32_t t, std::int32_t rgt,
              std::int32_t b)
    {
        // These 17 words and the 8 bytes of type and size make 76 bytes, which is the string
        // offset stored in the eleventh word; adding or removing a word here means changing that
        // 76 too. The reference point is set to the rectangle's left and bottom.
        std::vector<std::int32_t> w = {l, t, rgt, b, 1, 0, 0, l, b, static_cast<std::int32_t>(nChars), 76, 0,
                                       0, 0, 0, 0, 0};
        std::vector<std::int32_t> chars;
        // Two UTF-16 units go into a word, the first in the low half: "AB" becomes 0x00420041.
        // With an odd length the last high half is zero.
        for (std::size_t i = 0; i < text.size(); i += 2)
            chars.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(text[i]) |
                                                      (i + 1 < text.size() ? static_cast<std::uint32_t>(text[i + 1]) << 16 : 0u)));
        w.insert(w.end(), chars.begin(), chars.end());
        return Record(84, w);
    }

    std::string Bytes()
    {
        // File size and record count are known only when the last record is in, so they are filled
        // in here; call this after building. The count includes the header record.
        Put32At(48, static_cast<std::uint32_t>(bytes_.size()));
        Put32At(52, records_);
        return std::string(bytes_.begin(), bytes_.end());
    }

private:
    void Words(const std::vector<std::int32_t>& w)
    {
        // Zero bytes hold the place of type and size, which the constructor sets afterwards with
        // Put32.
        bytes_.assign(8, 0);
        for (std::int32_t v : w)
            Append32(static_cast<std::uint32_t>(v));
    }
    void Append32(std::uint32_t v)
    {
        // EMF numbers are little-endian; shifting byte by byte gives that order on any machine.
        for (int k = 0; k < 4; ++k)
            bytes_.push_back(static_cast<unsigned char>(v >> (8 * k)));
    }
    void Put16(char16_t c)
    {
        bytes_.push_back(static_cast<unsigned char>(c & 0xFF));
        bytes_.push_back(static_cast<unsigned char>(c >> 8));
    }
    void Put32(std::size_t off, std::uint32_t v) { Put32At(header_ + off, v); }
    // Overwrites four bytes that already exist and does not grow the buffer. Here off counts from
    // the start of the file, in Put32 from the header record, which starts at header_.
    void Put32At(std::size_t off, std::uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            bytes_[off + k] = static_cast<unsigned char>(v >> (8 * k));
    }
    void Rect(std::size_t off, std::int32_t l, std::int32_t t, std::int32_t r, std::int32_t b)
    {
        Put32(off, static_cast<std::uint32_t>(l));
        Put32(off + 4, static_cast<std::uint32_t>(t));
        Put32(off + 8, static_cast<std::uint32_t>(r));
        Put32(off + 12, static_cast<std::uint32_t>(b));
    }

    std::vector<unsigned char> bytes_;
    std::size_t header_ = 0;
    std::uint32_t records_ = 0;
};

// Transform records hold floats, while Emf::Record takes integer words, so the bit pattern is
// copied unchanged: 1.5f becomes 0x3FC00000. A cast would give 1.
std::int32_t FloatBits(float f)
{
    std::int32_t i;
    std::memcpy(&i, &f, sizeof i);
    return i;
}

// ---------------------------------------------------------------------------
// LibreOffice metafiles against the reference reading, for every option

struct OptionCase {
    const char* fixture;
    std::vector<std::string> options;
};

void PrintTo(const OptionCase& c, std::ostream* os)
{
    *os << c.fixture;
    for (const auto& o : c.options)
        *os << ' ' << o;
}

std::string CaseName(const ::testing::TestParamInfo<OptionCase>& info)
{
    // GoogleTest takes only letters, digits and underscores in a case name and wants names to be
    // unique. So the extension and the slashes are cut off and the index is added: the third case
    // becomes "lo_lines_NO_SIZE_2".
    std::string name = info.param.fixture;
    name = name.substr(0, name.find('.'));
    for (const auto& o : info.param.options)
        name += "_" + o.substr(1);
    return name + "_" + std::to_string(info.index);
}

class VanliskFixture : public ::testing::TestWithParam<OptionCase> {};

// Program and script read the same copy with the same options, and both outputs are compared
// whole. A change of the listing's format therefore has to be made in the script as well.
TEST_P(VanliskFixture, ListingAndRecordFileMatchTheReferenceReading)
{
    ASSERT_TRUE(HavePython()) << "/usr/bin/python3 is missing";
    const OptionCase& c = GetParam();
    Scratch s;
    s.Copy(c.fixture, "drawing.emf");
    // An old record file is put in place first, so a run that leaves it alone or appends to it
    // does not match.
    WriteFile(s / "drawing.tx_", "stale record file\r\n");
    std::vector<std::string> args = {"drawing.emf"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const RunResult r = s.Vanlisk(args);
    const auto [listing, records] = Reference(s, "drawing.emf", c.options);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out, listing);
    EXPECT_EQ(ReadFile(s / "drawing.tx_"), records);
    EXPECT_EQ(r.err, "");
}

// Both fixtures run once without options, then options are tried alone and combined. "/no_file"
// and "/No_Data" are there because letter case must not matter.
INSTANTIATE_TEST_SUITE_P(
    Options, VanliskFixture,
    ::testing::Values(OptionCase{"lo_lines.emf", {}}, OptionCase{"lo_shapes.emf", {}},
                      OptionCase{"lo_lines.emf", {"/NO_SIZE"}}, OptionCase{"lo_lines.emf", {"/NO_DATA"}},
                      OptionCase{"lo_lines.emf", {"/NO_LARGE_DATA_SETS"}},
                      OptionCase{"lo_lines.emf", {"/NO_HEADERS"}}, OptionCase{"lo_lines.emf", {"/NO_FILE"}},
                      OptionCase{"lo_lines.emf", {"/NO_RECORDS"}},
                      OptionCase{"lo_lines.emf", {"/NO_DESCRIPTION"}},
                      OptionCase{"lo_shapes.emf", {"/FUNCTIONS_ONLY"}},
                      OptionCase{"lo_shapes.emf", {"/no_file", "/No_Data"}},
                      OptionCase{"lo_shapes.emf", {"/NO_SIZE", "/NO_LARGE_DATA_SETS", "/NO_HEADERS"}}),
    CaseName);

// Values read from the LibreOffice metafile by hand.
TEST(VanliskRecordFile, HoldsTheDrawingOfTheLibreOfficeMetafile)
{
    Scratch s;
    s.Copy("lo_lines.emf", "drawing.emf");
    const RunResult r = s.Vanlisk({"drawing.emf"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    // CRLF line ends are checked on the way, since ParseRecords fails the test on a line without
    // one.
    const RecordList recs = ParseRecords(ReadFile(s / "drawing.tx_"));
    ASSERT_GE(recs.size(), 2u);
    using V = std::vector<std::string>;
    // Both rectangles are in the order left, top, right, bottom and lead the file, ahead of
    // anything drawn.
    EXPECT_EQ(recs[0], (std::pair<std::string, V>{"#_BOUNDS", {"0", "0", "353", "202"}}));
    EXPECT_EQ(recs[1], (std::pair<std::string, V>{"#_FRAME", {"0", "0", "9373", "5373"}}));

    auto all = [&](const std::string& tag) {
        std::vector<V> found;
        for (const auto& [t, v] : recs)
            if (t == tag)
                found.push_back(v);
        return found;
    };
    const auto pens = all("#_PEN");
    // ASSERT, because the next two lines index into the list.
    ASSERT_GE(pens.size(), 2u);
    EXPECT_EQ(pens[0], (V{"1", "0", "255", "0"}));     // the red line
    EXPECT_EQ(pens[1], (V{"1", "0", "32768", "0"}));   // the green line
    // The values of a font are handle, character set, face name, height and width.
    EXPECT_EQ(all("#_FONT"), (std::vector<V>{{"3", "0", "IPAGothic", "-600", "0"}}));
    EXPECT_EQ(all("#_TXTCOLOR"), (std::vector<V>{{"8388608"}}));   // navy, RGB(0, 0, 128)
    EXPECT_EQ(all("#_TEXT"), (std::vector<V>{{Cp932("法面展開図 ＡＢＣ"), "687", "5386", "5872", "5994"}}));
    const auto polygons = all("#_POLYGON");
    ASSERT_EQ(polygons.size(), 2u);
    // The point count comes first, then x and y of the points in turn: 5 announces ten numbers.
    // The last point repeats the first and closes the outline.
    EXPECT_EQ(polygons[0], (V{"5", "1687", "1687", "3687", "1187", "4187", "3186", "2187", "3686", "1687", "1687"}));
    EXPECT_EQ(all("#_CREATEBRUSHINDIRECT").front(), (V{"2", "0", "16711680"}));   // the blue polygon
    EXPECT_EQ(all("#_MOVETO").front(), (V{"8686", "2687"}));                      // the ellipse's path
    EXPECT_EQ(all("#_LINETO").front(), (V{"8686", "2687"}));
    // A stock object keeps its high bit.
    EXPECT_EQ(all("#_SELSTYLE")[1], (V{"2147483655"}));
}

// ---------------------------------------------------------------------------
// The record writers on a built metafile

TEST(VanliskRecordFile, WritersOfEveryRecordType)
{
    Scratch s;
    // The description holds two strings, each with a closing zero, and one more zero that ends the
    // list.
    Emf emf(u"ZOREK5\0図面\0\0"s);
    // The pen's style 0 and width 3 differ on purpose, so a swap of the two shows. Types 36, 18
    // and 120 are expected to leave no trace in the record file, so their neighbours there must
    // follow each other directly. The first text counts 7 units: 図, A, CR, LF, B and the two
    // surrogates of U+1F600.
    emf.Pen(1, 0, 3, 0x008000)
        .Record(37, {1})
        .Record(37, {static_cast<std::int32_t>(0x80000007)})
        .Record(27, {10, 20})
        .Record(54, {-30, 40})
        .Record(39, {2, 0, 0xFF0000, 0})
        .Record(43, {1, 2, 3, 4})
        .Record(76, {0, 0, 0, 0, 5, 6, 2, 100, 0xCC0020, 0, 0})   // 2 by 100: nothing
        .Record(76, {0, 0, 0, 0, 10, 20, 3, 3, 0xCC0020, 0, 0})   // 3 by 3 at (10, 20)
        .Record(35, {FloatBits(1.5f), 0, 0, FloatBits(-1.0f), 0, 0})
        .Record(35, {FloatBits(2.5e-05f), 0, 0, FloatBits(0.5f), 0, 0})
        .Record(36, {0, 0, 0, 0, 0, 0, 1})
        .Record(18, {1})
        .Font(3, -350, 0, 128, u"ＭＳ 明朝", u"stale")
        .Record(24, {0x0000FF})
        .Text(u"図A\r\nB\U0001F600" u"Z", 7, 100, 200, 300, 400)   // nChars stops before "Z"
        .Text(u"A～\0CD"s, 5, -1, -2, -3, -4)                        // up to the first zero
        .Record(120, {1})                                              // a type without a name
        .Record(3, {0, 0, 10, 10, 3, 0, 0, 10, 0, 5, -10})
        .Eof();
    WriteFile(s / "built.emf", emf.Bytes());
    const RunResult r = s.Vanlisk({"built.emf"});
    ASSERT_EQ(r.code, 0) << r.out << r.err;

    // The values do not all keep the order of the record: a pen gives handle, width, colour and
    // style, and a transform gives its vertical scale before the horizontal one, so 1.5 and -1
    // come out as -1, 1.5. The blit of 3 by 3 at (10, 20) becomes a rectangle with its last pixel
    // included: 10 + 3 - 1 = 12 and 20 + 3 - 1 = 22. In the text CR and LF turn into a space each,
    // and the surrogate pair into a single "?".
    const std::string expected = std::string("#_BOUNDS\r\n0\r\n0\r\n999\r\n999\r\n") +
                                 "#_FRAME\r\n0\r\n0\r\n5000\r\n5000\r\n" +
                                 "#_PEN\r\n1\r\n3\r\n32768\r\n0\r\n" +
                                 "#_SELSTYLE\r\n1\r\n" +
                                 "#_SELSTYLE\r\n2147483655\r\n" +
                                 "#_MOVETO\r\n10\r\n20\r\n" +
                                 "#_LINETO\r\n-30\r\n40\r\n" +
                                 "#_CREATEBRUSHINDIRECT\r\n2\r\n0\r\n16711680\r\n" +
                                 "#_RECTANGLE\r\n1\r\n2\r\n3\r\n4\r\n" +
                                 "#_RECTANGLE\r\n10\r\n20\r\n12\r\n22\r\n" +
                                 "#_WORLDTRANSFORM\r\n-1\r\n1.5\r\n" +
                                 "#_WORLDTRANSFORM\r\n0.5\r\n2.5e-05\r\n" +
                                 "#_FONT\r\n3\r\n128\r\n" + Cp932("ＭＳ 明朝") + "\r\n-350\r\n0\r\n" +
                                 "#_TXTCOLOR\r\n255\r\n" +
                                 "#_TEXT\r\n" + Cp932("図") + "A  B?\r\n100\r\n200\r\n300\r\n400\r\n" +
                                 "#_TEXT\r\nA\x81\x60\r\n-1\r\n-2\r\n-3\r\n-4\r\n" +   // "～" in code page 932
                                 "#_POLYGON\r\n3\r\n0\r\n0\r\n10\r\n0\r\n5\r\n-10\r\n";
    EXPECT_EQ(ReadFile(s / "built.tx_"), expected);
    EXPECT_NE(r.err.find("U+1F600"), std::string::npos) << r.err;   // the "?" is reported

    // The listing: description strings, data words of the font record with
    // its stale tails cleared.
    EXPECT_NE(r.out.find("   nDescription   = 11  \"ZOREK5\" \"図面\" \n"), std::string::npos) << r.out;
    // An unnamed type is listed in hexadecimal: 120 is 78. Its 12 bytes are the 8 of type and size
    // and one word.
    EXPECT_NE(r.out.find("\nUnknown function: 78 ( 12 bytes )\n"), std::string::npos) << r.out;
    if (HavePython()) {
        const auto [listing, records] = Reference(s, "built.emf");
        EXPECT_EQ(r.out, listing);
        EXPECT_EQ(ReadFile(s / "built.tx_"), records);
    }
}

TEST(VanliskRecordFile, OptionsOnTheRecordFile)
{
    Scratch s;
    Emf emf;
    emf.Pen(1, 0, 0, 0x0000FF).Record(37, {1}).Record(27, {1, 2}).Record(54, {3, 4}).Eof();
    WriteFile(s / "pen.emf", emf.Bytes());

    // What the four drawing records write, kept apart from the header's rectangles in head because
    // some options drop just those.
    const std::string body = "#_PEN\r\n1\r\n0\r\n255\r\n0\r\n#_SELSTYLE\r\n1\r\n#_MOVETO\r\n1\r\n2\r\n#_LINETO\r\n3\r\n4\r\n";
    const std::string head = "#_BOUNDS\r\n0\r\n0\r\n999\r\n999\r\n#_FRAME\r\n0\r\n0\r\n5000\r\n5000\r\n";
    // /NO_HEADERS and /FUNCTIONS_ONLY take away the two rectangles and /NO_RECORDS everything,
    // while the options in the last case change the listing and leave the record file as it is.
    // The cases run in one folder, so a run also has to replace what the one before it left in
    // pen.tx_.
    const struct {
        std::vector<std::string> options;
        std::string records;
    } cases[] = {
        {{}, head + body},
        {{"/NO_HEADERS"}, body},
        {{"/FUNCTIONS_ONLY"}, body},
        {{"/NO_RECORDS"}, ""},
        {{"/NO_SIZE", "/NO_DATA", "/NO_FILE", "/NO_DESCRIPTION", "/NO_LARGE_DATA_SETS"}, head + body},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"pen.emf"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const RunResult r = s.Vanlisk(args);
        EXPECT_EQ(r.code, 0);
        EXPECT_EQ(ReadFile(s / "pen.tx_"), c.records) << testing::PrintToString(c.options);
    }

    // /FUNCTIONS_ONLY: one line per record name.
    const RunResult r = s.Vanlisk({"pen.emf", "/FUNCTIONS_ONLY"});
    // A name stands alone on its line, with no size or data, though no other option was given.
    EXPECT_EQ(r.out, kBanner + "EMR_HEADER\nEMR_CREATEPEN\nEMR_SELECTOBJECT\nEMR_MOVETOEX\nEMR_LINETO\nEMR_EOF\n\n");
    // /NO_RECORDS: only the file line.
    EXPECT_EQ(s.Vanlisk({"pen.emf", "/NO_RECORDS"}).out, kBanner + "File: pen.emf\n\n");
}

// ---------------------------------------------------------------------------
// Command line, file search and errors

TEST(VanliskCommandLine, UsageErrorsAndExitCodes)
{
    Scratch s;
    s.Copy("lo_lines.emf", "x.emf");
    // Usage text goes with exit code 0, whether nothing was given, an option is unknown or the
    // file name is missing; a search that finds nothing gives 1. The unknown option is repeated as
    // typed, "/bad" in lower case, and is noticed on either side of the file name.
    const struct {
        std::vector<std::string> args;
        std::string out;
        int code;
    } cases[] = {
        {{}, kBanner + kUsage, 0},
        {{"x.emf", "/BAD"}, kBanner + "\aInvalid command line argument: /BAD\n" + kUsage, 0},
        {{"/bad", "x.emf"}, kBanner + "\aInvalid command line argument: /bad\n" + kUsage, 0},
        {{"/NO_DATA"}, kBanner + kUsage, 0},
        {{"missing.emf"}, kBanner + "\aError 1: File not found.\n", 1},
        {{"*.wmf", "/NO_FILE"}, kBanner + "\aError 1: File not found.\n", 1},
    };
    for (const auto& c : cases) {
        const RunResult r = s.Vanlisk(c.args);
        EXPECT_EQ(r.out, c.out) << testing::PrintToString(c.args);
        EXPECT_EQ(r.code, c.code) << testing::PrintToString(c.args);
    }
    // None of these runs may leave a record file, not even the ones that name the existing x.emf
    // next to an unknown option.
    EXPECT_FALSE(fs::exists(s / "missing.tx_"));
    EXPECT_FALSE(fs::exists(s / "x.tx_"));
}

TEST(VanliskFiles, WildcardRunWritesOneRecordFileNamedAfterTheFirstMatch)
{
    Scratch s;
    // "b.EMF" has to match "*.emf" despite its capitals. c.txt holds a metafile too, so its
    // absence from the listing shows that the name decides.
    s.Copy("lo_lines.emf", "sub/a.emf");
    s.Copy("lo_shapes.emf", "sub/b.EMF");
    s.Copy("lo_shapes.emf", "sub/c.txt");
    WriteFile(s / "sub/a.tx_", "stale\r\n");

    const RunResult r = s.Vanlisk({"sub/*.emf", "/NO_DATA", "/NO_HEADERS", "/NO_SIZE"});
    EXPECT_EQ(r.code, 0) << r.err;
    const auto a = r.out.find("File: sub/a.emf\n"), b = r.out.find("File: sub/b.EMF\n");
    ASSERT_NE(a, std::string::npos) << r.out;
    ASSERT_NE(b, std::string::npos) << r.out;
    EXPECT_LT(a, b);
    EXPECT_EQ(r.out.find("c.txt"), std::string::npos);
    EXPECT_FALSE(fs::exists(s / "sub/b.tx_"));
    // The first run used /NO_DATA and /NO_SIZE and the later ones do not. Their record files can
    // still be compared with this one, because those two options affect the listing alone.
    const std::string both = ReadFile(s / "sub/a.tx_");

    // The same files named one by one (as a shell expands "*.emf") and by an
    // absolute path give the same record file.
    fs::remove(s / "sub/a.tx_");
    EXPECT_EQ(s.Vanlisk({"sub/a.emf", "sub/b.EMF", "/NO_HEADERS"}).code, 0);
    EXPECT_EQ(ReadFile(s / "sub/a.tx_"), both);
    fs::remove(s / "sub/a.tx_");
    // The "?" stands for exactly one character and reaches the program unexpanded, since Vanlisk
    // quotes its arguments.
    EXPECT_EQ(s.Vanlisk({(s / "sub/?.emf").string(), "/no_headers"}).code, 0);
    EXPECT_EQ(ReadFile(s / "sub/a.tx_"), both);

    if (HavePython()) {
        const auto ra = Reference(s, "sub/a.emf", {"/NO_HEADERS"});
        const auto rb = Reference(s, "sub/b.EMF", {"/NO_HEADERS"});
        // The shared record file is the files' own records one after the other, in the order of
        // the listing.
        EXPECT_EQ(both, ra.second + rb.second);
    }
}

TEST(VanliskFiles, FileErrorsAreReportedAndTheRunGoesOn)
{
    Scratch s;
    // The contents are a good metafile; the extension alone makes the program refuse it.
    s.Copy("lo_lines.emf", "x.wmf");
    Emf noHeader;
    std::string bytes = noHeader.Pen(1, 0, 0, 255).Eof().Bytes();
    // This is the low byte of the little-endian type and the other three are zero, so the type
    // becomes 18. The size stays 88, which lets the walk step over the record to the pen behind
    // it.
    bytes[0] = 18;   // the first record is a SETBKMODE, not a header
    WriteFile(s / "y.emf", bytes);
    // A folder whose name matches is reported as a file that was not found. The exit code is 2,
    // though, and not the 1 of a search without any match.
    fs::create_directory(s / "z.emf");

    const RunResult wrong = s.Vanlisk({"x.wmf"});
    EXPECT_EQ(wrong.out, kBanner + "File: x.wmf\n\aError 2: Expected an EMF file.\n\n");
    EXPECT_EQ(wrong.code, 2);
    EXPECT_EQ(ReadFile(s / "x.tx_"), "");

    const RunResult noHdr = s.Vanlisk({"y.emf", "/NO_DATA"});
    EXPECT_EQ(noHdr.code, 2);
    // rfind with position 0 tests whether the output starts with this text; what follows it is
    // left open.
    EXPECT_EQ(noHdr.out.rfind(kBanner + "File: y.emf\nEMR_SETBKMODE ( 88 bytes )\n\aError 3: Invalid metafile header type.\n"
                                        "   iType          = 18\n",
                              0),
              0u)
        << noHdr.out;
    EXPECT_NE(noHdr.out.find("EMR_CREATEPEN ( 28 bytes )\n"), std::string::npos);
    // No rectangles from a record that is no header; the walk goes on.
    EXPECT_EQ(ReadFile(s / "y.tx_"), "#_PEN\r\n1\r\n0\r\n255\r\n0\r\n");

    const RunResult dir = s.Vanlisk({"z.emf"});
    EXPECT_EQ(dir.out, kBanner + "File: z.emf\n\aError 1: File not found.\n\n");
    EXPECT_EQ(dir.code, 2);
}

TEST(VanliskFiles, RecordFileThatCannotBeWrittenIsReported)
{
    Scratch s;
    s.Copy("lo_shapes.emf", "d.emf");
    fs::create_directory(s / "d.tx_");   // the record file's name is taken by a folder
    const RunResult r = s.Vanlisk({"d.emf"});
    // The listing is complete, yet the failure on the record file alone is enough for exit code 2.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("EMR_EOF ( 20 bytes )"), std::string::npos);   // the listing still runs
    EXPECT_NE(r.err.find("cannot write the record file d.tx_"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::is_directory(s / "d.tx_"));
    for (const auto& e : fs::directory_iterator(s.dir()))
        EXPECT_EQ(e.path().filename().string().rfind("d.tx_.", 0), std::string::npos) << "temporary file left";
}

// ---------------------------------------------------------------------------
// Damaged metafiles

std::string Patch32(std::string bytes, std::size_t off, std::uint32_t v)
{
    // Overwrites four bytes in little-endian order. The string is a copy, so good stays intact for
    // the next case; off + 3 has to lie within it.
    for (int k = 0; k < 4; ++k)
        bytes[off + k] = static_cast<char>(v >> (8 * k));
    return bytes;
}

TEST(VanliskDamaged, BrokenRecordsEndTheWalkWithError5)
{
    const std::string good = ReadFile(fs::path(VANLISK_TESTDATA_DIR) / "lo_lines.emf");
    // In lo_lines.emf the record at 376 is the first EMR_CREATEPEN (28 bytes).
    const std::string kError3 = "\aError 3: Invalid metafile header type.\n";
    // The first pen's size word lies at 380 and the next record starts at 404. A cut at 404 + 5
    // thus leaves a whole type and one byte of the size, and 3012 + 4 is the size word of the
    // record at 3012. A file that ends exactly between two records, at 108 or 404, is no error
    // even without an EOF record. The offsets belong to this lo_lines.emf and have to be read
    // again if the fixture is replaced.
    const struct {
        const char* what;
        std::string bytes;
        bool pen;            // the first pen reaches the record file
        std::string error;   // the listing's last error line, if any
    } cases[] = {
        {"truncated inside a record", good.substr(0, 2000), true, kError5},
        {"truncated inside a record's type and size", good.substr(0, 404 + 5), true, kError5},
        {"zero-size record", Patch32(good, 380, 0), false, kError5},
        {"size below 8", Patch32(good, 380, 4), false, kError5},
        {"size not a multiple of 4", Patch32(good, 380, 30), false, kError5},
        {"huge size", Patch32(good, 380, 0xFFFFFFF0u), false, kError5},
        {"size one word past the end", Patch32(good, 3012 + 4, 24), true, kError5},
        {"header only", good.substr(0, 108), false, ""},
        {"end of file after a record, no EOF record", good.substr(0, 404), true, ""},
        {"four bytes", good.substr(0, 4), false, kError5},
        {"empty file", "", false, kError3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Scratch s;
        WriteFile(s / "bad.emf", c.bytes);
        const RunResult r = s.Vanlisk({"bad.emf"});
        // Damage gives exit code 2, a file that merely ends early at a record's edge gives 0.
        EXPECT_EQ(r.code, c.error.empty() ? 0 : 2) << r.out << r.err;
        EXPECT_EQ(r.out.find("\aError") != std::string::npos, !c.error.empty()) << r.out;
        if (!c.error.empty()) {
            // The blank line after the error closes the listing: no further record may be listed
            // once the walk has stopped.
            EXPECT_TRUE(r.out.ends_with(c.error + "\n")) << r.out;
        }
        const std::string records = ReadFile(s / "bad.tx_");
        // The pen is looked for with all its values, so a record cut off halfway does not count as
        // written.
        EXPECT_EQ(records.find("#_PEN\r\n1\r\n0\r\n255\r\n0\r\n") != std::string::npos, c.pen) << records;
        // Whatever was written before the damage has to end with a complete line.
        EXPECT_TRUE(records.empty() || records.ends_with("\r\n"));
    }
}

TEST(VanliskDamaged, HeaderShorterThanItsFields)
{
    Scratch s;
    // A header record of 16 bytes: the fields beyond it read as zero.
    WriteFile(s / "h.emf", Patch32(Patch32(std::string(16, '\0'), 0, 1), 4, 16) +
                               Patch32(Patch32(std::string(20, '\0'), 0, 14), 4, 20));
    // The type is 1 as it should be, but a header this short is still refused with Error 3. The
    // walk goes on to the EOF record at byte 16, and no rectangles are written.
    const RunResult r = s.Vanlisk({"h.emf"});
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("\aError 3: Invalid metafile header type.\n   iType          = 1\n   nSize          = 16\n"
                         "   rclBounds      = RECTL( 0, 0, 0, 0 )\n"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("EMR_EOF ( 20 bytes )"), std::string::npos);
    EXPECT_EQ(ReadFile(s / "h.tx_"), "");
}

TEST(VanliskDamaged, RecordsTooShortForTheirValuesWriteNothing)
{
    Scratch s;
    Emf emf;
    // The sizes in these records are right, so the walk passes all of them and the exit code is 0;
    // what is missing are values inside. The font has 8 + 8 * 4 = 40 bytes and ends just where its
    // name would start. The second text claims 0x7FFFFFFF characters at offset 76: its end, 76 + 2
    // * 0x7FFFFFFF, wraps to 74 in 32 bits and would look as if it fitted into the record's 76
    // bytes.
    emf.Record(38, {1})                                                       // pen without its fields
        .Record(82, {3, -350, 0, 0, 0, 0, 0, 0})                              // font cut before its name
        .Record(84, {0, 0, 10, 10, 1, 0, 0, 0, 0, 4, 4000, 0, 0, 0, 0, 0, 0})   // string beyond the record
        .Record(84, {0, 0, 10, 10, 1, 0, 0, 0, 0, 0x7FFFFFFF, 76, 0, 0, 0, 0, 0, 0})
        .Record(3, {0, 0, 1, 1, 1000000, 1, 2})                               // more points than it holds
        .Record(76, {0, 0, 0, 0, 10})                                         // BitBlt cut before its size
        .Record(35, {FloatBits(2.0f)})
        .Record(27, {5})
        .Record(37, {})
        .Record(24, {7})                                                      // a whole one
        .Eof();
    WriteFile(s / "short.emf", emf.Bytes());
    const RunResult r = s.Vanlisk({"short.emf", "/NO_HEADERS"});
    EXPECT_EQ(r.code, 0) << r.out << r.err;
    // The one complete record comes last, so it also shows that skipping the short ones does not
    // stop the writers after them.
    EXPECT_EQ(ReadFile(s / "short.tx_"), "#_TXTCOLOR\r\n7\r\n");
    EXPECT_NE(r.out.find("EMR_EOF ( 20 bytes )"), std::string::npos);
    // Skipped records are reported on standard error, while the listing and the exit code stay
    // those of a good file.
    EXPECT_NE(r.err.find("nothing written to the record file"), std::string::npos);
}

}   // namespace
