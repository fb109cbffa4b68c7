/*
 * Shows a list of strokes as a small picture and writes strokes, picture and extent to a file.
 * BuildPreview runs once, on opening, and leaves behind the picture and the extent m_lo to m_hi;
 * OnRegister only picks the path and name; OnOK then passes all of these to partfile::Write. The
 * list is borrowed and may be null, as may the parent view, and both cases are handled on the way.
 */
#include "commands/parts/savepart.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/partfile.h"
#include "framework/viewlink.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/dc.h"

namespace {
// Brings paths to forward slashes, so that the searches for '/' in OnRegister find the folder part
// of a path written with backslashes too.
CString Normalised(const CString& path) {
  std::string s = path.str();
  std::replace(s.begin(), s.end(), '\\', '/');
  return CString(s);
}
}  // namespace

void CSavePartPreview::DrawItem(CDC& dc, const CRect& rect, int, UINT) {
  dc.FillSolidRect(rect, RGB(0, 0, 0));
  const CDib& dib = m_owner.GetPicture();
  if (!dib.IsEmpty()) dc.StretchPicture(rect.left, rect.top, rect.Width(), rect.Height(), dib.GetBytes());
}

CSavePart::CSavePart(CMyObList* list, IVuxView* parent, const CString& path, const CString& title,
                     const CString& extension)
    : CDialog(IDD), m_pList(list), m_pParent(parent), m_strPath(path), m_strExt(extension), m_strTitle(title) {}

CSavePart::~CSavePart() {
  // The control is detached while its object still exists; the unique_ptr frees it only after this
  // body.
  if (m_preview) m_preview->UnsubclassWindow();
}

DialogTemplate CSavePart::Template() const {
  // The resource's caption "****の登録" gives way to the caller's title.
  return DialogTemplate(m_strTitle.IsEmpty() ? CString("****の登録") : m_strTitle, 222, 150)
      .Custom(IDC_PREVIEW, 7, 7, 160, 111)
      .Static("名称", 7, 126, 20, 8)
      .Edit(IDC_NAME, 30, 124, 137, 14, CS_READONLY)
      .Button(IDC_REGISTER, "登録", 171, 124, 44, 14)
      .DefButton(IDOK, "OK", 171, 7, 44, 14)
      .Button(IDCANCEL, "ｷｬﾝｾﾙ", 171, 24, 44, 14);
}

void CSavePart::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_NAME, m_strName);
  DDV_MaxChars(pDX, m_strName, 255);
}

BOOL CSavePart::OnInitDialog() {
  SetWindowText(m_strTitle);
  // Built before the preview control is attached, so the picture exists by the time DrawItem can
  // ask for it.
  BuildPreview();
  m_preview = std::make_unique<CSavePartPreview>(*this);
  m_preview->SubclassDlgItem(IDC_PREVIEW, this);
  return CDialog::OnInitDialog();
}

// The name field is read-only, so OK stays disabled until OnRegister has put a file name there.
void CSavePart::UpdateEnabling() { EnableControl(IDOK, !GetDlgItemText(IDC_NAME).IsEmpty()); }

