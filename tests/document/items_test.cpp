// Embedded objects kept in a drawing: their archive fields, their storages
// written back byte for byte, what their storages show, damaged entries.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "document/cntritem.h"
#include "document/emfplayer.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/viewinfo.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/cp932.h"
#include "interfaces/win/dc.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::ReadBytes;
using testsupport::TempDir;

std::string U32(uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

// A 2 x 1 pixel, 24-bit packed DIB.
std::string SmallDib() {
  std::string dib = U32(40) + U32(2) + U32(1) + U16(1) + U16(24) + U32(0) + U32(8) + U32(2835) + U32(2835) + U32(0) +
                    U32(0);
  dib += std::string("\x00\x00\xFF\x00\xFF\x00\x00\x00", 8);  // red, green, row padding
  return dib;
}

// A presentation stream: a standard clipboard format, no target device,
// the content aspect and an extent in HIMETRIC.
std::string Presentation(uint32_t format, const std::string& data, int32_t w = 2540, int32_t h = 1270) {
  return U32(0xFFFFFFFFu) + U32(format) + U32(4) + U32(1) + U32(0xFFFFFFFFu) + U32(2) + U32(0) + U32(uint32_t(w)) +
         U32(uint32_t(h)) + U32(uint32_t(data.size())) + data;
}

// The user type is written in the system's code page (CP932 here).
std::string CompObj(const std::string& userTypeUtf8) {
  std::string userType;
  cp932::Encode(userTypeUtf8, userType);
  return std::string(28, '\x01') + U32(uint32_t(userType.size() + 1)) + userType + '\0' + U32(0);
}

// An object's storage as a container keeps it.
CompoundEntry ObjectStorage(const std::string& type, const std::string& presentation) {
  CompoundEntry e;
  e.isStorage = true;
  e.clsid = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  e.SetStream("\x01Ole", std::string(20, '\x07'));
  e.SetStream("\x01" "CompObj", CompObj(type));
  if (!presentation.empty()) e.SetStream("\x02OlePres000", presentation);
  std::string contents(70000, '\0');
  for (size_t i = 0; i < contents.size(); ++i) contents[i] = char(i * 7 + 3);
  e.SetStream("CONTENTS", contents);
  return e;
}

void ExpectSameTree(const CompoundEntry& a, const CompoundEntry& b) {
  SCOPED_TRACE(a.name);
  EXPECT_EQ(a.isStorage, b.isStorage);
  EXPECT_EQ(a.clsid, b.clsid);
  EXPECT_TRUE(a.data == b.data);
  ASSERT_EQ(a.children.size(), b.children.size());
  for (const CompoundEntry& c : a.children) {
    const CompoundEntry* d = b.Find(c.name);
    ASSERT_NE(d, nullptr) << c.name;
    ExpectSameTree(c, *d);
  }
}

// olefile's view of one storage: each stream's path and SHA-256.
std::string OlefileDigest(const std::string& file, const std::string& storage) {
  if (std::system("/usr/bin/python3 -c 'import olefile' >/dev/null 2>&1") != 0) return "no olefile";
  const std::string cmd = "/usr/bin/python3 -c \"import olefile,sys,hashlib\n"
                          "o=olefile.OleFileIO(sys.argv[1])\n"
                          "for e in sorted(o.listdir(streams=True,storages=False)):\n"
                          "  if e[0]==sys.argv[2]: print('/'.join(e).encode('unicode_escape').decode(), "
                          "hashlib.sha256(o.openstream(e).read()).hexdigest())\" '" +
                          file + "' '" + storage + "'";
  std::string out;
  if (FILE* pipe = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, pipe)) out += buf;
    pclose(pipe);
  }
  return out;
}

