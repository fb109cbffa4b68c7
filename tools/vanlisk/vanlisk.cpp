// vanlisk: lists the records of Windows enhanced metafiles (EMF) and writes
// the record file that the main program's conversion of embedded objects
// reads.  Standard C++ and the C library only (iconv for code page 932).
//
// Every read is bounded by the record that holds it and every record by the
// file that holds it: a damaged metafile ends its walk with an error message.

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------
// Program-wide values (Data model)

struct ShowFlags {
    bool size = true;
    bool data = true;
    bool largeData = true;
    bool headers = true;
    bool file = true;
    bool records = true;
    bool description = true;
};

ShowFlags g_show;
std::vector<std::string> g_patterns;   // file patterns in command-line order
bool g_firstRecord = false;
// 0: every file listed whole; 1: no file matched; 2: a file of the run could
// not be listed whole, or the record file could not be written.
int g_exitCode = 0;

// Record types that vanlisk reads (the standard EMR_ constants).
enum : std::uint32_t {
    EMR_HEADER = 1,
    EMR_POLYGON = 3,
    EMR_EOF = 14,
    EMR_SETBKMODE = 18,
    EMR_SETTEXTCOLOR = 24,
    EMR_MOVETOEX = 27,
    EMR_SETWORLDTRANSFORM = 35,
    EMR_MODIFYWORLDTRANSFORM = 36,
    EMR_SELECTOBJECT = 37,
    EMR_CREATEPEN = 38,
    EMR_CREATEBRUSHINDIRECT = 39,
    EMR_RECTANGLE = 43,
    EMR_LINETO = 54,
    EMR_BITBLT = 76,
    EMR_EXTCREATEFONTINDIRECTW = 82,
    EMR_EXTTEXTOUTW = 84,
};

constexpr std::uint32_t ENHMETA_SIGNATURE = 0x464D4520;

// ---------------------------------------------------------------------------
// A record as read from the file: its bytes, all of them inside the record.

struct Record {
    std::vector<unsigned char> bytes;
    std::uint64_t offset = 0;   // position in the file, for messages

    std::uint32_t size() const { return static_cast<std::uint32_t>(bytes.size()); }
    std::uint32_t type() const { return u32(0); }
    bool has(std::uint64_t off, std::uint64_t len) const
    {
        return off <= bytes.size() && len <= bytes.size() - off;
    }
    std::uint32_t u32(std::uint64_t off) const
    {
        if (!has(off, 4))
            return 0;
        return static_cast<std::uint32_t>(bytes[off]) | static_cast<std::uint32_t>(bytes[off + 1]) << 8 |
               static_cast<std::uint32_t>(bytes[off + 2]) << 16 | static_cast<std::uint32_t>(bytes[off + 3]) << 24;
    }
    std::int32_t i32(std::uint64_t off) const { return static_cast<std::int32_t>(u32(off)); }
    std::uint16_t u16(std::uint64_t off) const
    {
        if (!has(off, 2))
            return 0;
        return static_cast<std::uint16_t>(bytes[off] | bytes[off + 1] << 8);
    }
    std::uint8_t u8(std::uint64_t off) const { return has(off, 1) ? bytes[off] : 0; }
    float f32(std::uint64_t off) const
    {
        const std::uint32_t bits = u32(off);
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }
    // UTF-16 characters at off, at most maxChars of them, up to the first zero;
    // never beyond the record.
    std::u16string wstring(std::uint64_t off, std::uint64_t maxChars) const
    {
        std::u16string s;
        for (std::uint64_t i = 0; i < maxChars && has(off + 2 * i, 2); ++i) {
            const char16_t c = u16(off + 2 * i);
            if (c == 0)
                break;
            s.push_back(c);
        }
        return s;
    }
};

// ---------------------------------------------------------------------------
// Text conversion.  EMF text is UTF-16.  The listing goes to the console in the
// encoding of the locale taken from the environment; the record file is
// written in code page 932, the encoding the main program's reader expects.

