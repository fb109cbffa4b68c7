#pragma once
// CSavePart (dialog 165): writes a part file (".zrp") or a hatch-pattern
// file (".hat") of a list of strokes already centred on the paper origin,
// with a preview picture.  "登録" chooses the file; OK writes it (through a
// temporary file renamed over the target) and ends the dialog.
//
// The preview is built when the dialog opens, whether or not it is ever
// painted: for a pattern the list's first stroke (the bounding rectangle)
// is taken out of the list and deleted then, so it never reaches the file;
// its box is the stored extent.  The caller keeps the list and frees what
// is left in it.
#include <memory>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/strokes/dib.h"
#include "interfaces/win/dialog.h"

class IVuxView;
class CMyObList;
class CSavePart;

// The preview control: draws the picture the file gets.
class CSavePartPreview : public CSubclassedControl {
 public:
  explicit CSavePartPreview(CSavePart& owner) : m_owner(owner) {}
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;

 private:
  CSavePart& m_owner;
};

class CSavePart : public CDialog {
 public:
  enum : UINT { IDD = 165, IDC_NAME = 213, IDC_PREVIEW = 1056, IDC_REGISTER = 1077 };
  // The picture's size in pixels (the preview control's client size).
  static constexpr int kPreviewWidth = 240;
  static constexpr int kPreviewHeight = 180;

  // list: strokes centred on the origin (borrowed); parent: the view whose
  // line types and layers the file carries (may be null); path: the last
  // file used; extension "zrp" or "hat".
  CSavePart(CMyObList* list, IVuxView* parent, const CString& path, const CString& title, const CString& extension);
  ~CSavePart() override;

  DialogTemplate Template() const override;

  // After IDOK: the file written.
  const CString& GetPath() const { return m_strPath; }
  const CString& GetName() const { return m_strName; }
  const CDib& GetPicture() const { return m_dib; }
  CDPoint GetExtentMin() const { return m_lo; }
  CDPoint GetExtentMax() const { return m_hi; }
  const CViewInfo& GetPreviewView() const { return m_viewInfo; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void UpdateEnabling() override;
  void OnOK() override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void BuildPreview();
  void OnRegister();

  CMyObList* m_pList;
  IVuxView* m_pParent;
  CString m_strName;
  CString m_strPath;
  CString m_strExt;
  CString m_strTitle;
  CViewInfo m_viewInfo;
  CDib m_dib;
  CDPoint m_lo, m_hi;
  bool m_bPreviewPending = true;
  std::unique_ptr<CSavePartPreview> m_preview;
};
