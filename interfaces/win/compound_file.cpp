#include "interfaces/win/compound_file.h"
#include "interfaces/win/bytefill.h"
#include "interfaces/win/file_read.h"

#include "interfaces/win/file_replace.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <cstdio>
#include <functional>
#include <optional>
#include <utility>
#include <atomic>
#include <mutex>
#include <vector>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

namespace {

constexpr unsigned char kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr int kMaxDepth = 64;  // nesting of storages accepted on reading

void InitGsf() {
  static std::once_flag once;
  std::call_once(once, [] {
    gsf_init();
    // Damaged files are reported through our own errors; keep the library's
    // running commentary on them off the terminal.
    const auto quiet = GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_MESSAGE);
    for (const char* domain : {"libgsf:msole", "libgsf"})
      g_log_set_handler(domain, quiet, [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
  });
}

// Owns one GObject reference.
template <typename T>
struct GRef {
  T* p = nullptr;
  GRef() = default;
  explicit GRef(T* q) : p(q) {}
  ~GRef() { if (p) g_object_unref(p); }
  GRef(const GRef&) = delete;
  GRef& operator=(const GRef&) = delete;
  explicit operator bool() const { return p != nullptr; }
};

size_t Utf16Units(std::string_view utf8) {
  size_t n = 0;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    if ((c & 0xC0) != 0x80) n += (c >= 0xF0) ? 2 : 1;  // four-byte forms need a surrogate pair
  }
  return n;
}

bool ValidName(std::string_view name) {
  if (name.empty() || Utf16Units(name) > 31) return false;
  return name.find_first_of("/\\:!") == std::string_view::npos;
}

bool AllZero(const std::array<uint8_t, 16>& id) {
  return std::all_of(id.begin(), id.end(), [](uint8_t b) { return b == 0; });
}

// Whether the fixed header of a compound file (its first 512 bytes) can
// describe a file of `fileSize` bytes: the byte order, the sector sizes of
// the format, and a sector table that counts every sector of the file
// (with the room of one table sector to spare).  Checked before the body
// is read.
bool PlausibleHeader(std::string_view head, uint64_t fileSize) {
  if (head.size() < 512) return false;
  uint16_t byteOrder = 0, sectorShift = 0, miniShift = 0;
  uint32_t fatSectors = 0;
  std::memcpy(&byteOrder, head.data() + 28, 2);
  std::memcpy(&sectorShift, head.data() + 30, 2);
  std::memcpy(&miniShift, head.data() + 32, 2);
  std::memcpy(&fatSectors, head.data() + 44, 4);
  if (byteOrder != 0xFFFE || (sectorShift != 9 && sectorShift != 12) || miniShift != 6) return false;
  const uint64_t sector = uint64_t(1) << sectorShift;
  const uint64_t body = fileSize > sector ? fileSize - sector : 0;  // the header takes the first sector
  const uint64_t sectors = (body + sector - 1) / sector;
  return sectors <= (uint64_t(fatSectors) + 1) * (sector / 4);
}

// Reads the stream `child` of `size` bytes into `data`.
bool ReadStream(GsfInput* child, size_t size, std::string& data) {
  data.resize(size);
  size_t done = 0;
  while (done < data.size()) {
    const size_t chunk = std::min<size_t>(data.size() - done, 1 << 16);
    if (!gsf_input_read(child, chunk, reinterpret_cast<guint8*>(data.data() + done))) return false;
    done += chunk;
  }
  return true;
}

// Reads the children of a storage.  Returns false on damaged data.  With
// `file` (the bytes the compound file was read from) the root stream
// "Contents" is not copied when the file holds it in one piece: the library
// then hands out its place in `file`, which goes to *inFile.
// With `mustPlace`, "Contents" must be handed out there (the bytes there
// may not have arrived yet: they are not copied).
bool ReadStorage(GsfInfile* dir, CompoundEntry& into, int depth, uint64_t fileSize, std::string_view file = {},
                 std::string_view* inFile = nullptr, const char* mustPlace = nullptr) {
  if (depth > kMaxDepth) return false;
  const int n = gsf_infile_num_children(dir);
  for (int i = 0; i < n; ++i) {
    GRef<GsfInput> child(gsf_infile_child_by_index(dir, i));
    if (!child) return false;
    CompoundEntry e;
    const char* name = gsf_input_name(child.p);
    e.name = name ? name : "";
    const int grandChildren = GSF_IS_INFILE(child.p) ? gsf_infile_num_children(GSF_INFILE(child.p)) : -1;
    if (grandChildren >= 0) {
      e.isStorage = true;
      if (GSF_IS_INFILE_MSOLE(child.p)) gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child.p), e.clsid.data());
      if (!ReadStorage(GSF_INFILE(child.p), e, depth + 1, fileSize)) return false;
    } else {
      const gsf_off_t size = gsf_input_size(child.p);
      // No stream is larger than the file: a size that is, is damage, found
      // before anything is allocated for it.
      if (size < 0 || uint64_t(size) > fileSize) return false;
      bool placed = false;
      if (inFile && depth == 0 && size > 0 && e.name == CompoundFile::kContents && inFile->empty()) {
        // Without a buffer the library gives a pointer to the bytes: into
        // the file itself when the stream's sectors follow each other, into
        // a buffer of its own otherwise (then read as usual).
        const guint8* p = gsf_input_read(child.p, size_t(size), nullptr);
        const auto* at = reinterpret_cast<const char*>(p);
        if (p && at >= file.data() && size_t(size) <= file.size() && at <= file.data() + (file.size() - size_t(size))) {
          *inFile = std::string_view(at, size_t(size));
          placed = true;
        } else if (mustPlace || gsf_input_seek(child.p, 0, G_SEEK_SET) != 0) {
          return false;
        }
        if (mustPlace && at != mustPlace) return false;
      }
      if (!placed && !ReadStream(child.p, size_t(size), e.data)) return false;
    }
    into.children.push_back(std::move(e));
  }
  return true;
}

