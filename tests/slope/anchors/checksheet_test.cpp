// The check sheet dialog driven by control id, and the workbook it writes
// read back by openpyxl (/usr/bin/python3, python3-openpyxl): cell values and
// their types, merged ranges, the pages of the second sheet, and the charts
// with their titles taken from the package's chart and drawing parts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "interfaces/win/prompter_gtest.h"
#include "interfaces/win/process.h"
#include "slope/anchors/calcprogressdlg.h"
#include "slope/anchors/checksheet.h"
#include "slope/anchors/checksheetbook.h"
#include "slope/anchors/com120.h"
#include "slope/anchors/com120dlg.h"
#include "slope/state/runstate.h"
#include "tests/slope/anchors/anchor_fixtures.h"

namespace {

using Sheet = CCom120_CheckSheet;

const char* const kDone = "出力完了";
const char* const kFailed = "失敗しました、もう一度試してみてください。";
const char* const kProtected = "ファイルの書き込み制限により、出力できません";
const char* const kTierRange = "入力した段の範囲が正しくありません。";
// The two refusals differ in their advice: the first tells the user to untick output of all tiers,
// the second to keep one output to 200 anchors or fewer.
const char* const kTooManyAll = "全段のアンカーの合計本数が200本を超えています、\n全段出力のチェックを外し";
const char* const kTooMany = "出力の合計本数が200本を超えています、\n一度の出力本数が200本以下";

// ---------------------------------------------------------------- reading back

// Reads every workbook named after the output file, each after a line "B:".
const char* const kReader = R"PY(
import sys, re, zipfile, openpyxl
out, books = sys.argv[1], sys.argv[2:]
lines = []
for book in books:
    lines.append('B:' + book)
    wb = openpyxl.load_workbook(book)
    lines.append('S:' + '|'.join(wb.sheetnames))
    ws = wb.worksheets[0]
    for row in ws.iter_rows():
        for c in row:
            if c.value is None:
                continue
            kind = 's' if isinstance(c.value, str) else 'n'
            value = c.value if kind == 's' else repr(float(c.value))
            lines.append('L:%s\t%s\t%s' % (c.coordinate, kind, str(value).replace('\n', '\\n')))
    for r in ws.merged_cells.ranges:
        lines.append('M:' + str(r))
    p = wb.worksheets[1]
    used = [c for row in p.iter_rows() for c in row if c.value is not None]
    lines.append('P:rows\t%d' % (max([c.row for c in used]) if used else 0))
    lines.append('P:cols\t%d' % (max([c.column for c in used]) if used else 0))
    z = zipfile.ZipFile(book)
    for name in sorted(z.namelist()):
        if re.match(r'xl/charts/chart\d+\.xml$', name):
            xml = z.read(name).decode('utf-8')
            m = re.search(r'<c:title>.*?<a:t>(.*?)</a:t>', xml, re.S)
            lines.append('C:title\t' + (m.group(1) if m else ''))
        if re.match(r'xl/drawings/drawing\d+\.xml$', name):
            xml = z.read(name).decode('utf-8')
            for row in re.findall(r'<xdr:from>.*?<xdr:row>(\d+)</xdr:row>', xml, re.S):
                lines.append('D:row\t' + row)
open(out, 'w', encoding='utf-8').write('\n'.join(lines) + '\n')
)PY";

// One non-empty cell as the reader printed it. Numbers arrive as Python's repr of a float, which
// std::stod turns back into the same double.
struct Cell {
  char kind = 0;  // 's' text, 'n' number
  std::string value;
};

// What the reader found in one workbook. Cells and merged ranges are kept for the first sheet
// only; of the second sheet just its used extent and its charts are known.
struct BookContents {
  std::string sheets;
  std::map<std::string, Cell> list;  // sheet 1, by coordinate
  std::set<std::string> merged;
  int pageRows = 0, pageCols = 0;
  // A multiset, so that a title used twice shows up as a difference instead of vanishing.
  std::multiset<std::string> chartTitles;
  std::vector<int> chartRows;  // 0-based first rows of the charts

  // A null result means the cell is empty, since the reader skips cells without a value. The
  // pointer refers into the map and lives only as long as this object.
  const Cell* At(const std::string& coord) const {
    auto it = list.find(coord);
    return it == list.end() ? nullptr : &it->second;
  }
  // A missing cell and a number both give the marker text, so a figure written with the wrong type
  // fails the comparison and does not crash the test.
  std::string Text(const std::string& coord) const {
    const Cell* c = At(coord);
    return c && c->kind == 's' ? c->value : "<no text>";
  }
  // The counterpart for numbers, with -1e300 as the marker. Two missing cells would compare equal,
  // so at least one side of a comparison has to be checked against a known figure.
  double Number(const std::string& coord) const {
    const Cell* c = At(coord);
    return c && c->kind == 'n' ? std::stod(c->value) : -1e300;
  }
  // Every cell of the list at row 12 or below.
  std::vector<std::string> ListCellsFrom(int row) const {
    std::vector<std::string> out;
    for (const auto& [coord, cell] : list) {
      // Splits the coordinate at its first digit, so "AB12" counts as row 12 whatever the width of
      // the column name.
      const size_t digit = coord.find_first_of("0123456789");
      if (std::stoi(coord.substr(digit)) >= row) out.push_back(coord);
    }
    return out;
  }
};

