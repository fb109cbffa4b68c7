// Part and hatch-pattern files and the part browser: the file layout (fixed
// head bytes, one block at version 1.04, written whole or not at all),
// damaged files refused before anything is allocated, the folder listing
// and scroll rules, and the browser driven through its dialog script.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

#include "framework/loadpart.h"
#include "framework/partfile.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/prompter.h"
#include "interfaces/win/prompter_gtest.h"
#include "tests/support/fake_view.h"
#include "tests/support/temp_dir.h"

using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

// Returns a heap object that the caller must hand to a list or delete; here the lines go into
// lists that are emptied with DeleteAll.
CLine* NewLine(double x1, double y1, double x2, double y2) {
  auto* l = new CLine;
  l->AddPt(CDPoint(x1, y1));
  l->AddPt(CDPoint(x2, y2));
  return l;
}

// A one-colour picture, white unless told otherwise. The thumbnail test depends on that default:
// it expects black where the picture is inverted and white where it is not.
CDib Picture(COLORREF fill = RGB(255, 255, 255), int w = 8, int h = 6) {
  CDC dc;
  dc.CreateImage(w, h, fill);
  CDib dib;
  dib.CreateFromDC(dc, w, h);
  return dib;
}

// Copies the bytes instead of casting the pointer, because the offset follows a picture of
// variable length and need not be aligned for a double.
double DoubleAt(const std::string& b, size_t at) {
  double d;
  std::memcpy(&d, b.data() + at, 8);
  return d;
}

// A list of strokes that the test owns and frees.
struct OwnedList {
  // The destructor empties the list, so the strokes are freed even when a fatal assertion leaves
  // the test early.
  CMyObList list;
  ~OwnedList() { list.DeleteAll(); }
};

// Encodes a complete part in memory: a picture, an extent from (-5, 0) to (5, 0) and one line with
// a line type and layers. Tests cut or alter the returned bytes to make damaged files, or write
// them out unchanged as browser entries.
std::string ValidFile(const CString& name = "p.zrp") {
  OwnedList strokes;
  strokes.list.AddTail(NewLine(-5, 0, 5, 0));
  CLTypeArray lt;
  lt.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(255, 255, 255)));
  CLayerActivation layers;
  return partfile::Encode(name, Picture(), CDPoint(-5, 0), CDPoint(5, 0), strokes.list, &lt, &layers);
}

// ---------------------------------------------------------------- the file

