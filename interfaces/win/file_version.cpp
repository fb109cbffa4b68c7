/*
 * Extracts the four-part version number from a Windows executable by walking its bytes, without
 * any Windows API. A ByteSource gives bounds-checked little-endian reads over memory or a file,
 * and PeReader goes from the headers to the section table, down the resource tree and into the
 * fixed version block. The headers must be read first, because they fill the section list that
 * address translation needs, and the resource base must be set before the tree is searched. A
 * failed check at any stage ends the search with false, and the caller's result is left untouched.
 */
#include "interfaces/win/file_version.h"

#include <cstring>
#include <fstream>
#include <vector>

namespace {

// Random access to the file's bytes; Read fails for anything outside them.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  virtual std::uint64_t Size() const = 0;
  // Called through Read, which has already checked the range; implementations may rely on that.
  virtual bool ReadRaw(std::uint64_t offset, void* out, std::size_t n) = 0;

  bool Read(std::uint64_t offset, void* out, std::size_t n) {
    // Written as a subtraction so that a huge offset can't wrap around. With 100 bytes, offset 98
    // and n 4, 4 > 2 refuses the read.
    if (offset > Size() || n > Size() - offset) return false;
    return ReadRaw(offset, out, n);
  }
  bool U16(std::uint64_t offset, std::uint16_t& v) {
    unsigned char b[2];
    if (!Read(offset, b, 2)) return false;
    // Put together byte by byte, so the host's byte order doesn't matter: 0x34 0x12 gives 0x1234.
    v = std::uint16_t(b[0] | (b[1] << 8));
    return true;
  }
  bool U32(std::uint64_t offset, std::uint32_t& v) {
    unsigned char b[4];
    if (!Read(offset, b, 4)) return false;
    v = std::uint32_t(b[0]) | (std::uint32_t(b[1]) << 8) | (std::uint32_t(b[2]) << 16) | (std::uint32_t(b[3]) << 24);
    return true;
  }
};

// Keeps only a view, so the caller's bytes must outlive it.
class MemorySource : public ByteSource {
 public:
  explicit MemorySource(std::string_view bytes) : m_bytes(bytes) {}
  std::uint64_t Size() const override { return m_bytes.size(); }
  bool ReadRaw(std::uint64_t offset, void* out, std::size_t n) override {
    std::memcpy(out, m_bytes.data() + offset, n);
    return true;
  }

 private:
  std::string_view m_bytes;
};

class FileSource : public ByteSource {
 public:
  explicit FileSource(const CString& path) : m_in(path.c_str(), std::ios::binary) {
    if (!m_in) return;
    m_in.seekg(0, std::ios::end);
    // tellg gives -1 on failure; the size then stays 0 and Read refuses any byte.
    std::streamoff end = m_in.tellg();
    if (end > 0) m_size = std::uint64_t(end);
  }
  // Reflects the stream's current state, so it tells whether the open worked only before the first
  // read.
  bool IsOpen() const { return bool(m_in); }
  std::uint64_t Size() const override { return m_size; }
  bool ReadRaw(std::uint64_t offset, void* out, std::size_t n) override {
    // A short read leaves the stream in a failed state in which later reads would fail too, so
    // that state is reset first.
    m_in.clear();
    m_in.seekg(std::streamoff(offset));
    m_in.read(static_cast<char*>(out), std::streamsize(n));
    return m_in.gcount() == std::streamsize(n);
  }

 private:
  std::ifstream m_in;
  std::uint64_t m_size = 0;
};

constexpr std::uint32_t kResourceTypeVersion = 16;
constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
constexpr std::uint16_t kMaxSections = 96;  // the loader's own limit

// One record of the section table: where a section sits in the loaded image (virtual) and in the
// file (raw).
struct Section {
  std::uint32_t virtualAddress = 0;
  std::uint32_t virtualSize = 0;
  std::uint32_t rawSize = 0;
  std::uint32_t rawOffset = 0;
};

// Holds a reference to its source, which must outlive it.
class PeReader {
 public:
  explicit PeReader(ByteSource& src) : m_src(src) {}