std::string Rows(const char* col, int row) { return col + std::to_string(row); }

// ---------------------------------------------------------------- the fixture

struct CheckSheetFixture {
  // Must stay the first member. Members are initialised in the order they are declared, and the
  // comma expression sets up the run state before run below binds its reference to it.
  bool fresh = (InstallSlopeRunState(), true);
  TestPrompter prompts;
  CalcProgressShared progress;
  // The clock lambda returns now++, so each time the progress window asks, a second has passed.
  std::time_t now = 7000;
  SlopeAnchorsRun& run = CCom120::Run();
  CAncArray grid;
  CAncSettei settei;
  std::filesystem::path dir;

  CheckSheetFixture() {
    // Both this lambda and the dialogs given &progress hold pointers into the fixture, so it has
    // to stay where it was built and outlive the dialogs.
    progress.clock = [this] { return now++; };
    progress.pump = [] {};
    // Process id and test name keep tests that run side by side out of each other's directory;
    // what an earlier run with the same name left is removed first.
    dir = std::filesystem::temp_directory_path() /
          ("zorek5_checksheet_" + std::to_string(::getpid()) + "_" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    settei.zissoku = 0;
  }
  ~CheckSheetFixture() {
    std::error_code ec;
    // Gives the owner full rights on the directory again so that its contents can be deleted. The
    // error_code overloads are used because an exception must not leave a destructor.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
    std::filesystem::remove_all(dir, ec);
  }

  // A face of tiers × columns with hole numbers "t-c" and the grid's common
  // figures set.
  void Face(int tiers, int columns) {
    // Copies the tiers into the fixture's own grid, as the dialog is given a pointer to that grid
    // and writes typed values back to it.
    const CAncArray face = anctest::Face(tiers, columns);
    grid.Copy(&face);
    for (int i = 0; i < grid.GetSize(); ++i) {
      CAnchor* a = grid.GetAnc(i);
      a->m_strHoleNo = CString(std::to_string(a->m_nTier) + "-" + std::to_string(a->m_nColumn));
    }
    // The figures differ from one another, so one that lands in a neighbouring cell is noticed.
    grid.m_strProject = "県道改良工事";
    grid.m_strSteelKind = "SEEE";
    grid.m_strMethod = "VSL";
    grid.m_strSpecName = "E5-3";
    grid.m_strDesignation = "F70TA";
    grid.m_dDesignLoad = 350.5;
    grid.m_nAngle = 30;
    grid.m_nDrillDia = 135;
    grid.m_dCement = 1220.5;
    grid.m_dWater = 610.25;
    grid.m_dAdmixture = 3.125;
    grid.m_nWCRatio = 45;
    grid.m_dLossRate = 2.2;
  }

  // Opens the check sheet on the fixture's grid and returns what DoModal returns. Without a sheet
  // from the caller a local one is used, which is gone afterwards; results are then read from
  // grid, settei and run.
  int Run(DialogScript script, Sheet* sheet = nullptr) {
    Sheet own;
    Sheet& d = sheet ? *sheet : own;
    d.SetAncData(&grid, &settei);
    d.SetProgressShared(&progress);
    // The script has to be queued before DoModal, which plays it and returns only when the dialog
    // has closed.
    prompts.ExpectDialog(std::move(script));
    return d.DoModal();
  }

  std::string Path(const std::string& name) const { return (dir / name).string(); }

  // The workbooks read back by one run of the reader.
  std::vector<BookContents> ReadAll(const std::vector<std::string>& books) const {
    const std::string script = Path("reader.py"), out = Path("out.txt");
    std::ofstream(script) << kReader;
    std::vector<CString> args{CString(script), CString(out)};
    // The reader takes the output path first and the books after it.
    for (const std::string& book : books) args.emplace_back(book);
    const ProcessResult r = RunProcess("/usr/bin/python3", args, 300000);
    EXPECT_TRUE(r.started && r.exited && r.exitCode == 0) << "openpyxl could not read the workbooks";
    std::vector<BookContents> all;
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      const std::string tag = line.substr(0, 2), rest = line.substr(2);
      // A "B:" line opens a new entry, and the lines after it belong to that entry until the next
      // "B:".
      if (tag == "B:") all.emplace_back();
      if (all.empty()) continue;
      BookContents& b = all.back();
      const size_t tab = rest.find('\t');
      // Without a tab the whole rest is the key. The line "L:B12, tab, s, tab, 1-1" gives the key
      // "B12" and a value that still holds the kind and the text.
      const std::string key = rest.substr(0, tab), value = tab == std::string::npos ? "" : rest.substr(tab + 1);
      if (tag == "S:") b.sheets = rest;
      if (tag == "M:") b.merged.insert(rest);
      if (tag == "L:") {
        // The first character of the value is the kind, and the text starts after the second tab.
        const size_t tab2 = value.find('\t');
        std::string text = value.substr(tab2 + 1);
        // The reader writes a line break inside a cell as backslash and n, because its output
        // holds one record a line; here it is turned back.
        for (size_t p = text.find("\\n"); p != std::string::npos; p = text.find("\\n", p)) text.replace(p, 2, "\n");
        b.list[key] = Cell{value[0], text};
      }
      if (tag == "P:" && key == "rows") b.pageRows = std::stoi(value);
      if (tag == "P:" && key == "cols") b.pageCols = std::stoi(value);
      if (tag == "C:") b.chartTitles.insert(value);
      if (tag == "D:") b.chartRows.push_back(std::stoi(value));
    }
    EXPECT_EQ(all.size(), books.size());
    // Brings the result to the expected size even when the reader failed, so callers can index it
    // and Read can call front(); the failure itself was reported just before.
    all.resize(books.size());
    return all;
  }
  BookContents Read(const std::string& book) const { return ReadAll({book}).front(); }
};

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The script of a user who presses "エクセル出力" and saves to `path`.
DialogScript SaveTo(const std::string& path, const char* expect = kDone) {
  // The order matters: the save dialog answers the button, and the message appears once the
  // writing has ended.
  return DialogScript("CCom120_CheckSheet").Press(IDOK).ExpectFile(CString(path)).ExpectMessage(expect);
}

