/*
 * Keeps the fixed table of layers behind index checks and saves or loads it as one block. The
 * visibility queries go through the const GetLayer, whose null result for a bad index turns into
 * 0, so callers need no range test for them. Loading fills a separate table and assigns it over
 * this one only at the end, so the previous contents survive an exception part way.
 */
#include "interfaces/vuxsub2/base/layer.h"

#include <algorithm>

#include "interfaces/win/archive.h"

CLayerActivation::CLayerActivation() = default;

CLayer* CLayerActivation::GetLayer(int i) {
  return (i >= 0 && i < LAYER_COUNT) ? &m_layers[size_t(i)] : nullptr;
}

const CLayer* CLayerActivation::GetLayer(int i) const {
  return (i >= 0 && i < LAYER_COUNT) ? &m_layers[size_t(i)] : nullptr;
}

void CLayerActivation::SetActive(int i) {
  if (i >= 0 && i < LAYER_COUNT) m_nActive = i;
}

int CLayerActivation::IsVisible(int i) const {
  const CLayer* l = GetLayer(i);
  return l ? l->IsVisible() : 0;
}

int CLayerActivation::IsEditable(int i) const {
  const CLayer* l = GetLayer(i);
  return l ? l->IsEditable() : 0;
}

int CLayerActivation::IsEnable(int i) const {
  const CLayer* l = GetLayer(i);
  return l ? l->IsEnable() : 0;
}

// A linear search: when several layers share a name, the lowest index wins. With byExport an empty
// export name does not fall back to the layer's name.
int CLayerActivation::GetLayerIndex(const CString& name, bool byExport) const {
  for (int i = 0; i < LAYER_COUNT; ++i) {
    const CLayer& l = m_layers[size_t(i)];
    if ((byExport ? l.GetExportName() : l.GetName()) == name) return i;
  }
  return -1;
}

void CLayerActivation::MovePos(int from, int to) {
  if (from < 0 || from >= LAYER_COUNT || to < 0 || to >= LAYER_COUNT || from == to) return;
  auto b = m_layers.begin();
  // With from 2 and to 5, layers 3, 4 and 5 slide down to 2, 3 and 4 and the old layer 2 lands at
  // 5; the other branch is the mirror image.
  if (from < to) std::rotate(b + from, b + from + 1, b + to + 1);
  else std::rotate(b + to, b + from, b + from + 1);
}

void CLayerActivation::CopySettings(const CLayerActivation& o) {
  if (&o != this) *this = o;
}

void CLayerActivation::Serialize(CArchive& ar) {
  if (ar.IsStoring()) {
    ar << int32_t(LAYOUT_VERSION) << int32_t(LAYER_COUNT) << int32_t(m_nActive) << int32_t(m_bOleVisible)
       << int32_t(m_bOleEditable) << int32_t(m_bOleTransparent);
    for (const CLayer& l : m_layers) {
      ar << l.GetHeading() << l.GetName() << int32_t(l.IsVisible()) << int32_t(l.IsEditable())
         << int32_t(l.GetDependLinetypeId()) << l.GetExportName();
    }
    return;
  }
  // Read everything into a copy first: a damaged table changes nothing.
  int32_t version = 0, count = 0, active = 0, oleVis = 0, oleEdit = 0, oleTrans = 0;
  ar >> version;
  if (version < 1 || version > LAYOUT_VERSION)
    CArchive::Throw(CArchiveException::badSchema, "layer table: unknown layout " + std::to_string(version));
  ar >> count >> active >> oleVis >> oleEdit >> oleTrans;
  if (count < 1 || count > LAYER_COUNT)
    CArchive::Throw(CArchiveException::badData, "layer table: bad layer count " + std::to_string(count));
  // Tested against the stored count, not LAYER_COUNT, so the active layer is one the archive
  // describes.
  if (active < 0 || active >= count)
    CArchive::Throw(CArchiveException::badIndex, "layer table: bad active layer " + std::to_string(active));
  // Each layer takes at least 3 empty strings and 3 ints.
  ar.CheckCount(uint64_t(count), 15);
  // Starts with default layers, so entries past a count below 256 keep their defaults.
  CLayerActivation t;
  for (int i = 0; i < count; ++i) {
    CString heading, name, exportName;
    int32_t visible = 0, editable = 0, ltype = 0;
    CArchive::Place place(ar, "画層名");
    ar >> heading >> name >> visible >> editable >> ltype >> exportName;
    CLayer& l = t.m_layers[size_t(i)];
    l.SetHeading(heading);
    l.SetName(name);
    l.SetVisible(visible);
    l.SetEditable(editable);
    l.SetDependLinetypeId(ltype < -1 ? -1 : ltype);
    l.SetExportName(exportName);
  }
  t.m_nActive = active;
  t.m_bOleVisible = oleVis ? 1 : 0;
  t.m_bOleEditable = oleEdit ? 1 : 0;
  t.m_bOleTransparent = oleTrans ? 1 : 0;
  *this = t;
}
