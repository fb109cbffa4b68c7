// The view's property sheets in the program's own window: the object
// property sheet (ID_STROKE_PROPERTY, what Ctrl+D and "ﾌﾟﾛﾊﾟﾃｨ" send) and the
// dimension and leader settings sheet (ID_SIZE_SETTINGS).
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>

#include "dialogs/sizepropertysheet.h"
#include "dialogs/strokepropertysheet.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/messages.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/app/main_window_fixture.h"

namespace {

using PropertyViewTest = MainWindowTest;

TEST_F(PropertyViewTest, StrokePropertyOnTheSelectionIsOneUndoStep) {
  CVuxWinDoc* doc = child->GetDocument();
  CObjManage* store = doc->GetObjManage();
  auto* line = new CLine(std::vector<CDPoint>{{10, 10}, {20, 10}});
  store->AddTail(line);
  store->CountOneUp();
  store->ClearUndoList();
  // Nothing selected: no sheet.
  {
    TestPrompter prompts;
    view->SendCommand(ID_STROKE_PROPERTY);
  }
  line->SetSnap(1);
  store->SetSnapLev(1);
  CStkPropertyPage::m_nLastPage = 0;
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CStrokePropertySheet")
                           .ShowPage(1)
                           .Press(CStrokePropertyPage2::IDC_COPY_POINTS)
                           .ExpectMessage("座標点がクリップボードにコピーされました。")
                           .SetText(CStrokePropertyPage2::IDC_NAME, "基準線")
                           .Press(IDOK));
  view->SendCommand(ID_STROKE_PROPERTY);
  ASSERT_EQ(store->GetCount(), 1);
  EXPECT_EQ(store->GetStrokeList()->Items()[0]->GetEntName(), CString("基準線"));
  EXPECT_EQ(store->GetSubOpCount(), 1);
  EXPECT_TRUE(doc->IsModified());
  // The vertices went to the system clipboard as real metres, one per line.
  const QString copied = QGuiApplication::clipboard()->text();
  EXPECT_EQ(copied.count('\r'), 2);
}

TEST_F(PropertyViewTest, SizeSettingsHandTheLineTypesBack) {
  const int l = view->GetSizeLTypeL(), m = view->GetSizeLTypeM();
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CSizePropertySheet")
                           .ExpectSelection(CSizePropertyPage1::IDC_LTYPE, l + 1)
                           .Select(CSizePropertyPage1::IDC_LTYPE, 0)
                           .Press(IDOK));
  view->SendCommand(CVuxWinView::ID_SIZE_SETTINGS);
  EXPECT_EQ(view->GetSizeLTypeL(), -1);
  EXPECT_EQ(view->GetSizeLTypeM(), m);
  view->SetSizeLTypes(l, m);
}

// Two drawings open, with different line-type tables: the dimension line
// types chosen in one are found (or appended) in the other's own table.
TEST_F(PropertyViewTest, TwoDrawingsFindTheDimensionLineTypesInTheirOwnTables) {
  CChildFrame* second = frame->NewDocument();
  CVuxWinView* other = second->GetView();
  CLTypeArray* theirs = second->GetDocument()->GetLTypeArray();
  theirs->Add(new CLineType2("青", 0, 2, 0xFF0000, 0xFF0000));
  theirs->Add(new CLineType2("緑", 1, 2, 0x00FF00, 0x00FF00));
  CLTypeArray* mine = child->GetDocument()->GetLTypeArray();
  const CLineType2 red("赤", 0, 4, 0x0000FF, 0x0000FF);
  mine->Add(new CLineType2(red));
  const int redHere = mine->GetSize() - 1;
  const int redThere = theirs->GetSize();
  ASSERT_NE(redHere, redThere);
  view->SetSizeLTypes(redHere, 1);
  EXPECT_EQ(view->GetSizeLTypeL(), redHere);
  EXPECT_EQ(other->GetSizeLTypeL(), redThere);
  ASSERT_EQ(theirs->GetSize(), redThere + 1);
  EXPECT_EQ(theirs->GetLtype(redThere)->MakeProfileString(), red.MakeProfileString());
  EXPECT_EQ(other->GetSizeLTypeM(), 1);
  EXPECT_EQ(view->GetSizeLTypeL(), redHere);
  second->GetDocument()->SetModifiedFlag(false);
}

}  // namespace