// A buffer of its own pages, mapped in one go (much cheaper to fill than
// pages taken one at a time), for reading a whole file into.  Not a mapping
// of the file itself: a file cut short by another program while it is read
// must give an error, not a fault.
// Without `populate` its pages are taken as they are written (by the
// thread that reads the file), in huge pages where the system allows it.
struct PageBuffer {
  void* p = MAP_FAILED;
  size_t size = 0;
  explicit PageBuffer(size_t n, bool populate = true) : size(n) {
    p = ::mmap(nullptr, n, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | (populate ? MAP_POPULATE : 0), -1, 0);
    if (!populate && p != MAP_FAILED) ::madvise(p, n, MADV_HUGEPAGE);
  }
  ~PageBuffer() {
    if (p != MAP_FAILED) ::munmap(p, size);
  }
  PageBuffer(const PageBuffer&) = delete;
  PageBuffer& operator=(const PageBuffer&) = delete;
};

// Writes the stream "Contents" through the maker (the root's own, made while written).
bool WriteMadeContents(GsfOutfile* dir, const CompoundFile::ContentsMaker& contents) {
  GRef<GsfOutput> child(gsf_outfile_new_child(dir, std::string(CompoundFile::kContents).c_str(), FALSE));
  if (!child) return false;
  const CompoundFile::ContentsWriter put = [out = child.p](std::string_view bytes) {
    return bytes.empty() || gsf_output_write(out, bytes.size(), reinterpret_cast<const guint8*>(bytes.data()));
  };
  bool ok = contents(put);
  ok = gsf_output_close(child.p) && ok;
  return ok;
}

// `contents`, when given, makes the storage's "Contents" stream (the root only).
bool WriteStorage(GsfOutfile* dir, const CompoundEntry& from, const CompoundFile::ContentsMaker* contents = nullptr) {
  bool madeContents = false;
  for (const CompoundEntry& e : from.children) {
    if (contents && e.name == CompoundFile::kContents) {
      if (!WriteMadeContents(dir, *contents)) return false;
      madeContents = true;
      continue;
    }
    GRef<GsfOutput> child(gsf_outfile_new_child(dir, e.name.c_str(), e.isStorage));
    if (!child) return false;
    bool ok = true;
    if (e.isStorage) {
      if (!AllZero(e.clsid) && GSF_IS_OUTFILE_MSOLE(child.p))
        gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child.p), e.clsid.data());
      ok = WriteStorage(GSF_OUTFILE(child.p), e);
    } else if (!e.data.empty()) {
      ok = gsf_output_write(child.p, e.data.size(), reinterpret_cast<const guint8*>(e.data.data()));
    }
    ok = gsf_output_close(child.p) && ok;
    if (!ok) return false;
  }
  if (contents && !madeContents) return WriteMadeContents(dir, *contents);
  return true;
}

