/*
 * Writes and reads a tagged binary stream of numbers, strings and objects. Storing gathers bytes
 * in m_out, which Write hands to the sink piece by piece if there is one; loading moves m_pos
 * through m_in, which Arrive widens while the file is still coming in. Classes and objects share
 * one numbering: MapIndex gives the numbers out when storing, and the position in m_loadMap yields
 * the same ones when loading, so both sides must count in step. A storing archive with a sink
 * needs a Flush at the end, because the destructor does not hand on the rest.
 */
#include "interfaces/win/archive.h"

#include <algorithm>
#include <cstring>

#include "interfaces/win/bytefill.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/largemem.h"

namespace {

constexpr WORD kNullTag = 0;
constexpr WORD kNewClassTag = 0xFFFF;
constexpr WORD kClassTag = 0x8000;
constexpr WORD kBigObjectTag = 0x7FFF;
// The class bit of a 32-bit index, as 0x8000 is that of a 16-bit tag.
constexpr uint32_t kBigClassTag = 0x80000000u;
constexpr uint32_t kMaxMapCount = 0x3FFFFFFEu;
constexpr size_t kMaxClassName = 64;

}  // namespace

CArchive::CArchive() : m_mode(store) {}

CArchive::CArchive(Sink sink) : m_mode(store), m_sink(std::move(sink)) { m_out.reserve(kSinkChunk + 4096); }

// The empty entry takes index 0, the null object, so the first class read gets 1, just as
// m_nMapCount starts at 1 when storing.
CArchive::CArchive(std::string_view bytes) : m_mode(load), m_in(bytes) { m_loadMap.push_back({}); }

CArchive::CArchive(std::string_view bytes, std::shared_ptr<ByteFill> arriving) : CArchive(bytes) {
  if (!arriving) return;
  m_fill = std::move(arriving);
  m_all = bytes.substr(0, m_fill->Size());
  m_in = m_all.substr(0, m_fill->Arrived());
  if (m_in.size() == m_all.size()) m_fill.reset();  // all there: the plain reader
}

size_t CArchive::ArrivingEnd() const { return std::min(m_fill->End(), m_all.size()); }

bool CArchive::Arrive(size_t n) {
  // The view grows by a step at a time, so that the reader hears how far
  // this archive has got and keeps just ahead of it.
  constexpr size_t kStep = ByteFill::kChunk;
  const size_t arrived = m_fill->WaitFor(m_pos + n, m_pos);
  // The view ends at the bytes arrived, and at most one step past the position unless the read
  // itself asks for more.
  const size_t to = std::min({arrived, m_all.size(), m_pos + std::max(n, kStep)});
  // The view never shrinks, even when the step ends before what is visible already.
  m_in = m_all.substr(0, std::max(to, m_in.size()));
  if (m_in.size() == m_all.size()) {
    m_fill.reset();  // all there: the plain reader from here on
    return n <= m_in.size() - m_pos;
  }
  if (n <= m_in.size() - m_pos) return true;
  // The file's error counts only once the bytes at hand do not satisfy the read; what arrived
  // before it can still be used.
  if (const int err = m_fill->Error()) {
    CArchiveException e(CArchiveException::genericException, "the file could not be read");
    e.m_err = err;
    m_pos = m_in.size();
    throw e;
  }
  return false;
}

std::unique_ptr<CArchive> CArchive::ForLoading(std::string bytes) {
  auto ar = std::make_unique<CArchive>(std::string_view());
  ar->m_owned = std::move(bytes);
  // The view is taken after the move, since moving a short string puts its characters at another
  // address.
  ar->m_in = ar->m_owned;
  return ar;
}

CArchive::~CArchive() {
  if (m_loadMapAhead) m_loadMapAhead->Stop();  // before the table goes
}

CString ArchiveReadFailureText(const CArchiveException& e) {
  if (e.m_err) return SystemErrorText(e.m_err);
  switch (e.m_cause) {
    case CArchiveException::endOfFile: return "ファイルが途中で切れています。";
    case CArchiveException::badSchema: return "このプログラムでは読めない版のデータがあります。";
    default: return "ZOREK5 の図面ではないか、ファイルが壊れています。";
  }
}

