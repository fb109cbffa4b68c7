/*
 * Converts a folder of .sfc and .p21 files to .zrv documents, or .zrv documents to one of those
 * two forms, from a modal dialog. Starting a run pulls the controls into the members, lists the
 * inputs, then takes each file through naming, the overwrite question and conversion in a fresh
 * document. The direction (0 to .zrv, 1 to .sfc, 2 to .p21) decides which folder is read, which is
 * written and the extension used. The overwrite answer is shared across the files of one run,
 * while folders and direction outlive the dialog in a static record.
 */
#include "exchange/sxf/sxfconvertall.h"

#include <algorithm>
#include <filesystem>

#include "dialogs/overwritedlg.h"
#include "document/vuxwindoc.h"
#include "exchange/exchangerun.h"
#include "exchange/exportlayers.h"
#include "exchange/sxf/sxfdocument.h"
#include "interfaces/win/prompter.h"

namespace fs = std::filesystem;

namespace {

// The comma operator yields true, so the registration runs as a side effect of initialising this
// constant. Presetting the folders keeps OnInitDialog from filling them from the remembered ones.
[[maybe_unused]] const bool registered = (RegisterDialog("CSxfConvertAllDlg", [] {
  auto dlg = std::make_unique<CSxfConvertAllDlg>();
  dlg->m_drawingFolder = "/home/sekkei/図面";
  dlg->m_sxfFolder = "/home/sekkei/SXF";
  return dlg;
}), true);

// The folders and direction of the last opening, for the next one.
struct Remembered {
  CString drawingFolder, sxfFolder;
  int direction = 0;
};
Remembered& Last() {
  static Remembered r;
  return r;
}

// An empty folder stays empty, since adding a slash would turn it into the root directory; the
// test also guards back(), which needs a non-empty string.
CString WithSeparator(const CString& folder) {
  if (folder.IsEmpty() || folder.str().back() == '/') return folder;
  return folder + "/";
}

// Only s is lowered, so ext must be given in lower case: "A.SFC" matches ".sfc", but nothing
// containing a capital would match ".SFC".
bool EndsWithNoCase(const std::string& s, const char* ext) {
  const size_t n = std::char_traits<char>::length(ext);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != ext[i]) return false;
  return true;
}

class DefaultDocuments : public sxf::IBatchDocuments {
 public:
  std::unique_ptr<CVuxWinDoc> NewDocument() override {
    auto doc = std::make_unique<CVuxWinDoc>();
    doc->OnNewDocument();
    return doc;
  }
};

}  // namespace

sxf::IBatchDocuments& sxf::ProgramDocuments() {
  static DefaultDocuments documents;
  return documents;
}

// The dialog keeps a plain pointer and doesn't own the documents object, so one passed in must
// outlive it. Null selects the program's own, a static that lasts until exit.
CSxfConvertAllDlg::CSxfConvertAllDlg(sxf::IBatchDocuments* documents)
    : CDialog(IDD), m_documents(documents ? documents : &sxf::ProgramDocuments()) {}

DialogTemplate CSxfConvertAllDlg::Template() const {
  return DialogTemplate("SXF一括変換", 300, 186)
      .Group("変換方向", 7, 7, 286, 30)
      .Radio(IDC_DIRECTION, "sfc / p21 → zrv", 15, 19, 80, 10, CS_GROUP)
      .Radio(IDC_DIRECTION_1, "zrv → sfc", 110, 19, 70, 10)
      .Radio(IDC_DIRECTION_2, "zrv → p21", 195, 19, 70, 10)
      .Group("データフォルダ", 7, 42, 286, 88)
      .Static("sfc / p21 フォルダ", 15, 56, 80, 8)
      .Edit(IDC_SXF_FOLDER, 15, 66, 250, 14)
      .Button(IDC_BROWSE_SXF, "・・・", 268, 66, 18, 14)
      .Label(IDC_ARROW_DOWN, "↓", 140, 83, 12, 10, CS_CENTER)
      .Label(IDC_ARROW_UP, "↑", 140, 83, 12, 10, CS_CENTER | CS_HIDDEN)
      .Static("zrv フォルダ", 15, 96, 80, 8)
      .Edit(IDC_DRAWING_FOLDER, 15, 106, 250, 14)
      .Button(IDC_BROWSE_DRAWING, "・・・", 268, 106, 18, 14)
      .Edit(IDC_NOTE, 7, 136, 286, 22, CS_READONLY | CS_MULTILINE)
      .DefButton(IDC_START, "変換開始", 170, 164, 60, 15)
      .Button(IDCANCEL, "閉じる", 233, 164, 60, 15);
}