const char* NameCheck(const CompoundEntry& storage) {
  for (const CompoundEntry& e : storage.children) {
    if (!ValidName(e.name)) return e.name.c_str();
    for (const CompoundEntry& f : storage.children)
      if (&f != &e && f.name == e.name) return e.name.c_str();
    if (e.isStorage)
      if (const char* bad = NameCheck(e)) return bad;
  }
  return nullptr;
}

CString ErrnoText(const char* what, int err) { return CString(what) + ": " + SystemErrorText(err); }


// Writes the tree as a compound file into `sink` (closed afterwards).
bool WriteTree(GsfOutput* sink, const CompoundEntry& root, const CompoundFile::ContentsMaker* contents = nullptr) {
  bool ok = false;
  {
    GRef<GsfOutfile> ole(sink ? gsf_outfile_msole_new(sink) : nullptr);
    if (ole) {
      if (!AllZero(root.clsid)) gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.p), root.clsid.data());
      ok = WriteStorage(ole.p, root, contents);
      ok = gsf_output_close(GSF_OUTPUT(ole.p)) && ok;
    }
  }
  if (sink && !gsf_output_is_closed(sink)) ok = gsf_output_close(sink) && ok;
  return ok;
}


// Files from this size on are read with their "Contents" arriving.
std::atomic<uint64_t> g_arrivingFrom{uint64_t(8) << 20};

// Reads n bytes at `offset` of the file into `buf` at the same offset.
bool ReadAt(int fd, char* buf, uint64_t fileSize, uint64_t offset, size_t n) {
  if (offset > fileSize || n > fileSize - offset) return false;
  size_t got = 0;
  while (got < n) {
    const ssize_t k = ::pread(fd, buf + offset + got, n - got, off_t(offset + got));
    if (k < 0 && errno == EINTR) continue;
    if (k <= 0) return false;
    got += size_t(k);
  }
  return true;
}

