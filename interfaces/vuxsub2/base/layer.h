#pragma once
// Layers: CLayer (heading, name, visible, editable, default line type, export
// name) and CLayerActivation, the drawing's table of 256 layers with the
// active one and the three flags of embedded objects.
//
// Archive layout of CLayerActivation (our own, written for every version):
//   int  layout version (1)
//   int  layer count (256)
//   int  active layer
//   int  OLE visible, int OLE editable, int OLE transparent print
//   per layer: heading (string), name (string), visible (int), editable (int),
//              default line type (int), export name (string)
// Reading checks the layout version, the count (1..256) and the active index
// (0..count-1); a bad value throws CArchiveException and changes nothing.
#include <array>

#include "interfaces/win/cstring.h"

class CArchive;

class CLayer {
 public:
  CLayer() = default;

  const CString& GetHeading() const { return m_strHeading; }
  void SetHeading(const CString& s) { m_strHeading = s; }
  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  int IsVisible() const { return m_bVisible; }
  void SetVisible(int v) { m_bVisible = v ? 1 : 0; }
  int IsEditable() const { return m_bEditable; }
  void SetEditable(int v) { m_bEditable = v ? 1 : 0; }
  // Visible and editable: strokes on it can be picked and snapped.
  int IsEnable() const { return m_bVisible && m_bEditable; }
  // Default line type (-1: none).
  int GetDependLinetypeId() const { return m_nLineType; }
  void SetDependLinetypeId(int id) { m_nLineType = id; }
  // Name written to DWG/DXF and SXF (empty: the layer's name is used).
  const CString& GetExportName() const { return m_strExport; }
  void SetExportName(const CString& s) { m_strExport = s; }

  bool operator==(const CLayer&) const = default;

 private:
  CString m_strHeading;
  CString m_strName;
  int m_bVisible = 1;
  int m_bEditable = 1;
  int m_nLineType = 0;
  CString m_strExport;
};

class CLayerActivation {
 public:
  static constexpr int LAYER_COUNT = 256;
  static constexpr int LAYOUT_VERSION = 1;

  CLayerActivation();

  int GetCount() const { return LAYER_COUNT; }
  // Layer i, null outside 0..255.
  CLayer* GetLayer(int i);
  const CLayer* GetLayer(int i) const;

  int GetActive() const { return m_nActive; }
  // Indexes outside 0..255 are ignored.
  void SetActive(int i);

  // False for indexes outside the table.
  int IsVisible(int i) const;
  int IsEnable(int i) const;
  int IsEditable(int i) const;

  // Index of the first layer with that name (or export name when byExport), -1 when none.
  int GetLayerIndex(const CString& name, bool byExport = false) const;

  // Takes the layer at `from` out and puts it at `to` (the layers between
  // move by one); out-of-range indexes do nothing.
  void MovePos(int from, int to);
  // Copies every setting of another table.
  void CopySettings(const CLayerActivation& o);

  int GetOleVisible() const { return m_bOleVisible; }
  void SetOleVisible(int v) { m_bOleVisible = v; }
  int GetOleEditable() const { return m_bOleEditable; }
  void SetOleEditable(int v) { m_bOleEditable = v; }
  int GetOleTransparent() const { return m_bOleTransparent; }
  void SetOleTransparent(int v) { m_bOleTransparent = v; }

  void Serialize(CArchive& ar);

  bool operator==(const CLayerActivation&) const = default;

 private:
  std::array<CLayer, LAYER_COUNT> m_layers;
  int m_nActive = 0;
  int m_bOleVisible = 1;
  int m_bOleEditable = 1;
  int m_bOleTransparent = 0;
};
