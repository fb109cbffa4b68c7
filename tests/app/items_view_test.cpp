// Embedded items in the view: drawn where their paper corners are, picked,
// moved and resized with the mouse, deleted; the whole drawing as a picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include <QAction>
#include <QImage>

#include "dialogs/layerdlg2.h"
#include "app/frameitems.h"
#include "document/cntritem.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/app/main_window_fixture.h"
#include "tests/support/ole_object.h"
#include "tests/support/temp_dir.h"
#include "view/srvritem.h"

namespace {

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// An object whose cached picture is a 1 x 1 pure red bitmap.
CompoundEntry RedObject() {
  std::string dib = U32(40) + U32(1) + U32(1) + U16(1) + U16(24) + U32(0) + U32(4) + U32(0) + U32(0) + U32(0) + U32(0);
  dib += std::string("\x00\x00\xFF\x00", 4);
  const std::string pres = U32(0xFFFFFFFFu) + U32(8) + U32(4) + U32(1) + U32(0xFFFFFFFFu) + U32(2) + U32(0) +
                           U32(2540) + U32(2540) + U32(uint32_t(dib.size())) + dib;
  CompoundEntry e;
  e.isStorage = true;
  e.SetStream("\x02OlePres000", pres);
  return e;
}

class ItemsInView : public MainWindowTest {
 protected:
  CVuxWinDoc* Doc() { return child->GetDocument(); }
  // An item over the view rectangle r.
  CVuxWinCntrItem* Place(const CRect& r) {
    CVuxWinCntrItem* item = Doc()->AddItem(std::make_unique<CVuxWinCntrItem>(), RedObject());
    item->m_rect = r;
    item->SyncPaperCorners(*view->GetViewInfo());
    return item;
  }
  QImage Screen() {
    view->OnDraw();
    return view->ScreenImage();
  }
};

TEST_F(ItemsInView, AnItemIsDrawnWithItsPictureAndFollowsTheZoom) {
  CVuxWinCntrItem* item = Place(CRect(100, 100, 200, 150));
  EXPECT_EQ(Screen().pixelColor(150, 125), QColor(255, 0, 0));
  view->OnMouseWheel(120, CPoint(100, 100));
  const CRect zoomed = item->GetViewRect(*view->GetViewInfo());
  EXPECT_GT(zoomed.Width(), 100);
  const QImage after = Screen();
  EXPECT_EQ(after.pixelColor((zoomed.left + zoomed.right) / 2, (zoomed.top + zoomed.bottom) / 2), QColor(255, 0, 0));
  // Hidden by the layer table's flag.
  view->GetLayerActivation()->SetOleVisible(0);
  EXPECT_NE(Screen().pixelColor((zoomed.left + zoomed.right) / 2, (zoomed.top + zoomed.bottom) / 2), QColor(255, 0, 0));
}

TEST_F(ItemsInView, ClicksPickTheTopItemAndDragMovesOrResizesIt) {
  CVuxWinCntrItem* lower = Place(CRect(100, 100, 300, 300));
  CVuxWinCntrItem* upper = Place(CRect(200, 200, 400, 400));
  ASSERT_TRUE(view->ItemLButtonDown(CPoint(250, 250)));
  EXPECT_EQ(view->GetSelection(), upper);
  view->ItemLButtonUp(CPoint(250, 250));
  EXPECT_EQ(upper->GetViewRect(*view->GetViewInfo()), CRect(200, 200, 400, 400));  // a click moves nothing

  Doc()->SetModifiedFlag(false);
  ASSERT_TRUE(view->ItemLButtonDown(CPoint(150, 150)));
  EXPECT_EQ(view->GetSelection(), lower);
  view->ItemMouseMove(CPoint(170, 140));
  view->ItemLButtonUp(CPoint(180, 130));
  EXPECT_EQ(lower->GetViewRect(*view->GetViewInfo()), CRect(130, 80, 330, 280));
  EXPECT_TRUE(Doc()->IsModified());

  // The top-left handle of the selected item resizes it.
  ASSERT_TRUE(view->ItemLButtonDown(CPoint(132, 82)));
  view->ItemLButtonUp(CPoint(112, 72));
  EXPECT_EQ(lower->GetViewRect(*view->GetViewInfo()), CRect(110, 70, 330, 280));
  EXPECT_EQ(view->GetSelection(), lower);

  // Empty paper: no selection, and the click goes on to the command holder.
  EXPECT_FALSE(view->ItemLButtonDown(CPoint(700, 50)));
  EXPECT_EQ(view->GetSelection(), nullptr);
}

TEST_F(ItemsInView, ItemsThatMayNotBeEditedLetTheClickThrough) {
  CVuxWinCntrItem* item = Place(CRect(100, 100, 200, 200));
  view->GetLayerActivation()->SetOleEditable(0);
  EXPECT_FALSE(view->ItemLButtonDown(CPoint(150, 150)));
  EXPECT_EQ(view->GetSelection(), nullptr);
  view->GetLayerActivation()->SetOleEditable(1);
  // Nor while a command runs.
  frame->SetCommand(1);
  Pump();
  EXPECT_FALSE(view->ItemLButtonDown(CPoint(150, 150)));
  frame->SetCommand(1);
  Pump();
  EXPECT_TRUE(view->ItemLButtonDown(CPoint(150, 150)));
  view->ItemLButtonUp(CPoint(150, 150));
  EXPECT_EQ(view->GetSelection(), item);
}

TEST_F(ItemsInView, DeletingTheSelectedItem) {
  Place(CRect(100, 100, 200, 200));
  ASSERT_TRUE(view->ItemLButtonDown(CPoint(150, 150)));
  view->ItemLButtonUp(CPoint(150, 150));
  EXPECT_TRUE(view->OnViewCommand(CVuxWinView::ID_OLE_DELETE));
  EXPECT_TRUE(Doc()->GetItems().empty());
  EXPECT_EQ(view->GetSelection(), nullptr);
  EXPECT_NE(Screen().pixelColor(150, 150), QColor(255, 0, 0));
}

// An object whose cached picture is the metafile LibreOffice wrote of a
// drawing with lines, a polygon, an ellipse, a rectangle and a text.
CompoundEntry MetafileObject() {
  return testsupport::OleObject(14, testsupport::ReadBytes(ZOREK5_SOURCE_DIR "/tests/vanlisk/data/lo_lines.emf"),
                                9373, 5373);
}

// "CAD要素に変換" from the item's popup and from the tool bar's button: the
// picture becomes strokes on the item, vanlisk (built beside the program)
// listing it; the item goes when the user says so.
TEST_F(ItemsInView, TheSelectedObjectBecomesStrokes) {
  QAction* convert = frame->Action(ID_CAD_CONVERT);
  ASSERT_NE(convert, nullptr);
  frame->UpdateActions();
  EXPECT_FALSE(convert->isEnabled());  // nothing selected
  for (bool popup : {true, false}) {
    SCOPED_TRACE(popup);
    CVuxWinCntrItem* item = Doc()->AddItem(std::make_unique<CVuxWinCntrItem>(), MetafileObject());
    item->m_rect = CRect(200, 150, 554, 353);
    item->SyncPaperCorners(*view->GetViewInfo());
    const CDPoint p1 = item->GetPaper1(), p2 = item->GetPaper2();
    ASSERT_TRUE(view->ItemLButtonDown(CPoint(300, 250)));
    view->ItemLButtonUp(CPoint(300, 250));
    ASSERT_EQ(view->GetSelection(), item);
    frame->UpdateActions();
    EXPECT_TRUE(convert->isEnabled());
    const int before = Doc()->GetObjManage()->GetCount();
    {
      TestPrompter prompts;
      if (popup) prompts.AnswerMenu(CVuxWinView::ID_OLE_CONVERT);
      prompts.AnswerMessageBox(popup ? IDYES : IDNO, "CAD要素に変換されました。オブジェクトを消しますか？");
      if (popup)
        view->ItemPopup(CPoint(300, 250));
      else
        convert->trigger();
    }
    // LibreOffice's lines come as polylines, which the lister leaves out;
    // its text comes, over the item's width and one undo step away.
    const CMyObList& list = *Doc()->GetObjManage()->GetStrokeList();
    ASSERT_EQ(list.GetCount(), before + 1);
    const CStroke* text = list.GetAt(before);
    ASSERT_EQ(text->GetStrokeType(), STROKE_TEXT);
    EXPECT_GT(text->GetGroupID(), before ? list.GetAt(0)->GetGroupID() : 0);
    CDPoint lo, hi;
    ASSERT_TRUE(text->GetMinMax(lo, hi));
    EXPECT_GT(lo.x, std::min(p1.x, p2.x));
    EXPECT_LT(hi.x, std::max(p1.x, p2.x));
    EXPECT_LT(hi.y, std::max(p1.y, p2.y));
    // Yes from the popup deleted the object; No from the button kept it.
    EXPECT_EQ(Doc()->GetItems().size(), popup ? 0u : 1u);
  }
}

TEST_F(ItemsInView, TheDrawingAsAPicture) {
  CSize extent;
  CVuxWinSrvrItem server(Doc());
  ASSERT_TRUE(server.OnGetExtent(1, extent));
  EXPECT_EQ(extent, CSize(10000, 7063));  // 841 x 594 mm
  EXPECT_FALSE(server.OnGetExtent(2, extent));

  Doc()->GetObjManage()->AddTail(new CLine(CDPoint(100, 100), CDPoint(700, 100)), 0);
  const int reverse = CStroke::bReverseColor;
  CStroke::bReverseColor = 1;
  const QImage png = server.RenderPng(4.0);
  EXPECT_EQ(CStroke::bReverseColor, 1);  // put back after the picture
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), QSize(3364, 2376));
  // Drawn on white paper: the line (y = 100 mm) shows dark whatever the
  // screen shows; elsewhere the paper is white.
  int darkest = 255;
  for (int y = 2376 - 404; y <= 2376 - 396; ++y) darkest = std::min(darkest, png.pixelColor(1600, y).lightness());
  EXPECT_LT(darkest, 200);
  EXPECT_EQ(png.pixelColor(1600, 1000), QColor(255, 255, 255));
  const QByteArray svg = server.RenderSvg();
  EXPECT_TRUE(svg.contains("<svg"));
  CStroke::bReverseColor = reverse;

  // Without a view there is nothing to draw from.
  CVuxWinDoc alone;
  CVuxWinSrvrItem none(&alone);
  EXPECT_TRUE(none.RenderPng().isNull());
  ASSERT_TRUE(none.OnGetExtent(1, extent));
}