TEST(PartFile, BeginsWithThePictureThenTheExtentThenOneBlockNamedByItsPath) {
  TempDir dir;
  const CString path(dir / "box.zrp");
  OwnedList strokes;
  strokes.list.AddTail(NewLine(-50, -20, 50, 20));
  strokes.list.AddTail(NewLine(-50, 20, 50, -20));
  CLTypeArray lt;
  lt.Add(new CLineType2("実線", 0, 1, RGB(0, 0, 0), RGB(255, 255, 255)));
  CLayerActivation layers;
  const CDib pic = Picture();
  CString error;
  // The path given here also becomes the name of the block that wraps the strokes, which is
  // checked after reading back.
  ASSERT_TRUE(partfile::Write(path, pic, CDPoint(-50, -20), CDPoint(50, 20), strokes.list, &lt, &layers, error))
      << error.c_str();
  EXPECT_EQ(strokes.list.GetCount(), 2);  // the caller's strokes stay the caller's

  const std::string b = ReadBytes(path.str());
  // Picture: width, height, bits (int32), byte count (uint32), the bytes.
  ASSERT_GT(b.size(), 16u);
  int32_t w, h, bits;
  uint32_t n;
  std::memcpy(&w, b.data(), 4);
  std::memcpy(&h, b.data() + 4, 4);
  std::memcpy(&bits, b.data() + 8, 4);
  std::memcpy(&n, b.data() + 12, 4);
  EXPECT_EQ(w, 8);
  EXPECT_EQ(h, 6);
  EXPECT_EQ(bits, 4);
  ASSERT_EQ(n, pic.GetBytes().size());
  EXPECT_EQ(b.substr(16, 2), "BM");
  // What follows is located from the picture's length n. The four doubles of the extent take 32
  // bytes, so the list count lies at at + 32 and, being two bytes long, puts the class tag at at +
  // 34.
  const size_t at = 16 + n;
  EXPECT_EQ(DoubleAt(b, at), -50.0);
  EXPECT_EQ(DoubleAt(b, at + 8), -20.0);
  EXPECT_EQ(DoubleAt(b, at + 16), 50.0);
  EXPECT_EQ(DoubleAt(b, at + 24), 20.0);
  // The list: count 1, then the block with its class tag.
  EXPECT_EQ(b.substr(at + 32, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(b.substr(at + 34, 2), std::string("\xFF\xFF", 2));
  EXPECT_NE(b.find("CBlock"), std::string::npos);

  partfile::Contents c;
  ASSERT_TRUE(partfile::Read(path, c, error)) << error.c_str();
  EXPECT_EQ(c.lo.x, -50.0);
  EXPECT_EQ(c.hi.y, 20.0);
  // Reading gives one block, not two lines: the strokes that were written are in the block's
  // source list, together with their line types and layers.
  ASSERT_EQ(c.list->GetCount(), 1);
  auto* block = dynamic_cast<CBlock*>(c.list->GetHead());
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetName(), path);
  EXPECT_EQ(block->GetSourceList()->GetCount(), 2);
  ASSERT_NE(block->GetLineTypeArray(), nullptr);
  EXPECT_EQ(block->GetLineTypeArray()->GetSize(), 1);
  EXPECT_NE(block->GetLayers(), nullptr);
  EXPECT_EQ(c.picture.GetBytes(), pic.GetBytes());
}

TEST(PartFile, AFailedWriteLeavesTheOldFileAsItWas) {
  TempDir dir;
  const std::string path = dir / "old.zrp";
  ASSERT_TRUE(WriteBytes(path, "the old part"));
  OwnedList strokes;
  CLine* bad = NewLine(0, 0, 1, 1);
  // The failure comes from encoding the stroke, not from the disk. The old content can survive
  // only if the target is not overwritten before the strokes have been encoded.
  bad->SetEntName("名前😀");  // CP932 cannot hold it
  strokes.list.AddTail(bad);
  CString error;
  EXPECT_FALSE(partfile::Write(CString(path), Picture(), CDPoint(), CDPoint(), strokes.list, nullptr, nullptr, error));
  EXPECT_FALSE(error.IsEmpty());
  EXPECT_EQ(ReadBytes(path), "the old part");
  // A folder that does not exist: an error, nothing written.
  EXPECT_FALSE(partfile::Write(CString(dir / "no/such.zrp"), Picture(), CDPoint(), CDPoint(), strokes.list, nullptr,
                               nullptr, error));
  // One entry in the folder means that neither failed write left a partial or temporary file
  // beside old.zrp.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST(PartFile, TruncatedAndDamagedFilesAreRefusedAndChangeNothing) {
  const std::string good = ValidFile();
  partfile::Contents c;
  CString error;
  ASSERT_TRUE(partfile::Decode(good, c, error)) << error.c_str();
  // A successful decode fills c first. Comparing the list pointer after each failure shows that a
  // refused file does not replace contents read earlier.
  const CMyObList* before = c.list.get();
  // Cuts at each of the first 64 lengths, where the head fields lie, and at steps of 7 from there
  // to keep the loop short.
  for (size_t len = 0; len < good.size(); len += (len < 64 ? 1 : 7)) {
    SCOPED_TRACE(len);
    EXPECT_FALSE(partfile::Decode(good.substr(0, len), c, error));
    EXPECT_EQ(c.list.get(), before);
    CDib pic;
    // Below 144 bytes the cut falls inside the picture, so the picture reader must fail too. A
    // longer prefix can hold the whole picture and is required to fail just as a part.
    if (len < 16 + 128) {
      EXPECT_FALSE(partfile::DecodePicture(good.substr(0, len), pic, error));
    }
  }
  // A picture byte count far beyond the file is refused before allocating.
  std::string huge = good;
  const uint32_t n = 0xFFFFFFF0u;
  // Offset 12 is the byte count, behind width, height and bits at 4 bytes each. The rest of the
  // file stays valid, so the count alone causes the refusal.
  std::memcpy(huge.data() + 12, &n, 4);
  EXPECT_FALSE(partfile::Decode(huge, c, error));
  CDib dib;
  EXPECT_FALSE(partfile::DecodePicture(huge, dib, error));
}

TEST(PartFile, ThePictureReaderSkipsALeadingHeaderAndRefusesHugePictureHeaders) {
  const std::string good = ValidFile();
  CDib dib;
  CString error;
  ASSERT_TRUE(partfile::DecodePicture(good, dib, error)) << error.c_str();
  EXPECT_EQ(dib.GetWidth(), 8);
  // An archive string "ZOREK5 …" in front is skipped.
  CArchive ar;
  ar << CString("ZOREK5 ver1.04 DATE 1998/03/17");
  CDib withHeader;
  // The string goes in front of an otherwise unchanged file, so the reader has to find the picture
  // behind it and return the same bytes as without it.
  ASSERT_TRUE(partfile::DecodePicture(ar.GetBuffer() + good, withHeader, error)) << error.c_str();
  EXPECT_EQ(withHeader.GetBytes(), dib.GetBytes());
  // A BMP header claiming 100000 x 100000 pixels is never decoded.
  std::string bmp = dib.GetBytes();
  const int32_t big = 100000;
  // Offsets 18 and 22 are the width and height in a BMP header. At 4 bits a pixel the claimed size
  // would need about 5,000,000,000 bytes.
  std::memcpy(bmp.data() + 18, &big, 4);
  std::memcpy(bmp.data() + 22, &big, 4);
  CArchive store;
  // The outer fields repeat the same size and give the true byte count, so neither a mismatch
  // between the two headers nor a short file can be the cause of the refusal.
  store << int32_t(big) << int32_t(big) << int32_t(4) << uint32_t(bmp.size());
  store.Write(bmp.data(), bmp.size());
  CDib refused;
  EXPECT_FALSE(partfile::DecodePicture(store.GetBuffer(), refused, error));
}

TEST(PartFile, TheFourBitPictureKeepsTheNearestOfSixteenColours) {
  CDC dc;
  // A width of 5 fills two and a half bytes at 4 bits a pixel, so the rows need padding. The two
  // marked pixels sit in opposite corners, where swapped or shifted rows would show.
  dc.CreateImage(5, 3, RGB(0, 0, 0));
  dc.SetPixel(0, 0, RGB(250, 250, 250));
  dc.SetPixel(4, 2, RGB(200, 10, 10));
  CDib dib;
  ASSERT_TRUE(dib.CreateFromDC(dc, 5, 3));
  EXPECT_EQ(dib.GetBitCount(), 4);
  CDC back;
  // The start colour is not one of the sixteen, so a pixel that the picture failed to cover could
  // not pass for a result.
  back.CreateImage(5, 3, RGB(1, 2, 3));
  ASSERT_TRUE(back.StretchPicture(0, 0, 5, 3, dib.GetBytes()));
  EXPECT_EQ(back.GetPixel(0, 0), RGB(255, 255, 255));
  // Red 200 is 55 away from 255 but 72 away from the dark red at 128, so bright red is the
  // nearest.
  EXPECT_EQ(back.GetPixel(4, 2), RGB(255, 0, 0));
  EXPECT_EQ(back.GetPixel(2, 1), RGB(0, 0, 0));
}

// ---------------------------------------------------------------- the rules

TEST(PartBrowserRules, TheFolderIsListedWithoutRegardToCase) {
  TempDir dir;
  // Written out of order and with mixed case. Sorting by character code would put "C.zrp" first;
  // ignoring case puts it after "b.zrp". "e.ZRP" counts as a match, while "d.hat" and "f.zrp.bak"
  // do not.
  for (const char* name : {"b.zrp", "C.zrp", "a.zrp", "d.hat", "e.ZRP", "f.zrp.bak"}) WriteBytes(dir / name, "x");
  // A folder whose name has the right ending must not be listed as a file.
  std::filesystem::create_directory(dir.path() / "g.zrp");
  const std::vector<CString> list = CLoadPart::ListFolder(CString(dir.path().string()), "zrp");
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[0], "a.zrp");
  EXPECT_EQ(list[1], "b.zrp");
  EXPECT_EQ(list[2], "C.zrp");
  EXPECT_EQ(list[3], "e.ZRP");
  EXPECT_TRUE(CLoadPart::ListFolder(CString(dir / "missing"), "zrp").empty());
}