// The bytes of the root stream "Contents" of a compound file as they lie in
// the file, [from, from + size), when they lie there in one piece and no
// other part of the file's structure (its sector tables, its directory, its
// small-stream table and container, any other stream) uses a sector of
// theirs: the library reading the structure then never looks at them, and
// they may arrive while it does.  The structure's sectors are read into
// `buf` at their places on the way.  nullopt for anything else (the file is
// then read whole first, as any other).
struct Extent {
  uint64_t from = 0, size = 0;
};
std::optional<Extent> ContentsExtent(int fd, char* buf, uint64_t fileSize) {
  constexpr uint32_t kLast = 0xFFFFFFFAu;  // sector numbers from here on end a chain or mean none
  if (!ReadAt(fd, buf, fileSize, 0, 512)) return std::nullopt;
  auto u16 = [&](uint64_t at) { uint16_t v; std::memcpy(&v, buf + at, 2); return v; };
  auto u32 = [&](uint64_t at) { uint32_t v; std::memcpy(&v, buf + at, 4); return v; };
  const unsigned shift = u16(30);
  if (shift != 9 && shift != 12) return std::nullopt;
  const uint64_t ss = uint64_t(1) << shift;
  const uint32_t perSector = uint32_t(ss / 4);
  const uint64_t sectors = fileSize > ss ? (fileSize - ss) / ss : 0;  // whole sectors after the header
  const uint32_t fatCount = u32(44), dirStart = u32(48), cutoff = u32(56), miniFatStart = u32(60), difatStart = u32(68);
  if (fatCount == 0 || fatCount > sectors) return std::nullopt;
  auto at = [&](uint32_t sector) { return (uint64_t(sector) + 1) * ss; };
  // Sectors the structure itself takes (the tables and the directory).
  std::vector<uint32_t> used;
  std::vector<uint32_t> fatSectors;
  for (uint32_t i = 0; i < fatCount && i < 109; ++i) fatSectors.push_back(u32(76 + 4 * i));
  uint32_t d = difatStart;
  for (uint64_t steps = 0; fatSectors.size() < fatCount; ++steps) {
    if (d >= sectors || steps > sectors || !ReadAt(fd, buf, fileSize, at(d), ss)) return std::nullopt;
    used.push_back(d);
    for (uint32_t j = 0; j + 1 < perSector && fatSectors.size() < fatCount; ++j) fatSectors.push_back(u32(at(d) + 4 * j));
    d = u32(at(d) + ss - 4);
  }
  // The sector table, read in runs of sectors that follow each other.
  for (size_t i = 0; i < fatSectors.size();) {
    size_t j = i + 1;
    while (j < fatSectors.size() && fatSectors[j] == fatSectors[j - 1] + 1) ++j;
    if (fatSectors[i] >= sectors || fatSectors[j - 1] >= sectors ||
        !ReadAt(fd, buf, fileSize, at(fatSectors[i]), size_t(ss * (j - i))))
      return std::nullopt;
    i = j;
  }
  used.insert(used.end(), fatSectors.begin(), fatSectors.end());
  const uint64_t fatEntries = uint64_t(fatCount) * perSector;
  auto next = [&](uint32_t s) { return u32(at(fatSectors[s / perSector]) + 4 * (s % perSector)); };
  // The sectors of the chain from `start` (false: it leaves the file or loops).
  auto chain = [&](uint32_t start, std::vector<uint32_t>& into) {
    uint64_t steps = 0;
    for (uint32_t s = start; s < kLast; s = next(s)) {
      if (s >= sectors || s >= fatEntries || ++steps > sectors) return false;
      into.push_back(s);
    }
    return true;
  };
  std::vector<uint32_t> dir;
  if (!chain(dirStart, dir) || dir.empty()) return std::nullopt;
  for (uint32_t s : dir)
    if (!ReadAt(fd, buf, fileSize, at(s), ss)) return std::nullopt;
  used.insert(used.end(), dir.begin(), dir.end());
  if (!chain(miniFatStart, used)) return std::nullopt;
  // The directory's entries: the largest stream "Contents" (of sectors of
  // its own) and the chains of all the others.
  constexpr char16_t kName[] = u"Contents";
  struct Stream {
    uint32_t start;
    uint64_t size;
  };
  std::vector<Stream> streams;
  size_t contents = SIZE_MAX;
  for (uint32_t s : dir) {
    for (uint64_t e = at(s); e < at(s) + ss; e += 128) {
      const uint8_t type = uint8_t(buf[e + 0x42]);
      if (type == 0) continue;
      if (type != 1 && type != 2 && type != 5) return std::nullopt;
      if (type == 1) continue;
      if (u32(e + 0x7C) != 0) return std::nullopt;  // sizes beyond 32 bits: not here
      const Stream st{u32(e + 0x74), u32(e + 0x78)};
      if (type == 2 && st.size < cutoff) continue;  // in the small-stream container
      const bool named = type == 2 && u16(e + 0x40) == sizeof kName &&
                         std::memcmp(buf + e, kName, sizeof kName) == 0;
      if (named && (contents == SIZE_MAX || st.size > streams[contents].size)) contents = streams.size();
      streams.push_back(st);
    }
  }
  if (contents == SIZE_MAX) return std::nullopt;
  const Stream c = streams[contents];
  std::vector<uint32_t> own;
  if (!chain(c.start, own) || own.size() != (c.size + ss - 1) / ss) return std::nullopt;
  for (size_t i = 1; i < own.size(); ++i)
    if (own[i] != own[0] + i) return std::nullopt;
  for (size_t i = 0; i < streams.size(); ++i)
    if (i != contents && !chain(streams[i].start, used)) return std::nullopt;
  const uint32_t lo = own[0], hi = own[0] + uint32_t(own.size());
  for (uint32_t s : used)
    if (s >= lo && s < hi) return std::nullopt;
  return Extent{at(lo), c.size};
}
}  // namespace

// ---------------------------------------------------------------- entries

CompoundEntry* CompoundEntry::Find(std::string_view childName) {
  for (CompoundEntry& e : children)
    if (e.name == childName) return &e;
  return nullptr;
}

const CompoundEntry* CompoundEntry::Find(std::string_view childName) const {
  for (const CompoundEntry& e : children)
    if (e.name == childName) return &e;
  return nullptr;
}

CompoundEntry& CompoundEntry::SetStream(std::string_view childName, std::string bytes) {
  CompoundEntry* e = Find(childName);
  if (!e) {
    children.emplace_back();
    e = &children.back();
    e->name = std::string(childName);
  }
  e->isStorage = false;
  e->children.clear();
  e->clsid = {};
  e->data = std::move(bytes);
  return *e;
}