void CArchive::Throw(CArchiveException::Cause cause, const std::string& what) {
  throw CArchiveException(cause, what);
}

void CArchive::Write(const void* data, size_t n) {
  if (!IsStoring()) Throw(CArchiveException::readOnly, "archive is open for reading");
  m_out.append(static_cast<const char*>(data), n);
  // Writes are not split: the whole buffer goes out once it reaches the limit, so a piece may be
  // larger than kSinkChunk.
  if (m_out.size() >= kSinkChunk && m_sink) Drain();
}

void CArchive::Drain() {
  // A failure is final: later calls throw without asking the sink again, and m_out still holds the
  // refused piece.
  if (m_sinkFailed) Throw(CArchiveException::genericException, "the archive's output failed");
  if (!m_sink(m_out)) {
    m_sinkFailed = true;
    Throw(CArchiveException::genericException, "the archive's output failed");
  }
  m_out.clear();
}

void CArchive::Flush() {
  if (m_sink && IsStoring() && !m_out.empty()) Drain();
}

void CArchive::Read(void* data, size_t n) {
  if (!IsLoading()) Throw(CArchiveException::writeOnly, "archive is open for writing");
  if (m_fill && n > m_in.size() - m_pos) Arrive(n);
  // m_pos never passes the end of m_in, so this subtraction cannot wrap.
  if (n > m_in.size() - m_pos) {
    // The tail is skipped, so that a caller who goes on after the exception does not read it as
    // other values.
    m_pos = m_in.size();
    Throw(CArchiveException::endOfFile, "unexpected end of archive");
  }
  // The pointer may be null when n is 0, and memcpy does not allow that even for no bytes.
  if (n) std::memcpy(data, m_in.data() + m_pos, n);
  m_pos += n;
}

void CArchive::CheckCount(uint64_t count, size_t minBytes) const {
  if (minBytes == 0) minBytes = 1;
  // Dividing avoids the overflow that count * minBytes could have. With 100 bytes left and 16 per
  // element, 6 elements pass and 7 are refused.
  if (count > Remaining() / minBytes)
    Throw(CArchiveException::badData, "count larger than the archive can hold");
}

CArchive& CArchive::operator<<(float v) {
  uint32_t u;
  std::memcpy(&u, &v, 4);
  return PutLE(u);
}

CArchive& CArchive::operator<<(double v) {
  uint64_t u;
  std::memcpy(&u, &v, 8);
  return PutLE(u);
}

void CArchive::WriteStringLength(uint64_t n) {
  // A length of 200 takes one byte, 300 takes FF 2C 01, and 70000 takes FF FF FF and four bytes
  // more. The 16-bit form stops below 0xFFFE because the reader takes that value for the UTF-16
  // marker.
  if (n < 0xFF) {
    *this << BYTE(n);
  } else if (n < 0xFFFE) {
    *this << BYTE(0xFF) << WORD(n);
  } else {
    if (n > 0xFFFFFFFEull) Throw(CArchiveException::badData, "string too long for the archive");
    *this << BYTE(0xFF) << WORD(0xFFFF) << uint32_t(n);
  }
}

uint64_t CArchive::ReadStringLength(bool& unicode) {
  unicode = false;
  BYTE b;
  *this >> b;
  if (b < 0xFF) return b;
  WORD w;
  *this >> w;
  // A UTF-16 string of five units starts FF FE FF 05. After the marker, 0xFFFE in the second
  // prefix is an ordinary length.
  if (w == 0xFFFE) {
    // UTF-16 marker: a second prefix of the same form counts 16-bit units.
    unicode = true;
    *this >> b;
    if (b < 0xFF) return b;
    *this >> w;
  }
  if (w < 0xFFFF) return w;
  uint32_t d;
  *this >> d;
  if (d == 0xFFFFFFFFu) Throw(CArchiveException::badData, "string length out of range");
  return d;
}

