// Well-formed starting inputs of every target (zorek5_fuzz_regression
// --seeds <corpus folder>): the files of the committed corpus named
// "seed_*" were written by this.
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/partfile.h"
#include "fuzz/fuzz_seeds.h"
#include "fuzz/fuzz_targets.h"
#include "interfaces/vuxsub2/base/linetype.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"
#include "interfaces/win/compound_file.h"
#include "interfaces/win/cp932.h"
#include "settings/profile_file.h"
#include "settings/profile_values.h"
#include "slope/anchors/ancfile.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/anctype.h"
#include "slope/area/triblock.h"
#include "slope/area/txnfile.h"
#ifdef ZOREK5_FUZZ_HAS_EXCHANGE
#include "exchange/sxf/sxfdocument.h"
#include "fuzz/temp_file.h"
#include "interfaces/win/file_read.h"
#endif
#ifdef ZOREK5_FUZZ_HAS_DRAWING
#include "document/clipboardblock.h"
#include "document/vuxwindoc.h"
#include "interfaces/win/dc.h"
#include "interfaces/win/metafile.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#endif

namespace {

// Replaces any file of the same name. Binary mode keeps CR LF pairs and null bytes as given, and
// the temporary stream closes at the end of its statement, so the file is complete on return.
void Put(const std::filesystem::path& dir, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / name, std::ios::binary) << bytes;
}

// A few strokes of most kinds, a part holding a part among them.
void SampleStrokes(CStrokeList& l) {
  // The strokes are allocated here and handed to the list as pointers. Each caller must either
  // call DeleteAll on the list or pass the strokes on and call RemoveAll.
  l.AddTail(new CLine(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 5}}));
  l.AddTail(new CArc(CDPoint(1, 2), 5, CArc::ARC, 0.0, 1.5));
  l.AddTail(new CEllipse(CDPoint(1, 2), 0.5, 1, 0.25, 2.0, 6, 3));
  l.AddTail(new CSpline(std::vector<CDPoint>{{0, 0}, {5, 5}, {10, 0}}));
  l.AddTail(new CText("図面ABC\r\n2行目", CDPoint(3, 4), 3.0, 3.0, 0.5, 0.25, 22));
  l.AddTail(new CPointMark(CDPoint(2, 3), 5, 12));
  l.AddTail(new CSizeObj(CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 4)));
  CLine leader(std::vector<CDPoint>{{0, 0}, {5, 5}, {6, 5}});
  l.AddTail(new CPulloutBalloon(&leader, 1, "L=12.5", "A1"));
  // The fifth point repeats the first, which closes the outline for the hatch.
  CLine outline(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  auto* hatch = new CHatch;
  hatch->Create(&outline, "_RECT_CROSS", 30.0, 2.0, 0.0);
  l.AddTail(hatch);
  CStrokeList inner;
  inner.AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 1)));
  // The inner part is built and placed first, so the outer part is made from a list that already
  // holds it. The outer one also gets a scale and an angle, so the sample has a nested part under
  // a transformation.
  auto* innerPart = new CBlock("内", &inner);
  innerPart->SetInsertPoint(CDPoint(2, 2));
  CStrokeList outer;
  outer.AddTail(innerPart);
  outer.AddTail(new CArc(CDPoint(0, 0), 2));
  auto* part = new CBlock("部品", &outer);
  part->SetInsertPoint(CDPoint(10, 20));
  part->SetBlockScale(2, 2);
  part->SetBlockAngle(0.5);
  l.AddTail(part);
}

}  // namespace

