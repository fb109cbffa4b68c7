#include "commands/edit/com141.h"

#include <memory>

#include "commands/edit/editcommon.h"
#include "framework/commandregistry.h"
#include "framework/resstring.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"

namespace {
const CommandRegistrar kRegistration({
    .number = 141,
    .className = "CCom141",
    .create = MakeCommand<CCom141>,
    .caption = "多角形の外部を削除",
    .itemId = 32977,
    .strings = {{IDS_COM141_SELECT,
                 "多角形を選択してください。　多角形の外側の図形が削除されます。　（非表示レイヤは削除されません）"}},
});
}  // namespace

CCom141::CCom141() { m_strGuide[0] = LoadResString(IDS_COM141_SELECT); }

bool CCom141::Work() {
  IVuxView* view = FindActiveView();
  if (!m_pManage || !view) return true;
  CLayerActivation* layers = view->GetLayerActivation();
  // The closed figures among the selection, joined where their ends meet.
  CMyObList* copies = m_pManage->MakeGroupFromSnap(CDPoint(), 1);
  CMyObList* chains = copies ? copies->MakeConnectList(nullptr, 0, 100, 0.0) : nullptr;
  editcmd::FreeList(copies);
  auto* polygons = new CMyObList;
  if (chains) {
    for (const CStroke* c : chains->Items()) {
      if (!c->IsPolygon()) continue;
      std::unique_ptr<CStrokeList> lines(c->TransformIntoLines());
      if (lines && !lines->IsEmpty()) polygons->AddTail(lines->GetHead()->Copy(CDPoint()));
      if (lines) lines->DeleteAll();
    }
  }
  editcmd::FreeList(chains);
  if (polygons->IsEmpty()) {
    editcmd::FreeList(polygons);
    return false;  // nothing to clip to: the command stays
  }
  CMyObList* outlines = polygons->MakeBoolList(1);
  editcmd::FreeList(polygons);
  if (!outlines || outlines->IsEmpty()) {
    // Closed figures that enclose no area (all their points on one line):
    // nothing to clip to, and nothing is deleted.
    editcmd::FreeList(outlines);
    return false;
  }

  // The figures step back; everything else that may be changed steps in.
  for (CStroke* s : m_pManage->GetStrokeList()->Items()) {
    if (s->GetSnap()) {
      s->SetSnap(0);
      s->ResetPointCapture();
      continue;
    }
    const int layer = s->GetProperty(PROP_LAYER);
    if (!layers || (layers->IsEnable(layer) && layers->IsVisible(layer))) s->SetSnap(1);
  }
  m_pManage->SetSnapLev(1);

  // The region is the union as a whole, holes included: every stroke is
  // clipped once against all its outlines together.
  CMyObList* targets = m_pManage->MakeGroupFromSnap(CDPoint(), 1);
  CMyObList* result = targets && outlines ? targets->MakeClipList(outlines, nullptr, 0, 100) : nullptr;
  if (!result) result = new CMyObList;
  editcmd::FreeList(targets);
  editcmd::FreeList(outlines);
  m_pManage->EraseSnapedStroke(1, 0, 0);
  if (!result->IsEmpty()) {
    editcmd::HandOverList(result);
  } else {
    editcmd::FreeList(result);
  }
  OnEntryStrokeAfter();
  return true;
}

void CCom141::GetGuideString(CString& guide) { guide = m_strGuide[0]; }

CString CCom141::GetComCaption() { return CString(FindCommand(141)->caption); }