TEST(PartBrowserRules, ScrollRangeAndStartRow) {
  struct Case {
    int count, index, max, row;
  } cases[] = {
      {5, 4, 1, 1},   // the last row shows in the lower half
      {5, 0, 1, 0},  {5, 3, 1, 1},  {5, -1, 1, 0},
      {3, 2, 0, 0},   // never beyond the scroll range
      {0, -1, 0, 0}, {4, 3, 0, 0},  {6, 5, 1, 1},  {9, 8, 3, 3}, {9, 2, 3, 1},
  };
  // The table fits two entries to a row with two rows in view. Nine entries make 5 rows, so the
  // top row can go up to 3: entry 8 lies in row 4 and is held at 3, while entry 2 starts at its
  // own row 1. Index -1, no entry, starts at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " entries, entry " << c.index);
    EXPECT_EQ(CLoadPart::ScrollMax(c.count), c.max);
    EXPECT_EQ(CLoadPart::StartRow(c.count, c.index), c.row);
  }
}

TEST(PartBrowserRules, SizeTextAndFactor) {
  CLoadPart dlg(nullptr, "部品の呼び出し", "zrp", "部品\\");
  EXPECT_EQ(dlg.GetScale(), 1.0);
  dlg.SetScale(0.255);
  // 25.5 percent is cut, not rounded, for the text.
  EXPECT_EQ(dlg.GetScaleText(), "25%");
  dlg.SetScale(1.25);
  EXPECT_EQ(dlg.GetScaleText(), "125%");
  EXPECT_DOUBLE_EQ(dlg.GetScale(), 1.25);
}

