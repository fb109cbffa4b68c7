/*
 * Registers command 144 and supplies its guide texts, its caption and the new CBezeirCurve that
 * the entered points shape.
 */
#include "commands/curve/com07.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/strokes/spline.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 144,
    .className = "CCom144",
    .create = MakeCommand<CCom144>,
    .caption = "ベジエ曲線を追加",
    .itemId = 32979,
    .strings = {{IDS_COM144_START, "曲線の開始点を指定してください"},
                {IDS_COM144_NEXT, "曲線の制御点を指定してください"}},
});
}  // namespace

CCom144::CCom144() {
  m_strGuide[0] = LoadResString(IDS_COM144_START);
  m_strGuide[1] = LoadResString(IDS_COM144_NEXT);
}

// One Bezier curve with the entered points as its control polygon (see
// CBezeirCurve).
CStroke* CCom144::CreateNewEntitie() { return new CBezeirCurve; }

// Step 0 asks for the start point and every later step shares the control point text, so m_nCT = 3
// gives index 1.
void CCom144::GetGuideString(CString& guide) { guide = m_strGuide[m_nCT == 0 ? 0 : 1]; }

CString CCom144::GetComCaption() { return CString(FindCommand(144)->caption); }