  bool ReadVersion(FileVersion& out) {
    std::uint32_t resourceRva = 0, resourceSize = 0;
    if (!ReadHeaders(resourceRva, resourceSize) || resourceRva == 0 || resourceSize == 0) return false;
    std::uint64_t base = 0;
    if (!RvaToOffset(resourceRva, base)) return false;
    m_resourceBase = base;
    m_resourceSize = resourceSize;
    // Three levels: type, name, language.  The first name and the first
    // language of the version type are taken.
    std::uint32_t entry = 0;
    // Offsets in the tree count from the start of the resource directory, so the root is at 0.
    if (!FindEntry(0, kResourceTypeVersion, true, entry)) return false;
    std::uint32_t nameDir = 0, langDir = 0, dataEntry = 0;
    if (!SubDirectory(entry, nameDir)) return false;
    if (!FindEntry(nameDir, 0, false, entry) || !SubDirectory(entry, langDir)) return false;
    // A set high bit means another directory; at the language level the entry must be a leaf that
    // points to the data.
    if (!FindEntry(langDir, 0, false, entry) || (entry & 0x80000000u)) return false;
    dataEntry = entry;
    std::uint32_t dataRva = 0, dataSize = 0;
    // Unlike the tree's offsets, the data address is relative to the loaded image, so it goes
    // through the section table again.
    if (!ResU32(dataEntry, dataRva) || !ResU32(dataEntry + 4, dataSize)) return false;
    std::uint64_t dataOffset = 0;
    if (!RvaToOffset(dataRva, dataOffset)) return false;
    return ReadFixedInfo(dataOffset, dataSize, out);
  }

