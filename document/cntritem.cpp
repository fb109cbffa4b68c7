/*
 * Reads an embedded object's type name and cached picture out of its storage, keeps its place and
 * draws it. LoadFromStorage fills the name and the presentation through a bounds-checked reader;
 * Draw shows a bitmap or an enhanced metafile from them and otherwise a labelled frame. The place
 * is held as a rectangle in view units and as two paper corners: OnChangeItemPosition sets both,
 * and GetViewRect derives a rectangle from the corners for a given view. Serialize carries the
 * number, kind and place but not the picture, so an item read from an archive still needs
 * LoadFromStorage.
 */
#include "document/cntritem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/emfplayer.h"
#include "document/vuxwindoc.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/dc.h"

IMPLEMENT_SERIAL(CVuxWinCntrItem, CObject, 0)

namespace {

constexpr uint32_t CF_METAFILEPICT = 3;
constexpr uint32_t CF_DIB = 8;
constexpr uint32_t CF_ENHMETAFILE = 14;
constexpr int kPixelsPerInch = 96;
constexpr double kHimetricPerInch = 2540.0;

// Little-endian reading that never goes past the bytes it has.
class Reader {
 public:
  explicit Reader(const std::string& s) : m_s(s) {}
  bool U32(uint32_t& v) {
    // m_pos never passes the size, so the subtraction cannot wrap; comparing what remains, not
    // m_pos plus a length, keeps a huge length from overflowing.
    if (m_s.size() - m_pos < 4) return false;
    std::memcpy(&v, m_s.data() + m_pos, 4);
    m_pos += 4;
    return true;
  }
  bool I32(int32_t& v) {
    uint32_t u = 0;
    if (!U32(u)) return false;
    v = int32_t(u);
    return true;
  }
  bool Skip(size_t n) {
    if (m_s.size() - m_pos < n) return false;
    m_pos += n;
    return true;
  }
  bool Bytes(size_t n, std::string& out) {
    if (m_s.size() - m_pos < n) return false;
    out.assign(m_s, m_pos, n);
    m_pos += n;
    return true;
  }

 private:
  // Held by reference: the stream's bytes must outlive the reader.
  const std::string& m_s;
  size_t m_pos = 0;
};

// A clipboard format as OLE streams write it: none (0), a standard format
// (-1 or -2, then its number), or a name of that many bytes.
bool ReadClipboardFormat(Reader& r, uint32_t& format) {
  uint32_t marker = 0;
  if (!r.U32(marker)) return false;
  format = 0;
  if (marker == 0) return true;
  if (marker == 0xFFFFFFFFu || marker == 0xFFFFFFFEu) return r.U32(format);
  // The format stays 0 here, which ReadOlePresentation then refuses as unknown.
  return r.Skip(marker);  // a registered format by name: not one we show
}

// A BMP file around a packed DIB (header, colour table, bits).
bool DibToBmp(const std::string& dib, std::string& bmp) {
  if (dib.size() < 40) return false;
  uint32_t headerSize = 0;
  std::memcpy(&headerSize, dib.data(), 4);
  // The fields read below lie within the first 40 bytes, so a shorter header form is refused.
  if (headerSize < 40 || headerSize > dib.size()) return false;
  uint16_t bits = 0;
  uint32_t compression = 0, used = 0;
  std::memcpy(&bits, dib.data() + 14, 2);
  std::memcpy(&compression, dib.data() + 16, 4);
  std::memcpy(&used, dib.data() + 32, 4);
  // A zero count means the full table of the depth: 8 bits give 256 entries, 24 bits give none.
  uint64_t colours = used != 0 ? used : (bits <= 8 ? (uint64_t(1) << bits) : 0);
  // With the 40-byte header the three colour masks of 4 bytes each follow it; longer headers hold
  // them inside.
  uint64_t masks = (compression == 3 && headerSize == 40) ? 12 : 0;  // BI_BITFIELDS
  // Where the pixels begin, counted from the start of the file: 14 + 40 = 54 for a plain 24-bit
  // picture, 14 + 40 + 1024 = 1078 for one of 8 bits with a full table. The sum is 64 bits wide so
  // that a huge colour count cannot wrap past the check below.
  const uint64_t offset = 14 + uint64_t(headerSize) + masks + colours * 4;
  if (offset > 14 + uint64_t(dib.size())) return false;
  const uint32_t fileSize = uint32_t(14 + dib.size());
  bmp.assign("BM");
  auto put32 = [&bmp](uint32_t v) { bmp.append(reinterpret_cast<const char*>(&v), 4); };
  put32(fileSize);
  // The two reserved 16-bit fields of the file header, written as one zero.
  put32(0);
  put32(uint32_t(offset));
  bmp += dib;
  return true;
}

}  // namespace