TEST(EmbeddedItems, ADrawingWithAnItemRoundTripsWithItsStorageUntouched) {
  TempDir dir;
  const std::string first = dir / "first.zrv", second = dir / "second.zrv";
  {
    CVuxWinDoc doc;
    doc.GetObjManage()->AddTail(new CLine(CDPoint(0, 0), CDPoint(10, 10)), 0);
    auto item = std::make_unique<CVuxWinCntrItem>();
    item->m_rect = CRect(5, 6, 105, 56);
    item->SetPaperCorners(CDPoint(20.5, 300.25), CDPoint(120.5, 250.25));
    CVuxWinCntrItem* added = doc.AddItem(std::move(item), ObjectStorage("Microsoft Excel ワークシート",
                                                                         Presentation(8, SmallDib())));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetStorageName(), CString("Embedding 0"));
    CString error;
    ASSERT_TRUE(doc.WriteTo(CString(first), 700, error)) << error.c_str();
  }
  CVuxWinDoc doc;
  CString error;
  ASSERT_TRUE(doc.OnOpenDocument(CString(first), error)) << error.c_str();
  ASSERT_EQ(doc.GetItems().size(), 1u);
  const CVuxWinCntrItem& item = *doc.GetItems().front();
  EXPECT_EQ(item.m_rect, CRect(5, 6, 105, 56));
  EXPECT_EQ(item.GetPaper1().x, 20.5);
  EXPECT_EQ(item.GetPaper2().y, 250.25);
  EXPECT_EQ(item.GetTypeName(), CString("Microsoft Excel ワークシート"));
  EXPECT_EQ(item.GetPresentation().kind, OlePresentation::kBitmap);
  EXPECT_EQ(item.GetPresentation().data.substr(0, 2), "BM");
  EXPECT_EQ(doc.GetObjManage()->GetCount(), 1);

  ASSERT_TRUE(doc.WriteTo(CString(second), 700, error)) << error.c_str();
  CompoundFile a, b;
  ASSERT_TRUE(a.Load(CString(first)));
  ASSERT_TRUE(b.Load(CString(second)));
  ASSERT_NE(a.Root().Find("Embedding 0"), nullptr);
  ExpectSameTree(*a.Root().Find("Embedding 0"), *b.Root().Find("Embedding 0"));
  // An independent reader agrees: the same streams with the same bytes.
  const std::string digest = OlefileDigest(second, "Embedding 0");
  if (digest != "no olefile") {
    EXPECT_EQ(OlefileDigest(first, "Embedding 0"), digest);
    EXPECT_NE(digest.find("CONTENTS"), std::string::npos) << digest;
  }
}

// An older layout has one sheet at (0, 0): exported from a drawing whose
// active sheet lies elsewhere, the strokes and the items move together,
// and the drawing itself keeps its places.
TEST(EmbeddedItems, AnOldLayoutExportMovesItemsWithTheStrokes) {
  TempDir dir;
  const std::string old = dir / "old.zrv";
  CVuxWinDoc doc;
  doc.GetActivePaper()->SetPosition(200, 100);
  doc.GetObjManage()->AddTail(new CLine(CDPoint(220, 150), CDPoint(260, 160)), 0);
  auto item = std::make_unique<CVuxWinCntrItem>();
  item->SetPaperCorners(CDPoint(220.5, 300.25), CDPoint(320.5, 250.25));
  ASSERT_NE(doc.AddItem(std::move(item), ObjectStorage("A", "")), nullptr);
  CString error;
  ASSERT_TRUE(doc.SaveAsOldVersion(504, CString(old), error)) << error.c_str();
  EXPECT_EQ(doc.GetItems().front()->GetPaper1().x, 220.5) << "the drawing keeps its places";

  CVuxWinDoc back;
  ASSERT_TRUE(back.OnOpenDocument(CString(old), error)) << error.c_str();
  ASSERT_EQ(back.GetItems().size(), 1u);
  auto* line = dynamic_cast<CLine*>(back.GetObjManage()->GetStrokeList()->GetAt(0));
  ASSERT_NE(line, nullptr);
  const CVuxWinCntrItem& moved = *back.GetItems().front();
  // Where the item lies from the line is what it was.
  EXPECT_NEAR(moved.GetPaper1().x - line->GetPt(0)->x, 0.5, 1e-9);
  EXPECT_NEAR(moved.GetPaper1().y - line->GetPt(0)->y, 150.25, 1e-9);
  EXPECT_NEAR(moved.GetPaper2().x - line->GetPt(0)->x, 100.5, 1e-9);
  EXPECT_NEAR(moved.GetPaper2().y - line->GetPt(0)->y, 100.25, 1e-9);
  EXPECT_NEAR(line->GetPt(0)->x, 20, 1e-9) << "both measured from the sheet";
}