namespace {
// Plain ASCII is the same in CP932 and UTF-8: most strings of a drawing
// (empty entity names, numbers, Latin texts) need no conversion.
bool Ascii(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The text with each character that has no CP932 form replaced by
// CArchive::kUnwritable (and, should kept bytes still merge with what
// follows them, those too).
std::string WritableText(const std::string& text) {
  auto replace = [&text](bool keptBytesToo) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
      // Bytes of the form 10xxxxxx continue a UTF-8 character, so each is taken together with its
      // lead byte.
      size_t n = 1;
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
      const std::string_view one(text.data() + i, n);
      // Matches EF 9E and EF 9F, the characters U+F780 to U+F7FF.
      const bool kept = n == 3 && static_cast<unsigned char>(one[0]) == 0xEF &&
                        (static_cast<unsigned char>(one[1]) & 0xFE) == 0x9E;
      if (!cp932::Representable(one) || (keptBytesToo && kept)) out += CArchive::kUnwritable;
      else out += one;
      i += n;
    }
    return out;
  };
  std::string out = replace(false);
  // Characters that pass one by one may still fail side by side; only then does the second pass
  // give up the kept bytes as well.
  return cp932::Representable(out) ? out : replace(true);
}
}  // namespace

void CArchive::WriteCString(const CString& s) {
  if (Ascii(s.view())) {
    WriteStringLength(s.view().size());
    Write(s.view().data(), s.view().size());
    return;
  }
  std::string bytes, bad;
  // Encoding comes before the length is written, so a refused string leaves no part of itself in
  // the archive.
  if (!cp932::Encode(s.view(), bytes, &bad))
    Throw(CArchiveException::badData, "図面に保存できない文字 (CP932 にない文字) があります: " + bad);
  // The length counts CP932 bytes, which differ in number from the UTF-8 bytes of `s`.
  WriteStringLength(bytes.size());
  Write(bytes.data(), bytes.size());
}

CString CArchive::ReadCString() {
  bool unicode = false;
  uint64_t n = ReadStringLength(unicode);
  size_t unit = unicode ? 2 : 1;
  // The check must precede the allocation, or a damaged length could ask for gigabytes; it also
  // bounds n * unit.
  CheckCount(n, unit);
  std::string raw(size_t(n * unit), '\0');
  Read(raw.data(), raw.size());
  if (!unicode) return Ascii(raw) ? CString(std::move(raw)) : cp932::FromBytes(raw);
  std::u16string u(size_t(n), u'\0');
  // Units are put together low byte first: 42 30 gives 0x3042.
  for (size_t i = 0; i < n; ++i)
    u[i] = char16_t(static_cast<unsigned char>(raw[2 * i]) | (static_cast<unsigned char>(raw[2 * i + 1]) << 8));
  std::string text = cp932::FromUtf16(u.data(), u.size());
  if (Ascii(text) || cp932::Representable(text)) return CString(std::move(text));
  text = WritableText(text);
  // The repaired text is recorded under the name set by the innermost Place, or under an empty one
  // if none is active.
  m_textRepairs.push_back({CString(m_place ? m_place : ""), CString(text)});
  return CString(std::move(text));
}

void CArchive::WriteCount(uint32_t n) {
  // 0xFFFF announces the long form, so a count of exactly 65535 is written in six bytes too.
  if (n < 0xFFFF) {
    *this << WORD(n);
  } else {
    *this << WORD(0xFFFF) << n;
  }
}

uint32_t CArchive::ReadCount() {
  WORD w;
  *this >> w;
  if (w != 0xFFFF) return w;
  uint32_t d;
  *this >> d;
  return d;
}

uint32_t CArchive::MapIndex(const void* key) {
  if (m_nMapCount >= kMaxMapCount) Throw(CArchiveException::badIndex, "too many objects in one archive");
  uint32_t idx = m_nMapCount++;
  // A null key uses up a number without being findable later; WriteClass relies on this, as
  // classes are looked up in m_storeClasses.
  if (key) m_storeMap.emplace(key, idx);
  return idx;
}