bool ReadOlePresentation(const std::string& stream, OlePresentation& out) {
  out = OlePresentation();
  Reader r(stream);
  uint32_t format = 0, targetSize = 0, aspect = 0, lindex = 0, advf = 0, reserved = 0, size = 0;
  int32_t width = 0, height = 0;
  if (!ReadClipboardFormat(r, format) || !r.U32(targetSize)) return false;
  // The target device: its size counts the size field itself.
  if (targetSize < 4 || !r.Skip(targetSize - 4)) return false;
  if (!r.U32(aspect) || !r.U32(lindex) || !r.U32(advf) || !r.U32(reserved) || !r.I32(width) || !r.I32(height) ||
      !r.U32(size))
    return false;
  std::string data;
  // The size is checked against the bytes left before anything is copied, so a false size cannot
  // cause a large allocation.
  if (!r.Bytes(size, data)) return false;
  // Filled aside and moved to out only at the end, so that a refused picture leaves out empty.
  OlePresentation p;
  p.widthHimetric = width;
  p.heightHimetric = height;
  switch (format) {
    case CF_DIB:
      if (!DibToBmp(data, p.data)) return false;
      p.kind = OlePresentation::kBitmap;
      break;
    case CF_METAFILEPICT:
      p.kind = OlePresentation::kMetafile;
      p.data = std::move(data);
      break;
    case CF_ENHMETAFILE:
      p.kind = OlePresentation::kEnhMetafile;
      p.data = std::move(data);
      break;
    default: return false;
  }
  out = std::move(p);
  return true;
}

CString ReadOleUserType(const std::string& stream) {
  Reader r(stream);
  uint32_t length = 0;
  std::string text;
  // A 28-byte header, then the user type as a length-prefixed string.
  if (!r.Skip(28) || !r.U32(length) || length == 0 || length > 4096 || !r.Bytes(length, text)) return CString();
  // The counted length may include the terminating zero; the name ends at the first one.
  const size_t end = text.find('\0');
  if (end != std::string::npos) text.resize(end);
  return cp932::FromBytes(text);
}

// Both corners exist from the start and are only assigned through, so the getters can dereference
// them unchecked.
CVuxWinCntrItem::CVuxWinCntrItem(CVuxWinDoc* doc)
    : m_pDocument(doc), m_pPaper1(std::make_unique<CDPoint>(0, 0)), m_pPaper2(std::make_unique<CDPoint>(0, 0)) {}

CVuxWinCntrItem::~CVuxWinCntrItem() = default;

CString CVuxWinCntrItem::GetStorageName() const { return CString::Formatted("Embedding %u", m_dwItemNumber); }

void CVuxWinCntrItem::LoadFromStorage(const CompoundEntry* storage) {
  // Everything taken from an earlier storage is reset first, so a missing storage leaves no old
  // name or picture behind.
  m_bHasStorage = storage && storage->isStorage;
  m_typeName = CString();
  m_presentation = OlePresentation();
  if (!m_bHasStorage) return;
  // The literal is split because "\x01C" would be read as one longer hex escape.
  if (const CompoundEntry* compObj = storage->Find("\x01" "CompObj")) m_typeName = ReadOleUserType(compObj->data);
  // The first presentation that can be shown.
  for (const CompoundEntry& child : storage->children) {
    // rfind from position 0 tests for the prefix, so any number after it matches.
    if (child.isStorage || child.name.rfind("\x02" "OlePres", 0) != 0) continue;
    // A failed read leaves m_presentation empty, so the loop can simply try the next stream.
    if (ReadOlePresentation(child.data, m_presentation)) break;
  }
}

void CVuxWinCntrItem::SetPaperCorners(const CDPoint& p1, const CDPoint& p2) {
  *m_pPaper1 = p1;
  *m_pPaper2 = p2;
}

void CVuxWinCntrItem::SyncPaperCorners(const CViewInfo& info) {
  CRect r = m_rect;
  if (r.IsRectEmpty()) r = CRect(10, 10, 210, 210);
  *m_pPaper1 = info.ViewToPap(r.TopLeft());
  *m_pPaper2 = info.ViewToPap(r.BottomRight());
}

// The result is not normalised: corners stored in swapped order give a negative width or height,
// which Draw turns round for itself.
CRect CVuxWinCntrItem::GetViewRect(const CViewInfo& info) const {
  const CPoint a = info.PapToView(*m_pPaper1);
  const CPoint b = info.PapToView(*m_pPaper2);
  return CRect(a.x, a.y, b.x, b.y);
}

void CVuxWinCntrItem::InvalidateItem() {
  if (m_pDocument) m_pDocument->UpdateAllViews();
}