CompoundEntry& CompoundEntry::Storage(std::string_view childName) {
  if (CompoundEntry* e = Find(childName); e && e->isStorage) return *e;
  Remove(childName);
  children.emplace_back();
  CompoundEntry& e = children.back();
  e.name = std::string(childName);
  e.isStorage = true;
  return e;
}

bool CompoundEntry::Remove(std::string_view childName) {
  auto it = std::find_if(children.begin(), children.end(), [&](const CompoundEntry& e) { return e.name == childName; });
  if (it == children.end()) return false;
  children.erase(it);
  return true;
}

// ---------------------------------------------------------------- files

CompoundFile::CompoundFile() { m_root.isStorage = true; }

bool CompoundFile::HasSignature(std::string_view bytes) {
  return bytes.size() >= sizeof kSignature && std::memcmp(bytes.data(), kSignature, sizeof kSignature) == 0;
}

bool CompoundFile::Fail(Error e, const CString& text) const {
  m_error = e;
  m_errorText = text;
  return false;
}

bool CompoundFile::Load(const CString& path) {
  m_root = CompoundEntry();
  m_root.isStorage = true;
  m_wasCompound = false;
  m_contentsInFile = {};
  m_fileHold.reset();
  m_arriving.reset();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Fail(Error::cannotRead, CString("ファイルを読み込めません。\n") + ErrnoText(path.c_str(), errno));
  struct stat st {};
  bool ok = ::fstat(fd, &st) == 0;
  // The header first: a compound file whose header cannot describe the
  // file, or a file that its reader (see SetBareArchiveCheck) refuses by
  // its first bytes, is refused before its body is read.
  if (ok && S_ISREG(st.st_mode) && st.st_size > 0) {
    std::string head(size_t(std::min<off_t>(st.st_size, 512)), '\0');
    ssize_t got = 0;
    do got = ::pread(fd, head.data(), head.size(), 0);
    while (got < 0 && errno == EINTR);
    head.resize(got > 0 ? size_t(got) : 0);
    if (HasSignature(head) && !PlausibleHeader(head, uint64_t(st.st_size))) {
      ::close(fd);
      return Fail(Error::damaged, "ファイルを読み込めません。\nファイルが壊れています (複合ファイルとして読めません)。");
    }
    if (!HasSignature(head) && m_bareCheck) {
      CString why;
      if (!m_bareCheck(head, why)) {
        ::close(fd);
        return Fail(Error::damaged, why);
      }
    }
  }
  if (ok && S_ISREG(st.st_mode) && uint64_t(st.st_size) >= g_arrivingFrom.load(std::memory_order_relaxed)) {
    const std::optional<bool> loaded = LoadArriving(fd, uint64_t(st.st_size));
    if (loaded) {
      ::close(fd);
      return *loaded;
    }
  }
  if (ok && S_ISREG(st.st_mode) && st.st_size > 0) {
    // A regular file is read whole in one sized read, and the archive is
    // read straight from those bytes.
    auto buffer = std::make_shared<PageBuffer>(size_t(st.st_size));
    if (buffer->p != MAP_FAILED) {
      char* at = static_cast<char*>(buffer->p);
      size_t got = 0;
      while (got < buffer->size) {
        const ssize_t n = ::read(fd, at + got, buffer->size - got);
        if (n == 0) break;  // cut short meanwhile: what there is
        if (n < 0) {
          if (errno == EINTR) continue;
          const int err = errno;
          ::close(fd);
          return Fail(Error::cannotRead, CString("ファイルを読み込めません。\n") + ErrnoText(path.c_str(), err));
        }
        got += size_t(n);
      }
      ::close(fd);
      return LoadView(std::string_view(at, got), std::move(buffer));
    }
  }
  // Anything else (a pipe, an empty file, no room for a buffer) is read.
  std::string bytes;
  if (ok && S_ISREG(st.st_mode) && st.st_size > 0) bytes.reserve(size_t(st.st_size));
  char chunk[1 << 16];
  while (ok) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) bytes.append(chunk, size_t(got));
    if (got == 0) break;
    if (got < 0 && errno != EINTR) ok = false;
  }
  const int err = errno;
  ::close(fd);
  if (!ok) return Fail(Error::cannotRead, CString("ファイルを読み込めません。\n") + ErrnoText(path.c_str(), err));
  return LoadBytes(std::move(bytes));
}