std::vector<char32_t> DecodeUtf16(const std::u16string& s)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char32_t c = s[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            out.push_back(0xFFFD);   // lone surrogate
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string Utf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        s.push_back(static_cast<char>(0xC0 | (c >> 6)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        s.push_back(static_cast<char>(0xE0 | (c >> 12)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        s.push_back(static_cast<char>(0xF0 | (c >> 18)));
        s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
    return s;
}

// Converts one character at a time from UTF-8 into a target encoding, so that
// a character the target cannot hold becomes "?" and the rest is kept.
class Narrower {
public:
    explicit Narrower(const char* target) : target_(target)
    {
        utf8_ = EqualsNoCase(target, "UTF-8") || EqualsNoCase(target, "UTF8");
        if (!utf8_)
            cd_ = iconv_open(target, "UTF-8");
    }
    ~Narrower()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Narrower(const Narrower&) = delete;
    Narrower& operator=(const Narrower&) = delete;

    const std::string& target() const { return target_; }

    // Converts c; returns false when the target cannot hold it ("?" is added).
    bool Append(char32_t c, std::string& out)
    {
        if (utf8_ && c != 0xFFFD) {
            out += Utf8(c);
            return true;
        }
        if (c < 0x80 && cd_ == reinterpret_cast<iconv_t>(-1)) {
            out.push_back(static_cast<char>(c));
            return true;
        }
        if (cd_ != reinterpret_cast<iconv_t>(-1) && c != 0xFFFD) {
            std::string in = Utf8(c);
            char buf[16];
            char* inp = in.data();
            std::size_t inleft = in.size();
            char* outp = buf;
            std::size_t outleft = sizeof buf;
            iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            const std::size_t r = iconv(cd_, &inp, &inleft, &outp, &outleft);
            if (r != static_cast<std::size_t>(-1) && inleft == 0) {
                // A reversible conversion only: iconv counts substitutions in r.
                if (r == 0) {
                    char* flushp = outp;
                    std::size_t flushleft = outleft;
                    iconv(cd_, nullptr, nullptr, &flushp, &flushleft);
                    out.append(buf, static_cast<std::size_t>(flushp - buf));
                    return true;
                }
            }
        }
        out.push_back('?');
        return false;
    }

private:
    static bool EqualsNoCase(const char* a, const char* b)
    {
        for (; *a && *b; ++a, ++b)
            if (LowerAscii(*a) != LowerAscii(*b))
                return false;
        return *a == *b;
    }
    static char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

    std::string target_;
    bool utf8_ = false;
    iconv_t cd_ = reinterpret_cast<iconv_t>(-1);
};

Narrower& ConsoleNarrower()
{
    static Narrower n(nl_langinfo(CODESET));
    return n;
}

Narrower& RecordFileNarrower()
{
    static Narrower n("CP932");
    return n;
}

// NarrowString: the characters up to the first zero (the caller has already
// cut the string at its stated length), converted for the record file.  A
// line break inside a text would split the record file's one-line value, so
// CR and LF become blanks.  A character that code page 932 cannot hold is
// written as "?" and reported on standard error.
std::string NarrowString(const std::u16string& s)
{
    std::string out;
    for (char32_t c : DecodeUtf16(s)) {
        if (c == U'\r' || c == U'\n')
            c = U' ';
        if (!RecordFileNarrower().Append(c, out))
            std::fprintf(stderr, "vanlisk: U+%04X cannot be written in code page 932; written as \"?\"\n",
                         static_cast<unsigned>(c));
    }
    return out;
}

std::string ConsoleString(const std::u16string& s)
{
    std::string out;
    for (char32_t c : DecodeUtf16(s))
        ConsoleNarrower().Append(c, out);
    return out;
}

// ---------------------------------------------------------------------------
// The record file: one line per value, CRLF, flushed after every line.

// The record file is written to a temporary file beside its target and
// renamed over it when the run is complete, so that a reader never finds a
// half-written file and a failed run leaves the earlier file as it was.
class RecordFile {
public:
    ~RecordFile() { Discard(); }

    bool Open(const std::string& path)
    {
        path_ = path;
        std::string tmpl = path + ".XXXXXX";
        const int fd = mkstemp(tmpl.data());
        if (fd < 0) {
            Fail(std::strerror(errno));
            return false;
        }
        const mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        temp_ = tmpl;
        f_ = fdopen(fd, "wb");
        if (!f_) {
            Fail(std::strerror(errno));
            ::close(fd);
            Discard();
            return false;
        }
        return true;
    }
    // Ends the run's record file: renames it into place, or removes it after
    // a failure.
    void Close()
    {
        if (!f_)
            return;
        const bool flushed = std::fflush(f_) == 0 && !std::ferror(f_);
        const int err = errno;
        if (std::fclose(f_) != 0 && flushed)
            Fail(std::strerror(errno));
        else if (!flushed)
            Fail(std::strerror(err));
        f_ = nullptr;
        if (!failed_ && std::rename(temp_.c_str(), path_.c_str()) != 0)
            Fail(std::strerror(errno));
        if (failed_)
            Discard();
        temp_.clear();
    }
    void Fail(const char* why)
    {
        if (!failed_)
            std::fprintf(stderr, "vanlisk: cannot write the record file %s: %s\n", path_.c_str(), why);
        failed_ = true;
        g_exitCode = 2;
    }

    void Line(std::string_view text)
    {
        if (!f_ || failed_)
            return;
        std::fwrite(text.data(), 1, text.size(), f_);
        if (std::fwrite("\r\n", 1, 2, f_) != 2)
            Fail(std::strerror(errno));
    }
    void Tag(const char* name) { Line(name); }
    void Int(std::int64_t v)
    {
        char buf[32];
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        Line(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    }
    void Unsigned(std::uint32_t v) { Int(static_cast<std::int64_t>(v)); }
    void Float(double v)
    {
        // The stream's default notation: at most 6 significant digits.
        char buf[64];
        auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 6);
        Line(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
    }
    void Text(const std::u16string& s) { Line(NarrowString(s)); }

private:
    void Discard()
    {
        if (f_) {
            std::fclose(f_);
            f_ = nullptr;
        }
        if (!temp_.empty()) {
            std::remove(temp_.c_str());
            temp_.clear();
        }
    }

    std::string path_;
    std::string temp_;
    std::FILE* f_ = nullptr;
    bool failed_ = false;
};

RecordFile g_recordFile;

// ---------------------------------------------------------------------------
// Error reporting

void ReportError(int code)
{
    static const char* const texts[] = {
        "",
        "File not found.",
        "Expected an EMF file.",
        "Invalid metafile header type.",
        "Error reading metafile header.",
        "Error reading metafile record.",
        "Unable to allocate memory for the following record.",
    };
    const char* text = code >= 0 && code <= 6 ? texts[code] : "Unknown error";
    std::printf("\aError %d: %s\n", code, text);
    g_exitCode = 2;   // a file of the run could not be listed whole
}

// A record that is too short for the fields its writer reads is listed but
// writes nothing; the reason goes to standard error.
bool Fits(const Record& rec, std::uint64_t needed, const char* name)
{
    if (rec.size() >= needed)
        return true;
    std::fprintf(stderr,
                 "vanlisk: %s at offset %llu holds %u bytes, fewer than the %llu its values need; "
                 "nothing written to the record file\n",
                 name, static_cast<unsigned long long>(rec.offset), rec.size(),
                 static_cast<unsigned long long>(needed));
    return false;
}

// ---------------------------------------------------------------------------
// Record names

struct RecordName {
    std::uint32_t type;
    const char* name;
};

constexpr RecordName kRecordNames[] = {
    {1, "EMR_HEADER"}, {2, "EMR_POLYBEZIER"}, {3, "EMR_POLYGON"}, {4, "EMR_POLYLINE"},
    {5, "EMR_POLYBEZIERTO"}, {6, "EMR_POLYLINETO"}, {7, "EMR_POLYPOLYLINE"}, {8, "EMR_POLYPOLYGON"},
    {9, "EMR_SETWINDOWEXTEX"}, {10, "EMR_SETWINDOWORGEX"}, {11, "EMR_SETVIEWPORTEXTEX"},
    {12, "EMR_SETVIEWPORTORGEX"}, {13, "EMR_SETBRUSHORGEX"}, {14, "EMR_EOF"}, {15, "EMR_SETPIXELV"},
    {16, "EMR_SETMAPPERFLAGS"}, {17, "EMR_SETMAPMODE"}, {18, "EMR_SETBKMODE"}, {19, "EMR_SETPOLYFILLMODE"},
    {20, "EMR_SETROP2"}, {21, "EMR_SETSTRETCHBLTMODE"}, {22, "EMR_SETTEXTALIGN"},
    {23, "EMR_SETCOLORADJUSTMENT"}, {24, "EMR_SETTEXTCOLOR"}, {25, "EMR_SETBKCOLOR"},
    {26, "EMR_OFFSETCLIPRGN"}, {27, "EMR_MOVETOEX"}, {28, "EMR_SETMETARGN"}, {29, "EMR_EXCLUDECLIPRECT"},
    {30, "EMR_INTERSECTCLIPRECT"}, {31, "EMR_SCALEVIEWPORTEXTEX"}, {32, "EMR_SCALEWINDOWEXTEX"},
    {33, "EMR_SAVEDC"}, {34, "EMR_RESTOREDC"}, {35, "EMR_SETWORLDTRANSFORM"}, {36, "EMR_MODIFYWORLDTRANSFORM"},
    {37, "EMR_SELECTOBJECT"}, {38, "EMR_CREATEPEN"}, {39, "EMR_CREATEBRUSHINDIRECT"}, {40, "EMR_DELETEOBJECT"},
    {41, "EMR_ANGLEARC"}, {42, "EMR_ELLIPSE"}, {43, "EMR_RECTANGLE"}, {44, "EMR_ROUNDRECT"}, {45, "EMR_ARC"},
    {46, "EMR_CHORD"}, {47, "EMR_PIE"}, {48, "EMR_SELECTPALETTE"}, {49, "EMR_CREATEPALETTE"},
    {50, "EMR_SETPALETTEENTRIES"}, {51, "EMR_RESIZEPALETTE"}, {52, "EMR_REALIZEPALETTE"},
    {53, "EMR_EXTFLOODFILL"}, {54, "EMR_LINETO"}, {55, "EMR_ARCTO"}, {56, "EMR_POLYDRAW"},
    {57, "EMR_SETARCDIRECTION"}, {58, "EMR_SETMITERLIMIT"}, {59, "EMR_BEGINPATH"}, {60, "EMR_ENDPATH"},
    {61, "EMR_CLOSEFIGURE"}, {62, "EMR_FILLPATH"}, {63, "EMR_STROKEANDFILLPATH"}, {64, "EMR_STROKEPATH"},
    {65, "EMR_FLATTENPATH"}, {66, "EMR_WIDENPATH"}, {67, "EMR_SELECTCLIPPATH"}, {68, "EMR_ABORTPATH"},
    {70, "EMR_GDICOMMENT"}, {71, "EMR_FILLRGN"}, {72, "EMR_FRAMERGN"}, {73, "EMR_INVERTRGN"},
    {74, "EMR_PAINTRGN"}, {75, "EMR_EXTSELECTCLIPRGN"}, {76, "EMR_BITBLT"}, {77, "EMR_STRETCHBLT"},
    {78, "EMR_MASKBLT"}, {79, "EMR_PLGBLT"}, {80, "EMR_SETDIBITSTODEVICE"}, {81, "EMR_STRETCHDIBITS"},
    {82, "EMR_EXTCREATEFONTINDIRECTW"}, {83, "EMR_EXTTEXTOUTA"}, {84, "EMR_EXTTEXTOUTW"},
    {85, "EMR_POLYBEZIER16"}, {86, "EMR_POLYGON16"}, {87, "EMR_POLYLINE16"}, {88, "EMR_POLYBEZIERTO16"},
    {89, "EMR_POLYLINETO16"}, {90, "EMR_POLYPOLYLINE16"}, {91, "EMR_POLYPOLYGON16"}, {92, "EMR_POLYDRAW16"},
    {93, "EMR_CREATEMONOBRUSH"}, {94, "EMR_CREATEDIBPATTERNBRUSHPT"}, {95, "EMR_EXTCREATEPEN"},
    {96, "EMR_POLYTEXTOUTA"}, {97, "EMR_POLYTEXTOUTW"}, {98, "EMR_SETICMMODE"}, {99, "EMR_CREATECOLORSPACE"},
    {100, "EMR_SETCOLORSPACE"}, {101, "EMR_DELETECOLORSPACE"},
};
static_assert(sizeof kRecordNames / sizeof kRecordNames[0] == 100);

int FindRecordType(std::uint32_t type)
{
    for (std::size_t i = 0; i < std::size(kRecordNames); ++i)
        if (kRecordNames[i].type == type)
            return static_cast<int>(i);
    return -1;
}

std::string GetRecordName(std::uint32_t type)
{
    const int i = FindRecordType(type);
    if (i >= 0)
        return kRecordNames[i].name;
    char buf[48];
    std::snprintf(buf, sizeof buf, "Unknown function: %X", type);
    return buf;
}

// ---------------------------------------------------------------------------
// Listing

bool CheckHeader(const Record& rec)
{
    return rec.type() == EMR_HEADER && rec.has(40, 4) && rec.u32(40) == ENHMETA_SIGNATURE;
}

// Header fields that lie beyond a short first record read as zero.
void ListHeader(const Record& rec, bool isHeader)
{
    if (!g_show.headers)
        return;
    std::printf("   iType          = %u\n", rec.u32(0));
    std::printf("   nSize          = %u\n", rec.u32(4));
    std::printf("   rclBounds      = RECTL( %d, %d, %d, %d )\n", rec.i32(8), rec.i32(12), rec.i32(16), rec.i32(20));
    std::printf("   rclFrame       = RECTL( %d, %d, %d, %d )\n", rec.i32(24), rec.i32(28), rec.i32(32), rec.i32(36));
    std::printf("   dSignature     = 0x%X\n", rec.u32(40));
    std::printf("   nVersion       = 0x%X\n", rec.u32(44));
    std::printf("   nBytes         = %u\n", rec.u32(48));
    std::printf("   nRecords       = %u\n", rec.u32(52));
    std::printf("   nHandles       = %u\n", static_cast<unsigned>(rec.u16(56)));
    std::printf("   sReserved      = %u\n", static_cast<unsigned>(rec.u16(58)));
    const std::uint32_t nDescription = rec.u32(60);
    const std::uint32_t offDescription = rec.u32(64);
    std::printf("   nDescription   = %u  ", nDescription);
    if (g_show.description && offDescription != 0) {
        // The strings of the description area one after another until an
        // empty one; never beyond the area or the record.
        std::uint64_t pos = offDescription;
        const std::uint64_t end = std::min<std::uint64_t>(offDescription + 2ull * nDescription, rec.size());
        while (pos + 2 <= end) {
            const std::u16string s = rec.wstring(pos, (end - pos) / 2);
            if (s.empty())
                break;
            std::printf("\"%s\" ", ConsoleString(s).c_str());
            pos += 2ull * (s.size() + 1);
        }
    }
    std::printf("\n");
    std::printf("   offDescription = %u\n", offDescription);
    std::printf("   nPalEntries    = %u\n", rec.u32(68));
    std::printf("   szlDevice      = SIZEL( %d, %d )\n", rec.i32(72), rec.i32(76));
    std::printf("   szlMillimeters = SIZEL( %d, %d )\n", rec.i32(80), rec.i32(84));

    // The record file gets the rectangles only from a real header: a first
    // record of another type holds no bounds.
    if (isHeader) {
        g_recordFile.Tag("#_BOUNDS");
        for (int off = 8; off < 24; off += 4)
            g_recordFile.Int(rec.i32(off));
        g_recordFile.Tag("#_FRAME");
        for (int off = 24; off < 40; off += 4)
            g_recordFile.Int(rec.i32(off));
    }
}

void ListRecord(const Record& rec)
{
    if (!g_show.records)
        return;
    std::printf("%s", GetRecordName(rec.type()).c_str());
    if (g_show.size)
        std::printf(" ( %u bytes )", rec.size());
    if (g_firstRecord) {
        std::printf("\n");
        const bool isHeader = CheckHeader(rec);
        if (!isHeader)
            ReportError(3);
        ListHeader(rec, isHeader);
        g_firstRecord = false;
        return;
    }
    const std::uint32_t rounded = rec.size() & ~3u;
    std::printf("\n");
    if (!g_show.data || (!g_show.largeData && rounded >= 24))
        return;
    const std::uint32_t words = rounded >= 8 ? (rounded - 8) / 4 : 0;
    for (std::uint32_t i = 0; i < words; ++i) {
        std::printf(i % 5 == 0 ? "   " : "  ");
        std::printf("%11d", rec.i32(8 + 4ull * i));
        if (i % 5 == 4 || i + 1 == words)
            std::printf("\n");
    }
}

void ListOnly(Record& rec) { ListRecord(rec); }

// ---------------------------------------------------------------------------
// Record writers (each writes only when the fields it reads lie in the record)

// ClearStringTail: zeroes the characters after the string's terminator up to
// the capacity, as far as they lie within the record.
void ClearStringTail(Record& rec, std::uint64_t off, std::uint64_t capacity)
{
    std::uint64_t len = 0;
    while (len < capacity && rec.has(off + 2 * len, 2) && rec.u16(off + 2 * len) != 0)
        ++len;
    if (len >= capacity || !rec.has(off + 2 * len, 2))
        return;   // no terminator within the field (or the record)
    for (std::uint64_t i = len + 1; i < capacity && rec.has(off + 2 * i, 2); ++i) {
        rec.bytes[off + 2 * i] = 0;
        rec.bytes[off + 2 * i + 1] = 0;
    }
}

void WriteFontRecord(Record& rec)
{
    ClearStringTail(rec, 40, 32);    // lfFaceName
    ClearStringTail(rec, 104, 64);   // elfFullName
    ClearStringTail(rec, 232, 32);   // elfStyle
    if (rec.size() > 330 && rec.size() - 330 < 4)
        std::fill(rec.bytes.begin() + 330, rec.bytes.end(), 0);
    ListRecord(rec);
    if (!Fits(rec, 104, "EMR_EXTCREATEFONTINDIRECTW"))
        return;
    g_recordFile.Tag("#_FONT");
    g_recordFile.Int(rec.i32(8));        // ihFont
    g_recordFile.Unsigned(rec.u8(35));   // lfCharSet
    g_recordFile.Text(rec.wstring(40, 32));
    g_recordFile.Int(rec.i32(12));       // lfHeight
    g_recordFile.Int(rec.i32(16));       // lfWidth
}

void WritePenRecord(Record& rec)
{
    if (Fits(rec, 28, "EMR_CREATEPEN")) {
        g_recordFile.Tag("#_PEN");
        g_recordFile.Unsigned(rec.u32(8));    // ihPen
        g_recordFile.Int(rec.i32(16));        // lopnWidth.x
        g_recordFile.Unsigned(rec.u32(24));   // lopnColor
        g_recordFile.Unsigned(rec.u32(12));   // lopnStyle
    }
    ListRecord(rec);
}

void WriteSelectRecord(Record& rec)
{
    if (Fits(rec, 12, "EMR_SELECTOBJECT")) {
        g_recordFile.Tag("#_SELSTYLE");
        g_recordFile.Unsigned(rec.u32(8));
    }
    ListRecord(rec);
}

void WriteTextColorRecord(Record& rec)
{
    if (Fits(rec, 12, "EMR_SETTEXTCOLOR")) {
        g_recordFile.Tag("#_TXTCOLOR");
        g_recordFile.Unsigned(rec.u32(8));
    }
    ListRecord(rec);
}

void WriteTextRecord(Record& rec)
{
    // rclBounds 8..24, emrtext: ptlReference 36, nChars 44, offString 48.
    bool fits = Fits(rec, 52, "EMR_EXTTEXTOUTW");
    if (fits) {
        const std::uint64_t nChars = rec.u32(44);
        const std::uint64_t offString = rec.u32(48);
        fits = Fits(rec, offString + 2 * nChars, "EMR_EXTTEXTOUTW (its string)");
        if (fits) {
            g_recordFile.Tag("#_TEXT");
            g_recordFile.Text(rec.wstring(offString, nChars));
            for (int off = 8; off < 24; off += 4)
                g_recordFile.Int(rec.i32(off));
        }
    }
    ListRecord(rec);
}

void WritePointRecord(Record& rec, const char* tag, const char* name)
{
    if (Fits(rec, 16, name)) {
        g_recordFile.Tag(tag);
        g_recordFile.Int(rec.i32(8));
        g_recordFile.Int(rec.i32(12));
    }
    ListRecord(rec);
}

void WriteMoveToRecord(Record& rec) { WritePointRecord(rec, "#_MOVETO", "EMR_MOVETOEX"); }
void WriteLineToRecord(Record& rec) { WritePointRecord(rec, "#_LINETO", "EMR_LINETO"); }

void WritePolygonRecord(Record& rec)
{
    if (Fits(rec, 28, "EMR_POLYGON") && Fits(rec, 28 + 8ull * rec.u32(24), "EMR_POLYGON (its points)")) {
        const std::uint32_t n = rec.u32(24);
        g_recordFile.Tag("#_POLYGON");
        g_recordFile.Unsigned(n);
        for (std::uint64_t i = 0; i < n; ++i) {
            g_recordFile.Int(rec.i32(28 + 8 * i));
            g_recordFile.Int(rec.i32(32 + 8 * i));
        }
    }
    ListRecord(rec);
}

void WriteRectangleRecord(Record& rec)
{
    if (Fits(rec, 24, "EMR_RECTANGLE")) {
        g_recordFile.Tag("#_RECTANGLE");
        for (int off = 8; off < 24; off += 4)
            g_recordFile.Int(rec.i32(off));
    }
    ListRecord(rec);
}

void WriteBitBltRecord(Record& rec)
{
    // xDest 24, yDest 28, cxDest 32, cyDest 36.  The sums are taken in 64 bits.
    if (Fits(rec, 40, "EMR_BITBLT")) {
        const std::int64_t x = rec.i32(24), y = rec.i32(28), cx = rec.i32(32), cy = rec.i32(36);
        if (cx > 2 && cy > 2) {
            g_recordFile.Tag("#_RECTANGLE");
            g_recordFile.Int(x);
            g_recordFile.Int(y);
            g_recordFile.Int(x + cx - 1);
            g_recordFile.Int(y + cy - 1);
        }
    }
    ListRecord(rec);
}

void WriteWorldTransformRecord(Record& rec)
{
    // XFORM at 8: eM11 8, eM12 12, eM21 16, eM22 20.
    if (Fits(rec, 24, "EMR_SETWORLDTRANSFORM")) {
        g_recordFile.Tag("#_WORLDTRANSFORM");
        g_recordFile.Float(rec.f32(20));
        g_recordFile.Float(rec.f32(8));
    }
    ListRecord(rec);
}

void WriteBrushRecord(Record& rec)
{
    // ihBrush 8, LOGBRUSH32: lbStyle 12, lbColor 16.
    if (Fits(rec, 20, "EMR_CREATEBRUSHINDIRECT")) {
        g_recordFile.Tag("#_CREATEBRUSHINDIRECT");
        g_recordFile.Unsigned(rec.u32(8));
        g_recordFile.Unsigned(rec.u32(12));
        g_recordFile.Unsigned(rec.u32(16));
    }
    ListRecord(rec);
}

struct Writer {
    std::uint32_t type;
    void (*write)(Record&);
};

constexpr Writer kWriters[] = {
    {EMR_EXTCREATEFONTINDIRECTW, WriteFontRecord},
    {EMR_CREATEPEN, WritePenRecord},
    {EMR_SELECTOBJECT, WriteSelectRecord},
    {EMR_SETTEXTCOLOR, WriteTextColorRecord},
    {EMR_EXTTEXTOUTW, WriteTextRecord},
    {EMR_LINETO, WriteLineToRecord},
    {EMR_MOVETOEX, WriteMoveToRecord},
    {EMR_POLYGON, WritePolygonRecord},
    {EMR_RECTANGLE, WriteRectangleRecord},
    {EMR_BITBLT, WriteBitBltRecord},
    {EMR_SETWORLDTRANSFORM, WriteWorldTransformRecord},
    {EMR_MODIFYWORLDTRANSFORM, ListOnly},
    {EMR_SETBKMODE, ListOnly},
    {EMR_CREATEBRUSHINDIRECT, WriteBrushRecord},
};
static_assert(sizeof kWriters / sizeof kWriters[0] == 14);

void DispatchRecord(Record& rec)
{
    for (const Writer& w : kWriters) {
        if (w.type == rec.type()) {
            w.write(rec);
            return;
        }
    }
    ListRecord(rec);
}

// ---------------------------------------------------------------------------
// Walking a file

bool ReadAt(std::FILE* f, std::uint64_t pos, unsigned char* buf, std::size_t len)
{
    if (fseeko(f, static_cast<off_t>(pos), SEEK_SET) != 0)
        return false;
    return std::fread(buf, 1, len, f) == len;
}

// A record whose size is below 8, not a multiple of 4 or beyond the end of the
// file, and a file that ends inside a record's type and size, end the walk
// with error 5.  A file that ends exactly after a record without an
// end-of-metafile record ends it without a message.
void WalkRecords(std::FILE* f, std::uint64_t fileSize)
{
    g_firstRecord = true;
    if (fileSize == 0 && g_show.records) {
        ReportError(3);   // no header: an empty file is no metafile
        return;
    }
    std::uint64_t pos = 0;
    while (pos < fileSize) {
        unsigned char prefix[8];
        if (fileSize - pos < sizeof prefix || !ReadAt(f, pos, prefix, sizeof prefix)) {
            ReportError(5);
            return;
        }
        const std::uint32_t type = static_cast<std::uint32_t>(prefix[0] | prefix[1] << 8 | prefix[2] << 16) |
                                   static_cast<std::uint32_t>(prefix[3]) << 24;
        const std::uint32_t size = static_cast<std::uint32_t>(prefix[4] | prefix[5] << 8 | prefix[6] << 16) |
                                   static_cast<std::uint32_t>(prefix[7]) << 24;
        if (size < 8 || size % 4 != 0 || size > fileSize - pos) {
            ReportError(5);
            return;
        }
        Record rec;
        rec.offset = pos;
        try {
            rec.bytes.resize(size);
        } catch (const std::bad_alloc&) {
            ReportError(6);
            std::printf("Function 0x%04X, Size 0x%08lX\n", type, static_cast<unsigned long>(size));
            pos += size;
            continue;
        }
        if (!ReadAt(f, pos, rec.bytes.data(), size)) {
            ReportError(5);
            return;
        }
        if (g_show.records)
            DispatchRecord(rec);
        pos += size;
        if (type == EMR_EOF)
            return;
    }
}

bool HasEmfExtension(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string ext = name.substr(dot + 1);
    if (ext.size() != 3)
        return false;
    for (std::size_t i = 0; i < 3; ++i)
        if ((ext[i] & ~0x20) != "EMF"[i])
            return false;
    return true;
}

void ListFile(const std::string& folder, const std::string& name)
{
    const std::string path = folder + name;
    if (g_show.file)
        std::printf("File: %s\n", path.c_str());
    std::error_code ec;
    std::FILE* f = fs::is_directory(path, ec) ? nullptr : std::fopen(path.c_str(), "rb");
    std::uint64_t fileSize = 0;
    if (f) {
        if (fseeko(f, 0, SEEK_END) == 0) {
            const off_t end = ftello(f);
            if (end >= 0)
                fileSize = static_cast<std::uint64_t>(end);
            else {
                std::fclose(f);
                f = nullptr;
            }
        } else {
            std::fclose(f);
            f = nullptr;
        }
    }
    if (!f)
        ReportError(1);
    else if (!HasEmfExtension(name))
        ReportError(2);
    else
        WalkRecords(f, fileSize);
    if (f)
        std::fclose(f);
    std::printf("\n");
}

// ---------------------------------------------------------------------------
// File patterns and wildcards

struct FilePattern {
    std::string folder;    // directory part, with its trailing "/"
    std::string pattern;   // the name part, which may hold "*" and "?"
};

FilePattern SplitPattern(const std::string& arg)
{
    const std::size_t slash = arg.rfind('/');
    if (slash == std::string::npos)
        return {"", arg};
    return {arg.substr(0, slash + 1), arg.substr(slash + 1)};
}

std::vector<char32_t> DecodeUtf8(const std::string& s)
{
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) {
            out.push_back(0xDC00 + c);   // a byte that is no UTF-8: matched as itself
            ++i;
            continue;
        }
        char32_t cp = n == 1 ? c : c & (0x7F >> n);
        bool ok = true;
        for (int k = 1; k < n; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            cp = cp << 6 | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xDC00 + c);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

char32_t FoldCase(char32_t c) { return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c; }

// Wildcard match as the Windows file search does it: "*" any run of
// characters, "?" one character, letters without regard to case.
bool WildcardMatch(const std::vector<char32_t>& p, const std::vector<char32_t>& s)
{
    std::size_t pi = 0, si = 0, star = std::string::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == U'?' || (p[pi] != U'*' && FoldCase(p[pi]) == FoldCase(s[si])))) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == U'*') {
            star = pi++;
            mark = si;
        } else if (star != std::string::npos) {
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == U'*')
        ++pi;
    return pi == p.size();
}

// The names that match a file pattern, in name order.
std::vector<std::string> FindMatches(const FilePattern& fp)
{
    std::vector<std::string> names;
    if (fp.pattern.empty())
        return names;
    const bool wild = fp.pattern.find_first_of("*?") != std::string::npos;
    std::error_code ec;
    if (!wild) {
        if (fs::exists(fs::path(fp.folder + fp.pattern), ec))
            names.push_back(fp.pattern);
        return names;
    }
    const auto pattern = DecodeUtf8(fp.pattern);
    fs::directory_iterator it(fp.folder.empty() ? fs::path(".") : fs::path(fp.folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (WildcardMatch(pattern, DecodeUtf8(name)))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The record file's path: the folder and the first match's name with its last
// three characters replaced by "tx_" (~tmp.emf gives ~tmp.tx_).  A name of
// fewer than three characters gets ".tx_" appended instead.
std::string RecordFilePath(const std::string& folder, const std::string& name)
{
    const auto chars = DecodeUtf8(name);
    if (chars.size() < 3)
        return folder + name + ".tx_";
    std::size_t cut = name.size();
    for (int k = 0; k < 3; ++k) {
        do
            --cut;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80);
    }
    return folder + name.substr(0, cut) + "tx_";
}

// ---------------------------------------------------------------------------
// Command line

constexpr const char* kOptions[] = {
    "NO_SIZE", "NO_DATA", "NO_LARGE_DATA_SETS", "NO_HEADERS", "NO_FILE", "NO_RECORDS", "NO_DESCRIPTION",
    "FUNCTIONS_ONLY",
};

int FindOption(const std::string& name)
{
    for (std::size_t i = 0; i < std::size(kOptions); ++i) {
        const char* o = kOptions[i];
        if (name.size() != std::strlen(o))
            continue;
        bool same = true;
        for (std::size_t k = 0; k < name.size() && same; ++k) {
            char c = name[k];
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
            same = c == o[k];
        }
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}

// An argument that begins with "/" is an option.  On Linux an absolute path
// begins with "/" too: an argument that holds a further "/" is a path.
bool IsOption(const std::string& arg) { return !arg.empty() && arg[0] == '/' && arg.find('/', 1) == std::string::npos; }

bool ParseOptions(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!IsOption(arg)) {
            g_patterns.push_back(arg);
            continue;
        }
        switch (FindOption(arg.substr(1))) {
        case 0: g_show.size = false; break;
        case 1: g_show.data = false; break;
        case 2: g_show.largeData = false; break;
        case 3: g_show.headers = false; break;
        case 4: g_show.file = false; break;
        case 5: g_show.records = false; break;
        case 6: g_show.description = false; break;
        case 7:
            g_show.file = g_show.headers = g_show.size = g_show.data = false;
            g_show.records = true;
            break;
        default:
            std::printf("\aInvalid command line argument: %s\n", arg.c_str());
            return false;
        }
    }
    return true;
}

void PrintUsage()
{
    std::printf("Description: Lists records in Windows enhanced metafiles (EMF files).\n"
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
                "\n");
}

}   // namespace

int main(int argc, char** argv)
{
    std::setlocale(LC_CTYPE, "");
    std::printf("VANLISK.EXE V1.21\n\n");

    if (!ParseOptions(argc, argv) || g_patterns.empty()) {
        PrintUsage();
        return 0;
    }

    // Several file patterns (as a shell's wildcard expansion gives them) are
    // walked in turn; the record file is named after the first match.
    std::vector<FilePattern> patterns;
    std::vector<std::vector<std::string>> matches;
    const std::string* firstFolder = nullptr;
    const std::string* firstName = nullptr;
    for (const std::string& s : g_patterns) {
        patterns.push_back(SplitPattern(s));
        matches.push_back(FindMatches(patterns.back()));
    }
    for (std::size_t i = 0; i < patterns.size() && !firstName; ++i) {
        if (!matches[i].empty()) {
            firstFolder = &patterns[i].folder;
            firstName = &matches[i].front();
        }
    }
    if (!firstName) {
        for (std::size_t i = 0; i < patterns.size(); ++i)
            ReportError(1);
        std::fflush(stdout);
        return 1;
    }

    const std::string recordPath = RecordFilePath(*firstFolder, *firstName);
    bool clash = false;   // never empty a file that is about to be read
    for (std::size_t i = 0; i < patterns.size() && !clash; ++i)
        for (const std::string& name : matches[i])
            if (patterns[i].folder + name == recordPath)
                clash = true;
    if (clash)
        g_recordFile.Fail("it is one of the files to be listed");
    else
        g_recordFile.Open(recordPath);

    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (matches[i].empty())
            ReportError(1);
        for (const std::string& name : matches[i])
            ListFile(patterns[i].folder, name);
    }
    g_recordFile.Close();
    std::fflush(stdout);
    return g_exitCode;
}
