/*
 * Builds one polyline from the points of a chosen text file. Choosing the command runs
 * OnEntryStroke at once: it reads the file whole, lets ReadCoordinateText parse it, converts and
 * checks each point, and passes the finished CLine to HandOverStroke. When that run stops early it
 * posts command 0, after a message if the file's content was refused.
 */
#include "commands/map/com61.h"

#include <memory>
#include <string>
#include <vector>

#include "commands/map/coordfile.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/file_read.h"
#include "interfaces/win/prompter.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 61,
    .className = "CCom61",
    .create = MakeCommand<CCom61>,
    .caption = "CSVから連続線追加",
    .itemId = 32926,
    .strings = {{IDS_COM61_BADFORMAT, "読み込めないファイル形式です。"},
                {IDS_COM61_BLANKLINE, "%d 行目が空の行です。"},
                {IDS_COM61_NOTNUMBER, "%d 行目の座標が有限の数値ではありません。"},
                {IDS_COM61_NOFIRSTY, "%d 行目（最初の座標）に Y の値がありません。"},
                {IDS_COM61_TOOFEW, "連続線にする座標が2点以上ありません。"},
                {IDS_COM61_TOOLARGE, "%d 行目の座標が図面に描ける範囲を超えています。"}},
});

// The text behind id must hold one %d, which takes the 1-based line. IDS_COM61_TOOFEW has no %d
// and is loaded directly instead.
CString Detail(UINT id, int line) {
  CString text;
  text.Format(LoadResString(id).c_str(), line);
  return text;
}

void Refuse(const CString& detail) {
  AfxMessageBox(LoadResString(IDS_COM61_BADFORMAT) + CString("\n") + detail, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

CCom61::CCom61() { m_bContinue = 0; }

CCom61::~CCom61() = default;

void CCom61::OnCommandChoice() { OnEntryStroke(); }

CString CCom61::GetComCaption() { return CString(FindCommand(61)->caption); }

CStroke* CCom61::OnEntryStroke() {
  // Enter or Esc before the posted end arrives must not ask again.
  if (m_bDone) return nullptr;
  // Set before the file dialog opens, so a call that arrives while it is up returns at once as
  // well.
  m_bDone = true;
  IVuxView* view = FindActiveView();
  FileDialogRequest request;
  request.open = true;
  request.defaultExt = "csv";
  request.filter = "CSVﾌｧｲﾙ (*.csv)|*.csv|ﾃｷｽﾄﾌｧｲﾙ (*.txt)|*.txt|全てのﾌｧｲﾙ (*.*)|*.*||";
  CString path;
  std::string bytes;
  // The tests run in this order: without a view no dialog opens, and without a chosen name nothing
  // is read.
  if (!view || !PromptFileName(request, path) || !ReadWholeFile(path, bytes)) {
    PostSetCommand(0);
    return nullptr;
  }

  std::vector<CDPoint> real;
  std::vector<int> lines;
  CoordFileError error;
  if (!ReadCoordinateText(bytes, real, error, &lines)) {
    switch (error.kind) {
      case CoordFileError::BlankLine: Refuse(Detail(IDS_COM61_BLANKLINE, error.line)); break;
      case CoordFileError::NotFinite: Refuse(Detail(IDS_COM61_NOTNUMBER, error.line)); break;
      case CoordFileError::NoFirstY: Refuse(Detail(IDS_COM61_NOFIRSTY, error.line)); break;
      default: Refuse(LoadResString(IDS_COM61_TOOFEW)); break;
    }
    PostSetCommand(0);
    return nullptr;
  }

  // Paper point = origin point + (real - origin value) * 1000 / scale, with
  // the drawing's scale.
  CViewInfo transform = *view->GetViewInfo();
  // The scale is set on the copy taken above. At scale 500 a point 10 m from the origin value
  // lands 10 * 1000 / 500 = 20 from the origin point.
  transform.SetScale(double(view->GetDrawingValue(DV_SCALE)));
  auto line = std::make_unique<CLine>();
  line->Points().reserve(real.size());
  for (size_t i = 0; i < real.size(); ++i) {
    const CDPoint p = transform.RealToPap(real[i]);
    if (!CStroke::ValidCoord(p.x) || !CStroke::ValidCoord(p.y)) {
      Refuse(Detail(IDS_COM61_TOOLARGE, lines[i]));
      PostSetCommand(0);
      return nullptr;
    }
    line->AddPt(p.x, p.y);
  }
  SetViewProperty(*line);
  m_pStroke = std::move(line);
  // The store owns the line from here on.
  SetEnough();
  return HandOverStroke();
}