TEST(EmbeddedItems, DeletingAnItemTakesItsStorageWithIt) {
  TempDir dir;
  CVuxWinDoc doc;
  CVuxWinCntrItem* one = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), ObjectStorage("A", ""));
  CVuxWinCntrItem* two = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), ObjectStorage("B", ""));
  EXPECT_EQ(two->GetStorageName(), CString("Embedding 1"));
  EXPECT_TRUE(doc.DeleteItem(one));
  EXPECT_FALSE(doc.DeleteItem(one));
  CString error;
  ASSERT_TRUE(doc.WriteTo(CString(dir / "d.zrv"), 700, error));
  CompoundFile f;
  ASSERT_TRUE(f.Load(CString(dir / "d.zrv")));
  EXPECT_EQ(f.Root().Find("Embedding 0"), nullptr);
  EXPECT_NE(f.Root().Find("Embedding 1"), nullptr);
  // A new item never takes the storage of one still there.
  CVuxWinCntrItem* three = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), ObjectStorage("C", ""));
  EXPECT_EQ(three->GetStorageName(), CString("Embedding 2"));
}

// Each item read takes its storage from the file's tree while the archive
// is still being read: the archive's bytes stay where they are meanwhile.
TEST(EmbeddedItems, SeveralItemsOpenFromTheirFile) {
  TempDir dir;
  CVuxWinDoc doc;
  for (const char* name : {"A", "B", "C"}) doc.AddItem(std::make_unique<CVuxWinCntrItem>(), ObjectStorage(name, ""));
  CString error;
  ASSERT_TRUE(doc.WriteTo(CString(dir / "d.zrv"), 700, error));
  CVuxWinDoc back;
  ASSERT_TRUE(back.OnOpenDocument(CString(dir / "d.zrv"), error)) << error.c_str();
  ASSERT_EQ(back.GetItems().size(), 3u);
  EXPECT_EQ(back.GetItems().back()->GetStorageName(), CString("Embedding 2"));
}

TEST(EmbeddedItems, ItemsInEveryLayoutAndDamagedEntriesRefused) {
  CVuxWinDoc doc;
  auto item = std::make_unique<CVuxWinCntrItem>();
  item->SetPaperCorners(CDPoint(1, 2), CDPoint(3, 4));
  doc.AddItem(std::move(item), ObjectStorage("A", ""));
  for (int version : {700, 600, 500, 304, 150, 104}) {
    CArchive ar;
    doc.WriteArchive(ar, CVuxWinDoc::HeaderForVersion(version));
    CVuxWinDoc back;
    CString error;
    ASSERT_TRUE(back.OpenFromBytes(ar.TakeBuffer(), error)) << version << ": " << error.c_str();
    ASSERT_EQ(back.GetItems().size(), 1u) << version;
    EXPECT_EQ(back.GetItems().front()->GetPaper2().y, 4) << version;
    // The archive alone carries no storage: the item shows that it has no data.
    EXPECT_FALSE(back.GetItems().front()->HasStorage());
  }
  // The archive ends with the item: patching its fields gives damaged files.
  CArchive ar;
  doc.WriteArchive(ar, CVuxWinDoc::HeaderForVersion(700));
  const std::string good = ar.TakeBuffer();
  const size_t itemStart = good.size() - (8 + 16 + 32);
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"unknown item type", good.substr(0, itemStart + 6) + U16(9) + good.substr(itemStart + 8)},
      {"corner not a number", good.substr(0, good.size() - 8) + std::string("\x00\x00\x00\x00\x00\x00\xF8\x7F", 8)},
      {"count past the end", good.substr(0, itemStart - 2 - 2 - 2 - 15 - 4) + U32(1000000)},
      {"cut in the item", good.substr(0, good.size() - 5)},
  };
  for (const Case& c : cases) {
    CVuxWinDoc target;
    target.GetObjManage()->AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 1)), 0);
    CString error;
    EXPECT_FALSE(target.OpenFromBytes(c.bytes, error)) << c.what;
    EXPECT_FALSE(error.IsEmpty()) << c.what;
    EXPECT_EQ(target.GetObjManage()->GetCount(), 1) << c.what;
    EXPECT_TRUE(target.GetItems().empty()) << c.what;
  }
}

