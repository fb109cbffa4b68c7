#pragma once
// Embedded objects of a drawing.  An item is placed on the paper by two
// paper corners, so that it follows zoom and scrolling; its object data stay
// in a sub-storage of the drawing's compound file ("Embedding <n>"), which
// is written back byte for byte when the drawing is saved.  Without an
// object server on this system an item is shown by the picture its storage
// caches when that is a bitmap or an enhanced metafile, else by a framed
// placeholder with the object's type name; it can be moved, resized and
// deleted.
//
// Archive layout of an item (class "CVuxWinCntrItem", schema 0):
//   client state: item number (uint32, names the sub-storage), draw aspect
//   (uint16, 1 = content), item type (uint16: 1 linked, 2 embedded,
//   3 static); then the rectangle in view units (left, top, right, bottom:
//   int32) and the two paper corners (x, y, x, y: doubles).
#include <cstdint>
#include <memory>
#include <string>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"
#include "interfaces/win/wintypes.h"

class CDC;
class CViewInfo;
class CVuxWinDoc;
struct CompoundEntry;

// The presentation an object's storage caches ("\x02OlePres000"): its kind,
// its extent in HIMETRIC and the picture's bytes.
struct OlePresentation {
  enum Kind { kNone, kBitmap, kMetafile, kEnhMetafile };
  Kind kind = kNone;
  int32_t widthHimetric = 0;
  int32_t heightHimetric = 0;
  std::string data;  // a BMP file (bitmap), WMF or EMF records
};

// Reads the presentation stream of an object's storage; false (and `out`
// empty) when the stream is missing, damaged or of a kind not shown.
bool ReadOlePresentation(const std::string& stream, OlePresentation& out);
// The user type name of an object ("\x01CompObj"); empty when there is none.
CString ReadOleUserType(const std::string& stream);

class CVuxWinCntrItem : public CObject {
  DECLARE_SERIAL(CVuxWinCntrItem)

 public:
  enum ItemType : uint16_t { OT_LINK = 1, OT_EMBEDDED = 2, OT_STATIC = 3 };
  // Notification codes of OnChange.
  enum Notification { OLE_CHANGED = 0, OLE_SAVED = 1, OLE_CLOSED = 2, OLE_RENAMED = 3, OLE_CHANGED_STATE = 4,
                      OLE_CHANGED_ASPECT = 5 };

  explicit CVuxWinCntrItem(CVuxWinDoc* doc = nullptr);
  ~CVuxWinCntrItem() override;
  CVuxWinCntrItem(const CVuxWinCntrItem&) = delete;
  CVuxWinCntrItem& operator=(const CVuxWinCntrItem&) = delete;

  CVuxWinDoc* GetDocument() const { return m_pDocument; }
  void SetDocument(CVuxWinDoc* doc) { m_pDocument = doc; }

  // The sub-storage holding the object: "Embedding <n>".
  CString GetStorageName() const;
  uint32_t GetItemNumber() const { return m_dwItemNumber; }
  void SetItemNumber(uint32_t n) { m_dwItemNumber = n; }
  int GetItemType() const { return m_nItemType; }

  // Takes what the object's storage says about it (its type name and cached
  // picture); null: the storage is missing.
  void LoadFromStorage(const CompoundEntry* storage);
  const CString& GetTypeName() const { return m_typeName; }
  const OlePresentation& GetPresentation() const { return m_presentation; }
  bool HasStorage() const { return m_bHasStorage; }

  // The rectangle in view units, and its paper corners.
  CRect m_rect{10, 10, 50, 50};
  const CDPoint& GetPaper1() const { return *m_pPaper1; }
  const CDPoint& GetPaper2() const { return *m_pPaper2; }
  void SetPaperCorners(const CDPoint& p1, const CDPoint& p2);
  // The corners from the rectangle (an empty one counts as (10, 10)-(210, 210)).
  void SyncPaperCorners(const CViewInfo& info);
  // The rectangle in view units from the corners.
  CRect GetViewRect(const CViewInfo& info) const;

  // The document's views repaint the item.
  void InvalidateItem();
  // The object's cached extent as the item's size on the screen (96 pixels
  // an inch): true when there is an extent; the rectangle grows or shrinks
  // from its top-left corner and the drawing is marked changed when the
  // size differs.
  BOOL UpdateFromExtent();
  void OnChange(int code);
  // The user moved or resized the item to `rect` (view units) in a view
  // with transform `info`.
  BOOL OnChangeItemPosition(const CRect& rect, const CViewInfo& info);
  CRect OnGetItemPosition() const { return m_rect; }

  // Draws the item into `rect`: its cached picture, else a frame with its
  // type name.
  void Draw(CDC* dc, const CRect& rect) const;

  void Serialize(CArchive& ar) override;

 private:
  CVuxWinDoc* m_pDocument = nullptr;
  // The client state kept in the archive.
  uint32_t m_dwItemNumber = 0;
  uint16_t m_nDrawAspect = 1;
  uint16_t m_nItemType = OT_EMBEDDED;
  std::unique_ptr<CDPoint> m_pPaper1;
  std::unique_ptr<CDPoint> m_pPaper2;
  // Taken from the storage when the drawing is read.
  CString m_typeName;
  OlePresentation m_presentation;
  bool m_bHasStorage = false;
};