// ---------------------------------------------------------------- the list sheet

TEST(CheckSheet, HeaderAndAnchorRowsWithTheMeasuredRowsByTheSetting) {
  CheckSheetFixture f;
  f.Face(1, 3);
  std::vector<std::string> books;
  // The books are pushed in the order 0, 1, so the setting later serves as the index into what was
  // read.
  for (const int zissoku : {0, 1}) {
    f.settei.zissoku = zissoku;
    books.push_back(f.Path("アンカー工 チェックシート (一覧)" + std::to_string(zissoku) + ".xlsx"));
    EXPECT_EQ(f.Run(SaveTo(books.back())), IDOK);
  }
  const std::vector<BookContents> read = f.ReadAll(books);
  for (const int zissoku : {0, 1}) {
    SCOPED_TRACE(zissoku);
    const BookContents& b = read[size_t(zissoku)];
    EXPECT_EQ(b.sheets, "一覧|個別");
    EXPECT_EQ(b.Text("C6"), "県道改良工事");
    EXPECT_EQ(b.Text("H7"), "SEEE");
    // Method and specification name share one merged cell, the name in brackets.
    EXPECT_EQ(b.Text("I7"), "VSL(E5-3)");
    EXPECT_EQ(b.Text("K7"), "F70TA");
    EXPECT_DOUBLE_EQ(b.Number("L7"), 350.5);
    // Angle and drill diameter are written as texts, while the design load is a number cell.
    EXPECT_EQ(b.Text("M7"), "30");
    EXPECT_EQ(b.Text("N7"), "135");
    for (const char* range : {"C6:F6", "I7:J7"}) EXPECT_TRUE(b.merged.count(range)) << range;
    // The anchors in the grid's order, two rows each.
    for (int j = 0; j < 3; ++j) {
      SCOPED_TRACE(j);
      const CAnchor& a = *f.grid.GetAnc(j);
      // Pairs start at row 12: the third anchor, j = 2, takes rows 16 and 17, which is why nothing
      // may stand at row 18 or below.
      const int r1 = 12 + 2 * j, r2 = r1 + 1;
      EXPECT_EQ(b.Text(Rows("B", r1)), a.m_strHoleNo.str());
      EXPECT_DOUBLE_EQ(b.Number(Rows("F", r1)), 1.5);
      EXPECT_DOUBLE_EQ(b.Number(Rows("H", r1)), 4.5);
      EXPECT_DOUBLE_EQ(b.Number(Rows("I", r1)), 0.3);
      EXPECT_DOUBLE_EQ(b.Number(Rows("L", r1)), a.m_dSoil[SOIL_CLAY_SAND]);
      EXPECT_DOUBLE_EQ(b.Number(Rows("O", r1)), a.m_dSoil[SOIL_SOFT_ROCK]);
      // Soils the anchors do not have leave their cells empty; no zero is written.
      for (const char* none : {"M", "N", "P"}) EXPECT_EQ(b.At(Rows(none, r1)), nullptr) << none;
      if (zissoku == 1) {
        EXPECT_EQ(b.Text(Rows("B", r2)), a.m_strHoleNo.str());
        // Row r1 was checked against known figures above, so two empty cells cannot pass as equal
        // here.
        for (const char* c : {"F", "H", "I", "L", "O"})
          EXPECT_DOUBLE_EQ(b.Number(Rows(c, r2)), b.Number(Rows(c, r1))) << c;
      } else {
        for (const char* c : {"B", "F", "H", "I", "L", "M", "N", "O", "P"}) EXPECT_EQ(b.At(Rows(c, r2)), nullptr) << c;
      }
      EXPECT_DOUBLE_EQ(b.Number(Rows("R", r1)), 1220.5);
      EXPECT_DOUBLE_EQ(b.Number(Rows("T", r1)), 610.25);
      EXPECT_DOUBLE_EQ(b.Number(Rows("V", r1)), 3.125);
      EXPECT_EQ(b.Text(Rows("X", r1)), "0.45");
      EXPECT_DOUBLE_EQ(b.Number(Rows("Y", r1)), 2.2);
      // The grout figures hold for the anchor as a whole, so each is merged over both rows of the
      // pair whether or not the measured row is filled.
      for (const char* c : {"R", "T", "V", "X", "Y"})
        EXPECT_TRUE(b.merged.count(Rows(c, r1) + ":" + Rows(c, r2))) << c << r1;
    }
    // Nothing below the last pair.
    EXPECT_TRUE(b.ListCellsFrom(18).empty());
  }
}