void CArchive::ReserveObjects(size_t n) {
  // With room to spare for the objects that follow the counted ones (room
  // never written costs no memory): a list one entry short would be copied
  // whole into one twice its size.
  if (!IsLoading()) return;
  // An object takes at least one byte, so a count above the bytes left is cut down to them. For
  // 8000 objects and a table holding just the null entry, the room is 1 + 8000 + 1000 + 1024 =
  // 10025 entries.
  const size_t counted = std::min<size_t>(n, Remaining());
  const size_t room = m_loadMap.size() + counted + counted / 8 + 1024;
  if (m_loadMap.capacity() >= room) return;
  if (m_loadMapAhead) m_loadMapAhead->Stop();  // before the room moves
  largemem::ReserveLarge(m_loadMap, room);
  // The counted entries' pages made present on another thread while the
  // reader fills them: as many as the bytes left can hold (an object takes
  // at least 16 of them), so that a damaged count costs no memory.
  if (!m_loadMapAhead) m_loadMapAhead = std::make_unique<largemem::Prefault>();
  // Taken after ReserveLarge, which may have moved the table; the range starts at the first unused
  // entry.
  const LoadEntry* from = m_loadMap.data() + m_loadMap.size();
  m_loadMapAhead->Start(from, from + std::min<size_t>(counted, Remaining() / 16));
}

void CArchive::GrowLoadMap() {
  // ReadNewClass and ReadObjectSlot call this before push_back, which then has room and does not
  // move the table under the thread working ahead.
  if (m_loadMap.size() < m_loadMap.capacity()) return;
  if (m_loadMapAhead) m_loadMapAhead->Stop();  // before the room moves
  largemem::ReserveLarge(m_loadMap, m_loadMap.size() + 1);
}

void CArchive::WriteClass(const CRuntimeClass* cls) {
  if (!IsStoring()) Throw(CArchiveException::readOnly, "archive is open for reading");
  if (!cls || cls->m_wSchema == 0xFFFF)
    Throw(CArchiveException::badClass, std::string("class is not serialisable: ") + (cls ? cls->m_lpszClassName : "?"));
  for (const auto& [known, idx] : m_storeClasses) {
    if (known != cls) continue;
    // Class 1 is written as 0x8001. From 0x7FFF on the long form is needed, since 0x8000 | 0x7FFF
    // would be 0xFFFF, the tag of a new class.
    if (idx < kBigObjectTag) {
      *this << WORD(kClassTag | idx);
    } else {
      *this << WORD(kBigObjectTag) << uint32_t(kBigClassTag | idx);
    }
    return;
  }
  size_t len = std::strlen(cls->m_lpszClassName);
  *this << WORD(kNewClassTag) << cls->StoredSchema() << WORD(len);
  Write(cls->m_lpszClassName, len);
  // The class takes its number after its name and before its object, as in ReadNewClass: in a
  // fresh archive the first class is 1 and its first object 2.
  m_storeClasses.emplace_back(cls, MapIndex(nullptr));
}

void CArchive::WriteObject(const CObject* obj) { WriteObjectAs(obj, true); }

void CArchive::WriteOwnedObject(const CObject* obj) { WriteObjectAs(obj, false); }