// Writes each seed into the subfolder named after its target in kTargets. Where a target takes a
// version or mode from the first byte, that byte is put in front here. The blocks are independent,
// except that the later drawing seeds reuse the archive of the first header.
void fuzz::WriteSeeds(const std::string& root) {
  const std::filesystem::path dir(root);
  {
    CStrokeList l;
    SampleStrokes(l);
    CArchive ar;
    // The StrokeList target reads its input as version 700, so the seed has to be written as 700
    // too.
    ar.SetVersion(700);
    l.Serialize(ar);
    Put(dir / "strokelist", "seed_every_kind", ar.GetBuffer());
    l.DeleteAll();
  }
  {
    // This must stay the same table, in the same order, as the one in the LineTypes target, which
    // picks the version by the first byte of the input. Index 4 writes a table of version 150
    // behind the byte 4, and the target finds 4 % 9 = 4 and reads it as 150 again.
    static const int versions[] = {700, 600, 300, 299, 150, 113, 112, 104, 100};
    for (int i : {0, 4, 7}) {
      CLTypeArray t;
      t.SetBuiltIn();
      CArchive ar;
      ar.SetVersion(versions[i]);
      t.Serialize(ar);
      Put(dir / "linetypes", "seed_builtin_" + std::to_string(versions[i]), std::string(1, char(i)) + ar.GetBuffer());
    }
  }
  Put(dir / "cp932", "seed_text", std::string("\x97\x70\x8E\x86\x90\xDD\x92\xE8-1 \xCC\xA7\xB2\xD9 \x81\x7C"));
  // The literal is split because a hex escape takes in every hex digit that follows, so the B
  // would become part of \x20. The bytes hold a lead byte followed by a space and another lead
  // byte with nothing after it.
  Put(dir / "cp932", "seed_broken", std::string("A\x81\x20" "B\x97", 5));
  {
    CAncArray grid;
    grid.SetGridSize(2, 3);
    CAncTypeArray types;
    CArchive ar;
    SerializeAnc(ar, grid, types);
    Put(dir / "anchorfile", "seed_grid", ar.GetBuffer());
  }
  {
    CBlockArray site;
    std::string text = CSlopeFile::Format(site);
    std::string bytes;
    // Format gives program text, while the SlopeText target decodes CP932 first, so the seed is
    // stored encoded.
    cp932::Encode(text, bytes);
    Put(dir / "slopetext", "seed_site", bytes);
  }
  // A closed ring of five points and a line of two that crosses it and lies on its edges: at x =
  // 10 the ring's sides have heights 1 and 3, and the line, rising 0.2 per unit from 0.8 at y =
  // -1, has 1 at y = 0 and 3 at y = 10.
  Put(dir / "slopepolylines", "seed_faces",
      R"({"APPLICATION":{"name":"t","version":"3"},"FEATURE":{"POLYLINES":[)"
      R"([[0,0,0],[30,0,3],[30,10,5],[0,10,2],[0,0,0]],[[10,-1,0.8],[10,11,3.2]]]}})");
  // The leading 4 and 3 match the three rows of four values. The last value is negative and has an
  // exponent, so number parsing is covered as well.
  Put(dir / "contourgrid", "seed_grid", "4,3,2.5,2,10,20\r\n7,8,9.5,12\r\n4,5,6,7\r\n1,2,3,-4e-3\r\n");
  RegisterAppProfileKeys();
  Put(dir / "profile", "seed_defaults", CProfileFile::Render());
  {
    // A part of every kind of stroke, and a hatch pattern of three lines.
    CStrokeList l;
    SampleStrokes(l);
    CMyObList parts;
    for (CStroke* s : l) parts.AddTail(s);
    // The pointers now belong to parts. Emptying l without deleting leaves a single list to free
    // them, after the encoding.
    l.RemoveAll();
    CLTypeArray t;
    t.SetBuiltIn();
    Put(dir / "partfile", "seed_part",
        partfile::Encode("部品\\part.zrp", CDib(), CDPoint(-10, -10), CDPoint(10, 10), parts, &t, nullptr));
    parts.DeleteAll();
    CMyObList lines;
    lines.AddTail(new CLine(CDPoint(-15, -5), CDPoint(15, -5)));
    lines.AddTail(new CLine(CDPoint(-15, 0), CDPoint(15, 5)));
    lines.AddTail(new CLine(CDPoint(0, -8), CDPoint(0, 8)));
    // Unlike the part above, the pattern is encoded without a line-type table.
    Put(dir / "partfile", "seed_pattern",
        partfile::Encode("ハッチ\\p.hat", CDib(), CDPoint(-20, -10), CDPoint(20, 10), lines, nullptr, nullptr));
    lines.DeleteAll();
  }
  {
    // What command 145 pastes into a table file: a 2 x 1 table with a text.
    Put(dir / "tablefile", "seed_table",
        "Ln,0,0,80,0,1,FFFFFFFF,0\r\nLn,0,10,80,10,1,FF00FF00,1\r\nLn,0,0,0,10,2,FFFFFFFF,0\r\n"
        "Ln,40,0,40,10,1,FFFFFFFF,0\r\nLn,80,0,80,10,1,FFFFFFFF,0\r\nLn,5,1,70,9,1,FFFFFFFF,0\r\n"
        "Tx,15,3,25,7,\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e,3.5,3.5,FFFFFFFF,\"\x96\xbc \"\"a,b\"\"\\n2\"\r\n");
    // Besides a heading and plain numbers, this has blanks on either side of the comma and a last
    // row with a single value.
    Put(dir / "coordfile", "seed_points", "X,Y\r\n2010.5, 3004\r\n2020 ,3005.25\r\n2030\r\n");
    // The position list holds two pairs with line breaks before, between and after them. Latitude
    // comes first: 139.8 could not be one.
    const std::string gml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<Dataset xmlns=\"http://fgd.gsi.go.jp/spec/2008/FGD_GMLSchema\" "
        "xmlns:gml=\"http://www.opengis.net/gml/3.2\" gml:id=\"Dataset1\">\n"
        "<RdEdg gml:id=\"K1\"><fid>K1</fid><loc><gml:Curve gml:id=\"K1-c\" srsName=\"fguuid:jgd2011.bl\">"
        "<gml:segments><gml:LineStringSegment><gml:posList>\n36.0 139.8\n36.001 139.801\n</gml:posList>"
        "</gml:LineStringSegment></gml:segments></gml:Curve></loc><type>通常部</type></RdEdg>\n"
        "</Dataset>\n";
    Put(dir / "gml", "seed_curve", gml);
  }
#ifdef ZOREK5_FUZZ_HAS_DRAWING
  {
    CStrokeList l;
    SampleStrokes(l);
    CBlock block(viewclipboard::kBlockName, &l);
    // The strokes went into the block, so the list lets go of them without deleting.
    l.RemoveAll();
    Put(dir / "clipboard", "seed_every_kind", viewclipboard::WriteBlock(block));
  }
  {
    // A picture with a line and a text, and one whose font is 4 m tall.
    EnsureGuiApplication();
    // EmfPicture allows a font height of at most 1000 either way in its recording. The first
    // height is well within that and the second far beyond it, so the limit is put to the test.
    for (int height : {-35, -40000}) {
      CMetaFileDC meta;
      meta.Create(CRect(0, -5000, 10000, 0), "ZOREK5");
      CDC* dc = meta.GetDC();
      dc->MoveTo(100, 250);
      dc->LineTo(900, 250);
      CFont font;
      LOGFONT lf;
      lf.lfHeight = height;
      lf.lfFaceName = "ＭＳ ゴシック";
      font.CreateFontIndirect(&lf);
      CFont* old = dc->SelectObject(&font);
      dc->TextOut(100, 250, "測点");
      // The font is declared after meta and so is destroyed before it; the old font must be back
      // in the context by then.
      dc->SelectObject(old);
      Put(dir / "emf", height == -35 ? "seed_line_and_text" : "seed_huge_font", meta.Close());
    }
  }
  static const char* headers[] = {kHeader700, kHeader600, kHeader500, kHeader400, kHeader304, kHeader150, kHeader104};
  for (const char* h : headers) {
    CVuxWinDoc doc;
    CStrokeList l;
    SampleStrokes(l);
    for (CStroke* s : l) doc.GetObjManage()->AddTail(s, 0);
    // The document holds the strokes from here on, so l only forgets them.
    l.RemoveAll();
    doc.SetHeaderText(h);
    CArchive ar;
    doc.Serialize(ar);
    // Takes the four characters from offset 10 of the header for the file name. A header shorter
    // than 10 characters would make substr throw.
    const std::string v = std::string(h).substr(10, 4);
    Put(dir / "drawing", "seed_version_" + v, ar.GetBuffer());
    // The same with a second sheet, active and away from (0, 0), and line
    // types of every width class.
    doc.GetPaperArray()->Add(new CPaperSpec(420, 297, 5, 3, "用紙設定-2", 900, -50));
    // Sheets count from 0, so 1 is the sheet just added; it has to be in the array first.
    doc.SetActiveSheet(1);
    // Widths run from 0 to 9 while w % 5 goes through 0 to 4 twice: w = 7 gives 2.
    for (int w = 0; w <= 9; ++w) doc.GetLTypeArray()->Add(new CLineType2("w", w % 5, w, 0x008000, 0x00FF00));
    // A second archive is needed because ar still holds the one-sheet drawing that the compound
    // seeds below are made from.
    CArchive sheets;
    doc.Serialize(sheets);
    Put(dir / "drawing", "seed_sheets_" + v, sheets.GetBuffer());
    // Comparing pointers is enough, as h is copied from this very array. The block runs once, for
    // the first header.
    if (h == headers[0]) {
      std::string list;
      CVuxWinDoc::RenderLineTypeList(*doc.GetLTypeArray(), list);
      Put(dir / "linelist", "seed_linelist2", std::string(1, '\x01') + list);
      // The prefix is built by count because a null byte in a plain literal would end the string
      // there.
      Put(dir / "linelist", "seed_linelist1", std::string(1, '\x00') + "255 65535 3 1 old%20one\r\n0 16777215 1 0 plain\n");
      CompoundFile f;
      f.SetContents(ar.GetBuffer());
      Put(dir / "compound", "seed_drawing", f.SaveBytes());
      // The template and recovery seeds share the same compound file and differ only in the first
      // byte, 0 or 1.
      Put(dir / "template", "seed_template", std::string(1, '\x00') + f.SaveBytes());
      Put(dir / "template", "seed_recovery", std::string(1, '\x01') + f.SaveBytes());
    }
  }
#endif
#ifdef ZOREK5_FUZZ_HAS_EXCHANGE
  {
    // Every stroke kind as the SXF export writes it in the AP202 form.
    CVuxWinDoc doc;
    CStrokeList l;
    SampleStrokes(l);
    for (CStroke* s : l) doc.GetObjManage()->AddTail(s, 0);
    l.RemoveAll();
    const std::string path = TempFolder() + "/seed.p21";
    CString error;
    std::string bytes;
    // The export takes a path, so it goes through the temporary folder and is read back. The read
    // is tried only after a successful write, and no seed is stored unless both succeed.
    if (sxf::WriteSxfFile(doc, CString(path), error) && ReadWholeFile(CString(path), bytes))
      Put(dir / "p21", "seed_every_kind", bytes);
  }
#endif
}