TEST(CheckSheet, FiguresWithoutValueLeaveTheirCellsEmpty) {
  CheckSheetFixture f;
  f.Face(1, 2);
  // Without a specification name the brackets go as well, leaving plain "VSL".
  f.grid.m_strSpecName = "";
  f.grid.m_dDesignLoad = slope::NOVALUE;
  f.grid.m_nAngle = slope::NOVALUE_INT;
  f.grid.m_nDrillDia = slope::NOVALUE_INT;
  f.grid.m_dCement = slope::NOVALUE;
  f.grid.m_nWCRatio = slope::NOVALUE_INT;
  f.grid.m_dLossRate = slope::NOVALUE;
  // Only the second anchor loses its thickness, so I14 is empty while the grid's own figures are
  // missing from both pairs.
  f.grid.GetAnc(1)->m_dThickness = slope::NOVALUE;
  const std::string book = f.Path("empty.xlsx");
  f.Run(SaveTo(book));
  const BookContents b = f.Read(book);
  EXPECT_EQ(b.Text("I7"), "VSL");
  for (const char* c : {"L7", "M7", "N7", "R12", "X12", "Y12", "R14", "X14", "Y14", "I14"})
    EXPECT_EQ(b.At(c), nullptr) << c;
  EXPECT_DOUBLE_EQ(b.Number("T12"), 610.25);
  // The cells are still merged when there is nothing to put in them, which keeps the table's
  // layout.
  EXPECT_TRUE(b.merged.count("R12:R13"));
  EXPECT_TRUE(b.merged.count("X14:X15"));
}

TEST(CheckSheet, TheWaterCementRatioIsATextOfTwoDecimals) {
  const struct {
    int percent;
    const char* text;
  } cases[] = {{45, "0.45"}, {50, "0.50"}, {5, "0.05"}};
  // The percentage is divided by 100 and written as text, so 50 keeps its final zero as "0.50" and
  // 5 gets its leading one as "0.05".
  CheckSheetFixture f;
  f.Face(1, 1);
  std::vector<std::string> books;
  for (const auto& c : cases) {
    f.grid.m_nWCRatio = c.percent;
    books.push_back(f.Path("wc" + std::to_string(c.percent) + ".xlsx"));
    f.Run(SaveTo(books.back()));
  }
  const std::vector<BookContents> read = f.ReadAll(books);
  for (size_t i = 0; i < books.size(); ++i) EXPECT_EQ(read[i].Text("X12"), cases[i].text) << cases[i].percent;
}

// ---------------------------------------------------------------- which anchors