// ---------------------------------------------------------------- the dialog

class PartBrowser : public ::testing::Test {
 protected:
  // Five files, written unsorted, make three rows, one more than the browser shows at once, so the
  // tests can scroll. Each holds a readable part.
  void SetUp() override {
    for (const char* name : {"e.zrp", "a.zrp", "c.zrp", "b.zrp", "d.zrp"}) ASSERT_TRUE(WriteBytes(dir / name, ValidFile(name)));
  }
  CString Path(const char* name) { return CString(dir / name); }

  TempDir dir;
  TestPrompter prompts;
};

// In sorted order e.zrp is entry 4 in row 2, and the scroll range holds the top row at 1, so the
// slots show c, d, e and nothing: three pictures read. One line up brings in a and b while c and d
// are kept, hence 5. After the later scrolling the top row is 0 again, so slot 1 is b.zrp.
TEST_F(PartBrowser, StartsAtTheRowOfTheLastFileAndScrollsByRowsReadingOnlyTheNewRow) {
  CLoadPart dlg(nullptr, "部品の呼び出し", "zrp", Path("e.zrp"));
  int readAfterScroll = -1;
  prompts.ExpectDialog(DialogScript("CLoadPart")
                           .ExpectText(CLoadPart::IDC_NAME1, "c.zrp")
                           .ExpectText(CLoadPart::IDC_NAME2, "d.zrp")
                           .ExpectText(CLoadPart::IDC_NAME3, "e.zrp")
                           .ExpectText(CLoadPart::IDC_NAME4, "")
                           .ExpectEnabled(IDOK)
                           .ExpectEnabled(CLoadPart::IDC_DELETE)
                           .Do([&](CDialog& d) {
                             auto& b = static_cast<CLoadPart&>(d);
                             EXPECT_EQ(b.GetSelect(), 4);
                             EXPECT_EQ(b.GetTopRow(), 1);
                             EXPECT_EQ(b.PicturesRead(), 3);
                             b.OnVScroll(SB_LINEUP, 0);
                             readAfterScroll = b.PicturesRead();
                             b.OnVScroll(SB_PAGEDOWN, 0);  // clamped to the last row
                             EXPECT_EQ(b.GetTopRow(), 1);
                             b.OnVScroll(SB_THUMBTRACK, 7);
                             EXPECT_EQ(b.GetTopRow(), 1);
                             b.OnVScroll(SB_LINEUP, 0);
                             b.OnClickSlot(1);
                           })
                           .ExpectText(CLoadPart::IDC_NAME1, "a.zrp")
                           .ExpectText(CLoadPart::IDC_NAME4, "d.zrp")
                           .Select(CLoadPart::IDC_SCALE, 7)
                           .Press(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(readAfterScroll, 5);  // two new pictures for one row up
  // -1 asks for the selected file; an index from 0 asks for that entry of the list, selected or
  // not.
  EXPECT_EQ(dlg.GetSelectFilePath(-1), Path("b.zrp"));
  EXPECT_EQ(dlg.GetSelectFilePath(0), Path("a.zrp"));
  // The factor comes from choosing index 7 in the scale list during the script.
  EXPECT_DOUBLE_EQ(dlg.GetScale(), 1.25);
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

TEST_F(PartBrowser, ADamagedFileIsAnUnreadableSlotAndTheBrowserGoesOn) {
  // Six bytes: a complete width of 16 and half of the height, so reading stops inside the
  // picture's head. The length is explicit because of the zero bytes.
  ASSERT_TRUE(WriteBytes(dir / "b.zrp", std::string("\x10\x00\x00\x00\xff\xff", 6)));
  CLoadPart dlg(nullptr, "部品の呼び出し", "zrp", Path("a.zrp"));
  prompts.ExpectDialog(DialogScript("CLoadPart")
                           .ExpectText(CLoadPart::IDC_NAME2, "b.zrp")
                           .Do([](CDialog& d) {
                             auto& b = static_cast<CLoadPart&>(d);
                             EXPECT_FALSE(b.IsSlotUnreadable(0));
                             EXPECT_TRUE(b.IsSlotUnreadable(1));
                             CDC dc;
                             dc.CreateImage(40, 30, RGB(9, 9, 9));
                             b.DrawThumbnail(dc, CRect(0, 0, 40, 30), 1);
                             EXPECT_NE(dc.GetPixel(0, 0), RGB(9, 9, 9));  // the slot is drawn
                             // Moves the selection past the damaged entry, to show that it does
                             // not keep OK from working on its neighbours.
                             b.OnClickSlot(2);
                           })
                           .Press(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetSelectFilePath(-1), Path("c.zrp"));
}

TEST_F(PartBrowser, TheSelectedThumbnailIsInverted) {
  CLoadPart dlg(nullptr, "部品の呼び出し", "zrp", Path("a.zrp"));
  prompts.ExpectDialog(DialogScript("CLoadPart").Do([](CDialog& d) {
    auto& b = static_cast<CLoadPart&>(d);
    CDC dc;
    dc.CreateImage(16, 12, RGB(9, 9, 9));
    // Drawn twice into the same image, and the second call expects pure white, so inversion
    // depends on the selection and does not carry over from one slot to the next.
    b.DrawThumbnail(dc, CRect(0, 0, 16, 12), 0);  // entry 0, selected: white picture inverted
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(0, 0, 0));
    b.DrawThumbnail(dc, CRect(0, 0, 16, 12), 1);  // not selected
    EXPECT_EQ(dc.GetPixel(3, 3), RGB(255, 255, 255));
  }).Close());
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  // An entry was selected, but closing without OK gives an empty path.
  EXPECT_EQ(dlg.GetSelectFilePath(-1), "");
}

TEST_F(PartBrowser, OkAndDeleteWithoutASelectionSaySelectPlease) {
  // The folder exists but the file does not, so the list is filled with nothing selected.
  CLoadPart dlg(nullptr, "部品の呼び出し", "zrp", Path("nothing.zrp"));
  prompts.ExpectDialog(DialogScript("CLoadPart")
                           .ExpectEnabled(IDOK, false)
                           .ExpectEnabled(CLoadPart::IDC_DELETE, false)
                           .Do([](CDialog& d) {
                             auto& b = static_cast<CLoadPart&>(d);
                             // Moves the top row to 1, which makes slot 3 entry 2 * 1 + 3 = 5, one
                             // past the last entry 4. The later click on the first preview selects
                             // entry 2, so the final OK succeeds.
                             b.OnVScroll(SB_LINEDOWN, 0);
                             b.OnClickSlot(3);  // entry 5 of 5: none
                           })
                           .ExpectEnabled(IDOK, false)
                           // A double click on the empty slot acts as OK, which refuses it.
                           .Do([](CDialog& d) { static_cast<CLoadPart&>(d).OnDblClickSlot(3); })
                           .ExpectOpen()
                           .Do([](CDialog& d) { EXPECT_TRUE(d.UserClickAt(CLoadPart::IDC_PREVIEW1, CPoint(5, 5), CSize(100, 80))); })
                           .Press(IDOK));
  // One answer is enough: the double click on the empty slot brings up the message, and the last
  // OK has a selection.
  prompts.AnswerMessageBox(IDOK, "選択してください");
  EXPECT_EQ(dlg.DoModal(), IDOK);
  const PromptRecord* box = nullptr;
  for (const PromptRecord& r : prompts.Shown())
    if (r.kind == PromptRecord::Kind::MessageBox) box = &r;
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->caption, "呼び出し");
  // The mask isolates the icon bits, so the check does not depend on the buttons.
  EXPECT_EQ(box->type & MB_ICONMASK, MB_ICONSTOP);
}

TEST_F(PartBrowser, DeleteAsksFirstAndRemovesTheEntry) {
  // Answering No leaves the entry selected, so the second press asks again. After Yes the
  // selection is gone, both buttons are disabled, and c.zrp moves up into the slot that b.zrp had.
  CLoadPart dlg(nullptr, "部品の呼び出し", "zrp", Path("b.zrp"));
  prompts.ExpectDialog(DialogScript("CLoadPart")
                           .Press(CLoadPart::IDC_DELETE)
                           .ExpectMessage("\"" + Path("b.zrp") + "\"を削除します。よろしいですか？", IDNO)
                           .Press(CLoadPart::IDC_DELETE)
                           .ExpectMessage("を削除します。よろしいですか？", IDYES)
                           .ExpectEnabled(IDOK, false)
                           .ExpectEnabled(CLoadPart::IDC_DELETE, false)
                           .ExpectText(CLoadPart::IDC_NAME2, "c.zrp")
                           .Close());
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_FALSE(std::filesystem::exists(dir / "b.zrp"));
  EXPECT_EQ(dlg.GetFileList().size(), 4u);
  const PromptRecord* ask = nullptr;
  for (const PromptRecord& r : prompts.Shown())
    if (r.kind == PromptRecord::Kind::MessageBox) ask = &r;
  ASSERT_NE(ask, nullptr);
  EXPECT_EQ(ask->caption, "削除");
  // With MB_DEFBUTTON2 the default button of a Yes/No box is No, so a stray Enter deletes nothing.
  EXPECT_EQ(ask->type, UINT(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));
}

TEST_F(PartBrowser, BrowsingListsTheChosenFilesFolder) {
  TempDir other;
  ASSERT_TRUE(WriteBytes(other / "x.zrp", ValidFile()));
  ASSERT_TRUE(WriteBytes(other / "y.zrp", ValidFile()));
  CLoadPart dlg(nullptr, "部品の呼び出し", "zrp", Path("a.zrp"));
  prompts.ExpectDialog(DialogScript("CLoadPart")
                           .Press(CLoadPart::IDC_BROWSE)
                           .ExpectFile(CString(other / "y.zrp"))
                           .ExpectText(CLoadPart::IDC_FOLDER, "ﾌｫﾙﾀﾞ : " + CString(other.path().string()))
                           .ExpectText(CLoadPart::IDC_NAME1, "x.zrp")
                           .Press(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  // The chosen file becomes the selection, although x.zrp comes first in the new folder.
  EXPECT_EQ(dlg.GetSelectFilePath(-1), CString(other / "y.zrp"));
  // Record 0 is the browser's own dialog; the file dialog opened from it comes next.
  const PromptRecord& file = prompts.Shown()[1];
  ASSERT_EQ(file.kind, PromptRecord::Kind::FileDialog);
  EXPECT_EQ(file.file.filter, "部品ﾌｧｲﾙ (*.zrp)|*.zrp|全てのﾌｧｲﾙ(*.*)|*.*||");
  EXPECT_EQ(file.file.initialName, "*.zrp");
}

TEST_F(PartBrowser, ARelativeFolderIsAlsoLookedForBesideTheProgram) {
  std::filesystem::create_directory(dir.path() / "部品");
  ASSERT_TRUE(WriteBytes((dir.path() / "部品" / "v.zrp").string(), ValidFile()));
  // The path below is relative and is found through this folder. The setting is static and would
  // reach later tests, so it is cleared after the dialog. The checks in between are non-fatal,
  // which lets the clearing run even when one fails.
  CLoadPart::SetProgramFolder(CString(dir.path().string()));
  CLoadPart dlg(nullptr, "部品の呼び出し", "zrp", "部品\\v.zrp");
  prompts.ExpectDialog(DialogScript("CLoadPart").ExpectText(CLoadPart::IDC_NAME1, "v.zrp").Press(IDOK));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  CLoadPart::SetProgramFolder(CString());
  // Checked after the program folder has been cleared, so the full path must have been fixed while
  // the dialog ran.
  EXPECT_EQ(dlg.GetSelectFilePath(-1), CString((dir.path() / "部品" / "v.zrp").string()));
}

// ---------------------------------------------------------------- reading a part

class CreateParts : public PartBrowser {
 protected:
  // Runs the browser on `name` and reads it at `scale`.
  std::unique_ptr<CMyObList> Read(const char* name, double scale, const char* message = nullptr) {
    // CreateParts reads the file selected in the dialog, so the dialog has to run and end with OK
    // first. The returned pointer frees the list object; callers empty its strokes with DeleteAll.
    CLoadPart dlg(&view, "部品の呼び出し", "zrp", Path(name));
    dlg.SetScale(scale);
    prompts.ExpectDialog(DialogScript("CLoadPart").Press(IDOK));
    // Queued before the dialog starts, so that the answer is ready whenever the message appears.
    if (message) prompts.AnswerMessageBox(IDOK, message);
    EXPECT_EQ(dlg.DoModal(), IDOK);
    return std::unique_ptr<CMyObList>(dlg.CreateParts(&view));
  }
  // Writes the file layout by hand, because partfile::Write would wrap the strokes in a block. It
  // also empties `raw` by deleting its strokes, so the caller must not use them afterwards.
  void WriteList(const char* name, CMyObList& raw) {
    CArchive ar;
    ar.SetVersion(partfile::kVersion);
    CDib pic = Picture();
    pic.Serialize(ar);
    ar << 0.0 << 0.0 << 0.0 << 0.0;
    raw.Serialize(ar);
    raw.DeleteAll();
    ASSERT_TRUE(WriteBytes(dir / name, ar.GetBuffer()));
  }
  testsupport::FakeView view;
};

TEST_F(CreateParts, ASingleBlockIsUnwrappedScaledAndPutOnTheActiveLayer) {
  OwnedList strokes;
  strokes.list.AddTail(NewLine(-10, -4, 10, 4));
  // Layer 7 differs from the view's active layer 3, so the result shows which of them was applied.
  strokes.list.GetHead()->SetProperty(PROP_LAYER, 7);
  CString error;
  ASSERT_TRUE(partfile::Write(Path("s.zrp"), Picture(), CDPoint(-10, -4), CDPoint(10, 4), strokes.list, nullptr,
                              nullptr, error));
  view.SetActiveLayer(3);
  std::unique_ptr<CMyObList> got = Read("s.zrp", 2.0);
  ASSERT_TRUE(got);
  ASSERT_EQ(got->GetCount(), 1);
  auto* line = dynamic_cast<CLine*>(got->GetHead());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->GetProperty(PROP_LAYER), 3);
  // Scaling by 2 takes x from -10 to -20 and y from 4 to 8. The list's extent must follow the
  // scaled strokes, not the one stored in the file.
  EXPECT_EQ(line->GetPt(0)->x, -20.0);
  EXPECT_EQ(line->GetPt(1)->y, 8.0);
  CDPoint lo, hi;
  got->GetMinMax(lo, hi);
  EXPECT_EQ(lo.x, -20.0);
  EXPECT_EQ(hi.y, 8.0);
  got->DeleteAll();
}

// Unwrapping needs both conditions, a single entry and a block: two lines fail the first, a lone
// line the second, and both lists come back as they were stored.
TEST_F(CreateParts, ListsOfTwoStrokesOrOneLineAreNotUnwrapped) {
  CMyObList two;
  two.AddTail(NewLine(0, 0, 1, 0));
  two.AddTail(NewLine(0, 0, 0, 1));
  WriteList("two.zrp", two);
  CMyObList one;
  one.AddTail(NewLine(0, 0, 3, 0));
  WriteList("one.zrp", one);
  std::unique_ptr<CMyObList> a = Read("two.zrp", 1.0);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->GetCount(), 2);
  a->DeleteAll();
  std::unique_ptr<CMyObList> b = Read("one.zrp", 1.0);
  ASSERT_TRUE(b);
  ASSERT_EQ(b->GetCount(), 1);
  EXPECT_EQ(b->GetHead()->GetStrokeType(), STROKE_LINE);
  b->DeleteAll();
}

TEST_F(CreateParts, ADamagedPartIsReportedAndGivesNothing) {
  // 40 bytes hold the 16-byte head and 24 bytes of the picture. The browser still lets the file be
  // chosen with OK; the read then gives null and one message.
  ASSERT_TRUE(WriteBytes(dir / "a.zrp", ValidFile().substr(0, 40)));
  EXPECT_FALSE(Read("a.zrp", 1.0, "部品ファイルを読み込めません"));
  EXPECT_EQ(prompts.UnansweredPrompts(), 0u);
}

}  // namespace
