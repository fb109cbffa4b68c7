/*
 * Hatches an entered outline with the angle, spacings and style set in the CCrossHatch dialog. The
 * dialog starts from PartValues and OK writes its fields back there, so they serve this hatch and
 * are the defaults of the next run. OnEntryStroke passes them to EntryHatch with the pattern name.
 */
#include "commands/parts/com47.h"

#include "commands/parts/crosshatch.h"
#include "commands/parts/partvalues.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 47,
    .className = "CCom47",
    .create = MakeCommand<CCom47>,
    .caption = "斜線ﾊｯﾁﾝｸﾞ",
    .itemId = 32847,
    .strings = {{IDS_COM47_SETTINGS, "斜線ﾊｯﾁの設定をしてください。"}, {IDS_COM47_OUTLINE, "斜線ﾊｯﾁの周囲を指定してください。"}},
});
}  // namespace

CCom47::CCom47() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM47_SETTINGS);
  m_strGuide[1] = LoadResString(IDS_COM47_OUTLINE);
}

void CCom47::OnCommandChoice() {
  DispGuideString(m_strGuide[0]);
  CPartValues& v = PartValues();
  CCrossHatch dlg;
  dlg.m_dAngle = v.dCrossAngle;
  dlg.m_dPitch1 = v.dCrossPitch1;
  dlg.m_dPitch2 = v.dCrossPitch2;
  dlg.m_nStyle = v.nCrossStyle;
  // Cancel returns before anything is written back, so the shared values stay as they were.
  if (dlg.DoModal() != IDOK) {
    PostSetCommand(0);
    return;
  }
  DispGuideString(m_strGuide[1]);
  v.dCrossAngle = dlg.m_dAngle;
  v.dCrossPitch1 = dlg.m_dPitch1;
  v.dCrossPitch2 = dlg.m_dPitch2;
  v.nCrossStyle = dlg.m_nStyle;
  // Style 2, for example, becomes "_RECT_CROSS"; EntryHatch is given this name, not the number.
  m_strPattern = CCrossHatch::PatternName(dlg.m_nStyle);
}

CStroke* CCom47::OnEntryStroke() {
  const CPartValues& v = PartValues();
  return EntryHatch(m_strPattern, v.dCrossAngle, v.dCrossPitch1, v.dCrossPitch2, "斜線ﾊｯﾁを作成できませんでした。");
}

void CCom47::GetGuideString(CString& guide) { guide = m_strGuide[1]; }

CString CCom47::GetComCaption() { return CString(FindCommand(47)->caption); }