BOOL CSxfConvertAllDlg::OnInitDialog() {
  // A caller that set either folder keeps all its own values, direction included; the remembered
  // ones are used only when both are empty.
  if (m_drawingFolder.IsEmpty() && m_sxfFolder.IsEmpty()) {
    m_drawingFolder = Last().drawingFolder;
    m_sxfFolder = Last().sxfFolder;
    m_direction = Last().direction;
  }
  const BOOL result = CDialog::OnInitDialog();
  UpdateDirectionDisplay();
  UpdateData(FALSE);
  return result;
}

void CSxfConvertAllDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_DRAWING_FOLDER, m_drawingFolder);
  DDX_Text(pDX, IDC_SXF_FOLDER, m_sxfFolder);
  DDX_Radio(pDX, IDC_DIRECTION, m_direction);
  // Runs for transfers both to and from the controls, so the record follows the latest exchange
  // and not only a completed conversion.
  Last() = Remembered{m_drawingFolder, m_sxfFolder, m_direction};
}

void CSxfConvertAllDlg::UpdateDirectionDisplay() {
  ShowControl(IDC_ARROW_DOWN, m_direction == 0);
  ShowControl(IDC_ARROW_UP, m_direction != 0);
  SetDlgItemText(IDC_NOTE, m_direction == 0   ? ".sfc / .p21 ファイルを .zrv ファイルに変換します"
                           : m_direction == 1 ? ".zrv ファイルを .sfc ファイルに変換します"
                                              : ".zrv ファイルを .p21 ファイルに変換します");
}

bool CSxfConvertAllDlg::OnCommand(UINT id, Notify code) {
  if (code != Notify::Clicked) return false;
  switch (id) {
    case IDC_DIRECTION:
    case IDC_DIRECTION_1:
    case IDC_DIRECTION_2:
      // The members must be refreshed first, because UpdateDirectionDisplay reads m_direction and
      // not the radio buttons.
      UpdateData(TRUE);
      UpdateDirectionDisplay();
      return true;
    case IDC_BROWSE_SXF:
      Browse(m_sxfFolder, "sfc / p21 ファイルのフォルダーを選択してください");
      return true;
    case IDC_BROWSE_DRAWING:
      Browse(m_drawingFolder, "zrv ファイルのフォルダーを選択してください");
      return true;
    case IDC_START:
      OnConvertStart();
      return true;
    default:
      return false;
  }
}

void CSxfConvertAllDlg::Browse(CString& folder, const char* title) {
  // Fetches what was typed before the prompt; otherwise the UpdateData(FALSE) below would
  // overwrite unsaved edits in the other controls with old member values. It also refreshes folder
  // itself, which refers to one of those members.
  UpdateData(TRUE);
  CString chosen;
  if (PromptFolder(title, folder, chosen)) {
    folder = chosen;
    UpdateData(FALSE);
  }
}

std::vector<CString> CSxfConvertAllDlg::ListInputFiles(int direction) const {
  const CString folder = WithSeparator(direction == 0 ? m_sxfFolder : m_drawingFolder);
  std::vector<CString> inputs;
  const std::vector<const char*> patterns =
      direction == 0 ? std::vector<const char*>{".sfc", ".p21"} : std::vector<const char*>{".zrv"};
  // One pass per extension, each sorted because directory order is unspecified: b.sfc, a.p21 and
  // a.sfc come out as a.sfc, b.sfc, a.p21. A folder that can't be read adds no names.
  for (const char* ext : patterns) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(fs::path(folder.str()), ec), end; !ec && it != end; it.increment(ec)) {
      std::error_code typeError;
      if (it->is_directory(typeError)) continue;
      const std::string name = it->path().filename().string();
      if (EndsWithNoCase(name, ext)) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    for (const std::string& n : names) inputs.push_back(folder + CString(n.c_str()));
  }
  return inputs;
}

