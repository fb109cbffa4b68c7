/*
 * Supplies the balloon leader for the click handling of CCom34. MakeLeader fills a CPulloutBalloon
 * from the remembered values, lets the dialog edit it and stores the result for the next leader.
 */
#include "commands/annotate/com62.h"

#include <memory>

#include "commands/annotate/pulloutdlg.h"
#include "framework/commandregistry.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pullout.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 62,
    .className = "CCom62",
    .create = MakeCommand<CCom62>,
    .caption = "引出し(バルーン)線",
    .itemId = 32932,
    .strings = {},
});
}  // namespace

CString CCom62::s_strLineText;
CString CCom62::s_strBalloonText;
double CCom62::s_dWidth = 2.0;
double CCom62::s_dHeight = 2.0;
double CCom62::s_dSpace = 0.0;
CString CCom62::s_strFont = CText::GetCurFontname();
int CCom62::s_nCharSet = -1;
int CCom62::s_nBalloonType = 0;

// The result is released from its unique_ptr, so the caller must take it over; null means that the
// dialog was cancelled.
CStroke* CCom62::MakeLeader(const CLine& line) {
  auto leader = std::make_unique<CPulloutBalloon>(&line, 1, CString(), CString(), CString());
  SetViewProperty(*leader);
  CText* t = leader->GetText();
  t->SetWidth(s_dWidth);
  t->SetHeight(s_dHeight);
  t->SetSpace(s_dSpace);
  t->SetFontName(s_strFont);
  t->SetCharSet(s_nCharSet);
  leader->SetPulloutStr(s_strLineText, s_strBalloonText, 0);
  leader->SetBalloonType(s_nBalloonType);
  CSetPulloutBalloonTextDlg dlg(leader.get());
  // Leaving here destroys the leader and keeps the remembered values as they were.
  if (dlg.DoModal() != IDOK) return nullptr;
  // t is the leader's own text, so it already holds what the dialog changed.
  s_strLineText = t->GetString();
  s_strBalloonText = leader->GetText2()->GetString();
  s_dWidth = t->GetWidth();
  s_dHeight = t->GetHeight();
  s_dSpace = t->GetSpace();
  s_strFont = t->GetFontName();
  s_nCharSet = t->GetCharSet();
  s_nBalloonType = leader->GetBalloonType();
  // The texts laid out again at the leader's own angle.
  leader->SetPulloutTextPosAngle();
  return leader.release();
}

CString CCom62::GetComCaption() { return CString(FindCommand(62)->caption); }