void CArchive::WriteObjectAs(const CObject* obj, bool remember) {
  if (!IsStoring()) Throw(CArchiveException::readOnly, "archive is open for reading");
  if (!obj) {
    *this << WORD(kNullTag);
    return;
  }
  // An address seen before is written as its number alone. One written through WriteOwnedObject is
  // not found here, so writing it again would store a second copy.
  auto it = m_storeMap.find(obj);
  if (it != m_storeMap.end()) {
    uint32_t idx = it->second;
    if (idx < kBigObjectTag) {
      *this << WORD(idx);
    } else {
      *this << WORD(kBigObjectTag) << idx;
    }
    return;
  }
  // What is written must be readable: the reader refuses deeper nesting.
  if (m_nDepth >= MAX_NESTING) Throw(CArchiveException::badData, "objects nested too deeply to be saved");
  // The class goes first, then the object's number, then its contents, so that nested objects get
  // higher numbers; ReadObjectSlot fills its table in the same order.
  WriteClass(obj->GetRuntimeClass());
  // The object takes its number in any case, so that later tags stay the same.
  MapIndex(remember ? obj : nullptr);
  ++m_nDepth;
  try {
    // Serialize works in both directions and so is not const, though storing calls it on a const
    // object.
    const_cast<CObject*>(obj)->Serialize(*this);
  } catch (...) {
    --m_nDepth;
    throw;
  }
  --m_nDepth;
}

const CRuntimeClass* CArchive::ReadNewClass(UINT* schema) {
  WORD wSchema, len;
  *this >> wSchema >> len;
  // Checked before the name is allocated and read, so a damaged length goes no further.
  if (len == 0 || len > kMaxClassName) Throw(CArchiveException::badClass, "bad class name in archive");
  std::string name(len, '\0');
  Read(name.data(), len);
  const CRuntimeClass* cls = CRuntimeClass::FromName(name);
  if (!cls) Throw(CArchiveException::badClass, "unknown class in archive: " + name);
  bool versionable = (cls->m_wSchema & VERSIONABLE_SCHEMA) != 0;
  // A versionable class also accepts older data: at schema 3 it reads 0 to 3, while any other
  // class reads 3 alone.
  if (versionable ? wSchema > cls->StoredSchema() : wSchema != cls->StoredSchema())
    Throw(CArchiveException::badSchema, "unsupported schema of class " + name);
  if (m_loadMap.size() >= kMaxMapCount) Throw(CArchiveException::badIndex, "too many objects in one archive");
  GrowLoadMap();
  m_loadMap.push_back({cls, nullptr, wSchema});
  if (schema) *schema = wSchema;
  return cls;
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, UINT* schema) {
  if (!IsLoading()) Throw(CArchiveException::writeOnly, "archive is open for writing");
  WORD tag;
  *this >> tag;
  const CRuntimeClass* cls = nullptr;
  UINT wSchema = 0;
  if (tag == kNewClassTag) {
    cls = ReadNewClass(&wSchema);
  } else {
    uint32_t idx;
    if (tag == kBigObjectTag) {
      *this >> idx;
      if (!(idx & kBigClassTag)) Throw(CArchiveException::badClass, "object tag where a class was expected");
      idx &= ~kBigClassTag;
    } else {
      if (!(tag & kClassTag)) Throw(CArchiveException::badClass, "object tag where a class was expected");
      idx = tag & ~kClassTag;
    }
    // Entries of objects have no cls, so an index that names an object is refused along with null
    // and numbers not yet given out.
    if (idx == 0 || idx >= m_loadMap.size() || !m_loadMap[idx].cls)
      Throw(CArchiveException::badIndex, "bad class index in archive");
    cls = m_loadMap[idx].cls;
    wSchema = m_loadMap[idx].schema;  // later objects of a class share the schema read with it
  }
  if (expected && !cls->IsDerivedFrom(expected))
    Throw(CArchiveException::badClass, std::string("unexpected class in archive: ") + cls->m_lpszClassName);
  if (schema) *schema = wSchema;
  return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected) {
  uint32_t slot = 0;
  return ReadObjectSlot(expected, slot);
}

CObject* CArchive::ReadOwnedObject(const CRuntimeClass* expected) {
  uint32_t slot = 0;
  CObject* obj = ReadObjectSlot(expected, slot);
  if (!obj) return nullptr;
  // The entry is looked up only after the read, because nested objects may have moved the table. A
  // new object and a back-reference both pass here, so whoever takes the object first becomes its
  // owner.
  LoadEntry& e = m_loadMap[slot];
  if (e.owned) Throw(CArchiveException::badData, "object with two owners in archive");
  e.owned = true;
  return obj;
}

