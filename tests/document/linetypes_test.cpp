// The drawing's line types and printing: a new drawing, the list files, the
// dimension defaults, merging and renumbering, the print table and scale,
// the scale list.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "settings/profile_values.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "dialogs/layerdlg2.h"
#include "dialogs/linetypeeditdlg.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/prompter_gtest.h"
#include "slope/area/com100.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::TempDir;

// Points the list folders somewhere for one test and back to none after.
class ListFolders {
 public:
  explicit ListFolders(const TempDir& dir) : user_(dir / "user"), shipped_(dir / "data") {
    std::filesystem::create_directories(user_);
    std::filesystem::create_directories(shipped_);
    CVuxWinDoc::SetLineTypeListFolders(CString(user_), CString(shipped_));
  }
  ~ListFolders() { CVuxWinDoc::SetLineTypeListFolders(CString(), CString()); }
  std::string user_, shipped_;
};

CLine* Line(int scale, int ltype = 0) {
  auto* l = new CLine(CDPoint(0, 0), CDPoint(1, 1));
  l->SetProperty(PROP_SCALE, scale);
  l->SetProperty(PROP_LTYPE, ltype);
  return l;
}

TEST(DocumentNew, OneSheetNineLineTypesAndTheScale100) {
  CVuxWinDoc doc;
  ASSERT_EQ(doc.GetPaperArray()->GetSize(), 1);
  const CPaperSpec* sheet = doc.GetActivePaper();
  EXPECT_EQ(sheet->GetName(), CString("用紙設定-1"));
  EXPECT_DOUBLE_EQ(sheet->GetWidth(), 841.0);
  EXPECT_DOUBLE_EQ(sheet->GetHeight(), 594.0);
  EXPECT_DOUBLE_EQ(sheet->GetMargin(), 10.0);
  EXPECT_EQ(sheet->GetSizeIndex(), 1);
  EXPECT_DOUBLE_EQ(sheet->GetX(), 0.0);
  EXPECT_DOUBLE_EQ(sheet->GetY(), 0.0);
  ASSERT_EQ(doc.GetLTypeArray()->GetSize(), 9);
  EXPECT_EQ(doc.GetLTypeArray()->GetLtype(6)->GetName(), CString("1点鎖線"));
  EXPECT_EQ(doc.GetPrintLTypeArray()->GetSize(), 9);
  ASSERT_EQ(doc.GetScaleList()->GetSize(), 1);
  EXPECT_EQ(doc.GetScaleList()->GetCaption(0), CString("1:100"));
}

TEST(DocumentScales, TheScaleListHasEachStrokeScaleOnceInStoreOrder) {
  CVuxWinDoc doc;
  for (int s : {200, 100, 200}) doc.GetObjManage()->AddTail(Line(s), 0);
  doc.RebuildScaleList();
  ASSERT_EQ(doc.GetScaleList()->GetSize(), 2);
  EXPECT_EQ(doc.GetScaleList()->GetCaption(0), CString("1:200"));
  EXPECT_EQ(doc.GetScaleList()->GetCaption(1), CString("1:100"));
}