TEST(CheckSheet, TheTierRangeChoosesTheAnchorsInEitherOrder) {
  const struct {
    int first, last;
    std::vector<std::string> holes;  // in the grid's order
  } cases[] = {
      {3, 1, {"1-1", "1-2", "2-1", "2-2", "3-1", "3-2"}},
      {1, 3, {"1-1", "1-2", "2-1", "2-2", "3-1", "3-2"}},
      {4, 4, {"4-1", "4-2"}},  // the first anchors of the grid lie outside
      {2, 3, {"2-1", "2-2", "3-1", "3-2"}},
  };
  CheckSheetFixture f;
  f.Face(4, 2);
  // With the all-tiers flag off, the two tier fields are open for typing and decide what is
  // written.
  f.run.checkAllDan = 0;
  std::vector<std::string> books;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    books.push_back(f.Path("range" + std::to_string(books.size()) + ".xlsx"));
    f.Run(DialogScript("CCom120_CheckSheet")
              .ExpectChecked(Sheet::IDC_ALLDAN, 0)
              .SetText(Sheet::IDC_STDAN, CString(std::to_string(c.first)))
              .SetText(Sheet::IDC_EDDAN, CString(std::to_string(c.last)))
              .Press(IDOK)
              .ExpectFile(CString(books.back()))
              .ExpectMessage(kDone));
    // The tiers are stored as typed. For 3 to 1 the run keeps 3 and 1, although the anchors come
    // out the same as for 1 to 3.
    EXPECT_EQ(f.run.checkStDan, c.first);
    EXPECT_EQ(f.run.checkEdDan, c.last);
  }
  const std::vector<BookContents> read = f.ReadAll(books);
  for (size_t i = 0; i < books.size(); ++i) {
    const auto& c = cases[i];
    const BookContents& b = read[i];
    SCOPED_TRACE(std::to_string(c.first) + "-" + std::to_string(c.last));
    for (size_t j = 0; j < c.holes.size(); ++j) EXPECT_EQ(b.Text(Rows("B", 12 + 2 * int(j))), c.holes[j]) << j;
    // The first row after the last pair: two anchors fill rows 12 to 15, so the list must be empty
    // from 16 on.
    const int end = 12 + 2 * int(c.holes.size());
    EXPECT_TRUE(b.ListCellsFrom(end).empty());
    // A page is 37 rows long and carries one chart: two anchors give 74 rows, six give 222.
    EXPECT_EQ(b.pageRows, 37 * int(c.holes.size()));
    EXPECT_EQ(b.chartTitles.size(), c.holes.size());
  }
}

TEST(CheckSheet, ARangeOfEmptyPositionsWritesTheHeaderOnly) {
  CheckSheetFixture f;
  f.Face(2, 3);
  // Tier 2: one position without anchor, two edited ones without soils.
  f.grid.FindAnc(2, 1)->m_nKind = ANC_NONE;
  for (int c = 2; c <= 3; ++c) {
    CAnchor* a = f.grid.FindAnc(2, c);
    // A position marked as edited but without any soil is not output either, so this tier has
    // nothing to print.
    a->m_nKind = ANC_EDITED;
    for (double& s : a->m_dSoil) s = slope::NOVALUE;
  }
  f.run.checkAllDan = 0;
  const std::string book = f.Path("none.xlsx");
  f.Run(DialogScript("CCom120_CheckSheet")
            .SetText(Sheet::IDC_STDAN, "2")
            .SetText(Sheet::IDC_EDDAN, "2")
            .Press(IDOK)
            .ExpectFile(CString(book))
            .ExpectMessage(kDone));
  // An empty selection is no error: the workbook is saved with its header and the usual success
  // message, and the second sheet stays blank.
  const BookContents b = f.Read(book);
  EXPECT_EQ(b.Text("C6"), "県道改良工事");
  EXPECT_TRUE(b.ListCellsFrom(12).empty());
  EXPECT_EQ(b.pageRows, 0);
  EXPECT_TRUE(b.chartTitles.empty());
  EXPECT_TRUE(b.chartRows.empty());
}

// 5 tiers × 41 columns hold 205 anchors; `removed` of them are taken out.
void FaceOf(CheckSheetFixture& f, int removed) {
  f.Face(5, 41);
  // Takes out indexes 0, 7, 14 and so on, so the gaps lie between remaining anchors. With 205
  // positions, removed may be 30 at most, as 29 * 7 = 203.
  for (int k = 0; k < removed; ++k) f.grid.GetAnc(k * 7)->m_nKind = ANC_NONE;
}

TEST(CheckSheet, TwoHundredAnchorsGiveTwoHundredPagesAndCharts) {
  CheckSheetFixture f;
  FaceOf(f, 5);
  // Exactly 200 is still allowed; the next test shows that 201 is refused.
  ASSERT_EQ(f.grid.CountPlaced(), 200);
  const std::string book = f.Path("200.xlsx");
  f.Run(SaveTo(book));
  const BookContents b = f.Read(book);
  EXPECT_EQ(b.pageRows, 7400);
  EXPECT_EQ(b.pageCols, 10);
  std::multiset<std::string> titles;
  std::vector<int> rows;
  for (int k = 1; k <= 200; ++k) {
    titles.insert("グラフ " + std::to_string(k));
    // Page k begins at 0-based row 37 * (k - 1), and its chart starts 19 rows further down: 19 on
    // page 1, 56 on page 2, 7382 on page 200.
    rows.push_back(37 * (k - 1) + 19);
  }
  EXPECT_EQ(b.chartTitles, titles);
  std::vector<int> got = b.chartRows;
  // The reader goes through the package parts by name, where 10 sorts before 2, so the rows are
  // brought into order before the comparison.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, rows);  // each chart on its own page
  // The 200th pair starts at 12 + 2 * 199 = 410 and belongs to the grid's last anchor, index 204,
  // since the five gaps before it take no rows.
  EXPECT_EQ(b.Text("B410"), f.grid.GetAnc(204)->m_strHoleNo.str());
  EXPECT_TRUE(b.ListCellsFrom(412).empty());
}