BOOL CVuxWinCntrItem::UpdateFromExtent() {
  if (m_presentation.kind == OlePresentation::kNone || m_presentation.widthHimetric <= 0 ||
      m_presentation.heightHimetric <= 0)
    return FALSE;
  // 2540 HIMETRIC are one inch and give 96 pixels; 1000 give 37.8, which the added half rounds to
  // 38.
  const int w = int(m_presentation.widthHimetric * kPixelsPerInch / kHimetricPerInch + 0.5);
  const int h = int(m_presentation.heightHimetric * kPixelsPerInch / kHimetricPerInch + 0.5);
  if (w != m_rect.Width() || h != m_rect.Height()) {
    InvalidateItem();
    m_rect.right = m_rect.left + w;
    m_rect.bottom = m_rect.top + h;
    InvalidateItem();
    if (m_pDocument) m_pDocument->SetModifiedFlag(true);
  }
  return TRUE;
}

// Codes for saving, closing and renaming change nothing that is shown and are passed over.
void CVuxWinCntrItem::OnChange(int code) {
  if (code == OLE_CHANGED) {
    InvalidateItem();
    UpdateFromExtent();
  } else if (code == OLE_CHANGED_STATE || code == OLE_CHANGED_ASPECT) {
    InvalidateItem();
  }
}

BOOL CVuxWinCntrItem::OnChangeItemPosition(const CRect& rect, const CViewInfo& info) {
  InvalidateItem();
  m_rect = rect;
  // Normalised before the corners are taken from m_rect, so that a rectangle dragged up or to the
  // left still gives its top-left point as the first corner.
  m_rect.NormalizeRect();
  SyncPaperCorners(info);
  InvalidateItem();
  if (m_pDocument) m_pDocument->SetModifiedFlag(true);
  return TRUE;
}

void CVuxWinCntrItem::Draw(CDC* dc, const CRect& rect) const {
  if (!dc) return;
  CRect r = rect;
  r.NormalizeRect();
  if (r.Width() <= 0 || r.Height() <= 0) return;
  // A bitmap that the device context cannot draw falls through to the labelled frame.
  if (m_presentation.kind == OlePresentation::kBitmap &&
      dc->StretchPicture(r.left, r.top, r.Width(), r.Height(), m_presentation.data))
    return;
  if (m_presentation.kind == OlePresentation::kEnhMetafile) {
    // Pictures draw on white, as the object's program shows them.
    dc->FillSolidRect(r, RGB(255, 255, 255));
    if (PlayEnhMetafile(dc, r, m_presentation.data)) return;
  }
  // No picture to show: a light frame with the object's type name.
  dc->FillSolidRect(r, RGB(236, 236, 236));
  CPen pen(PS_SOLID, 1, RGB(96, 96, 96));
  CPen* oldPen = dc->SelectObject(&pen);
  // Right and bottom lie just outside the rectangle, so the frame runs one pixel inside them; the
  // fifth point closes it.
  const CPoint frame[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1},
                          {r.left, r.top}};
  dc->Polyline(frame, 5);
  // The pen is local and must be out of the device context before it is destroyed.
  dc->SelectObject(oldPen);
  const CString text = !m_typeName.IsEmpty() ? m_typeName
                       : m_bHasStorage       ? CString("OLE オブジェクト")
                                             : CString("OLE オブジェクト (データなし)");
  const COLORREF oldColor = dc->SetTextColor(RGB(0, 0, 0));
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  const UINT oldAlign = dc->SetTextAlign(TA_LEFT | TA_TOP);
  dc->TextOut(r.left + 4, r.top + 4, text);
  dc->SetTextAlign(oldAlign);
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColor);
}

void CVuxWinCntrItem::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << m_dwItemNumber << WORD(m_nDrawAspect) << WORD(m_nItemType);
    // Written as 32-bit values whatever the rectangle's own member type; the reading half below
    // must keep the same order and widths.
    ar << int32_t(m_rect.left) << int32_t(m_rect.top) << int32_t(m_rect.right) << int32_t(m_rect.bottom);
    ar << m_pPaper1->x << m_pPaper1->y << m_pPaper2->x << m_pPaper2->y;
    return;
  }
  WORD aspect = 0, type = 0;
  ar >> m_dwItemNumber >> aspect >> type;
  // Checked before it is stored, so that m_nItemType only ever takes one of the three known kinds
  // from an archive.
  if (type < OT_LINK || type > OT_STATIC) CArchive::Throw(CArchiveException::badData, "embedded object: unknown item type");
  m_nDrawAspect = aspect;
  m_nItemType = type;
  int32_t l = 0, t = 0, r = 0, b = 0;
  ar >> l >> t >> r >> b;
  m_rect = CRect(l, t, r, b);
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  ar >> x1 >> y1 >> x2 >> y2;
  // An infinite or NaN corner would pass into every later conversion to view units, so the item is
  // refused instead.
  for (double v : {x1, y1, x2, y2})
    if (!std::isfinite(v)) CArchive::Throw(CArchiveException::badData, "embedded object: corner out of range");
  SetPaperCorners(CDPoint(x1, y1), CDPoint(x2, y2));
}
