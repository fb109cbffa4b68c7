#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "interfaces/win/archive.h"
#include "interfaces/win/bytefill.h"

namespace {

// Every test object registers itself, so a test can free whatever a failed
// read left behind without knowing who owned it.
std::set<CObject*>& Live() {
  static std::set<CObject*> live;
  return live;
}
void FreeAll() {
  while (!Live().empty()) delete *Live().begin();
}

struct Tracked {
  explicit Tracked(CObject* self) : m_self(self) { Live().insert(self); }
  ~Tracked() { Live().erase(m_self); }
  CObject* m_self;
};

}  // namespace

class CTestItem : public CObject {
  DECLARE_SERIAL(CTestItem)
 public:
  CTestItem() : m_t(this) {}
  explicit CTestItem(int v) : m_t(this), m_value(v) {}
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) ar << m_value;
    else ar >> m_value;
  }
  Tracked m_t;
  int32_t m_value = 0;
};
IMPLEMENT_SERIAL(CTestItem, CObject, 3)

// A list: count, then its items (back-references allowed, not owned).
class CTestList : public CObject {
  DECLARE_SERIAL(CTestList)
 public:
  CTestList() : m_t(this) {}
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteCount(uint32_t(m_items.size()));
      for (CObject* o : m_items) ar << o;
    } else {
      uint32_t n = ar.ReadCount();
      ar.CheckCount(n, 2);
      for (uint32_t i = 0; i < n; ++i) m_items.push_back(ar.ReadObject(RUNTIME_CLASS(CTestItem)));
    }
  }
  Tracked m_t;
  std::vector<CObject*> m_items;
};
IMPLEMENT_SERIAL(CTestList, CObject, 1)

// A class that reads every schema up to 2: schema 1 has one value, 2 two.
class CTestVersioned : public CObject {
  DECLARE_SERIAL(CTestVersioned)
 public:
  CTestVersioned() : m_t(this) {}
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar << m_a << m_b;
    } else {
      m_schema = ar.GetObjectSchema();
      ar >> m_a;
      if (m_schema >= 2) ar >> m_b;
    }
  }
  Tracked m_t;
  UINT m_schema = 0;
  int32_t m_a = 0, m_b = 0;
};
IMPLEMENT_SERIAL(CTestVersioned, CObject, VERSIONABLE_SCHEMA | 2)

// A node that owns the objects it reads (a tree node): ReadOwnedObject.
class CTestNode : public CObject {
  DECLARE_SERIAL(CTestNode)
 public:
  CTestNode() : m_t(this) {}
  ~CTestNode() override {
    for (CObject* o : m_children) delete o;
  }
  void Serialize(CArchive& ar) override {
    if (ar.IsStoring()) {
      ar.WriteCount(uint32_t(m_children.size()));
      for (CObject* o : m_children) ar << o;
    } else {
      uint32_t n = ar.ReadCount();
      ar.CheckCount(n, 2);
      for (uint32_t i = 0; i < n; ++i) m_children.push_back(ar.ReadOwnedObject(RUNTIME_CLASS(CObject)));
    }
  }
  Tracked m_t;
  std::vector<CObject*> m_children;
};
IMPLEMENT_SERIAL(CTestNode, CObject, 1)

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s += char(c);
  return s;
}

std::string Stored(const std::function<void(CArchive&)>& write) {
  CArchive ar;
  write(ar);
  return ar.GetBuffer();
}

class ArchiveTest : public ::testing::Test {
 protected:
  void TearDown() override { FreeAll(); }
};

