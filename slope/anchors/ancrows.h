#pragma once
// The owned rows shared by the anchor grid (CAncArray of CAnchor) and the
// anchor types (CAncTypeArray of CAncType): access by index, appending and
// replacing with ownership, deep copies, comparison, the bounded reading of
// a counted list of rows, and which soil classes the rows use.  A row class
// gives Copy() (a new row the caller owns), IsEqual(const Row*),
// SerializeData(CArchive&, int) and m_dSoil[SOIL_COUNT].
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "interfaces/win/archive.h"
#include "slope/frames/novalue.h"

namespace ancrows {

template <typename Row>
using Rows = std::vector<std::unique_ptr<Row>>;

// The row at the index, or null.
template <typename Row>
Row* At(const Rows<Row>& rows, int index) {
  if (index < 0 || index >= static_cast<int>(rows.size())) return nullptr;
  return rows[size_t(index)].get();
}

// Appends a row, which the rows then own (null: nothing).
template <typename Row>
void Append(Rows<Row>& rows, Row* row) {
  if (row) rows.emplace_back(row);
}

// Replaces the row at the index (the old one is deleted); an index outside
// the rows deletes the new row and changes nothing.
template <typename Row>
void Replace(Rows<Row>& rows, int index, Row* row) {
  std::unique_ptr<Row> owned(row);
  if (!row || index < 0 || index >= static_cast<int>(rows.size())) return;
  rows[size_t(index)] = std::move(owned);
}

template <typename Row>
Rows<Row> CopyOf(const Rows<Row>& rows) {
  Rows<Row> copy;
  copy.reserve(rows.size());
  for (const auto& r : rows) copy.emplace_back(r->Copy());
  return copy;
}

template <typename Row>
bool Same(const Rows<Row>& a, const Rows<Row>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (!a[i]->IsEqual(b[i].get())) return false;
  return true;
}

template <typename Row>
void Store(CArchive& ar, const Rows<Row>& rows, int version) {
  for (const auto& r : rows) r->SerializeData(ar, version);
}

// Reads `count` rows (already checked not to be negative), each at least
// `minBytes` long: a count that the bytes left cannot hold is refused before
// anything is allocated.
template <typename Row>
Rows<Row> Load(CArchive& ar, int32_t count, size_t minBytes, int version) {
  ar.CheckCount(uint64_t(count), minBytes);
  Rows<Row> rows;
  rows.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    auto r = std::make_unique<Row>();
    r->SerializeData(ar, version);
    rows.push_back(std::move(r));
  }
  return rows;
}

// 1 in s1 … s5 for each soil class that some row gives a value; answers the
// row count.
template <typename Row>
int SoilUse(const Rows<Row>& rows, int& s1, int& s2, int& s3, int& s4, int& s5) {
  int use[5] = {0, 0, 0, 0, 0};
  for (const auto& r : rows)
    for (int k = 0; k < 5; ++k)
      if (slope::HasValue(r->m_dSoil[k])) use[k] = 1;
  s1 = use[0];
  s2 = use[1];
  s3 = use[2];
  s4 = use[3];
  s5 = use[4];
  return static_cast<int>(rows.size());
}

}  // namespace ancrows