// Only the last extension is replaced: "/in/plan.v2.sfc" with folder "/out" and direction 0 gives
// "/out/plan.v2.zrv". Inputs a.sfc and a.p21 share the output a.zrv, so the second can meet the
// file written for the first.
CString CSxfConvertAllDlg::MakeOutputName(const CString& input, const CString& folder, int direction) {
  std::string name = input.str();
  const size_t cut = name.find_last_of('/');
  if (cut != std::string::npos) name = name.substr(cut + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  return WithSeparator(folder) + CString(name.c_str()) + (direction == 0 ? ".zrv" : direction == 1 ? ".sfc" : ".p21");
}

int CSxfConvertAllDlg::AskOverwrite(const CString& output) {
  std::error_code ec;
  if (!fs::exists(fs::path(output.str()), ec)) return kOverwrite;
  // Once chosen, this answer is never replaced during the run, as the question below is no longer
  // reached.
  if (answer == kOverwriteAll) return kOverwriteAll;
  CDlgOverwriteMessage question("出力ファイル\n" + output + "\n" + "が既に存在します。上書きしますか？");
  // Closed without one of its buttons: the file is skipped.
  answer = question.DoModal() == IDOK ? question.GetChoice() : kSkip;
  return answer;
}

// Each file gets its own document, so nothing carries over from the one before. Directions 1 and 2
// take the same path; only the extension of output tells them apart.
bool CSxfConvertAllDlg::ConvertOne(const CString& input, const CString& output) {
  std::unique_ptr<CVuxWinDoc> doc = m_documents->NewDocument();
  if (!doc) return false;
  CString error;
  if (m_direction == 0) {
    if (!sxf::ReadSxfFile(*doc, input, error)) return false;
    return doc->OnSaveDocument(output, error);
  }
  if (!doc->OnOpenDocument(input, error)) return false;
  if (!CheckExportLayerNames(*doc)) return false;
  std::vector<CString> warnings;
  return sxf::WriteSxfFile(*doc, output, error, &warnings);
}

void CSxfConvertAllDlg::OnConvertStart() {
  UpdateData(TRUE);
  if (m_drawingFolder.IsEmpty() || m_sxfFolder.IsEmpty()) {
    AfxMessageBox("フォルダを設定してください", MB_OK);
    return;
  }
  const std::vector<CString> inputs = ListInputFiles(m_direction);
  if (inputs.empty()) {
    AfxMessageBox(m_direction == 0 ? ".sxfまたは.p21ファイルがありません" : ".zrvファイルがありません", MB_OK);
    return;
  }
  const CString outFolder = m_direction == 0 ? m_drawingFolder : m_sxfFolder;
  std::error_code ec;
  if (!fs::is_directory(fs::path(outFolder.str()), ec)) {
    // The added slash makes parent_path() return the folder itself: "/out/SXF/" gives "/out/SXF",
    // where "/out/SXF" would give "/out". Only the last level is created, so its parent must
    // exist; the second is_directory test decides whether that worked.
    fs::path p(WithSeparator(outFolder).str());
    fs::create_directory(p.parent_path(), ec);
    if (!fs::is_directory(p.parent_path(), ec)) {
      AfxMessageBox(m_direction == 0
                        ? "zrv 出力先フォルダが存在しません。既存の出力先フォルダを設定してください。"
                        : "SXF 出力先フォルダが存在しません。既存の出力先フォルダを設定してください。",
                    MB_OK);
      return;
    }
  }
  AfxMessageBox("ファイルの一括変換を開始します", MB_OK);
  if (onCommandState) onCommandState(1);
  // The earlier setting is saved and put back after the loop, so no return may be added in between
  // without restoring it and sending onCommandState(0).
  const bool suppressed = CVuxWinDoc::IsTemplateChooserSuppressed();
  CVuxWinDoc::SetTemplateChooserSuppressed(true);
  // Forgets an "overwrite all" from an earlier run of the same dialog.
  answer = kNone;
  m_converted = 0;
  m_failed.clear();
  for (const CString& input : inputs) {
    const CString output = MakeOutputName(input, outFolder, m_direction);
    const int a = AskOverwrite(output);
    // Skipped files count neither as converted nor as failed. Aborting leaves the loop, yet the
    // cleanup and the summary still follow.
    if (a == kSkip) continue;
    if (a == kAbort) break;
    if (ConvertOne(input, output))
      ++m_converted;
    else
      m_failed.push_back(input);
  }
  CVuxWinDoc::SetTemplateChooserSuppressed(suppressed);
  if (onCommandState) onCommandState(0);
  CString text = CString::Formatted("%d個のファイルを変換しました", m_converted);
  if (!m_failed.empty()) {
    text += "\n" + CString::Formatted("%d個のファイルは変換できませんでした:", int(m_failed.size()));
    for (const CString& f : m_failed) text += "\n" + f;
  }
  AfxMessageBox(text, MB_OK);
}

void sxf::RunSxfConvertAll(IExchangeHost& host) {
  CSxfConvertAllDlg dlg;
  // Capturing host by reference is sound because DoModal returns before this function does.
  dlg.onCommandState = [&host](int running) { host.CommandState(running); };
  dlg.DoModal();
}