TEST(CheckSheet, MoreThanTwoHundredAreRefusedWithTheTextOfTheFlag) {
  for (const int all : {1, 0}) {
    SCOPED_TRACE(all);
    CheckSheetFixture f;
    FaceOf(f, 4);
    ASSERT_EQ(f.grid.CountPlaced(), 201);
    f.run.checkAllDan = all;
    // Tiers 1 to 5 cover the whole grid, so both rounds count the same 201 anchors and only the
    // text differs.
    f.run.checkStDan = 1;
    f.run.checkEdDan = 5;
    EXPECT_EQ(f.Run(DialogScript("CCom120_CheckSheet")
                        .Press(IDOK)
                        .ExpectMessage(all ? kTooManyAll : kTooMany)
                        .ExpectOpen()
                        .Press(IDCANCEL)),
              IDCANCEL);
    // The count is checked before a file name is asked for, so no save dialog may have appeared.
    for (const PromptRecord& p : f.prompts.Shown()) EXPECT_NE(p.kind, PromptRecord::Kind::FileDialog);
    EXPECT_TRUE(std::filesystem::is_empty(f.dir));
  }
}

TEST(CheckSheet, TiersOutsideTheGridAreRefusedAndTheDialogStaysOpen) {
  const struct {
    const char* first;
    // The grid has tiers 1 to 3. The cases are a tier below it, one above it, the same in reversed
    // order, where swapping does not help, and a field left empty.
    const char* last;
  } cases[] = {{"0", "2"}, {"1", "4"}, {"4", "1"}, {"", "2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.first) + "-" + c.last);
    // A new fixture for each case, as the tier fields are stored in the run state and would carry
    // over to the next.
    CheckSheetFixture f;
    f.Face(3, 2);
    f.run.checkAllDan = 0;
    f.Run(DialogScript("CCom120_CheckSheet")
              .SetText(Sheet::IDC_STDAN, c.first)
              .SetText(Sheet::IDC_EDDAN, c.last)
              .Press(IDOK)
              .ExpectMessage(kTierRange)
              .ExpectOpen()
              .Press(IDCANCEL));
    EXPECT_TRUE(std::filesystem::is_empty(f.dir));
  }
}

// ---------------------------------------------------------------- the dialog

TEST(CheckSheet, OpensWithTheGridsFiguresAndTheRunsTiers) {
  CheckSheetFixture f;
  f.Face(3, 2);
  f.grid.m_dWater = slope::NOVALUE;
  f.settei.zissoku = 1;
  f.run.checkAllDan = 1;
  f.Run(DialogScript("CCom120_CheckSheet")
            .ExpectText(Sheet::IDC_PROJECT, "県道改良工事")
            .ExpectText(Sheet::IDC_WCRATIO, "45")
            .ExpectText(Sheet::IDC_LOSS, "2.2")
            .ExpectChecked(Sheet::IDC_ZISSOKU, 1)
            .ExpectChecked(Sheet::IDC_ALLDAN, 1)
            .ExpectText(Sheet::IDC_STDAN, "1")
            .ExpectText(Sheet::IDC_EDDAN, "3")
            .ExpectEnabled(Sheet::IDC_STDAN, false)
            .ExpectEnabled(Sheet::IDC_EDDAN, false)
            .Do([](CDialog& d) {
              // The cast relies on this script being played by the check sheet dialog named at its
              // start.
              CSpreadSheet6& g = static_cast<Sheet&>(d).GroutGrid();
              EXPECT_EQ(g.GetText(Sheet::kCement, 1), CString("1220.5000"));
              // A figure without value shows as an empty cell, while the others show four
              // decimals.
              EXPECT_EQ(g.GetText(Sheet::kWater, 1), CString(""));
              EXPECT_EQ(g.GetText(Sheet::kAdmixture, 1), CString("3.1250"));
              EXPECT_EQ(g.GetText(0, 0), CString("使用材料"));
              EXPECT_EQ(g.GetText(Sheet::kCement, 0), CString("セメント\n(kg)"));
              EXPECT_EQ(g.GetText(0, 1), CString("使用量"));
            })
            .Press(IDCANCEL));
}

TEST(CheckSheet, TheAllTiersBoxSetsTheRangeAndLocksItsFields) {
  const struct {
    int tiers;
    const char* first;
    // With no tiers there is no first tier to offer, so the box sets the range to 0 and 0.
    const char* last;
  } cases[] = {{3, "1", "3"}, {0, "0", "0"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tiers);
    CheckSheetFixture f;
    if (c.tiers) f.Face(c.tiers, 2);
    f.run.checkAllDan = 0;
    f.run.checkStDan = 2;
    f.run.checkEdDan = 2;
    f.Run(DialogScript("CCom120_CheckSheet")
              .ExpectText(Sheet::IDC_STDAN, "2")
              .ExpectEnabled(Sheet::IDC_STDAN)
              .SetCheck(Sheet::IDC_ALLDAN, 1)
              .ExpectText(Sheet::IDC_STDAN, c.first)
              .ExpectText(Sheet::IDC_EDDAN, c.last)
              .ExpectEnabled(Sheet::IDC_STDAN, false)
              .ExpectEnabled(Sheet::IDC_EDDAN, false)
              .SetCheck(Sheet::IDC_ALLDAN, 0)
              .ExpectEnabled(Sheet::IDC_STDAN)
              .ExpectEnabled(Sheet::IDC_EDDAN)
              .Press(IDCANCEL));
    EXPECT_EQ(f.run.checkAllDan, 0);
    // The old end tier 2 does not come back when the box is unticked: the range set by the tick is
    // stored and stays, even though the dialog is cancelled.
    EXPECT_EQ(f.run.checkEdDan, c.tiers);
  }
}

TEST(CheckSheet, EveryChangeIsStoredAndCloseUndoesNothing) {
  CheckSheetFixture f;
  f.Face(2, 2);
  f.Run(DialogScript("CCom120_CheckSheet")
            .SetText(Sheet::IDC_PROJECT, "砂防工事")
            .SetText(Sheet::IDC_WCRATIO, "55")
            .SetText(Sheet::IDC_LOSS, "3.5")
            .SetCheck(Sheet::IDC_ZISSOKU, 1)
            .Do([](CDialog& d) {
              CSpreadSheet6& g = static_cast<Sheet&>(d).GroutGrid();
              EXPECT_TRUE(g.UserEditCell(Sheet::kCement, 1, "1000"));
              // Clearing a grout cell stores NOVALUE, not 0, so the workbook leaves that cell
              // empty later.
              EXPECT_TRUE(g.UserEditCell(Sheet::kWater, 1, ""));
            })
            .Press(IDCANCEL));
  // The script ended with IDCANCEL, yet the values are in the grid: they are stored as they are
  // typed.
  EXPECT_EQ(f.grid.m_strProject, CString("砂防工事"));
  EXPECT_EQ(f.grid.m_nWCRatio, 55);
  EXPECT_DOUBLE_EQ(f.grid.m_dLossRate, 3.5);
  EXPECT_DOUBLE_EQ(f.grid.m_dCement, 1000.0);
  EXPECT_EQ(f.grid.m_dWater, slope::NOVALUE);
  EXPECT_EQ(f.settei.zissoku, 1);
}

TEST(CheckSheet, ACancelledSaveDialogEndsTheDialogAndKeepsTheTypedValues) {
  CheckSheetFixture f;
  f.Face(2, 2);
  EXPECT_EQ(f.Run(DialogScript("CCom120_CheckSheet")
                      .SetText(Sheet::IDC_PROJECT, "新しい工事")
                      .SetText(Sheet::IDC_WCRATIO, "")
                      .Press(IDOK)
                      .ExpectFileCancelled()),
            IDOK);
  EXPECT_EQ(f.grid.m_strProject, CString("新しい工事"));
  // An emptied number field means no value, in contrast to the text "abc" in the next test, which
  // is refused.
  EXPECT_EQ(f.grid.m_nWCRatio, slope::NOVALUE_INT);
  EXPECT_TRUE(std::filesystem::is_empty(f.dir));
  // The save dialog proposed the workbook's name and kind.
  const PromptRecord* file = nullptr;
  for (const PromptRecord& p : f.prompts.Shown())
    if (p.kind == PromptRecord::Kind::FileDialog) file = &p;
  ASSERT_NE(file, nullptr);
  // open is false for a dialog that saves.
  EXPECT_FALSE(file->file.open);
  EXPECT_EQ(file->file.initialName, CString("アンカー工 チェックシート (一覧).xlsx"));
  EXPECT_EQ(file->file.filter, CString("Excel ファイル(*.xlsx)|*.xlsx||"));
}

TEST(CheckSheet, ANumberFieldThatHoldsNoNumberIsRefused) {
  CheckSheetFixture f;
  f.Face(2, 2);
  f.Run(DialogScript("CCom120_CheckSheet")
            .SetText(Sheet::IDC_LOSS, "abc")
            .Press(IDOK)
            .ExpectMessage("")
            .ExpectFocus(Sheet::IDC_LOSS)
            .SetText(Sheet::IDC_LOSS, "2.5")
            .Press(IDOK)
            .ExpectFileCancelled());
  // The first OK was stopped and the focus went back to the field; only the corrected 2.5 reached
  // the grid, and the second OK went on to the save dialog.
  EXPECT_DOUBLE_EQ(f.grid.m_dLossRate, 2.5);
}

// ---------------------------------------------------------------- where it goes

TEST(CheckSheet, AReadOnlyTargetIsLeftAsItWasWithTheRestrictionText) {
  CheckSheetFixture f;
  f.Face(1, 2);
  const std::string book = f.Path("old.xlsx");
  std::ofstream(book) << "old workbook";
  // Only the file is read-only, the directory stays writable. On POSIX systems a rename over the
  // file would still succeed there, so the restriction has to be noticed before the workbook is
  // put in place.
  std::filesystem::permissions(book, std::filesystem::perms::owner_read | std::filesystem::perms::group_read |
                                         std::filesystem::perms::others_read);
  f.Run(SaveTo(book, kProtected));
  EXPECT_EQ(Bytes(book), "old workbook");
  for (const PromptRecord& p : f.prompts.Shown()) EXPECT_EQ(p.text.str().find(kDone), std::string::npos);
  // The old file is the only entry, so no temporary file was left behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir), {}), 1);
}

TEST(CheckSheet, AFailedWriteLeavesTheOldFileByteForByte) {
  CheckSheetFixture f;
  f.Face(1, 2);
  // A name at the file system's limit leaves no room for the temporary
  // file beside it: the workbook cannot be put in place.
  const std::string book = f.Path(std::string(250, 'k') + ".xlsx");
  // The length is passed because the text holds a zero byte, at which a plain C string would end.
  // The 18 bytes include the literal's closing null.
  const std::string old = std::string("PK\x03\x04 old bytes \x00\xff", 18);
  {
    std::ofstream out(book, std::ios::binary);
    // Stops the test at once where even 255 bytes are too long, as there would be no old file to
    // compare with.
    ASSERT_TRUE(out) << "cannot make the long name here";
    out.write(old.data(), std::streamsize(old.size()));
  }
  f.Run(SaveTo(book, kFailed));
  EXPECT_EQ(Bytes(book), old);
  // Counted without calling the reader, which puts its script and output into the same directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir), {}), 1);
}

TEST(CheckSheet, AnExistingWritableWorkbookIsReplaced) {
  CheckSheetFixture f;
  f.Face(1, 2);
  const std::string book = f.Path("again.xlsx");
  std::ofstream(book) << "old workbook";
  f.Run(SaveTo(book));
  EXPECT_EQ(f.Read(book).Text("B12"), "1-1");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(f.dir), {}), 3);  // book, reader, its output
}