CObject* CArchive::ReadObjectSlot(const CRuntimeClass* expected, uint32_t& slot) {
  if (!IsLoading()) Throw(CArchiveException::writeOnly, "archive is open for writing");
  slot = 0;
  WORD tag;
  *this >> tag;
  uint32_t obTag;
  if (tag == kBigObjectTag) {
    *this >> obTag;
  } else {
    // Widens a short tag to the 32-bit form, so that one test serves both: 0x8005 becomes
    // 0x80000005 and 5 stays 5. The new-class tag 0xFFFF also gets the class bit and so passes the
    // reference branch below.
    obTag = (uint32_t(tag & kClassTag) << 16) | (tag & ~kClassTag);
  }
  if (!(obTag & kBigClassTag)) {
    // Null or an object read earlier.  Only a finished object may be named
    // again: naming one still being read (itself or an enclosing object)
    // would make a cycle.
    if (obTag == 0) return nullptr;
    // A number that belongs to a class has no obj and is refused here, as is an object whose
    // reading failed.
    if (obTag >= m_loadMap.size() || !m_loadMap[obTag].obj)
      Throw(CArchiveException::badIndex, "bad object reference in archive");
    if (!m_loadMap[obTag].finished) Throw(CArchiveException::badData, "reference to an object still being read");
    CObject* obj = m_loadMap[obTag].obj;
    if (expected && !obj->IsKindOf(expected))
      Throw(CArchiveException::badClass, "object reference of an unexpected class");
    slot = obTag;
    return obj;
  }
  const CRuntimeClass* cls = nullptr;
  UINT wSchema = 0;
  if (tag == kNewClassTag) {
    cls = ReadNewClass(&wSchema);
  } else {
    uint32_t idx = obTag & ~kBigClassTag;
    if (idx == 0 || idx >= m_loadMap.size() || !m_loadMap[idx].cls)
      Throw(CArchiveException::badIndex, "bad class index in archive");
    cls = m_loadMap[idx].cls;
    wSchema = m_loadMap[idx].schema;  // later objects of a class share the schema read with it
  }
  // Class, nesting and budget are all checked before CreateObject, so a refusal has nothing to
  // free.
  if (expected && !cls->IsDerivedFrom(expected))
    Throw(CArchiveException::badClass, std::string("unexpected class in archive: ") + cls->m_lpszClassName);
  if (m_nDepth >= MAX_NESTING) Throw(CArchiveException::badData, "objects nested too deeply in archive");
  if (m_nObjectBudget == 0) Throw(CArchiveException::badData, "too many objects in one archive");
  if (m_loadMap.size() >= kMaxMapCount) Throw(CArchiveException::badIndex, "too many objects in one archive");
  // The list grows in huge pages (a drawing of a million strokes holds
  // millions of objects); room is made before the object exists.
  GrowLoadMap();
  CObject* obj = cls->CreateObject();
  if (!obj) Throw(CArchiveException::badClass, std::string("class cannot be created: ") + cls->m_lpszClassName);
  --m_nObjectBudget;
  // The object enters the table before its contents are read, to match the writer's numbering. It
  // is reached by slot afterwards, not by reference, since nested reads may move the table.
  slot = uint32_t(m_loadMap.size());
  m_loadMap.push_back({nullptr, obj, 0});
  // A nested object sets its own schema, so the enclosing object's value is put back on both ways
  // out.
  UINT saved = m_nObjectSchema;
  m_nObjectSchema = wSchema;
  ++m_nDepth;
  try {
    obj->Serialize(*this);
  } catch (...) {
    --m_nDepth;
    // The entry is emptied before the object is deleted, so that the table keeps no dangling
    // pointer.
    m_loadMap[slot].obj = nullptr;
    delete obj;
    m_nObjectSchema = saved;
    throw;
  }
  --m_nDepth;
  m_nObjectSchema = saved;
  // From here on back-references may name the object.
  m_loadMap[slot].finished = true;
  return obj;
}