// The extent of the strokes as handed over (for a pattern: the rectangle's
// box), the transform that fits it into the picture at 90 %, then the
// picture: black, a pattern's rectangle dotted grey, the strokes in the
// colours of a black background.
void CSavePart::BuildPreview() {
  // Must not run twice: for a pattern each run takes the first stroke out of the list, and a
  // second one would remove and delete a stroke of the pattern itself. OnOK calls it again and
  // relies on this flag.
  if (!m_bPreviewPending) return;
  m_bPreviewPending = false;
  const int w = kPreviewWidth, h = kPreviewHeight;
  CDC mem;
  mem.CreateImage(w, h, RGB(0, 0, 0));
  if (!m_pList) {
    m_dib.CreateFromDC(mem, w, h);
    return;
  }
  // Measured before the pattern's rectangle is removed below, so the stored extent still includes
  // it.
  if (m_pList->SetMinMax()) {
    m_pList->GetMinMax(m_lo, m_hi);
  } else {
    m_lo = m_hi = CDPoint();
  }
  const double width = std::abs(m_hi.x - m_lo.x), height = std::abs(m_hi.y - m_lo.y);
  double factor = 1.0;
  // The smaller ratio makes both directions fit. An extent of 100 by 50 gives min(2.4, 3.6) = 2.4,
  // and with the 0.9 below 2.16 pixels per unit, a picture of 216 by 108. A flat extent uses its
  // one nonzero side; a single point keeps 1.
  if (width > 0 && height > 0) factor = std::min(w / width, h / height);
  else if (width > 0) factor = w / width;
  else if (height > 0) factor = h / height;
  m_viewInfo.SetClientSize(w, h);
  m_viewInfo.SetCenter(CDPoint(0, 0));
  m_viewInfo.SetZoomFactor(0.9 * factor);
  m_viewInfo.SetLTypeArrays(m_pParent ? m_pParent->GetLTypeArray() : nullptr);

  const BOOL symbols = CStroke::IsDrawSymbol();
  CStroke::SetDrawSymbol(0);
  m_pList->SetStop(0);
  if (m_strExt == "hat" && m_pList->GetCount() > 0) {
    // The pattern's bounding rectangle: drawn as a frame, not stored.
    CStroke* frame = m_pList->RemoveAt(0);
    CDPoint lo, hi;
    if (frame) {
      std::vector<std::vector<CDPoint>> locus;
      frame->GetLocus(locus);
      // Starts inverted, so that the first point sets both corners; a locus without points leaves
      // lo above hi and no frame is drawn.
      lo = CDPoint(1e300, 1e300);
      hi = CDPoint(-1e300, -1e300);
      for (const auto& l : locus)
        for (const CDPoint& p : l) {
          lo = CDPoint(std::min(lo.x, p.x), std::min(lo.y, p.y));
          hi = CDPoint(std::max(hi.x, p.x), std::max(hi.y, p.y));
        }
      delete frame;
      if (lo.x <= hi.x && lo.y <= hi.y) {
        const CPoint a = m_viewInfo.PapToView(lo), b = m_viewInfo.PapToView(hi);
        CPen dotted(PS_DOT, 1, RGB(64, 64, 64));
        CPen* oldPen = mem.SelectObject(&dotted);
        CGdiObject* oldBrush = mem.SelectStockObject(NULL_BRUSH);
        mem.SetBkMode(TRANSPARENT);
        // Minimum and maximum are taken again because the view may turn an axis round. The + 1 is
        // there because Rectangle leaves out the right and bottom edges.
        mem.Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1);
        // The dotted pen is local to this block and has to leave the DC before it is destroyed.
        mem.SelectObject(oldPen);
        if (oldBrush && oldBrush->GetKind() == CGdiObject::Kind::Brush) mem.SelectObject(static_cast<CBrush*>(oldBrush));
      }
    }
  }
  // This colour flag and the symbol flag above are static, shared by all strokes, so the old
  // values are put back after drawing.
  const BOOL reverse = CStroke::bReverseColor;
  CStroke::bReverseColor = TRUE;
  m_pList->Draw(&mem, &m_viewInfo, CDPoint(), 0, 0);
  CStroke::bReverseColor = reverse;
  CStroke::SetDrawSymbol(symbols);
  m_pList->SetStop(1);
  m_dib.CreateFromDC(mem, w, h);
}

bool CSavePart::OnCommand(UINT id, Notify code) {
  if (id == IDC_REGISTER && code == Notify::Clicked) {
    OnRegister();
    return true;
  }
  return false;
}

void CSavePart::OnRegister() {
  FileDialogRequest req;
  req.open = false;
  req.confirmOverwrite = true;
  req.defaultExt = m_strExt;
  req.initialName = "*." + m_strExt;
  const CString path = Normalised(m_strPath);
  const int sep = path.ReverseFind('/');
  // For "部品\" the path becomes "部品/" and the folder "部品".
  req.initialDir = sep >= 0 ? path.Left(sep) : CString();
  req.filter = m_strExt == "zrp" ? "部品ﾌｧｲﾙ (*.zrp)|*.zrp|全てのﾌｧｲﾙ(*.*)|*.*||"
                                 : "ﾊｯﾁﾊﾟﾀｰﾝﾌｧｲﾙ (*.hat)|*.hat|全てのﾌｧｲﾙ(*.*)|*.*||";
  CString chosen;
  // Cancelling leaves the earlier name and path as they were.
  if (!PromptFileName(req, chosen)) return;
  chosen = Normalised(chosen);
  const int at = chosen.ReverseFind('/');
  m_strName = at >= 0 ? chosen.Mid(at + 1) : chosen;
  m_strPath = chosen;
  SetDlgItemText(IDC_NAME, m_strName);
}

void CSavePart::OnOK() {
  if (!UpdateData(TRUE)) return;
  if (m_strName.IsEmpty()) return;
  // Has to come before the write, which needs the picture, the extent and a pattern list already
  // without its rectangle.
  BuildPreview();
  CString error;
  static const CMyObList kEmpty;
  if (!partfile::Write(m_strPath, m_dib, m_lo, m_hi, m_pList ? *m_pList : kEmpty,
                       m_pParent ? m_pParent->GetLTypeArray() : nullptr,
                       m_pParent ? m_pParent->GetLayerActivation() : nullptr, error)) {
    MessageBox("ファイルに書き込めませんでした。\n" + m_strPath + "\n" + error, CString(), MB_OK | MB_ICONEXCLAMATION);
    // The dialog stays open after a failed write, so another file can be chosen.
    return;
  }
  EndDialog(IDOK);
}

namespace {
// The comma expression runs RegisterDialog during static initialisation and yields true. The
// factory passes a null list and view, so the methods above must go on accepting both.
[[maybe_unused]] const bool registered = (RegisterDialog("CSavePart",
                                                         [] {
                                                           return std::unique_ptr<CDialog>(new CSavePart(
                                                               nullptr, nullptr, "部品\\", "部品の登録", "zrp"));
                                                         }),
                                          true);
}  // namespace