// A long drawing's list is found in parts on several threads: scales first
// met in any part, at a part's first or last stroke, again in a later part,
// or alternating, still come once each in the order of the strokes, also
// when the drawing is opened from its file.
TEST(DocumentScales, ALongDrawingsScaleListFollowsTheStoreOrder) {
  constexpr int kCount = 200000;
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> at;  // stroke position, its scale (the others 100)
    std::vector<int> expected;
  };
  const Case cases[] = {
      {"one scale", {}, {100}},
      {"first stroke other", {{0, 250}}, {250, 100}},
      {"new scales late",
       {{150000, 500}, {10, 200}, {99999, 300}, {150001, 200}, {kCount - 1, 50}},
       {100, 200, 300, 500, 50}},
      {"part edges", {{kCount / 2 - 1, 700}, {kCount / 2, 700}, {kCount / 4, 600}, {kCount / 4 * 3, 600}}, {100, 600, 700}},
      {"alternating", {}, {100, 1000}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> scale(kCount, 100);
    for (auto [i, s] : c.at) scale[size_t(i)] = s;
    if (std::string(c.name) == "alternating")
      for (int i = 0; i < kCount; i += 2) scale[size_t(i) + 1] = 1000;
    CVuxWinDoc doc;
    CMyObList list;
    for (int s : scale) list.CStrokeList::AddTail(Line(s));
    doc.GetObjManage()->AddTailList(&list, 0);
    list.RemoveAll();
    doc.RebuildScaleList();
    const std::string path = dir / "scales.zrv";
    CString error;
    ASSERT_TRUE(doc.DoFileSave(CString(path), error)) << error.c_str();
    CVuxWinDoc opened;
    ASSERT_TRUE(opened.OnOpenDocument(CString(path), error)) << error.c_str();
    for (CVuxWinDoc* d : {&doc, &opened}) {
      std::vector<int> got;
      for (int i = 0; i < d->GetScaleList()->GetSize(); ++i) got.push_back(int(d->GetScaleList()->GetAt(i)->GetScale()));
      EXPECT_EQ(got, c.expected);
    }
  }
}

TEST(DocumentPrinting, PrintScaleOfEveryChoice) {
  CVuxWinDoc doc;
  struct Case {
    int choice;
    int width, height;
    double scale;
  } cases[] = {
      {1, 0, 0, 1.0},
      {2, 0, 0, 0.7063020214030915},
      {3, 0, 0, 0.5},
      {4, 0, 0, 0.35315101070154575},
      // Automatic: the sheet (841 x 594) into the printable area.
      {0, 9000, 6000, std::min(6000 / 5940.0, 9000 / 8410.0) / 1.140752},
      {0, 4000, 6000, std::min(6000 / 5940.0, 4000 / 8410.0) / 1.140752},
      {7, 9000, 6000, std::min(6000 / 5940.0, 9000 / 8410.0) / 1.140752},
      {0, 0, 0, 1.0},  // no printable area: nothing to fit into
  };
  for (const Case& c : cases) {
    doc.SetPrintMagnification(c.choice);
    EXPECT_DOUBLE_EQ(doc.GetPrintScale(c.width, c.height), c.scale) << c.choice << " " << c.width;
  }
  // A sheet side that is not positive divides nothing.
  doc.SetPrintScaleChoice(0);
  doc.GetActivePaper()->SetWidth(0);
  EXPECT_DOUBLE_EQ(doc.GetPrintScale(9000, 6000), 1.0);
  doc.GetActivePaper()->SetWidth(841);
  doc.GetActivePaper()->SetHeight(-1);
  EXPECT_DOUBLE_EQ(doc.GetPrintScale(9000, 6000), 1.0);
}

TEST(DocumentPrinting, PrintLineTypesFollowMonochromeBoldLevelAndScale) {
  CProfileValues& v = AppProfileValues();
  const CProfileValues saved = v;
  CVuxWinDoc doc;
  const CLTypeArray* screen = doc.GetLTypeArray();
  const CLTypeArray* print = doc.GetPrintLTypeArray();
  struct Case {
    int mono, bold, choice;
    double factor;
  } cases[] = {{1, 1, 0, 1.0}, {0, 1, 0, 1.0}, {0, 2, 0, 2.0}, {1, 0, 0, 0.0}, {0, 2, 3, 1.0}, {1, 1, 4, 0.35315101070154575}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mono) + " " + std::to_string(c.bold) + " " + std::to_string(c.choice));
    v.bMonochrome = c.mono;
    v.nBoldLine = c.bold;
    doc.SetPrintScaleChoice(c.choice);
    doc.UpdatePrintLineTypes();
    ASSERT_EQ(print->GetSize(), screen->GetSize());
    for (int i = 0; i < screen->GetSize(); ++i) {
      const CLineType2* s = screen->GetLtype(i);
      CLineType2* p = print->GetLtype(i);
      const COLORREF colour = c.mono ? 0 : s->GetColor();
      EXPECT_EQ(p->GetColor(), colour) << i;
      EXPECT_EQ(p->GetColor2(), colour) << i;
      EXPECT_DOUBLE_EQ(p->GetLineWidth(), s->GetLineWidth() * c.factor) << i;
      EXPECT_EQ(p->GetPenSet(), 1) << i;
      EXPECT_EQ(p->m_dCache[0], -1.0);
    }
  }
  v = saved;
}