// The document's own menu items: the template chooser, registering a
// template and the line-type list, each enabled with a drawing open.
TEST_F(ItemsInView, TheTemplateAndLineTypeItemsOpenTheirDialogs) {
  for (UINT id : {UINT(ID_TEMPLATE_APPLY), UINT(ID_TEMPLATE_REGISTER), UINT(ID_LINE_TYPES)}) {
    ASSERT_NE(frame->Action(id), nullptr) << id;
    EXPECT_TRUE(frame->QueryItem(id).enabled) << id;
  }
  TestPrompter prompts;
  prompts.ExpectDialog(DialogScript("CLoadTemplateDlg").Press(IDCANCEL));
  prompts.CancelFile();
  prompts.ExpectDialog(DialogScript("CLtypeListDlg").ExpectVisible(CLtypeListDlg::IDC_ADD).Press(IDCANCEL));
  prompts.ExpectDialog(DialogScript("CSizePropertySheet").Press(IDCANCEL));
  EXPECT_TRUE(frame->QueryItem(ID_SIZE_SETTINGS).enabled);
  for (UINT id : {UINT(ID_TEMPLATE_APPLY), UINT(ID_TEMPLATE_REGISTER), UINT(ID_LINE_TYPES), UINT(ID_SIZE_SETTINGS)})
    frame->Action(id)->trigger();
}

}  // namespace
