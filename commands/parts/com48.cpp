/*
 * Fills an entered outline with a pattern file picked in the CLoadPart browser. The path and scale
 * accepted there go to HatchPath and PartValues, where the next run starts from them, and
 * OnEntryStroke passes them to EntryHatch.
 */
#include "commands/parts/com48.h"

#include "commands/parts/partvalues.h"
#include "framework/commandregistry.h"
#include "framework/loadpart.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 48,
    .className = "CCom48",
    .create = MakeCommand<CCom48>,
    .caption = "ﾊﾟﾀｰﾝﾊｯﾁﾝｸﾞ",
    .itemId = 32852,
    .strings = {{IDS_COM48_SETTINGS, "ﾊﾟﾀｰﾝﾊｯﾁの設定をしてください。"},
                {IDS_COM48_OUTLINE, "ﾊﾟﾀｰﾝﾊｯﾁの周囲を指定してください。"},
                {IDS_COM48_MAKING, "ﾊﾟﾀｰﾝﾊｯﾁ 作成中です。"}},
});
}  // namespace

CCom48::CCom48() {
  m_bAutoSet = 1;
  m_bPreConv = 1;
  m_strGuide[0] = LoadResString(IDS_COM48_SETTINGS);
  m_strGuide[1] = LoadResString(IDS_COM48_OUTLINE);
  m_strGuide[2] = LoadResString(IDS_COM48_MAKING);
}

void CCom48::OnCommandChoice() {
  DispGuideString(m_strGuide[0]);
  CLoadPart browser(FindActiveView(), "ﾊﾟﾀｰﾝﾊｯﾁ", "hat", HatchPath());
  browser.SetScale(PartValues().dHatchScale);
  if (browser.DoModal() != IDOK) {
    PostSetCommand(0);
    return;
  }
  DispGuideString(m_strGuide[1]);
  HatchPath() = browser.GetSelectFilePath(-1);
  // The command keeps its own copy of the scale, while the path is read from HatchPath again at
  // entry.
  m_dScale = PartValues().dHatchScale = browser.GetScale();
}

CStroke* CCom48::OnEntryStroke() {
  DispGuideString(m_strGuide[2]);
  // Fewer than three points enclose no area, so the flag stays 0 then. While it is 1,
  // GetGuideString answers with the third text; it is cleared as soon as EntryHatch returns.
  if (m_bEnough && Figure() && Figure()->GetSize() >= 3) m_bMaking = 1;
  CStroke* made = EntryHatch(HatchPath(), m_dScale, 2.0, 0.0, "ﾊｯﾁﾊﾟﾀｰﾝﾌｧｲﾙを読み込めません。\n" + HatchPath());
  m_bMaking = 0;
  return made;
}

void CCom48::GetGuideString(CString& guide) { guide = m_strGuide[m_bMaking ? 2 : 1]; }

CString CCom48::GetComCaption() { return CString(FindCommand(48)->caption); }
