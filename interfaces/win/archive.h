#pragma once
// CArchive: the framework's binary archive layout, byte for byte.
//  - little-endian integers, IEEE doubles, no padding;
//  - strings in CP932 with the 1/3/7-byte length prefix (UTF-16 strings are
//    accepted on reading only);
//  - objects with class tags: 0xFFFF + schema + name for the first object of
//    a class, 0x8000|index afterwards, 0 for null, the plain index for an
//    object already in the archive, 0x7FFF + 32 bits for large indexes.
// One tag map per archive is shared by every serialiser writing into it.
// Every read is bounded by the bytes that remain: a short or damaged archive
// throws CArchiveException, never reads outside its buffer.
//
// Objects read from a file form a tree, never a graph with cycles or shared
// children: a back-reference may name only an object whose own reading has
// finished, an object that a container takes over (ReadOwnedObject) has one
// owner, objects nest at most MAX_NESTING deep (writing deeper fails as well,
// so that whatever is saved can be read) and one archive creates at most its
// object budget of objects.
//
// A reader that meets an out-of-range value it can repair (a layer number
// beyond the table, say) repairs it and counts it here (NoteRepair); the
// caller tells the user once after the whole read.
#include <bit>
#include <cstddef>
#include <cstring>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"
#include "interfaces/win/wintypes.h"

class CArchiveException : public std::runtime_error {
 public:
  enum Cause { none, genericException, readOnly, endOfFile, writeOnly, badIndex, badClass, badSchema, badData };
  CArchiveException(Cause cause, const std::string& what) : std::runtime_error(what), m_cause(cause) {}
  Cause m_cause;
  int m_err = 0;  // the system's error number when the file itself could not be read
};

class ByteFill;
namespace largemem {
class Prefault;
}

// The user's words (Japanese, one line) for an archive that could not be
// read: the exception's own text is for the developer.
CString ArchiveReadFailureText(const CArchiveException& e);

class CArchive {
 public:
  enum Mode { store = 0, load = 1 };

  // A storing archive collecting its bytes in memory.
  CArchive();
  // A storing archive handing its bytes on to `sink` in pieces of about
  // kSinkChunk bytes as they are written, and the rest at Flush(): a large
  // archive is never held whole.  A sink that returns false makes the write
  // throw (SinkFailed() then tells it from a refusal of the data itself).
  using Sink = std::function<bool(std::string_view bytes)>;
  explicit CArchive(Sink sink);
  static constexpr size_t kSinkChunk = size_t(1) << 20;
  // A loading archive over bytes that the caller keeps alive.
  explicit CArchive(std::string_view bytes);
  // The same over bytes still arriving from the file (`arriving` fills
  // `bytes` from the start on; null: all there): a read waits for the bytes
  // it needs, and the archive ends where the file's bytes did.
  CArchive(std::string_view bytes, std::shared_ptr<ByteFill> arriving);
  // A loading archive owning its bytes.
  static std::unique_ptr<CArchive> ForLoading(std::string bytes);
  ~CArchive();
  CArchive(const CArchive&) = delete;
  CArchive& operator=(const CArchive&) = delete;

  bool IsStoring() const { return m_mode == store; }
  bool IsLoading() const { return m_mode == load; }

  // Program-wide serialisation version that this archive is written/read with.
  int GetVersion() const { return m_nVersion; }
  void SetVersion(int v) { m_nVersion = v; }

  // Schema of the object whose Serialize is running (loading, versionable classes).
  UINT GetObjectSchema() { UINT s = m_nObjectSchema; m_nObjectSchema = UINT(-1); return s; }
  void SetObjectSchema(UINT s) { m_nObjectSchema = s; }

  // Stored bytes (storing archive; with a sink, those not handed on yet).
  const std::string& GetBuffer() const { return m_out; }
  std::string TakeBuffer() { return std::move(m_out); }
  // Room for n more bytes (a writer that knows roughly how much follows;
  // with a sink the buffer never grows past a piece for it).
  void Reserve(size_t n) {
    if (IsStoring() && !m_sink) m_out.reserve(m_out.size() + n);
  }
  // Hands what is still buffered on to the sink (no-op without one).
  void Flush();
  bool SinkFailed() const { return m_sinkFailed; }
  // Room for n more objects in the tag map (a reader about to read a list).
  void ReserveObjects(size_t n);

  // Reading position (loading archive).
  size_t GetPosition() const { return m_pos; }
  size_t Remaining() const { return End() - m_pos; }
  bool AtEnd() const { return m_pos >= End(); }

  // Raw bytes.
  void Write(const void* data, size_t n);
  void Read(void* data, size_t n);  // throws endOfFile when fewer bytes remain

