/*
 * Edits the selected strokes through copies of them, on a general page plus a page for each stroke
 * type present. OpenStrokePropertySheet takes the copies from the store, hands them to the sheet,
 * then adds the pages and runs it. The list pointer and the modified flag are static members of
 * CStkPropertyPage, shared by the pages and this code. SetStrokeList has to come before
 * AddTypePages, which counts the types in that list.
 */
#include "dialogs/strokepropertysheet.h"

#include <memory>

#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"

ZOREK5_REGISTER_DIALOG(CStrokePropertySheet);

const char* const CStrokePropertySheet::kCaption = "図形ﾌﾟﾛﾊﾟﾃｨ";

CStrokePropertySheet::CStrokePropertySheet() : CPropertySheet(kCaption, 0) {
  // The page of each stroke type; the type is also the page's own index.
  m_pages[0] = &m_page1;
  m_pages[STROKE_LINE] = &m_page2;
  m_pages[STROKE_ARC] = &m_page3;
  m_pages[STROKE_ELLIPSE] = &m_page8;
  m_pages[STROKE_SPLINE] = &m_page4;
  m_pages[STROKE_TEXT] = &m_page5;
  m_pages[STROKE_PULLOUT] = &m_page9;
  m_pages[STROKE_SIZE] = &m_page6;
  m_pages[STROKE_HATCH] = &m_page7;
  m_pages[STROKE_POINTMARK] = &m_page10;
  m_pages[STROKE_BLOCK] = &m_page11;
  m_pages[STROKE_IMAGE] = &m_page12;
  // Both flags are static and outlive a sheet: a modified flag left set by an earlier sheet would
  // make an unchanged OK replace the strokes.
  CStkPropertyPage::m_bPageShown = 0;
  CStkPropertyPage::m_bModified = 0;
  AddPage(&m_page1);
}

CStrokePropertySheet::~CStrokePropertySheet() {
  if (CStkPropertyPage::m_pStrokeList == m_pStrokeList) CStkPropertyPage::m_pStrokeList = nullptr;
}

void CStrokePropertySheet::SetStrokeList(CMyObList* list) {
  m_pStrokeList = list;
  CStkPropertyPage::m_pStrokeList = list;
}

void CStrokePropertySheet::SetDrawingTables(CLayerActivation* layers, CLTypeArray* ltypes, CCombo1Array* scales) {
  m_page1.SetDrawingTables(layers, ltypes, scales);
  m_page6.SetLTypeArray(ltypes);
  m_page9.SetLTypeArray(ltypes);
}

int CStrokePropertySheet::CountStrokeTypes() {
  int sum = 0;
  if (m_pStrokeList)
    for (CStroke* s : m_pStrokeList->Items()) {
      const int type = s ? s->GetStrokeType() : -1;
      // A null entry has type -1 and is dropped like a type outside 0 to 11, which keeps the index
      // inside m_nCounts.
      if (type < 0 || type >= kTypeCount) continue;
      ++m_nCounts[type];
    }
  for (int n : m_nCounts) sum += n;
  return sum;
}

int CStrokePropertySheet::AddTypePages() {
  const int total = CountStrokeTypes();
  m_page1.SetStrokeCount(total);
  int added = 0;
  if (total > 0) {
    for (int type = 1; type < kTypeCount; ++type) {
      m_pages[type]->SetStrokeCount(m_nCounts[type]);
      if (m_nCounts[type] > 0) {
        AddPage(m_pages[type]);
        ++added;
      }
    }
  }
  const int last = CStkPropertyPage::m_nLastPage;
  // The remembered page is a stroke type, not a position, so its place is searched for: with types
  // 2 and 5 present the sheet holds m_pages 0, 2 and 5, and type 5 starts at position 2.
  if (last > 0 && last < kTypeCount && m_nCounts[last] > 0)
    for (int i = 0; i < GetPageCount(); ++i)
      if (GetPage(i) == m_pages[last]) SetStartPage(i);
  return added;
}

BOOL CStrokePropertySheet::OnInitDialog() {
  CStkPropertyPage::m_bPageShown = 0;
  return CPropertySheet::OnInitDialog();
}

int OpenStrokePropertySheet(StrokePropertyTarget& target) {
  if (!target.store) return 0;
  CStrokePropertySheet sheet;
  std::unique_ptr<CMyObList> list(target.store->MakeGroupFromSnap(CDPoint(0, 0, 0), 1));
  sheet.SetStrokeList(list.get());
  sheet.SetDrawingTables(target.layers, target.ltypes, target.scales);
  sheet.AddTypePages();
  if (list->IsEmpty()) return 0;

  StrokePropertyView* outer = ActivePropertyView();
  SetActivePropertyView(&target.view);
  const int result = sheet.DoModal();
  SetActivePropertyView(outer);

  if (result == IDOK && CStkPropertyPage::m_bModified) {
    CObjManage& store = *target.store;
    store.DelUpperCount();
    store.EraseSnapedStroke(1, 0, 0);
    store.AddTailList(list.get(), 0);
    store.CountOneUp();
    list->RemoveAll();  // the store owns the strokes now
  } else {
    list->DeleteAll();
  }
  // The static pointer must not outlive the list, which is destroyed on return.
  CStkPropertyPage::m_pStrokeList = nullptr;
  return result;
}
