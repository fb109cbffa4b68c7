/*
 * Holds the frame quantity sets of a drawing and reads and writes them through an archive. The
 * table owns its sets, copies them deeply and marks one as current by index. Construction, Init
 * and loading each leave at least one set, but RemoveData can empty the table until PrepareOneData
 * is called.
 */
#include "slope/frames/com105data.h"

#include <cstdint>
#include <stdexcept>

#include "interfaces/win/archive.h"
#include "interfaces/win/numtext.h"

double CCom105data::GetTotalLength(int bKakko) const {
  double total = 0.0;
  for (const Com105length& row : aLength) {
    if (bKakko == 0) {
      total += numtext::Atof(row.cLength.view());
    } else {
      CString t = row.cKakko;
      // Strips the brackets, since atof reading would stop at "(" and give 0: "(12.5)" has 6
      // characters, and Mid(1, 4) leaves "12.5".
      if (t.GetLength() > 0 && t[0] == '(') t = t.Mid(1, t.GetLength() - 2);
      total += numtext::Atof(t.view());
    }
  }
  return total;
}

int CCom105data::IsUseKakko() const {
  for (const Com105length& row : aLength)
    if (!row.cKakko.IsEmpty()) return 1;
  return 0;
}

CCom105table::CCom105table() {
  AddData();
  nCurSel = GetDataCount() - 1;
}

CCom105table::CCom105table(const CCom105table& other) : nCurSel(other.nCurSel) {
  for (const auto& d : other.aData) aData.push_back(std::make_unique<CCom105data>(*d));
}

CCom105table& CCom105table::operator=(const CCom105table& other) {
  if (this != &other) {
    // The copies are complete before the swap, so an exception while copying leaves this table as
    // it was.
    std::vector<std::unique_ptr<CCom105data>> copy;
    for (const auto& d : other.aData) copy.push_back(std::make_unique<CCom105data>(*d));
    aData.swap(copy);
    nCurSel = other.nCurSel;
  }
  return *this;
}

CCom105table::~CCom105table() = default;

void CCom105table::Init() {
  aData.clear();
  PrepareOneData();
}

void CCom105table::PrepareOneData() {
  if (aData.empty()) {
    AddData();
    nCurSel = GetDataCount() - 1;
  }
}

int CCom105table::AddData() {
  auto d = std::make_unique<CCom105data>();
  d->cName.Format("法枠延長 %d", GetDataCount() + 1);
  aData.push_back(std::move(d));
  return GetDataCount();
}

void CCom105table::RemoveData(unsigned int index) {
  // nCurSel is not adjusted, so after a removal the caller has to select a valid set before using
  // GetCurDataPtr.
  if (index < aData.size()) aData.erase(aData.begin() + index);
}

CCom105data* CCom105table::GetCurDataPtr() {
  // Throws where GetData returns null, so callers may use the result without a check.
  if (nCurSel < 0 || nCurSel >= GetDataCount())
    throw std::out_of_range("frame quantity table: no data set at the current index");
  return aData[size_t(nCurSel)].get();
}

void CCom105table::SetCurrentSel(int index) {
  if (index >= 0 && index < GetDataCount()) nCurSel = index;
}

CCom105data* CCom105table::GetData(int index) const {
  if (index < 0 || index >= GetDataCount()) return nullptr;
  return aData[size_t(index)].get();
}

namespace {
// Smallest stored sizes, used to bound counts read from a file.
constexpr size_t kMinSetBytes = 1 + 4 * 4 + 4;      // name, four ints, row count
// Adds up to 8 bytes, counting one byte for the shortest text: 1000 rows need at least 8000 bytes.
constexpr size_t kMinRowBytes = 1 + 1 + 1 + 4 + 1;  // three texts, flag, text
}  // namespace

// Reading and writing must keep the same field order and widths. nCurSel is not stored.
void CCom105table::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << static_cast<uint32_t>(aData.size());
    for (const auto& d : aData) {
      ar << d->cName;
      ar << int32_t(d->nKind) << int32_t(d->nGridPoint) << int32_t(d->nMainAnc) << int32_t(d->nSubAnc);
      ar << static_cast<uint32_t>(d->aLength.size());
      for (const Com105length& row : d->aLength) {
        ar << row.cLabel << row.cLength << row.cKakko;
        ar << int32_t(row.bUse);
        ar << row.cEntName;
      }
    }
    return;
  }

  uint32_t nSets = 0;
  ar >> nSets;
  // Checked before reserve, so that a damaged count does not lead to a huge allocation.
  ar.CheckCount(nSets, kMinSetBytes);
  std::vector<std::unique_ptr<CCom105data>> sets;
  sets.reserve(nSets);
  for (uint32_t i = 0; i < nSets; ++i) {
    auto d = std::make_unique<CCom105data>();
    int32_t kind, grid, mainAnc, subAnc;
    ar >> d->cName >> kind >> grid >> mainAnc >> subAnc;
    d->nKind = kind;
    d->nGridPoint = grid;
    d->nMainAnc = mainAnc;
    d->nSubAnc = subAnc;
    uint32_t nRows = 0;
    ar >> nRows;
    ar.CheckCount(nRows, kMinRowBytes);
    d->aLength.resize(nRows);
    for (Com105length& row : d->aLength) {
      int32_t use;
      ar >> row.cLabel >> row.cLength >> row.cKakko >> use >> row.cEntName;
      row.bUse = use;
    }
    sets.push_back(std::move(d));
  }
  // The old sets are replaced only once everything has been read; an exception before this point
  // leaves them in place.
  aData.swap(sets);
  // A drawing always holds a set: a file without one gets the default set,
  // counted as a repair.
  if (aData.empty()) {
    PrepareOneData();
    ar.NoteRepair();
  }
  // The selection from before loading is kept if it still fits the new number of sets; otherwise
  // the first set becomes current.
  if (nCurSel < 0 || nCurSel >= GetDataCount()) nCurSel = 0;
}