  // Throws when `count` elements of at least `minBytes` each cannot fit into
  // what remains: guards every count read from a file before allocating.
  void CheckCount(uint64_t count, size_t minBytes) const;

  // Scalars.
  CArchive& operator<<(BYTE v) { return PutLE(v); }
  CArchive& operator<<(WORD v) { return PutLE(v); }
  CArchive& operator<<(int16_t v) { return PutLE(v); }
  CArchive& operator<<(int32_t v) { return PutLE(v); }
  CArchive& operator<<(uint32_t v) { return PutLE(v); }
  CArchive& operator<<(int64_t v) { return PutLE(v); }
  CArchive& operator<<(uint64_t v) { return PutLE(v); }
  CArchive& operator<<(char v) { return PutLE(static_cast<BYTE>(v)); }
  CArchive& operator<<(bool v) { return PutLE(static_cast<BYTE>(v ? 1 : 0)); }
  CArchive& operator<<(float v);
  CArchive& operator<<(double v);
  CArchive& operator<<(const CString& s) { WriteCString(s); return *this; }
  CArchive& operator<<(const char* s) { WriteCString(CString(s)); return *this; }

  CArchive& operator>>(BYTE& v) { return GetLE(v); }
  CArchive& operator>>(WORD& v) { return GetLE(v); }
  CArchive& operator>>(int16_t& v) { return GetLE(v); }
  CArchive& operator>>(int32_t& v) { return GetLE(v); }
  CArchive& operator>>(uint32_t& v) { return GetLE(v); }
  CArchive& operator>>(int64_t& v) { return GetLE(v); }
  CArchive& operator>>(uint64_t& v) { return GetLE(v); }
  CArchive& operator>>(char& v) { BYTE b; GetLE(b); v = char(b); return *this; }
  CArchive& operator>>(bool& v) { BYTE b; GetLE(b); v = b != 0; return *this; }
  CArchive& operator>>(float& v) {
    uint32_t u;
    GetLE(u);
    std::memcpy(&v, &u, 4);
    return *this;
  }
  CArchive& operator>>(double& v) {
    uint64_t u;
    GetLE(u);
    std::memcpy(&v, &u, 8);
    return *this;
  }
  CArchive& operator>>(CString& s) { s = ReadCString(); return *this; }

  // Strings: CP932 with the framework's length prefix.  Writing a character
  // that CP932 cannot hold throws badData (nothing is written as "?").
  void WriteCString(const CString& s);
  CString ReadCString();
  void WriteStringLength(uint64_t n);
  // Reads a length prefix; `unicode` tells whether a UTF-16 marker preceded it.
  uint64_t ReadStringLength(bool& unicode);

  // The framework's element count (16 bits, or 0xFFFF and 32 bits).
  void WriteCount(uint32_t n);
  uint32_t ReadCount();

  // Objects with class tags.
  void WriteObject(const CObject* obj);
  // Writes an object that nothing else in this archive refers to (a list's
  // own stroke): the same bytes as WriteObject, but its address is not kept
  // for back-references, which saves the map entry of every stroke.
  void WriteOwnedObject(const CObject* obj);
  // Reads an object (or null).  `expected` may be null; otherwise the class
  // read must derive from it.  A back-reference returns the object read
  // earlier in this archive (owned by whoever took it then); a reference to
  // an object still being read (a cycle) is damage.
  CObject* ReadObject(const CRuntimeClass* expected);
  // Reads an object (or null) that the caller takes over: the object read
  // anew, or a back-reference to a finished object that nobody has taken
  // yet.  A second owner is damage (it would free the object twice).
  CObject* ReadOwnedObject(const CRuntimeClass* expected);

  // Objects nest at most this deep (an object whose Serialize reads an object
  // is one level up), in both directions.
  static constexpr int MAX_NESTING = 64;
  // Objects one loading archive may create (the per-file budget).
  static constexpr uint64_t DEFAULT_OBJECT_BUDGET = uint64_t(1) << 24;
  void SetObjectBudget(uint64_t n) { m_nObjectBudget = n; }
  uint64_t GetObjectBudget() const { return m_nObjectBudget; }

  // Values repaired while loading (see the top of this file).
  void NoteRepair(int n = 1) { m_nRepairs += n; }
  int GetRepairCount() const { return m_nRepairs; }

  // Strings stored as UTF-16 may hold characters that the archive's own
  // strings (CP932) cannot: each such character is read as kUnwritable, so
  // that whatever opens can be saved again, and each string so repaired is
  // noted with the place being read (a serialiser names its strings with a
  // Place while it reads them).
  static constexpr const char* kUnwritable = "〓";
  struct TextRepair {
    CString place;  // empty where no serialiser named it
    CString text;   // as repaired
  };
  const std::vector<TextRepair>& GetTextRepairs() const { return m_textRepairs; }
  class Place {
   public:
    Place(CArchive& ar, const char* place) : m_ar(ar), m_saved(ar.m_place) { ar.m_place = place; }
    ~Place() { m_ar.m_place = m_saved; }
    Place(const Place&) = delete;
    Place& operator=(const Place&) = delete;