TEST(DocumentLineTypeLists, TheNewListWinsAndMalformedLinesAreSkipped) {
  TempDir dir("zorek5-doc-linelist");
  ListFolders folders(dir);
  // The older list alone: light, dark, width, kind, name.
  testsupport::WriteBytes(folders.shipped_ + "/_LineList.txt", "255 65535 3 1 old%20one\r\n0 16777215 1 0 plain\n");
  {
    CVuxWinDoc doc;
    ASSERT_EQ(doc.GetLTypeArray()->GetSize(), 2);
    EXPECT_EQ(doc.GetLTypeArray()->GetLtype(0)->GetName(), CString("old one"));
    EXPECT_EQ(doc.GetLTypeArray()->GetLtype(0)->GetKind(), 1);
    EXPECT_EQ(doc.GetLTypeArray()->GetLtype(0)->GetColor2(), 65535u);
  }
  // The new list beside it wins; lines not of the form are skipped whole,
  // however they are broken.
  std::string good;  // the files are CP932
  cp932::Encode("255 65535 3 0.350 1 2  3.0  1.0  0.0  0.0  0.0  0.0  0.0  0.0 破線\r\n", good);
  const std::string text = good + "1 2 3\r\n" + "x 2 3 0.1 0 0 0 0 0 0 0 0 0 0 name\r\n" +
                           "1 2 3 0.1 0 0 0 0 0 0 0 0 0 0 " + std::string(300, 'N') + "\r\n" + "\x81\r\n" +
                           std::string(5000, '9') + "\n" + "0 16777215 1 0.130 0 0 0 0 0 0 0 0 0 0 last";
  testsupport::WriteBytes(folders.shipped_ + "/_LineList2.txt", text);
  // The skipped lines are told, once.
  TestPrompter prompts;
  prompts.AnswerMessageBox(IDOK, CString::Formatted(CVuxWinDoc::kLineListSkipped,
                                                    (folders.shipped_ + "/_LineList2.txt").c_str(), "2、3、4、5、6"));
  CVuxWinDoc doc;
  CVuxWinDoc again;
  EXPECT_EQ(again.GetLTypeArray()->GetSize(), 2);
  ASSERT_EQ(doc.GetLTypeArray()->GetSize(), 2);
  const CLineType2* lt = doc.GetLTypeArray()->GetLtype(0);
  EXPECT_EQ(lt->GetName(), CString("破線"));
  EXPECT_EQ(lt->GetColor(), 255u);
  EXPECT_EQ(lt->GetWidth(), 3);
  EXPECT_DOUBLE_EQ(lt->GetLineWidth(), 0.35);
  EXPECT_EQ(lt->GetSegCount(), 2);
  EXPECT_DOUBLE_EQ(lt->GetSegment(0), 3.0);
  EXPECT_EQ(doc.GetLTypeArray()->GetLtype(1)->GetName(), CString("last"));
}

TEST(DocumentLineTypeLists, TheTableSavedAsDefaultIsTheUsersNewList) {
  TempDir dir("zorek5-doc-linelist-save");
  ListFolders folders(dir);
  CVuxWinDoc doc;
  CLTypeArray* t = doc.GetLTypeArray();
  t->InitLType();
  const double seg[8] = {3.25, 1, 0, 0, 0, 0, 0, 0};
  t->Add(new CLineType2("一 点", 3, 2, 0.35, 0x0000FF, 0x00FFFF, 2, seg, 0));
  ASSERT_TRUE(doc.SaveLineTypesAsDefault());
  std::string want;
  cp932::Encode("255 65535 2 0.350 3 2  3.2  1.0  0.0  0.0  0.0  0.0  0.0  0.0 一%20点\r\n", want);
  EXPECT_EQ(testsupport::ReadBytes(folders.user_ + "/_LineList2.txt"), want);
  // The user's list is read by the next drawing.
  CVuxWinDoc next;
  ASSERT_EQ(next.GetLTypeArray()->GetSize(), 1);
  EXPECT_EQ(next.GetLTypeArray()->GetLtype(0)->GetName(), CString("一 点"));
  EXPECT_DOUBLE_EQ(next.GetLTypeArray()->GetLtype(0)->GetSegment(0), 3.2);
}