std::optional<bool> CompoundFile::LoadArriving(int fd, uint64_t size) {
  auto buffer = std::make_shared<PageBuffer>(size_t(size), false);
  if (buffer->p == MAP_FAILED) return std::nullopt;
  char* const at = static_cast<char*>(buffer->p);
  std::optional<Extent> contents;
  char head[8] = {};
  if (::pread(fd, head, sizeof head, 0) != ssize_t(sizeof head)) return std::nullopt;
  const bool compound = HasSignature(std::string_view(head, sizeof head));
  if (compound) contents = ContentsExtent(fd, at, size);
  else contents = Extent{0, size};
  if (!contents) return std::nullopt;
  // Everything around the stream now; the stream itself on another thread.
  const uint64_t end = contents->from + contents->size;
  if (!ReadAt(fd, at, size, 0, size_t(contents->from)) || !ReadAt(fd, at, size, end, size_t(size - end)))
    return std::nullopt;
  const int own = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (own < 0) return std::nullopt;
  char* const stream = at + contents->from;
  std::shared_ptr<ByteFill> fill = ByteFill::Start(own, off_t(contents->from), stream, size_t(contents->size), buffer);
  if (!compound) {
    m_error = Error::none;
    m_errorText = CString();
    m_root.SetStream(kContents, std::string());
    m_contentsInFile = std::string_view(stream, size_t(contents->size));
    m_fileHold = fill;
    m_arriving = std::move(fill);
    return true;
  }
  // The structure is read while the stream arrives; should the library want
  // anything of the stream's bytes after all, the file is read as it stands
  // once they are all there.
  const std::string_view whole(at, size_t(size));
  if (LoadView(whole, fill, stream) && m_contentsInFile.size() == contents->size) {
    m_arriving = std::move(fill);
    return true;
  }
  const size_t arrived = fill->Finish();
  if (arrived < contents->size) return LoadView(whole.substr(0, size_t(contents->from) + arrived), fill);
  return LoadView(whole, fill);
}

bool CompoundFile::LoadBytes(std::string bytes) {
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  const std::string_view view(*owned);
  return LoadView(view, std::move(owned));
}

bool CompoundFile::LoadView(std::string_view bytes, std::shared_ptr<const void> hold, const char* mustPlace) {
  m_root = CompoundEntry();
  m_root.isStorage = true;
  m_wasCompound = false;
  m_error = Error::none;
  m_errorText = CString();
  m_contentsInFile = {};
  m_fileHold.reset();
  m_arriving.reset();
  if (!HasSignature(bytes)) {
    // Not a compound file: its whole content is the archive.
    m_root.SetStream(kContents, std::string());
    m_contentsInFile = bytes;
    m_fileHold = std::move(hold);
    return true;
  }
  InitGsf();
  GRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(bytes.data()), gsf_off_t(bytes.size()), FALSE));
  GError* err = nullptr;
  GRef<GsfInfile> ole(input ? gsf_infile_msole_new(input.p, &err) : nullptr);
  if (!ole) {
    if (err) g_error_free(err);
    return Fail(Error::damaged, "ファイルを読み込めません。\nファイルが壊れています (複合ファイルとして読めません)。");
  }
  CompoundEntry root;
  root.isStorage = true;
  gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.p), root.clsid.data());
  std::string_view inFile;
  if (!ReadStorage(ole.p, root, 0, bytes.size(), bytes, &inFile, mustPlace) || (mustPlace && inFile.data() != mustPlace))
    return Fail(Error::damaged, "ファイルを読み込めません。\nファイルが壊れています (複合ファイルの一部が読めません)。");
  m_root = std::move(root);
  m_wasCompound = true;
  if (!inFile.empty()) {
    m_contentsInFile = inFile;
    m_fileHold = std::move(hold);
  }
  return true;
}

void CompoundFile::WaitArrived() const {
  if (!m_arriving) return;
  m_contentsInFile = m_contentsInFile.substr(0, m_arriving->Finish());
  m_arriving.reset();
}

