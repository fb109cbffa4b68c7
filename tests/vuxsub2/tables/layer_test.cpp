// Layer table: lookups, moving layers and the archive layout with its checks.
#include <gtest/gtest.h>

#include <string>

#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/win/archive.h"

namespace {

TEST(LayerTable, DefaultsAndChecks) {
  CLayerActivation t;
  EXPECT_EQ(t.GetCount(), 256);
  EXPECT_EQ(t.GetActive(), 0);
  EXPECT_TRUE(t.IsVisible(255));
  EXPECT_FALSE(t.IsVisible(256));
  EXPECT_FALSE(t.IsEnable(-1));
  EXPECT_EQ(t.GetLayer(256), nullptr);
  t.SetActive(300);
  EXPECT_EQ(t.GetActive(), 0);
  t.GetLayer(4)->SetEditable(0);
  EXPECT_TRUE(t.IsVisible(4));
  EXPECT_FALSE(t.IsEnable(4));
  t.GetLayer(9)->SetName("D-道路");
  t.GetLayer(10)->SetExportName("ROAD");
  EXPECT_EQ(t.GetLayerIndex("D-道路"), 9);
  EXPECT_EQ(t.GetLayerIndex("ROAD", true), 10);
  EXPECT_EQ(t.GetLayerIndex("none"), -1);
}

TEST(LayerTable, MovePosShiftsTheLayersBetween) {
  CLayerActivation t;
  for (int i = 0; i < 6; ++i) t.GetLayer(i)->SetName(CString(std::to_string(i)));
  // Rows 3..5 up: the layer above the block (1) goes below it (to 4).
  t.MovePos(1, 4);
  const char* want[] = {"0", "2", "3", "4", "1", "5"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t.GetLayer(i)->GetName(), want[i]) << i;
  t.MovePos(4, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(t.GetLayer(i)->GetName(), CString(std::to_string(i))) << i;
  t.MovePos(0, 256);  // out of range: nothing
  EXPECT_EQ(t.GetLayer(0)->GetName(), "0");
}

TEST(LayerTable, DefaultTableBytes) {
  CLayerActivation t;
  CArchive out;
  t.Serialize(out);
  // layout 1, 256 layers, active 0, OLE visible 1, editable 1, transparent 0
  std::string want("\x01\0\0\0\0\x01\0\0\0\0\0\0\x01\0\0\0\x01\0\0\0\0\0\0\0", 24);
  // per layer: heading "", name "", visible 1, editable 1, line type 0, export name ""
  const std::string layer("\0\0\x01\0\0\0\x01\0\0\0\0\0\0\0\0", 15);
  for (int i = 0; i < 256; ++i) want += layer;
  EXPECT_EQ(out.GetBuffer(), want);
}

TEST(LayerTable, ArchiveRoundTripAndDamagedInputChangesNothing) {
  CLayerActivation t;
  t.SetActive(17);
  t.SetOleTransparent(1);
  t.GetLayer(17)->SetHeading("見出し");
  t.GetLayer(17)->SetName("S-測量");
  t.GetLayer(17)->SetVisible(0);
  t.GetLayer(200)->SetDependLinetypeId(6);
  t.GetLayer(255)->SetExportName("LAST");
  CArchive out;
  t.Serialize(out);
  const std::string bytes = out.GetBuffer();
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x01\0\0\0\0\x01\0\0\x11\0\0\0", 12));

  CLayerActivation u;
  CArchive in(bytes);
  u.Serialize(in);
  EXPECT_TRUE(in.AtEnd());
  EXPECT_TRUE(u == t);

  // Cut anywhere: an exception and the table as it was.
  CLayerActivation w;
  w.SetActive(3);
  for (size_t cut : {size_t(0), size_t(7), size_t(30), bytes.size() / 2, bytes.size() - 1}) {
    CArchive part(std::string_view(bytes).substr(0, cut));
    EXPECT_THROW(w.Serialize(part), CArchiveException) << cut;
    EXPECT_EQ(w.GetActive(), 3);
    EXPECT_EQ(w.GetLayer(17)->GetName(), "");
  }
  // Bad layout version, count or active index.
  struct Bad {
    size_t offset;
    int value;
  };
  for (Bad b : {Bad{0, 2}, Bad{4, 0}, Bad{4, 257}, Bad{8, 256}, Bad{8, -1}}) {
    std::string d = bytes;
    for (int k = 0; k < 4; ++k) d[b.offset + size_t(k)] = char((unsigned(b.value) >> (8 * k)) & 0xFF);
    CArchive part(d);
    EXPECT_THROW(w.Serialize(part), CArchiveException) << b.offset << "=" << b.value;
    EXPECT_EQ(w.GetActive(), 3);
  }
}

}  // namespace