// Names the reader would not take back (longer than it reads once escaped,
// or holding a line break) are written as they read back, so that every
// line type keeps its place in the list at the next start.
TEST(DocumentLineTypeLists, EveryLineTypeSavedReadsBackInItsPlace) {
  TempDir dir("zorek5-doc-linelist-long");
  ListFolders folders(dir);
  CVuxWinDoc doc;
  CLTypeArray* t = doc.GetLTypeArray();
  t->InitLType();
  const struct {
    std::string name, back;
  } cases[] = {
      {std::string(86, ' '), std::string(85, ' ')},  // 258 bytes escaped: 85 spaces fit
      {std::string(84, '%').append("ab"), std::string(84, '%').append("ab")},  // 254 bytes
      {std::string("線").append(100, '%'), std::string("線").append(84, '%')},
      {"一行目\r\n二行目", "一行目"},
      {std::string(300, 'N'), std::string(255, 'N')},
      {"後", "後"},
  };
  for (const auto& c : cases) t->Add(new CLineType2(CString(c.name), 0, 1, 0.13, 0, 0xFFFFFF, 0, nullptr, 0));
  ASSERT_TRUE(doc.SaveLineTypesAsDefault());
  CVuxWinDoc next;
  ASSERT_EQ(next.GetLTypeArray()->GetSize(), int(std::size(cases)));
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(next.GetLTypeArray()->GetLtype(int(i))->GetName(), CString(cases[i].back)) << i;
}

TEST(DocumentLineTypes, DimensionDefaultsResolveToTheTable) {
  const CString savedSize = CSizeObj::defSizeLineStr, savedMark = CSizeObj::defMarkLineStr;
  CVuxWinDoc doc;
  CSizeObj::defSizeLineStr = CVuxWinDoc::kLayerLineType;
  CSizeObj::defMarkLineStr = doc.GetLTypeArray()->GetLtype(4)->MakeProfileString();
  std::pair<int, int> ids = doc.ResolveDimensionLineTypes();
  EXPECT_EQ(ids.first, -1);
  EXPECT_EQ(ids.second, 4);
  EXPECT_EQ(doc.GetLTypeArray()->GetSize(), 9);
  CLineType2 other("赤", 0, 4, 0x0000FF, 0x0000FF);
  CSizeObj::defSizeLineStr = other.MakeProfileString();
  ids = doc.ResolveDimensionLineTypes();
  EXPECT_EQ(ids.first, 9);
  EXPECT_EQ(doc.GetLTypeArray()->GetSize(), 10);
  CSizeObj::defSizeLineStr = savedSize;
  CSizeObj::defMarkLineStr = savedMark;
}

TEST(DocumentLineTypes, MergedLineTypesTakeTheIdOfAnEqualOneOrAreAppended) {
  CVuxWinDoc doc;
  doc.GetLTypeArray()->ClearUsed();
  CLTypeArray block;
  block.Add(new CLineType2(*doc.GetLTypeArray()->GetLtype(2)));
  block.Add(new CLineType2("新", 1, 2, 0x123456, 0x654321));
  block.SetAtGrow(3, new CLineType2(*doc.GetLTypeArray()->GetLtype(0)));  // a hole at 2
  doc.MergeLineTypes(&block);
  EXPECT_EQ(block.GetLtype(0)->GetID(), 2);
  EXPECT_EQ(block.GetLtype(1)->GetID(), 9);
  EXPECT_EQ(block.GetLtype(3)->GetID(), 0);
  ASSERT_EQ(doc.GetLTypeArray()->GetSize(), 10);
  EXPECT_EQ(doc.GetLTypeArray()->GetLtype(9)->GetName(), CString("新"));
  for (int i : {0, 2, 9}) EXPECT_TRUE(doc.GetLTypeArray()->GetLtype(i)->IsUsed()) << i;
  EXPECT_FALSE(doc.GetLTypeArray()->GetLtype(1)->IsUsed());
  EXPECT_EQ(doc.GetPrintLTypeArray()->GetSize(), 10);
}

