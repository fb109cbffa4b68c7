#pragma once
// "SXF一括変換" (dialog 259): every SXF file of one folder (".sfc" ones
// first, then ".p21") into drawings (".zrv") in another, or every drawing of
// that folder into ".sfc" or ".p21" files.
//
// Each file is converted in a drawing of its own that the run makes and
// drops again (no window is shown for it).  A file whose reading, saving or
// writing fails leaves no output and is named at the end; an existing output
// is handled by the overwrite question (skip, overwrite, overwrite all,
// stop; closing the question skips the file).
#include <functional>
#include <memory>
#include <vector>

#include "interfaces/win/dialog.h"

class CVuxWinDoc;
class IExchangeHost;

namespace sxf {

// Where the run gets its drawings from.
class IBatchDocuments {
 public:
  virtual ~IBatchDocuments() = default;
  // A new, empty drawing for one conversion, or null when none can be made.
  virtual std::unique_ptr<CVuxWinDoc> NewDocument() = 0;
};

// New drawings as the program makes them (the template chooser is off for
// the run).
IBatchDocuments& ProgramDocuments();

}  // namespace sxf

class CSxfConvertAllDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 259,
    IDC_DIRECTION = 1248,  // radio group: 1248, 1250, 1251
    IDC_DIRECTION_1 = 1250,
    IDC_DIRECTION_2 = 1251,
    IDC_SXF_FOLDER = 1252,
    IDC_DRAWING_FOLDER = 1253,
    IDC_ARROW_DOWN = 1254,
    IDC_ARROW_UP = 1255,
    IDC_START = 1256,
    IDC_NOTE = 1257,
    IDC_BROWSE_SXF = 1258,
    IDC_BROWSE_DRAWING = 1259,
  };
  // Overwrite answers (the question's buttons).
  enum : int { kNone = 0, kAbort = 1, kSkip = 2, kOverwrite = 3, kOverwriteAll = 4 };

  explicit CSxfConvertAllDlg(sxf::IBatchDocuments* documents = nullptr);

  CString m_drawingFolder;
  CString m_sxfFolder;
  int m_direction = 0;  // 0 sfc/p21 → zrv, 1 zrv → sfc, 2 zrv → p21
  int answer = kNone;

  // Told 1 when a run starts and 0 when it ends (the frame's busy notice).
  std::function<void(int)> onCommandState;

  // The steps of a run.
  std::vector<CString> ListInputFiles(int direction) const;
  static CString MakeOutputName(const CString& input, const CString& folder, int direction);
  int AskOverwrite(const CString& output);
  void OnConvertStart();

  // The outcome of the last run.
  int Converted() const { return m_converted; }
  const std::vector<CString>& Failed() const { return m_failed; }

  DialogTemplate Template() const override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  bool OnCommand(UINT id, Notify code) override;

 private:
  void UpdateDirectionDisplay();
  void Browse(CString& folder, const char* title);
  bool ConvertOne(const CString& input, const CString& output);

  sxf::IBatchDocuments* m_documents;
  int m_converted = 0;
  std::vector<CString> m_failed;
};

namespace sxf {
// Menu item 33000: the dialog, modal, with the frame's busy notice around
// each run.
void RunSxfConvertAll(IExchangeHost& host);
}  // namespace sxf