TEST_F(ArchiveTest, StringLengthPrefixes) {
  struct Case { size_t n; std::string prefix; };
  const Case cases[] = {
      {0, Bytes({0x00})},
      {254, Bytes({0xFE})},
      {255, Bytes({0xFF, 0xFF, 0x00})},
      {65533, Bytes({0xFF, 0xFD, 0xFF})},
      {65534, Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00})},
      {65535, Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00})},
      {70000, Bytes({0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    const CString text(std::string(c.n, 'a'));
    const std::string bytes = Stored([&](CArchive& ar) { ar << text; });
    EXPECT_EQ(bytes, c.prefix + std::string(c.n, 'a'));
    CArchive in(bytes);
    CString back;
    in >> back;
    EXPECT_EQ(back, text);
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST_F(ArchiveTest, StringsAreWrittenInCp932) {
  EXPECT_EQ(Stored([](CArchive& ar) { ar << CString("用紙設定-1"); }),
            Bytes({10, 0x97, 0x70, 0x8E, 0x86, 0x90, 0xDD, 0x92, 0xE8, '-', '1'}));
}

TEST_F(ArchiveTest, Utf16StringsAreReadAsText) {
  struct Case { std::string bytes; CString text; };
  std::string longForm = Bytes({0xFF, 0xFE, 0xFF, 0xFF, 0x2C, 0x01});  // 300 units
  for (int i = 0; i < 300; ++i) longForm += Bytes({0xD9, 0x9A});
  std::string longText;
  for (int i = 0; i < 300; ++i) longText += "髙";
  const Case cases[] = {
      {Bytes({0xFF, 0xFE, 0xFF, 0x03, 'A', 0, 0xD9, 0x9A, 0x0D, 0xFF}), "A髙－"},
      {Bytes({0xFF, 0xFE, 0xFF, 0x00}), ""},
      {longForm, CString(longText)},
  };
  for (const Case& c : cases) {
    CArchive in(c.bytes);
    CString s;
    in >> s;
    EXPECT_EQ(s, c.text);
    EXPECT_TRUE(in.AtEnd());
  }
}

TEST_F(ArchiveTest, BrokenCp932StringsAreWrittenBackAsRead) {
  // A text cut inside a double-byte character, as old files may hold.
  const std::string bytes = Bytes({5, 0x97, 0x70, 0x8E, 0x86, 0x90});
  CArchive in(bytes);
  CString s;
  in >> s;
  EXPECT_EQ(s.Left(6), CString("用紙"));
  EXPECT_EQ(Stored([&](CArchive& ar) { ar << s; }), bytes);
}

TEST_F(ArchiveTest, TextOutsideCp932IsRefusedOnWriting) {
  CArchive ar;
  ar << int32_t(7);
  try {
    ar << CString("表😀");
    FAIL() << "no exception";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_cause, CArchiveException::badData);
  }
  EXPECT_EQ(ar.GetBuffer().size(), 4u);  // nothing of the string was written
}

TEST_F(ArchiveTest, ScalarsAreLittleEndian) {
  const std::string bytes = Stored([](CArchive& ar) {
    ar << int32_t(-2) << uint32_t(RGB(1, 2, 3)) << WORD(0x1234) << BYTE(9) << 1.5;
  });
  EXPECT_EQ(bytes, Bytes({0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3, 0, 0x34, 0x12, 9, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}));
  CArchive in(bytes);
  int32_t i; uint32_t c; WORD w; BYTE b; double d;
  in >> i >> c >> w >> b >> d;
  EXPECT_EQ(i, -2);
  EXPECT_EQ(c, RGB(1, 2, 3));
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(b, 9);
  EXPECT_EQ(d, 1.5);
}

TEST_F(ArchiveTest, ObjectTagsNewClassKnownClassNullAndBackReference) {
  CTestItem a(5), b(6);
  const std::string bytes = Stored([&](CArchive& ar) { ar << &a << &b << nullptr << &a << &b; });
  std::string expected = Bytes({0xFF, 0xFF, 3, 0, 9, 0}) + "CTestItem" + Bytes({5, 0, 0, 0});
  expected += Bytes({0x01, 0x80, 6, 0, 0, 0});  // class 1, object 3
  expected += Bytes({0, 0});                    // null
  expected += Bytes({2, 0, 3, 0});              // objects 2 and 3 again
  EXPECT_EQ(bytes, expected);

  CArchive in(bytes);
  CTestItem *ra, *rb, *rn, *ra2, *rb2;
  in >> ra >> rb >> rn >> ra2 >> rb2;
  ASSERT_NE(ra, nullptr);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(ra->m_value, 5);
  EXPECT_EQ(rb->m_value, 6);
  EXPECT_EQ(rn, nullptr);
  EXPECT_EQ(ra2, ra);
  EXPECT_EQ(rb2, rb);
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(ArchiveTest, OwnedObjectsWriteTheSameBytesAndKeepTheNumbering) {
  // Owned objects are not remembered for back-references, but still take
  // their numbers: what follows them is tagged as before.
  CTestItem shared(1), own1(2), own2(3);
  auto write = [&](bool owned) {
    return Stored([&](CArchive& ar) {
      ar << &shared;
      if (owned) {
        ar.WriteOwnedObject(&own1);
        ar.WriteOwnedObject(&own2);
      } else {
        ar << &own1 << &own2;
      }
      ar << &shared;
    });
  };
  const std::string owned = write(true);
  EXPECT_EQ(owned, write(false));
  CArchive in(owned);
  CTestItem *a, *b, *c, *again;
  in >> a >> b >> c >> again;
  EXPECT_EQ(again, a);
  EXPECT_EQ(c->m_value, 3);
}

TEST_F(ArchiveTest, LargeIndexesUseTheEscapeTag) {
  // Fill the map past 0x7FFF entries, then refer back and add a new class.
  std::vector<std::unique_ptr<CTestItem>> items;
  for (int i = 0; i < 0x8000; ++i) items.push_back(std::make_unique<CTestItem>(i));
  CTestList late1, late2;
  CArchive ar;
  for (auto& it : items) ar << it.get();
  const size_t mark = ar.GetBuffer().size();
  ar << items.back().get() << &late1 << &late2;
  // The last item is object 0x8001 (class 1, items 2 … 0x8001).
  std::string expected = Bytes({0xFF, 0x7F, 0x01, 0x80, 0x00, 0x00});
  expected += Bytes({0xFF, 0xFF, 1, 0, 9, 0}) + "CTestList" + Bytes({0, 0});  // class 0x8002, object 0x8003
  expected += Bytes({0xFF, 0x7F, 0x02, 0x80, 0x00, 0x80, 0, 0});             // known class 0x8002
  EXPECT_EQ(ar.GetBuffer().substr(mark), expected);

  CArchive in(ar.GetBuffer());
  std::vector<CTestItem*> read;
  for (int i = 0; i < 0x8000; ++i) {
    CTestItem* p = nullptr;
    in >> p;
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->m_value, i);
    read.push_back(p);
  }
  CTestItem* back = nullptr;
  CTestList *l1 = nullptr, *l2 = nullptr;
  in >> back >> l1 >> l2;
  EXPECT_EQ(back, read.back());
  ASSERT_NE(l1, nullptr);
  ASSERT_NE(l2, nullptr);
  EXPECT_NE(l1, l2);
  EXPECT_TRUE(in.AtEnd());
}

TEST_F(ArchiveTest, LaterObjectsOfAVersionableClassKeepTheSchemaRead) {
  // Two objects written with schema 1 (one value each) by an older program.
  const std::string bytes = Bytes({0xFF, 0xFF, 1, 0, 14, 0}) + "CTestVersioned" + Bytes({7, 0, 0, 0}) +
                            Bytes({0x01, 0x80, 8, 0, 0, 0, 0x2A, 0, 0, 0});
  CArchive in(bytes);
  CTestVersioned *a, *b;
  in >> a >> b;
  EXPECT_EQ(a->m_schema, 1u);
  EXPECT_EQ(b->m_schema, 1u);
  EXPECT_EQ(b->m_a, 8);
  int32_t after = 0;
  in >> after;
  EXPECT_EQ(after, 42);
}

TEST_F(ArchiveTest, DamagedTagsAndClassesAreTypedErrors) {
  struct Case { const char* what; std::string bytes; CArchiveException::Cause cause; };
  const Case cases[] = {
      {"unknown class", Bytes({0xFF, 0xFF, 1, 0, 5, 0}) + "CNone", CArchiveException::badClass},
      {"empty class name", Bytes({0xFF, 0xFF, 1, 0, 0, 0}), CArchiveException::badClass},
      {"schema too new", Bytes({0xFF, 0xFF, 4, 0, 9, 0}) + "CTestItem", CArchiveException::badSchema},
      {"newer versionable", Bytes({0xFF, 0xFF, 3, 0, 14, 0}) + "CTestVersioned", CArchiveException::badSchema},
      {"class index unknown", Bytes({0x05, 0x80}), CArchiveException::badIndex},
      {"class index zero", Bytes({0x00, 0x80}), CArchiveException::badIndex},
      {"object index unknown", Bytes({0x07, 0x00}), CArchiveException::badIndex},
      {"big object index unknown", Bytes({0xFF, 0x7F, 0x10, 0, 0, 0}), CArchiveException::badIndex},
      {"wrong class", Bytes({0xFF, 0xFF, 1, 0, 9, 0}) + "CTestList" + Bytes({0, 0}), CArchiveException::badClass},
      {"huge string", Bytes({0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0xFF, 0x7F}), CArchiveException::badData},
      {"huge list", Bytes({0xFF, 0xFF, 1, 0, 9, 0}) + "CTestList" + Bytes({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}),
       CArchiveException::badData},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArchive in(c.bytes);
    try {
      if (std::string(c.what) == "huge string") {
        CString s;
        in >> s;
      } else if (std::string(c.what) == "huge list") {
        CTestList* l;
        in >> l;
      } else {
        CTestItem* p;
        in >> p;
      }
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, c.cause) << e.what();
    }
    FreeAll();
  }
}

// A small document: header, scalars, a list with a back-reference and a null.
std::string WriteDocument() {
  CTestItem a(1), b(2);
  CTestList list;
  list.m_items = {&a, &b, &a};
  CTestVersioned v;
  v.m_a = 3;
  v.m_b = 4;
  CArchive ar;
  ar << CString("ZOREK5 ver7.00 DATE 2020/06/29") << int32_t(0) << 2.5 << uint32_t(RGB(1, 2, 3));
  ar << &list << nullptr << &v << &b << CString(std::string(300, 'x')) << CString("用紙設定-1");
  return ar.GetBuffer();
}

void ReadDocument(CArchive& ar) {
  CString header, tail, sheet;
  int32_t reserved;
  double d;
  uint32_t colour;
  CTestList* list;
  CTestItem *null, *b;
  CTestVersioned* v;
  ar >> header >> reserved >> d >> colour >> list >> null >> v >> b >> tail >> sheet;
  if (!list || !v) throw std::logic_error("object missing");
  if (header != "ZOREK5 ver7.00 DATE 2020/06/29" || list->m_items.size() != 3 || list->m_items[2] != list->m_items[0] ||
      b != list->m_items[1] || v->m_b != 4 || sheet != "用紙設定-1")
    throw std::logic_error("read back differs");
}

TEST_F(ArchiveTest, TruncatedArchiveFailsAtEveryCut) {
  const std::string full = WriteDocument();
  {
    CArchive in(full);
    ASSERT_NO_THROW(ReadDocument(in));
    EXPECT_TRUE(in.AtEnd());
    FreeAll();
  }
  for (size_t cut = 0; cut < full.size(); ++cut) {
    CArchive in(std::string_view(full).substr(0, cut));
    EXPECT_THROW(ReadDocument(in), CArchiveException) << "cut at " << cut;
    FreeAll();
  }
}

TEST_F(ArchiveTest, CorruptedBytesGiveAnArchiveErrorOrAValue) {
  // Every byte replaced by a few values: reading may succeed with other
  // values or stop with the archive's error, never anything else.
  const std::string full = WriteDocument();
  int failures = 0;
  for (size_t pos = 0; pos < full.size(); ++pos) {
    for (int value : {0x00, 0x7F, 0x80, 0xFE, 0xFF, int(static_cast<unsigned char>(full[pos])) ^ 0x01}) {
      std::string damaged = full;
      damaged[pos] = char(value);
      CArchive in(damaged);
      try {
        ReadDocument(in);
      } catch (const CArchiveException&) {
        ++failures;
      } catch (const std::logic_error&) {
        // Read with different values: fine.
      }
      FreeAll();
    }
  }
  EXPECT_GT(failures, 0);
}

// The tag bytes of a node: the first time with its class, later by the
// class index.
std::string NodeTag(bool first) {
  return first ? Bytes({0xFF, 0xFF, 1, 0, 9, 0}) + "CTestNode" : Bytes({0x01, 0x80});
}

TEST_F(ArchiveTest, ObjectsReadFormATree) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // Object 2 is the first node; the objects read are numbered from 2 on.
  const Case cases[] = {
      // A node whose child is the node itself: a cycle.
      {"child is its own parent", NodeTag(true) + Bytes({1, 0}) + Bytes({2, 0})},
      // A node whose grandchild names the outer node, still being read.
      {"grandchild names the outer node",
       NodeTag(true) + Bytes({1, 0}) + NodeTag(false) + Bytes({1, 0}) + Bytes({2, 0})},
      // Two nodes taking the same child: two owners.
      {"child with two owners",
       NodeTag(true) + Bytes({2, 0}) + NodeTag(false) + Bytes({0, 0}) + Bytes({3, 0})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CArchive in(c.bytes);
    try {
      CTestNode* n = nullptr;
      in >> n;
      ADD_FAILURE() << "no exception";
    } catch (const CArchiveException& e) {
      EXPECT_EQ(e.m_cause, CArchiveException::badData) << e.what();
    }
    FreeAll();
  }
  // A finished object that nobody owns may be taken over once.
  const std::string ok = Bytes({0xFF, 0xFF, 3, 0, 9, 0}) + "CTestItem" + Bytes({5, 0, 0, 0}) + NodeTag(true) +
                         Bytes({1, 0}) + Bytes({2, 0});
  CArchive in(ok);
  CTestItem* item = nullptr;
  CTestNode* node = nullptr;
  in >> item >> node;
  ASSERT_NE(node, nullptr);
  ASSERT_EQ(node->m_children.size(), 1u);
  EXPECT_EQ(node->m_children[0], item);
  node->m_children.clear();
  FreeAll();
}

TEST_F(ArchiveTest, NestingIsLimitedInBothDirections) {
  auto chain = [](int depth) {
    auto* top = new CTestNode;
    CTestNode* n = top;
    for (int i = 1; i < depth; ++i) {
      auto* c = new CTestNode;
      n->m_children.push_back(c);
      n = c;
    }
    return std::unique_ptr<CTestNode>(top);
  };
  // As deep as allowed: written and read back.
  auto deepest = chain(CArchive::MAX_NESTING);
  CArchive out;
  out << deepest.get();
  CArchive in(out.GetBuffer());
  CTestNode* back = nullptr;
  in >> back;
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(in.AtEnd());
  delete back;
  deepest.reset();
  // One level more: neither written nor read.
  auto tooDeep = chain(CArchive::MAX_NESTING + 1);
  CArchive refused;
  EXPECT_THROW(refused << tooDeep.get(), CArchiveException);
  std::string bytes = NodeTag(true) + Bytes({1, 0});
  for (int i = 1; i < CArchive::MAX_NESTING; ++i) bytes += NodeTag(false) + Bytes({1, 0});
  bytes += NodeTag(false) + Bytes({0, 0});
  CArchive deep(bytes);
  CTestNode* n = nullptr;
  EXPECT_THROW(deep >> n, CArchiveException);
  tooDeep.reset();
  FreeAll();
}

TEST_F(ArchiveTest, ObjectBudgetBoundsTheObjectsOfOneArchive) {
  std::string bytes = Bytes({0xFF, 0xFF, 3, 0, 9, 0}) + "CTestItem" + Bytes({1, 0, 0, 0});
  for (int i = 0; i < 4; ++i) bytes += Bytes({0x01, 0x80, 1, 0, 0, 0});
  CArchive in(bytes);
  in.SetObjectBudget(3);
  CTestItem* p = nullptr;
  for (int i = 0; i < 3; ++i) in >> p;
  EXPECT_THROW(in >> p, CArchiveException);
  EXPECT_EQ(in.GetObjectBudget(), 0u);
  FreeAll();
}

// An archive with a sink hands on the very bytes an archive in memory
// collects, in pieces of about its chunk, whatever the writes look like; a
// sink that fails stops the writing, and the failure is told from data the
// archive refuses.
TEST_F(ArchiveTest, AnArchiveWithASinkHandsOnTheBytesInPieces) {
  std::vector<std::unique_ptr<CTestItem>> items;
  for (int i = 0; i < 0x9000; ++i) items.push_back(std::make_unique<CTestItem>(i * 7));
  CTestList list;
  list.m_items = {items[0].get(), items[5].get()};
  const std::string big(CArchive::kSinkChunk + 12345, 'z');
  auto write = [&](CArchive& ar) {
    ar.Reserve(size_t(1) << 26);  // never grows the buffer of a streaming archive past a piece
    for (int round = 0; round < 8; ++round) {
      for (auto& it : items) ar << it.get() << double(round) << CString("線") << BYTE(round);
      ar << &list << CString(big.c_str());
      ar.Write(big.data(), size_t(round) * 1000);
    }
  };
  const std::string whole = Stored(write);
  ASSERT_GT(whole.size(), 5 * CArchive::kSinkChunk);
  std::vector<std::string> pieces;
  CArchive ar([&](std::string_view bytes) {
    pieces.emplace_back(bytes);
    return true;
  });
  write(ar);
  EXPECT_LT(ar.GetBuffer().size(), CArchive::kSinkChunk);
  EXPECT_LT(ar.GetBuffer().capacity(), 2 * (CArchive::kSinkChunk + big.size()));
  ar.Flush();
  EXPECT_TRUE(ar.GetBuffer().empty());
  ar.Flush();  // nothing left: no empty piece
  std::string joined;
  for (const std::string& p : pieces) {
    EXPECT_FALSE(p.empty());
    EXPECT_LT(p.size(), CArchive::kSinkChunk + big.size() + 16);
    joined += p;
  }
  EXPECT_GT(pieces.size(), 5u);
  EXPECT_TRUE(joined == whole);

  struct Case {
    const char* name;
    int acceptedPieces;     // the sink fails after these
    const char* text;       // written after the objects
    bool sinkFails;
  } cases[] = {
      {"the sink fails at once", 0, "ok", true},
      {"the sink fails later", 3, "ok", true},
      {"the archive refuses a text", 1000, "図\xF0\x9F\x98\x80", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int handed = 0;
    CArchive out([&](std::string_view) { return handed++ < c.acceptedPieces; });
    EXPECT_THROW(
        {
          write(out);
          out << CString(c.text);
          out.Flush();
        },
        CArchiveException);
    EXPECT_EQ(out.SinkFailed(), c.sinkFails);
    if (c.sinkFails) {
      // Nothing more reaches the sink once it has failed.
      const int before = handed;
      EXPECT_THROW(out.Flush(), CArchiveException);
      EXPECT_EQ(handed, before);
    }
  }
}

TEST_F(ArchiveTest, DirectionIsChecked) {
  CArchive out;
  int32_t v;
  EXPECT_THROW(out >> v, CArchiveException);
  CArchive in(std::string_view("abcd"));
  EXPECT_THROW(in << int32_t(1), CArchiveException);
}

TEST_F(ArchiveTest, VersionTravelsWithTheArchive) {
  CArchive ar;
  ar.SetVersion(304);
  EXPECT_EQ(ar.GetVersion(), 304);
}

}  // namespace

// An archive over bytes still arriving from a file reads what the bytes
// hold, waiting for them; it ends where the file does, and a file that
// cannot be read is said in the user's words.
TEST(CArchiveArriving, ReadsWhatArrivesAndEndsWhereTheFileDoes) {
  const std::string path = ::testing::TempDir() + "zorek5-arriving-" + std::to_string(::getpid());
  CArchive out;
  const int kValues = 400000;  // several pieces of reading
  for (int i = 0; i < kValues; ++i) out << int32_t(i * 7) << double(i) / 3;
  out << CString("終わり");
  const std::string bytes = out.GetBuffer();
  ASSERT_GT(bytes.size(), 4 * ByteFill::kChunk);
  auto fileOf = [&](size_t n) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, n, f);
    std::fclose(f);
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  };
  // Whole, and cut short (the file is shorter than it was said to be).
  for (size_t n : {bytes.size(), bytes.size() / 2, size_t(0)}) {
    SCOPED_TRACE(n);
    std::string into(bytes.size(), '\0');
    CArchive in(into, ByteFill::Start(fileOf(n), 0, into.data(), into.size(), nullptr));
    // Until the reading ends the archive reaches as far as the file was
    // said to be; once a cut file has ended (it may have already), as far as it went.
    const size_t reach = in.Remaining();
    EXPECT_TRUE(reach == bytes.size() || reach == n) << reach;
    int i = 0;
    try {
      for (; i < kValues; ++i) {
        int32_t a = 0;
        double b = 0;
        in >> a >> b;
        ASSERT_EQ(a, i * 7);
        ASSERT_EQ(b, double(i) / 3);
      }
      CString last;
      in >> last;
      EXPECT_EQ(last, CString("終わり"));
      EXPECT_TRUE(in.AtEnd());
      EXPECT_EQ(n, bytes.size());
    } catch (const CArchiveException& e) {
      EXPECT_LT(n, bytes.size());
      EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
      EXPECT_EQ(size_t(i), n / 12);
      EXPECT_TRUE(in.AtEnd());
    }
  }
  // A descriptor that cannot be read (a folder).
  std::string into(bytes.size(), '\0');
  CArchive in(into, ByteFill::Start(::open(::testing::TempDir().c_str(), O_RDONLY | O_CLOEXEC), 0, into.data(),
                                    into.size(), nullptr));
  int32_t a = 0;
  try {
    in >> a;
    ADD_FAILURE() << "a folder read as bytes";
  } catch (const CArchiveException& e) {
    EXPECT_EQ(e.m_err, EISDIR);
    EXPECT_EQ(ArchiveReadFailureText(e), CString("ファイルではなくフォルダです。"));
  }
  std::remove(path.c_str());
}
