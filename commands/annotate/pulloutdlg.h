#pragma once
// The text dialogs of the leader commands:
//   CSetPulloutTextDlg        (209 "引出の文字")               leader and survey line
//   CSetPulloutBalloonTextDlg (134 "引出（バルーン線）の文字") balloon leader
//   CSetPulloutIronText       (130 "複数の矢印線の文字")       arrow lines (rebar leader)
// Each is built on the leader it edits and writes its values into it on OK.
// The size fields are the text-size group of the core library, their spins
// report to OnSpinDelta; the font list is the shared one of the core library.
#include "interfaces/vuxsub2/widgets/fontlist.h"
#include "interfaces/vuxsub2/widgets/textsizegroup.h"
#include "interfaces/win/dialog.h"

class CPulloutLine;
class CPulloutBalloon;
class CPulloutIron;

class CSetPulloutTextDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 209,
    IDC_OFFSET_LABEL = 1012,
    IDC_OFFSET = 1013,
    IDC_OFFSET_UNIT = 1014,
    IDC_TEXT = 1015,
    IDC_HEIGHT = 1016,
    IDC_WIDTH = 1017,
    IDC_SPACING = 1018,
    IDC_FONT = 1019,
    IDC_SPIN_HEIGHT = 1020,
    IDC_SPIN_WIDTH = 1021,
    IDC_SPIN_SPACING = 1022,
  };
  explicit CSetPulloutTextDlg(CPulloutLine* leader = nullptr);

  void SetShowOffset(int show) { m_bShowOffset = show; }
  void SetCaption(const CString& caption) { m_strCaption = caption; }
  // A step of spin `spinId` (> 0 up, otherwise down).
  void OnSpinDelta(UINT spinId, int delta);

  CString m_strText;
  double m_dWidth = 3.0;
  double m_dHeight = 3.0;
  double m_dSpace = 0.0;
  int m_nFont = 0;
  double m_dOffset = 0.0;
  int m_bShowOffset = 0;
  CString m_strCaption;  // empty: the template's caption

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  static const TextSizeIds kSizeIds;
  CPulloutLine* m_pLeader;
  CFontList m_fonts;
  CTextSizeSpins m_spins;
};

class CSetPulloutBalloonTextDlg : public CDialog {
 public:
  enum : UINT {
    IDD = 134,
    IDC_HEIGHT = 1017,
    IDC_WIDTH = 1018,
    IDC_SPACING = 1019,
    IDC_TEXT = 1108,
    IDC_BALLOON_TEXT = 1109,
    IDC_FONT = 1115,
    IDC_SPIN_HEIGHT = 1116,
    IDC_SPIN_WIDTH = 1117,
    IDC_SPIN_SPACING = 1118,
    IDC_SHAPE = 1119,
  };
  explicit CSetPulloutBalloonTextDlg(CPulloutBalloon* leader = nullptr);

  void SetCaption(const CString& caption) { m_strCaption = caption; }
  void OnSpinDelta(UINT spinId, int delta);

  CString m_strText;
  double m_dHeight = 2.0;
  double m_dWidth = 2.0;
  double m_dSpace = 0.0;
  CString m_strBalloonText;
  int m_nShape = 0;
  int m_nFont = 0;
  CString m_strCaption;

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  static const TextSizeIds kSizeIds;
  CPulloutBalloon* m_pLeader;
  CFontList m_fonts;
  CTextSizeSpins m_spins;
};

class CSetPulloutIronText : public CDialog {
 public:
  enum : UINT {
    IDD = 130,
    IDC_HEIGHT = 1017,
    IDC_WIDTH = 1018,
    IDC_SPACING = 1019,
    IDC_SECOND = 1020,
    IDC_THIRD = 1021,
    IDC_SYMBOL = 1022,  // the rebar-symbol picture
    IDC_TEXT = 1108,
    IDC_FONT = 1115,
    IDC_SPIN_HEIGHT = 1116,
    IDC_SPIN_WIDTH = 1117,
    IDC_SPIN_SPACING = 1118,
  };
  // The rebar texts: at most this many characters (not bytes).
  static constexpr int kMaxRebarChars = 2;

  explicit CSetPulloutIronText(CPulloutIron* leader = nullptr);
  ~CSetPulloutIronText() override;

  // A spin steps its field by 1 (fractions kept), within 1 to 9999 for the
  // sizes and 0 to 9999 for the spacing.
  void OnSpinDelta(UINT spinId, int delta);

  CString m_strSecond;
  CString m_strThird;
  CString m_strText;
  double m_dWidth = 3.0;
  double m_dHeight = 3.0;
  double m_dSpace = 0.0;
  int m_nFont = 0;

  DialogTemplate Template() const override;

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  class SymbolPicture;
  static const TextSizeIds kSizeIds;
  CPulloutIron* m_pLeader;
  CFontList m_fonts;
  CTextSizeSpins m_spins;
  SymbolPicture* m_pPicture = nullptr;
};