// ---------------------------------------------------------------- from the anchor dialog

TEST(CheckSheet, TheAnchorDialogsButtonOpensItOnTheWorkingGrid) {
  CheckSheetFixture f;
  const CAncArray face = anctest::Face(2, 3);
  // The run's own grid is used here, not the fixture's, because the anchor dialog is the one that
  // hands it to the check sheet.
  f.run.m_anchor.Copy(&face);
  const std::string book = f.Path("from-dialog.xlsx");
  CCom120_Dlg dlg;
  // The anchor dialog gets the shared progress state, so the test's clock also drives the output
  // started from its button.
  dlg.SetProgressShared(&f.progress);
  dlg.SetAncData(&f.run.m_anchor, &f.run.m_ancType, &f.run.m_ancSettei, 2);
  f.prompts.ExpectDialog(DialogScript("CCom120_Dlg")
                             .ExpectEnabled(CCom120_Dlg::IDC_CHECKSHEET)
                             .Press(CCom120_Dlg::IDC_CHECKSHEET)
                             .ExpectDialog(DialogScript("CCom120_CheckSheet")
                                               .SetText(Sheet::IDC_PROJECT, "法面工事")
                                               .Press(IDOK)
                                               .ExpectFile(CString(book))
                                               .ExpectMessage(kDone))
                             .Press(IDCANCEL));
  dlg.DoModal();
  EXPECT_EQ(f.run.m_anchor.m_strProject, CString("法面工事"));  // written back on closing
  const BookContents b = f.Read(book);
  EXPECT_EQ(b.Text("C6"), "法面工事");
  EXPECT_DOUBLE_EQ(b.Number("F22"), 1.5);  // the sixth anchor's pair
  // Two tiers of three columns: a chart for each of the six anchors.
  EXPECT_EQ(b.chartTitles.size(), 6u);
}

TEST(CheckSheet, TheButtonFirstChecksTheData) {
  CheckSheetFixture f;
  const CAncArray face = anctest::Face(2, 3);
  f.run.m_anchor.Copy(&face);
  // A missing extra length is enough to make the anchor dialog's data check fail.
  f.run.m_anchor.m_dExtraLen = slope::NOVALUE;
  CCom120_Dlg dlg;
  dlg.SetProgressShared(&f.progress);
  dlg.SetAncData(&f.run.m_anchor, &f.run.m_ancType, &f.run.m_ancSettei, 2);
  f.prompts.ExpectDialog(DialogScript("CCom120_Dlg")
                             .Press(CCom120_Dlg::IDC_CHECKSHEET)
                             .ExpectMessage("緊張余長またはアンカー体長が入力されていません。")
                             .ExpectPage(0)
                             .Press(IDCANCEL));
  dlg.DoModal();
  // Opened dialogs are recorded under their name, so its absence shows that the check sheet was
  // not opened after the message.
  for (const PromptRecord& p : f.prompts.Shown()) EXPECT_NE(p.text, CString("CCom120_CheckSheet"));
}

}  // namespace