TEST(EmbeddedItems, PresentationStreamsThatAreShownAndThoseThatAreNot) {
  OlePresentation p;
  ASSERT_TRUE(ReadOlePresentation(Presentation(8, SmallDib(), 5080, 2540), p));
  EXPECT_EQ(p.kind, OlePresentation::kBitmap);
  EXPECT_EQ(p.widthHimetric, 5080);
  // The BMP's pixel offset skips the 14-byte file header and the 40-byte info header.
  uint32_t offset = 0;
  std::memcpy(&offset, p.data.data() + 10, 4);
  EXPECT_EQ(offset, 54u);
  ASSERT_TRUE(ReadOlePresentation(Presentation(14, "EMF bytes"), p));
  EXPECT_EQ(p.kind, OlePresentation::kEnhMetafile);
  ASSERT_TRUE(ReadOlePresentation(Presentation(3, "WMF bytes"), p));
  EXPECT_EQ(p.kind, OlePresentation::kMetafile);
  const std::string named = U32(6) + "Embed" + '\0' + U32(4) + std::string(24, '\0') + U32(0);
  EXPECT_FALSE(ReadOlePresentation(named, p));
  const std::string full = Presentation(8, SmallDib());
  for (size_t cut : {size_t(0), size_t(3), size_t(20), full.size() - 1}) {
    EXPECT_FALSE(ReadOlePresentation(full.substr(0, cut), p)) << cut;
    EXPECT_EQ(p.kind, OlePresentation::kNone);
  }
  // A target-device size that runs past the stream.
  EXPECT_FALSE(ReadOlePresentation(U32(0xFFFFFFFFu) + U32(8) + U32(0x7FFFFFFF), p));
  // A DIB header that claims more than the data hold.
  EXPECT_FALSE(ReadOlePresentation(Presentation(8, U32(4000) + std::string(60, '\0')), p));
  EXPECT_EQ(ReadOleUserType(CompObj("Paint Shop")), CString("Paint Shop"));
  EXPECT_EQ(ReadOleUserType(std::string(10, '\0')), CString());
}

TEST(EmbeddedItems, CornersExtentAndPositionChanges) {
  CViewInfo vi;
  CPaperSpec sheet;
  vi.SetPaper(&sheet);
  vi.SetClientSize(800, 600);
  vi.InitZoom(CSize(800, 600));
  CVuxWinDoc doc;
  CVuxWinCntrItem* item = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), ObjectStorage("A", Presentation(8, SmallDib())));
  // An empty rectangle counts as (10, 10)-(210, 210).
  item->m_rect = CRect(30, 30, 30, 30);
  item->SyncPaperCorners(vi);
  EXPECT_EQ(item->GetPaper1(), vi.ViewToPap(CPoint(10, 10)));
  EXPECT_EQ(item->GetPaper2(), vi.ViewToPap(CPoint(210, 210)));
  EXPECT_EQ(item->GetViewRect(vi), CRect(10, 10, 210, 210));

  doc.SetModifiedFlag(false);
  // 2540 x 1270 HIMETRIC is one inch by half an inch: 96 x 48 pixels.
  EXPECT_TRUE(item->UpdateFromExtent());
  EXPECT_EQ(item->m_rect, CRect(30, 30, 126, 78));
  EXPECT_TRUE(doc.IsModified());
  doc.SetModifiedFlag(false);
  EXPECT_TRUE(item->UpdateFromExtent());
  EXPECT_FALSE(doc.IsModified());

  EXPECT_TRUE(item->OnChangeItemPosition(CRect(200, 100, 100, 50), vi));
  EXPECT_EQ(item->m_rect, CRect(100, 50, 200, 100));
  EXPECT_EQ(item->GetPaper1(), vi.ViewToPap(CPoint(100, 50)));
  EXPECT_TRUE(doc.IsModified());

  CVuxWinCntrItem* bare = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), ObjectStorage("B", ""));
  EXPECT_FALSE(bare->UpdateFromExtent());
}