// Two open drawings with different line-type tables: the run's slope output
// and dimension line types are kept by name and resolved in the drawing that
// receives the strokes; editing one drawing's table does not move the other
// drawing's line types, and closing a drawing leaves nothing pointing into
// it (the sanitizer build runs this too).
TEST(DocumentLineTypes, TwoDrawingsResolveTheRunsDefaultLineTypesInTheirOwnTables) {
  const CString savedSize = CSizeObj::defSizeLineStr, savedMark = CSizeObj::defMarkLineStr;
  const int savedL = CSizeObj::defSizeLTypeL, savedM = CSizeObj::defSizeLTypeM;
  const CLineType2 red("赤", 0, 4, 0x0000FF, 0x0000FF);
  const CLineType2 green("緑", 1, 2, 0x00FF00, 0x00FF00);
  auto a = std::make_unique<CVuxWinDoc>();
  CVuxWinDoc b;
  ASSERT_EQ(a->GetLTypeArray()->GetSize(), 9);
  // A: red appended at 9.  B: red first, then A's first nine.
  a->GetLTypeArray()->Add(new CLineType2(red));
  CLTypeArray edited;
  edited.Add(new CLineType2(red));
  for (int i = 0; i < 9; ++i) edited.Add(new CLineType2(*b.GetLTypeArray()->GetLtype(i)));
  CVuxWinDoc::CLineTypeEdit edit;
  edit.table = &edited;
  edit.newIndex = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  b.RenumberLineTypes(edit);
  ASSERT_EQ(b.GetLTypeArray()->GetSize(), 10);

  // Slope output: line 1 red, line 2 the layer's, line 3 what A has at 4.
  CCom100Settings& slope = CCom100::Settings();
  slope.defLTypeStr1 = red.MakeProfileString();
  slope.defLTypeStr2 = kLayerLineTypeName;
  slope.defLTypeStr3 = a->GetLTypeArray()->GetLtype(4)->MakeProfileString();
  auto same = [](CVuxWinDoc& doc, int index, const CString& profile) {
    const CLineType2* lt = doc.GetLTypeArray()->GetLtype(index);
    return lt && CLineType2(profile).MakeProfileString() == lt->MakeProfileString();
  };
  EXPECT_EQ(slope.OutputLineType(0, a->GetLTypeArray()), 9);
  EXPECT_EQ(slope.OutputLineType(0, b.GetLTypeArray()), 0);
  EXPECT_EQ(slope.OutputLineType(1, b.GetLTypeArray()), -1);
  EXPECT_EQ(slope.OutputLineType(2, a->GetLTypeArray()), 4);
  EXPECT_EQ(slope.OutputLineType(2, b.GetLTypeArray()), 5);
  EXPECT_TRUE(same(b, 5, slope.defLTypeStr3));

  // Dimensions chosen in A (its entries 9 and 2) are the same line types in B.
  a->SetDimensionLineTypes(9, 2);
  EXPECT_EQ(a->ResolveDimensionLineTypes(), std::make_pair(9, 2));
  EXPECT_EQ(b.ResolveDimensionLineTypes(), std::make_pair(0, 3));
  // The layer's line type has no entry: -1 in every drawing.
  b.SetDimensionLineTypes(-1, 3);
  EXPECT_EQ(a->ResolveDimensionLineTypes(), std::make_pair(-1, 2));
  EXPECT_EQ(b.ResolveDimensionLineTypes(), std::make_pair(-1, 3));

  // A line type only A has, chosen in A, is appended to B when B is drawn in.
  a->GetLTypeArray()->Add(new CLineType2(green));
  a->SetDimensionLineTypes(10, 2);
  EXPECT_EQ(b.ResolveDimensionLineTypes(), std::make_pair(10, 3));
  EXPECT_EQ(b.GetLTypeArray()->GetSize(), 11);
  EXPECT_TRUE(same(b, 10, green.MakeProfileString()));

  // A's table edited (red moved to 0, 0 to 9): A's output follows, B's stays.
  CLTypeArray moved;
  moved.Add(new CLineType2(*a->GetLTypeArray()->GetLtype(9)));
  for (int i = 1; i < 9; ++i) moved.Add(new CLineType2(*a->GetLTypeArray()->GetLtype(i)));
  moved.Add(new CLineType2(*a->GetLTypeArray()->GetLtype(0)));
  moved.Add(new CLineType2(*a->GetLTypeArray()->GetLtype(10)));
  edit.table = &moved;
  edit.newIndex = {9, 1, 2, 3, 4, 5, 6, 7, 8, 0, 10};
  a->RenumberLineTypes(edit);
  EXPECT_EQ(slope.OutputLineType(0, a->GetLTypeArray()), 0);
  EXPECT_EQ(slope.OutputLineType(0, b.GetLTypeArray()), 0);
  EXPECT_EQ(slope.OutputLineType(2, a->GetLTypeArray()), 4);
  EXPECT_EQ(slope.OutputLineType(2, b.GetLTypeArray()), 5);
  EXPECT_EQ(b.ResolveDimensionLineTypes(), std::make_pair(10, 3));

  // A closed: B resolves as before, and nothing reads what A owned.
  a.reset();
  // Lines 4 to 6 were named by index only (2, 4, 2 of the table B had when
  // it was edited): since that edit they name those line types, which B now
  // holds at 3, 5 and 3.
  EXPECT_EQ(slope.OutputLineTypes(b.GetLTypeArray()), (std::array<int, 6>{0, -1, 5, 3, 5, 3}));
  EXPECT_EQ(b.ResolveDimensionLineTypes(), std::make_pair(10, 3));
  b.MarkUsedLineTypes();
  for (int i : {0, 3, 5}) EXPECT_TRUE(b.GetLTypeArray()->GetLtype(i)->IsUsed()) << i;
  CSizeObj::defSizeLineStr = savedSize;
  CSizeObj::defMarkLineStr = savedMark;
  CSizeObj::defSizeLTypeL = savedL;
  CSizeObj::defSizeLTypeM = savedM;
}