   private:
    CArchive& m_ar;
    const char* m_saved;
  };
  void WriteClass(const CRuntimeClass* cls);
  const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, UINT* schema = nullptr);

  [[noreturn]] static void Throw(CArchiveException::Cause cause, const std::string& what);

 private:
  template <typename T>
  CArchive& PutLE(T v) {
    auto u = static_cast<std::make_unsigned_t<T>>(v);
    if constexpr (std::endian::native != std::endian::little) {
      unsigned char b[sizeof(T)];
      for (size_t i = 0; i < sizeof(T); ++i) b[i] = static_cast<unsigned char>(u >> (8 * i));
      Write(b, sizeof(T));
    } else {
      Write(&u, sizeof(T));
    }
    return *this;
  }
  template <typename T>
  CArchive& GetLE(T& v) {
    unsigned char b[sizeof(T)];
    // A value wholly in the buffer is taken here (the reader's most common
    // step, a few instructions); everything else through Read, which throws.
    if (m_mode == load && sizeof(T) <= m_in.size() - m_pos) {
      std::memcpy(b, m_in.data() + m_pos, sizeof(T));
      m_pos += sizeof(T);
    } else {
      Read(b, sizeof(T));
    }
    std::make_unsigned_t<T> u = 0;
    if constexpr (std::endian::native != std::endian::little) {
      for (size_t i = 0; i < sizeof(T); ++i) u |= static_cast<std::make_unsigned_t<T>>(b[i]) << (8 * i);
    } else {
      std::memcpy(&u, b, sizeof(T));
    }
    v = static_cast<T>(u);
    return *this;
  }
  uint32_t MapIndex(const void* key);
  void WriteObjectAs(const CObject* obj, bool remember);
  const CRuntimeClass* ReadNewClass(UINT* schema);
  // ReadObject's work: the object and its slot in the load map (0 for null).
  CObject* ReadObjectSlot(const CRuntimeClass* expected, uint32_t& slot);

  void Drain();
  // Where the bytes end: those arriving count as there until the file ends.
  size_t End() const { return m_fill ? ArrivingEnd() : m_in.size(); }
  size_t ArrivingEnd() const;
  // Makes at least n bytes from the reading position visible in m_in,
  // waiting for them to arrive; false when the file ended before.
  bool Arrive(size_t n);

  Mode m_mode;
  Sink m_sink;
  bool m_sinkFailed = false;
  int m_nVersion = 700;
  UINT m_nObjectSchema = UINT(-1);
  std::string m_out;
  std::string m_owned;
  std::string_view m_in;  // with bytes arriving: those arrived, visible so far
  size_t m_pos = 0;
  std::shared_ptr<ByteFill> m_fill;  // null once every byte is in m_in
  std::string_view m_all;            // with m_fill: every byte, arrived or not

  // Tag map: storing — address of class or object → index; loading — index →
  // entry (class or object).  Index 0 is the null object.
  std::unordered_map<const void*, uint32_t> m_storeMap;
  // Classes written so far with their index (a handful: searched in order).
  std::vector<std::pair<const CRuntimeClass*, uint32_t>> m_storeClasses;
  struct LoadEntry {
    const CRuntimeClass* cls = nullptr;
    CObject* obj = nullptr;
    UINT schema = 0;        // schema of the class as this archive holds it
    bool finished = false;  // the object's Serialize has returned
    bool owned = false;     // a container has taken the object over
  };
  std::vector<LoadEntry> m_loadMap;
  std::unique_ptr<largemem::Prefault> m_loadMapAhead;  // pages of the room reserved, made present ahead
  void GrowLoadMap();  // room for one more entry
  uint32_t m_nMapCount = 1;
  int m_nDepth = 0;
  uint64_t m_nObjectBudget = DEFAULT_OBJECT_BUDGET;
  int m_nRepairs = 0;
  std::vector<TextRepair> m_textRepairs;
  const char* m_place = nullptr;
};

// Typed object helpers: ar << pStroke; ar >> pStroke.
inline CArchive& operator<<(CArchive& ar, const CObject* obj) { ar.WriteObject(obj); return ar; }
inline CArchive& operator<<(CArchive& ar, std::nullptr_t) { ar.WriteObject(nullptr); return ar; }
template <class T>
  requires std::is_base_of_v<CObject, T>
CArchive& operator>>(CArchive& ar, T*& obj) {
  obj = static_cast<T*>(ar.ReadObject(T::GetThisClass()));
  return ar;
}
