#include "slope/area/com100.h"

#include "interfaces/vuxsub2/base/linetype.h"
#include "slope/state/runstate.h"

SlopeAreaRun& CCom100::Run() { return SlopeRun().area; }

CCom100Settings& CCom100::Settings() { return SlopeRun().area.settings; }

CString* CCom100Settings::LTypeStr(int k) {
  CString* const strings[6] = {&defLTypeStr1, &defLTypeStr2, &defLTypeStr3,
                               &defLTypeStr4, &defLTypeStr5, &defLTypeStr6};
  return (k >= 0 && k < 6) ? strings[k] : nullptr;
}

int* CCom100Settings::LTypeIndex(int k) {
  int* const indexes[6] = {&defLType1, &defLType2, &defLType3, &defLType4, &defLType5, &defLType6};
  return (k >= 0 && k < 6) ? indexes[k] : nullptr;
}

int CCom100Settings::OutputLineType(int k, CLTypeArray* table) const {
  const int* index = LTypeIndex(k);
  if (!index) return -1;
  if (!table) return *index;
  CString text = *LTypeStr(k);
  return table->ResolveProfileString(text, *index, false);
}

std::array<int, 6> CCom100Settings::OutputLineTypes(CLTypeArray* table) const {
  std::array<int, 6> out{};
  for (int k = 0; k < 6; ++k) out[size_t(k)] = OutputLineType(k, table);
  return out;
}

int CCom100Settings::FindOutputLineType(int k, const CLTypeArray* table) const {
  const int* index = LTypeIndex(k);
  if (!index) return -1;
  if (!table) return LTypeStr(k)->IsEmpty() ? *index : -1;
  return table->FindProfileString(*LTypeStr(k), *index);
}

bool CCom100Settings::NamesEntry(const CLTypeArray& table, int index) { return table.GetLtype(index) != nullptr; }

void CCom100Settings::NameLineType(int k, const CLTypeArray& after, int index) {
  if (const CLineType2* entry = after.GetLtype(index)) *LTypeStr(k) = entry->MakeProfileString();
}

std::array<int, 6> CCom100::SetCom100Linetypes(CLTypeArray* table) {
  CCom100Settings& s = Settings();
  std::array<int, 6> out{};
  for (int k = 0; k < 6; ++k)
    out[size_t(k)] = table ? table->ResolveProfileString(*s.LTypeStr(k), *s.LTypeIndex(k), true) : *s.LTypeIndex(k);
  return out;
}