// An enhanced metafile of a 100 x 50 pixel frame: a red rectangle over all
// of it and a blue line along its middle.
std::string SmallEmf() {
  auto rec = [](uint32_t type, const std::string& body) { return U32(type) + U32(uint32_t(8 + body.size())) + body; };
  std::string header = U32(0) + U32(0) + U32(99) + U32(49)      // bounds
                       + U32(0) + U32(0) + U32(10000) + U32(5000)  // frame, 0.01 mm
                       + U32(0x464D4520) + U32(0x10000) + U32(0) + U32(0) + U16(3) + U16(0) + U32(0) + U32(0) +
                       U32(0) + U32(100) + U32(50) + U32(100) + U32(50);  // device 100 x 50 px = 100 x 50 mm
  std::string emf = rec(1, header);
  emf += rec(39, U32(1) + U32(0) + U32(0x0000FF) + U32(0));             // brush 1: solid red
  emf += rec(38, U32(2) + U32(0) + U32(1) + U32(0) + U32(0x0000FF));     // pen 2: red
  emf += rec(37, U32(1)) + rec(37, U32(2));
  emf += rec(43, U32(0) + U32(0) + U32(100) + U32(50));                  // rectangle
  emf += rec(38, U32(3) + U32(0) + U32(1) + U32(0) + U32(0xFF0000));     // pen 3: blue
  emf += rec(37, U32(3));
  emf += rec(87, U32(0) + U32(0) + U32(100) + U32(50) + U32(2) + U16(0) + U16(25) + U16(100) + U16(25));
  emf += rec(14, U32(0) + U32(16) + U32(20));
  return emf;
}

TEST(EmbeddedItems, EnhancedMetafilePicturesArePlayed) {
  const std::string emf = SmallEmf();
  CDC dc;
  dc.CreateImage(300, 200, RGB(255, 255, 255));
  ASSERT_TRUE(PlayEnhMetafile(&dc, CRect(100, 100, 300, 200), emf));
  EXPECT_EQ(dc.GetPixel(150, 120), RGB(255, 0, 0));  // inside the rectangle
  EXPECT_EQ(dc.GetPixel(50, 50), RGB(255, 255, 255));  // outside the target
  EXPECT_EQ(dc.GetPixel(200, 150), RGB(0, 0, 255));  // the line, scaled 2 x
  // Not a metafile, or cut inside its header: nothing drawn.
  CDC other;
  other.CreateImage(50, 50, RGB(255, 255, 255));
  EXPECT_FALSE(PlayEnhMetafile(&other, CRect(0, 0, 50, 50), "not a metafile at all"));
  EXPECT_FALSE(PlayEnhMetafile(&other, CRect(0, 0, 50, 50), emf.substr(0, 60)));
  // Cut in a later record: what came before is drawn, nothing is read past the end.
  for (size_t cut = 100; cut < emf.size(); cut += 7) PlayEnhMetafile(&other, CRect(0, 0, 50, 50), emf.substr(0, cut));
  EXPECT_EQ(other.GetPixel(25, 10), RGB(255, 0, 0));

  // An item whose storage caches it shows it.
  CVuxWinDoc doc;
  CVuxWinCntrItem* item = doc.AddItem(std::make_unique<CVuxWinCntrItem>(), ObjectStorage("A", Presentation(14, emf)));
  ASSERT_EQ(item->GetPresentation().kind, OlePresentation::kEnhMetafile);
  CDC shown;
  shown.CreateImage(100, 100, RGB(0, 0, 0));
  item->Draw(&shown, CRect(0, 0, 100, 50));
  EXPECT_EQ(shown.GetPixel(10, 10), RGB(255, 0, 0));
}

}  // namespace