std::optional<CompoundFile::Arriving> CompoundFile::ContentsArriving() const {
  const CompoundEntry* e = m_root.Find(kContents);
  if (!e || e->isStorage) return std::nullopt;
  if (m_arriving) return Arriving{m_contentsInFile, m_arriving};
  // The file's bytes all there: held for the reader all the same (a reader
  // that asks for the tree meanwhile has them copied into it).
  if (m_fileHold) return Arriving{m_contentsInFile, ByteFill::Whole(m_contentsInFile.size(), m_fileHold)};
  return Arriving{std::string_view(e->data), nullptr};
}

void CompoundFile::SetArrivingFrom(uint64_t bytes) { g_arrivingFrom.store(bytes, std::memory_order_relaxed); }

void CompoundFile::Materialise() const {
  WaitArrived();
  if (!m_fileHold) return;
  if (CompoundEntry* e = m_root.Find(kContents); e && !e->isStorage) e->data.assign(m_contentsInFile);
  m_contentsInFile = {};
  m_fileHold.reset();
}

std::optional<std::string_view> CompoundFile::ContentsView() const {
  WaitArrived();
  const CompoundEntry* e = m_root.Find(kContents);
  if (!e || e->isStorage) return std::nullopt;
  if (m_fileHold) return m_contentsInFile;
  return std::string_view(e->data);
}

void CompoundFile::DropContents() {
  m_contentsInFile = {};
  m_arriving.reset();
  m_fileHold.reset();
  if (CompoundEntry* e = m_root.Find(kContents); e && !e->isStorage) e->data = std::string();
}

const std::string* CompoundFile::Contents() const {
  Materialise();
  const CompoundEntry* e = m_root.Find(kContents);
  return e && !e->isStorage ? &e->data : nullptr;
}

void CompoundFile::SetContents(std::string bytes) {
  Materialise();
  m_root.SetStream(kContents, std::move(bytes));
}

std::string CompoundFile::TakeContents() {
  Materialise();
  CompoundEntry* e = m_root.Find(kContents);
  if (!e || e->isStorage) return std::string();
  return std::exchange(e->data, std::string());
}


std::string CompoundFile::SaveBytes() const {
  Materialise();
  m_error = Error::none;
  m_errorText = CString();
  if (const char* bad = NameCheck(m_root)) {
    Fail(Error::badName, CString("複合ファイルに使えない名前です: ") + bad);
    return std::string();
  }
  InitGsf();
  GRef<GsfOutput> sink(gsf_output_memory_new());
  std::string bytes;
  bool ok = WriteTree(sink.p, m_root);
  if (ok) {
    const guint8* data = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink.p));
    const gsf_off_t size = gsf_output_size(sink.p);
    if (data && size > 0) bytes.assign(reinterpret_cast<const char*>(data), size_t(size));
    else ok = false;
  }
  if (!ok) Fail(Error::cannotWrite, "複合ファイルを作れません。");
  return bytes;
}

bool CompoundFile::Save(const CString& path) const { return Save(path, ContentsMaker()); }

bool CompoundFile::Save(const CString& path, const ContentsMaker& contents) const {
  // A "Contents" made while writing needs none of the old bytes.
  if (!contents) Materialise();
  m_error = Error::none;
  m_errorText = CString();
  if (const char* bad = NameCheck(m_root)) return Fail(Error::badName, CString("複合ファイルに使えない名前です: ") + bad);
  InitGsf();
  // The compound file streams straight into the temporary file: no copy of
  // the whole drawing is built in memory first.
  bool built = true;
  CString error;
  const bool ok = WriteFileReplacing(
      path,
      [&](int fd) {
        const int copy = ::dup(fd);
        FILE* f = copy >= 0 ? ::fdopen(copy, "w+b") : nullptr;
        if (!f) {
          if (copy >= 0) ::close(copy);
          return false;
        }
        {
          GRef<GsfOutput> sink(gsf_output_stdio_new_FILE(path.c_str(), f, TRUE));
          built = sink && WriteTree(sink.p, m_root, contents ? &contents : nullptr);
        }
        const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
        const int err = errno;
        std::fclose(f);
        errno = built ? err : EIO;
        return built && flushed;
      },
      &error);
  if (ok) return true;
  if (!built) return Fail(Error::cannotWrite, "複合ファイルを作れません。");
  return Fail(Error::cannotWrite, CString("ファイルを書き込めません: ") + error);
}