TEST(DocumentLineTypes, UsedMarksAndRenumberingFollowTheStrokesLayersAndDefaults) {
  CCom100Settings& slope = CCom100::Settings();
  slope.defLType1 = 5;
  slope.defLType2 = slope.defLType3 = slope.defLType4 = slope.defLType5 = slope.defLType6 = -1;
  CVuxWinDoc doc;
  doc.GetObjManage()->AddTail(Line(100, 1), 0);
  doc.GetObjManage()->AddTail(Line(100, 3), 0);
  doc.MarkUsedLineTypes();
  for (int i = 0; i < 9; ++i) EXPECT_EQ(doc.GetLTypeArray()->GetLtype(i)->IsUsed() != 0, i == 1 || i == 3 || i == 5) << i;

  // The dialog swapped 1 and 3 and dropped the others to 0.
  CLTypeArray edited;
  edited.CopyFrom(*doc.GetLTypeArray());
  CVuxWinDoc::CLineTypeEdit edit;
  edit.table = &edited;
  edit.newIndex = {0, 3, 0, 1, 0, 5, 0, 0, 0};
  doc.GetLayerActivation()->GetLayer(7)->SetDependLinetypeId(1);
  doc.GetLayerActivation()->GetLayer(8)->SetDependLinetypeId(1);
  doc.SetModifiedFlag(false);
  doc.RenumberLineTypes(edit, nullptr, 8);
  EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetAt(0)->GetProperty(PROP_LTYPE), 3);
  EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->GetAt(1)->GetProperty(PROP_LTYPE), 1);
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(7)->GetDependLinetypeId(), 3);
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(8)->GetDependLinetypeId(), 1);  // skipped
  EXPECT_EQ(slope.OutputLineType(0, doc.GetLTypeArray()), 5);
  EXPECT_EQ(slope.OutputLineType(1, doc.GetLTypeArray()), -1);
  EXPECT_EQ(doc.GetLTypeArray()->GetCurrent(), -1);
  EXPECT_TRUE(doc.IsModified());
}

}  // namespace

