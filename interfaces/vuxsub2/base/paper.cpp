/*
 * Looks up standard sheet sizes in a fixed table and manages the list of sheets a drawing owns. A
 * size index leads to a row, and a width and height lead back to an index, with the last row
 * standing for sizes not listed. The list holds raw pointers and deletes what it still holds,
 * while a detached sheet passes to the caller. Taking a sheet out also moves the active index,
 * which stays inside the list or is 0 when the list is empty.
 */
#include "interfaces/vuxsub2/base/paper.h"

#include <algorithm>
#include <cmath>

const PaperSizeEntry PaperSizeTable[PAPER_SIZE_COUNT] = {
    {"Ａ０  1189 X 841", 1189.0, 841.0},
    {"Ａ１   841 X 594", 841.0, 594.0},
    {"Ａ２   594 X 420", 594.0, 420.0},
    {"Ａ３   420 X 297", 420.0, 297.0},
    {"Ａ４   297 X 210", 297.0, 210.0},
    {"JIS Ｂ１  1030 X 728", 1030.0, 728.0},
    {"JIS Ｂ２   728 X 515", 728.0, 515.0},
    {"JIS Ｂ３   515 X 364", 515.0, 364.0},
    {"JIS Ｂ４   364 X 257", 364.0, 257.0},
    {"ISO Ｂ１  1000 X 707", 1000.0, 707.0},
    {"ISO Ｂ２   707 X 500", 707.0, 500.0},
    {"ISO Ｂ３   500 X 353", 500.0, 353.0},
    {"ISO Ｂ４   353 X 250", 353.0, 250.0},
    {"その他", 600.0, 400.0},
};

const PaperSizeEntry* GetPaperSizeEntry(int index) {
  if (index < 0 || index >= PAPER_SIZE_COUNT) return nullptr;
  return &PaperSizeTable[index];
}

int FindPaperSizeIndex(double width, double height) {
  // The last row is only the fallback and is not compared. A 210 x 297.4 sheet misses row 4
  // upright but matches it turned, so it gives 4.
  for (int i = 0; i < PAPER_SIZE_COUNT - 1; ++i) {
    const auto& e = PaperSizeTable[i];
    if ((std::fabs(e.width - width) <= 0.5 && std::fabs(e.height - height) <= 0.5) ||
        (std::fabs(e.width - height) <= 0.5 && std::fabs(e.height - width) <= 0.5))
      return i;
  }
  return PAPER_SIZE_COUNT - 1;
}

void CPaperSpec::SetSizeFromTable(int index) {
  if (const PaperSizeEntry* e = GetPaperSizeEntry(index)) {
    m_nSizeIndex = index;
    m_dWidth = e->width;
    m_dHeight = e->height;
  }
}

CString CPaperSpec::GetSizeName() const {
  const PaperSizeEntry* e = GetPaperSizeEntry(m_nSizeIndex);
  if (!e) e = &PaperSizeTable[PAPER_SIZE_COUNT - 1];
  return CString(e->name);
}

int CUserFieldArray::Add(CPaperSpec* p) {
  if (!p) return -1;
  m_items.push_back(p);
  return GetSize() - 1;
}

// The pointer Detach returns is dropped at once, and that deletes the sheet.
void CUserFieldArray::RemoveAt(int i) { Detach(i); }

std::unique_ptr<CPaperSpec> CUserFieldArray::Detach(int i) {
  if (i < 0 || i >= GetSize()) return nullptr;
  std::unique_ptr<CPaperSpec> taken(m_items[size_t(i)]);
  m_items.erase(m_items.begin() + i);
  // With sheet 2 active, removing sheet 0 or sheet 2 makes 1 the active index, and removing sheet
  // 3 leaves it at 2.
  if (m_nActive > i) --m_nActive;
  else if (m_nActive == i) m_nActive = std::max(i - 1, 0);
  if (m_nActive >= GetSize()) m_nActive = std::max(GetSize() - 1, 0);
  return taken;
}

void CUserFieldArray::RemoveAll() {
  for (CPaperSpec* p : m_items) delete p;
  m_items.clear();
  m_nActive = 0;
}

void CUserFieldArray::SetActiveId(int id) {
  if (m_items.empty()) { m_nActive = 0; return; }
  m_nActive = std::clamp(id, 0, GetSize() - 1);
}