 private:
  bool ReadHeaders(std::uint32_t& resourceRva, std::uint32_t& resourceSize) {
    char mz[2];
    std::uint32_t peOffset = 0;
    if (!m_src.Read(0, mz, 2) || mz[0] != 'M' || mz[1] != 'Z') return false;
    if (!m_src.U32(0x3C, peOffset)) return false;
    char sig[4];
    if (!m_src.Read(peOffset, sig, 4) || std::memcmp(sig, "PE\0\0", 4) != 0) return false;
    // The file header follows the 4-byte signature and is 20 bytes long. 64-bit arithmetic keeps a
    // peOffset near the 32-bit maximum from wrapping.
    const std::uint64_t coff = std::uint64_t(peOffset) + 4;
    std::uint16_t sectionCount = 0, optionalSize = 0, magic = 0;
    if (!m_src.U16(coff + 2, sectionCount) || !m_src.U16(coff + 16, optionalSize)) return false;
    if (sectionCount == 0 || sectionCount > kMaxSections) return false;
    const std::uint64_t optional = coff + 20;
    if (!m_src.U16(optional, magic)) return false;
    std::uint64_t countAt = 0, directories = 0;
    if (magic == 0x10B) {  // PE32
      countAt = 92;
      directories = 96;
    } else if (magic == 0x20B) {  // PE32+
      countAt = 108;
      directories = 112;
    } else {
      return false;
    }
    std::uint32_t directoryCount = 0;
    // Entry 2 exists only when the count is at least 3.
    if (!m_src.U32(optional + countAt, directoryCount) || directoryCount <= 2) return false;
    // The resource directory is entry 2 and must lie inside the optional header.
    if (directories + 3 * 8 > optionalSize) return false;
    if (!m_src.U32(optional + directories + 2 * 8, resourceRva) ||
        !m_src.U32(optional + directories + 2 * 8 + 4, resourceSize))
      return false;
    // The table starts where the declared optional header size ends, whatever the format; each
    // record takes 40 bytes.
    const std::uint64_t table = optional + optionalSize;
    m_sections.clear();
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
      Section s;
      const std::uint64_t at = table + std::uint64_t(i) * 40;
      if (!m_src.U32(at + 8, s.virtualSize) || !m_src.U32(at + 12, s.virtualAddress) ||
          !m_src.U32(at + 16, s.rawSize) || !m_src.U32(at + 20, s.rawOffset))
        return false;
      m_sections.push_back(s);
    }
    return true;
  }

  // The file offset of an address of the loaded image; only bytes stored in
  // the file count.
  bool RvaToOffset(std::uint32_t rva, std::uint64_t& offset) const {
    for (const Section& s : m_sections) {
      // With virtualAddress 0x1000, rawSize 0x200 and rawOffset 0x400, address 0x1010 maps to
      // 0x410, while 0x1200 is outside. The result may still lie past the end of the file; the
      // source's Read catches that.
      const std::uint32_t span = s.rawSize;
      if (rva >= s.virtualAddress && std::uint64_t(rva) < std::uint64_t(s.virtualAddress) + span) {
        offset = std::uint64_t(s.rawOffset) + (rva - s.virtualAddress);
        return true;
      }
    }
    return false;
  }

  // A 32-bit value at an offset of the resource directory.
  bool ResU32(std::uint64_t at, std::uint32_t& v) {
    // Keeps reads inside the declared resource size, on top of the source's own check against the
    // file. With size 100, offset 96 passes and 97 is refused.
    if (at + 4 > m_resourceSize) return false;
    return m_src.U32(m_resourceBase + at, v);
  }
  bool ResU16(std::uint64_t at, std::uint16_t& v) {
    if (at + 2 > m_resourceSize) return false;
    return m_src.U16(m_resourceBase + at, v);
  }

  // The entry of a directory with the id (byId) or its first entry (!byId);
  // gives the entry's data word.
  bool FindEntry(std::uint32_t dir, std::uint32_t id, bool byId, std::uint32_t& data) {
    std::uint16_t named = 0, ids = 0;
    if (!ResU16(std::uint64_t(dir) + 12, named) || !ResU16(std::uint64_t(dir) + 14, ids)) return false;
    // The directory header is 16 bytes, with the counts of named and numbered entries at 12 and
    // 14; the 8-byte entries of both kinds follow in one run.
    const std::uint32_t count = std::uint32_t(named) + ids;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint64_t at = std::uint64_t(dir) + 16 + std::uint64_t(i) * 8;
      std::uint32_t name = 0;
      // data is overwritten on each pass, so it means something only when the result is true.
      if (!ResU32(at, name) || !ResU32(at + 4, data)) return false;
      if (!byId) return true;
      // A name word with the high bit set refers to a string, not a number, and can't match an id.
      if (!(name & 0x80000000u) && name == id) return true;
    }
    return false;
  }

  bool SubDirectory(std::uint32_t entryData, std::uint32_t& dir) {
    if (!(entryData & 0x80000000u)) return false;
    // The high bit is only a marker: 0x80000018 leads to the directory at 0x18.
    dir = entryData & 0x7FFFFFFFu;
    // Each level must lie deeper in the section than the root, which keeps a
    // looping directory from being followed (three levels at most anyway).
    return dir != 0 && dir < m_resourceSize;
  }

  // VS_VERSIONINFO: length, value length, type, the key "VS_VERSION_INFO"
  // in UTF-16 with its terminator, padding to 32 bits, VS_FIXEDFILEINFO.
  bool ReadFixedInfo(std::uint64_t offset, std::uint32_t size, FileVersion& out) {
    static const char16_t kKey[] = u"VS_VERSION_INFO";
    constexpr std::uint64_t keyBytes = sizeof(kKey);  // with the terminator
    constexpr std::uint64_t keyAt = 6;
    // The key takes 32 bytes (15 characters and the terminator), so 6 + 32 = 38 is rounded up to
    // 40. The smallest block accepted is therefore 40 + 52 = 92 bytes.
    const std::uint64_t fixedAt = (keyAt + keyBytes + 3) & ~std::uint64_t(3);
    constexpr std::uint64_t fixedSize = 52;
    if (size < fixedAt + fixedSize) return false;
    std::uint16_t length = 0, valueLength = 0;
    if (!m_src.U16(offset, length) || !m_src.U16(offset + 2, valueLength)) return false;
    // The block's own length must hold the fixed part and fit in the size given by the resource
    // entry.
    if (length < fixedAt + fixedSize || length > size || valueLength < fixedSize) return false;
    for (std::uint64_t i = 0; i < keyBytes / 2; ++i) {
      std::uint16_t c = 0;
      if (!m_src.U16(offset + keyAt + 2 * i, c) || c != std::uint16_t(kKey[i])) return false;
    }
    std::uint32_t signature = 0, ms = 0, ls = 0;
    if (!m_src.U32(offset + fixedAt, signature) || signature != kFixedFileInfoSignature) return false;
    // Each word packs two parts, the higher in the upper half: ms 0x00020005 and ls 0x00010003
    // give 2.5.1.3.
    if (!m_src.U32(offset + fixedAt + 8, ms) || !m_src.U32(offset + fixedAt + 12, ls)) return false;
    out.major = std::uint16_t(ms >> 16);
    out.minor = std::uint16_t(ms & 0xFFFF);
    out.build = std::uint16_t(ls >> 16);
    out.revision = std::uint16_t(ls & 0xFFFF);
    return true;
  }

  ByteSource& m_src;
  std::vector<Section> m_sections;
  // File offset of the resource directory, set by ReadVersion; ResU16 and ResU32 add it to their
  // offsets.
  std::uint64_t m_resourceBase = 0;
  std::uint64_t m_resourceSize = 0;
};

}  // namespace

bool ReadFileVersionFromBytes(std::string_view bytes, FileVersion& out) {
  MemorySource src(bytes);
  // Filled locally and copied on success only, so out keeps its old value when the read fails.
  FileVersion v;
  if (!PeReader(src).ReadVersion(v)) return false;
  out = v;
  return true;
}

bool ReadFileVersion(const CString& path, FileVersion& out) {
  FileSource src(path);
  // Tells a file that can't be opened apart before any parsing; both cases return false.
  if (!src.IsOpen()) return false;
  FileVersion v;
  if (!PeReader(src).ReadVersion(v)) return false;
  out = v;
  return true;
}