namespace {

// The line-type command: the list dialog edits a copy of the table; OK
// renumbers the drawing after it.
TEST(DocumentLineTypes, TheLineTypeCommandEditsTheTableAndRenumbersTheDrawing) {
  CVuxWinDoc doc;
  CLTypeArray* table = doc.GetLTypeArray();
  ASSERT_EQ(table->GetSize(), 9);
  const CString second = table->GetLtype(2)->GetName();
  doc.GetObjManage()->AddTail(Line(100, 3), 0);  // line type 3 is in use
  doc.GetLayerActivation()->GetLayer(0)->SetDependLinetypeId(0);
  doc.GetLayerActivation()->GetLayer(1)->SetDependLinetypeId(5);
  TestPrompter prompts;
  prompts.ExpectDialog(
      DialogScript("CLtypeListDlg")
          // List item i + 1 shows line type i.
          .Select(CLtypeListDlg::IDC_LIST, 4)
          .Press(CLtypeListDlg::IDC_DELETE)
          .ExpectMessage(CLtypeListDlg::kInUse)
          .Select(CLtypeListDlg::IDC_LIST, 2)
          .Press(CLtypeListDlg::IDC_DELETE)  // unused: 2.. move up by one
          .Select(CLtypeListDlg::IDC_LIST, 1)
          .Press(CLtypeListDlg::IDC_MOVE_DOWN)  // 0 and (old) 2 change places
          .Press(CLtypeListDlg::IDC_ADD)
          .ExpectDialog(DialogScript("CLineTypeEditDlg")
                            .SetText(CLineTypeEditDlg::IDC_NAME, "")
                            .Press(IDOK)
                            .ExpectMessage("名前")
                            .SetText(CLineTypeEditDlg::IDC_NAME, "杭")
                            .Select(CLineTypeEditDlg::IDC_KIND, 3)
                            .SetText(CLineTypeEditDlg::IDC_WIDTH, "0")
                            .Press(IDOK)
                            .ExpectMessage("0.01")
                            .SetText(CLineTypeEditDlg::IDC_WIDTH, "0.5")
                            .Press(IDOK))
          .Press(IDOK));
  ASSERT_TRUE(doc.OnLineTypes());
  ASSERT_EQ(table->GetSize(), 9);  // one deleted, one added
  EXPECT_EQ(table->GetLtype(0)->GetName(), second);
  EXPECT_EQ(table->GetLtype(8)->GetName(), CString("杭"));
  EXPECT_EQ(table->GetLtype(8)->GetKind(), 3);
  EXPECT_DOUBLE_EQ(table->GetLtype(8)->GetLineWidth(), 0.5);
  // The stroke keeps its line type, now at index 2; the layers follow theirs.
  EXPECT_EQ(doc.GetObjManage()->GetStrokeList()->Items()[0]->GetProperty(PROP_LTYPE), 2);
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(0)->GetDependLinetypeId(), 1);
  EXPECT_EQ(doc.GetLayerActivation()->GetLayer(1)->GetDependLinetypeId(), 4);
  EXPECT_TRUE(doc.IsModified());

  // Cancel changes nothing.
  TestPrompter again;
  again.ExpectDialog(DialogScript("CLtypeListDlg").Press(CLtypeListDlg::IDC_ADD)
                         .ExpectDialog(DialogScript("CLineTypeEditDlg").Press(IDOK))
                         .Press(IDCANCEL));
  EXPECT_FALSE(doc.OnLineTypes());
  EXPECT_EQ(table->GetSize(), 9);
}

}  // namespace
