#pragma once
// Line types: name, pattern kind, width class, the two colours (on a light and
// on a dark background), the printed line width and up to eight dash/gap
// segment lengths; with the screen, reversed-colour and print pens made from
// them.
//
// Pattern kinds: 0 continuous, 1 dashed, 2 dotted, 3 one-dot chain,
// 4 two-dot chain (5 and above: user pattern of the stored segments).
// Width value: the width class 1..4 (screen pen width in pixels; 0 = thinnest).
//
// Archive entry (CLineType2::Serialize; the version is the archive's):
//   name (string), pattern kind (int),
//   width value (int; below 300 divided by 3, truncated),
//   light colour (colour), dark colour (colour; only from 300),
//   from 113: line width (double), segment count (int), 8 segments (doubles).
// Below 300 the dark colour is derived from the light one on reading
// (DeriveDarkColor); below 113 the segments are the kind's defaults.
// Table (CLTypeArray::Serialize): entry count (int), then the entries.  A
// count of 0 or less leaves the table as it is.
#include <memory>
#include <vector>

#include "interfaces/win/cstring.h"
#include "interfaces/win/object.h"
#include "interfaces/win/wintypes.h"

class CArchive;
class CPen;

class CLineType {
 public:
  // Converts a name to (dir 0) or from (dir 1) the one-word form used in the
  // line-type list files: '%' -> "%25", blank -> "%20", tab -> "%09", an empty
  // name -> "%00".  Converting there and back gives the name unchanged.
  static void NameCnv(CString& name, int dir);
  static CString NameCnv(const CString& name, int dir) {
    CString s = name;
    NameCnv(s, dir);
    return s;
  }
  // Nearest DXF colour number (1..255) of an RGB colour; black gives 7 (the
  // DXF foreground colour), like white.
  static int GetRGBToDxf(COLORREF color);
  // RGB colour of a DXF colour number (0 and 256 give black/white's 7).
  static COLORREF GetDxfToRGB(int index);
};

class CLineType2 : public CObject, public CLineType {
  DECLARE_SERIAL(CLineType2)
 public:
  static constexpr int MAX_SEGMENTS = 8;
  static constexpr int NUM_WIDTH_CLASSES = 6;

  CLineType2();
  // Full form.
  CLineType2(const CString& name, int kind, int width, double lineWidth, COLORREF light, COLORREF dark,
             int segCount, const double* segments, int reserved = 0);
  // Short form: the segments and the line width are the defaults of the kind
  // and width class.
  CLineType2(const CString& name, int kind, int width, COLORREF light, COLORREF dark, int reserved = 0);
  // From a profile string (MakeProfileString); a string that cannot be read
  // gives the continuous black default.
  explicit CLineType2(const CString& profile);
  CLineType2(const CLineType2& o);
  CLineType2& operator=(const CLineType2& o);
  ~CLineType2() override;

  // Stored fields.
  const CString& GetName() const { return m_strName; }
  void SetName(const CString& s) { m_strName = s; }
  int GetKind() const { return m_nKind; }
  void SetKind(int k) { m_nKind = k; InvalidatePens(); }
  int GetWidth() const { return m_nWidth; }
  void SetWidth(int w) { m_nWidth = w; InvalidatePens(); }
  COLORREF GetColor() const { return m_crLight; }  // light-background colour
  void SetColor(COLORREF c) { m_crLight = c; InvalidatePens(); }
  COLORREF GetColor2() const { return m_crDark; }  // dark-background colour
  void SetColor2(COLORREF c) { m_crDark = c; InvalidatePens(); }
  double GetLineWidth() const { return m_dLineWidth; }
  void SetLineWidth(double w) { m_dLineWidth = w; InvalidatePens(); }
  int GetSegCount() const { return m_nSegCount; }
  double GetSegment(int i) const { return (i >= 0 && i < MAX_SEGMENTS) ? m_dSeg[i] : 0.0; }
  const double* GetSegments() const { return m_dSeg; }
  // Sets count (clamped to 0..8) and lengths; unset segments become 0.
  void SetSegments(int count, const double* segments);
  // Default segments (paper mm) of a pattern kind.
  void SetDefaultSegment(int kind);

  // Table bookkeeping (not stored).
  int GetID() const { return m_nID; }
  void SetID(int id) { m_nID = id; }
  int IsUsed() const { return m_bUsed; }
  void SetUsed(int used) { m_bUsed = used; }
  // DXF colour kind: 0 = the DXF colour from the light colour, else from the dark one.
  int GetDXFColorKind() const { return m_nDXFColorKind; }
  void SetDXFColorKind(int k) { m_nDXFColorKind = k; }
  // Cached pattern state used while drawing; ResetCache sets the four values
  // to -1.0 and the phase index to 0 (the print copies start that way).
  double m_dCache[4] = {-1.0, -1.0, -1.0, -1.0};
  int m_nCachePhase = 0;
  void ResetCache();

  // Width in mm of a width class (0-based; clamped to the table).
  static double GetLogWidth(int widthClass);
  // Width class nearest to a width in mm (1-based, 1..NUM_WIDTH_CLASSES).
  static int WidthClassOfMM(double mm);
  // Dark-background colour derived from a light one (files below 300):
  // black -> white, blue (0xFF0000) -> cyan (0xFFFF00), green 0x008000 -> 0x00FF00,
  // anything else unchanged.
  static COLORREF DeriveDarkColor(COLORREF light);

  // Pens.  GetPen: the normal pen (screen set, or print set after
  // CreatePenDirect(1)); GetRevPen: the reversed-colour pen (dark colour).
  // Pens are made on first use and remade after a change of the fields.
  CPen* GetPen();
  CPen* GetRevPen();
  // Makes the normal pen now: set 0 = screen (width class in pixels, light
  // colour), 1 = print (line width in 0.1 mm units, light colour).
  void CreatePenDirect(int set);
  int GetPenSet() const { return m_nPenSet; }
  // GDI pen style of the pattern kind (PS_SOLID, PS_DASH, ...).
  int GetPenStyle() const;

  // Profile-string form: "light dark width linewidth kind count s1 .. s8 name"
  // (C locale, the name in the one-word form of NameCnv).
  CString MakeProfileString() const;
  // Reads a profile string; false (and nothing changed) when it does not parse.
  bool ParseProfileString(const CString& s);

  // Equal when every stored field is equal (id, used mark and pens not compared).
  bool operator==(const CLineType2& o) const;
  bool operator!=(const CLineType2& o) const { return !(*this == o); }

  void Serialize(CArchive& ar) override;

 private:
  void InvalidatePens();

  CString m_strName;
  int m_nKind = 0;
  int m_nWidth = 1;
  COLORREF m_crLight = 0;
  COLORREF m_crDark = 0xFFFFFF;
  double m_dLineWidth = 0.13;
  int m_nSegCount = 0;
  double m_dSeg[MAX_SEGMENTS] = {};
  int m_nID = 0;
  int m_bUsed = 0;
  int m_nDXFColorKind = 0;
  int m_nPenSet = 0;
  std::unique_ptr<CPen> m_pen;
  std::unique_ptr<CPen> m_penRev;
};

// How profile strings and lists name "no line type of its own": the
// stroke takes its layer's line type (index -1).
inline constexpr const char* kLayerLineTypeName = "レイヤ基本線種";

// Table of owned line types with a current index.
class CLTypeArray : public CObject {
  DECLARE_SERIAL(CLTypeArray)
 public:
  CLTypeArray() = default;
  ~CLTypeArray() override;
  CLTypeArray(const CLTypeArray&) = delete;
  CLTypeArray& operator=(const CLTypeArray&) = delete;

  int GetSize() const { return int(m_items.size()); }
  // Entry i, null when out of range.
  CLineType2* GetLtype(int i) const;
  CLineType2* GetAt(int i) const { return GetLtype(i); }
  CLineType2* operator[](int i) const { return GetLtype(i); }
  // Appends (takes ownership); returns the new index.
  int Add(CLineType2* lt);
  // Puts an entry at i (the table grows with empty slots; the old entry is deleted).
  void SetAtGrow(int i, CLineType2* lt);
  // Resizes (new slots are null; removed entries are deleted).
  void SetSize(int n);
  // Deletes every entry; current index -1.
  void InitLType();
  void RemoveAll() { InitLType(); }
  // A new table with copies of the entries (caller owns it).
  CLTypeArray* Copy() const;
  // Replaces this table's entries with copies of another's.
  void CopyFrom(const CLTypeArray& o);

  // Current entry (-1 none).
  int GetCurrent() const { return m_nCurrent; }
  void SetCurrent(int i) { m_nCurrent = i; }
  // ids := indexes.
  void SetSequentialID();
  // Clears every used mark.
  void ClearUsed();

  // Appends a line type made of a colour (light; dark derived), a width in mm
  // and a dash pattern of `pairs` dash/gap pairs (kind 0 continuous without
  // pairs, else a user pattern of at most four pairs); returns the new index.
  int RegistLineType(const CString& name, COLORREF color, double widthMM, int pairs = 0,
                     const double* dashes = nullptr, const double* gaps = nullptr);
  // Index of the first entry with that light colour, width in mm (to 1e-6)
  // and dash pattern (and name, unless the name is empty); -1 when none.
  int find_same_linetype(const CString& name, COLORREF color, double widthMM, int pairs = 0,
                         const double* dashes = nullptr, const double* gaps = nullptr) const;
  // Index of the first entry with that light colour and pattern kind
  // (kind -1: any); -1 when none.
  int find_samecolor_linetype(COLORREF color, int kind = 0) const;
  // Index of the first entry equal to lt in pattern kind and segments and in
  // the chosen fields: name, colours, widths (width class and line width);
  // -1 when none.
  int SerchIndex(const CLineType2* lt, int bName, int bColor, int bWidth) const;
  // A default line type kept as a profile string, as an index of this table:
  // the layer's line type ("レイヤ基本線種") is -1; a line type the table
  // lacks is appended (built from the string).  With `rewrite` the string
  // then takes the table entry's own form.  An empty string gives `keep`.
  int ResolveProfileString(CString& text, int keep, bool rewrite);
  // The same without changing the table or the text: -1 also when the table
  // lacks the named line type.
  int FindProfileString(const CString& text, int keep) const;

  // Table layout described at the top of this file.
  void Serialize(CArchive& ar) override;

  // The built-in table of nine line types (appended).
  void SetBuiltIn();

 private:
  std::vector<CLineType2*> m_items;
  int m_nCurrent = -1;
};
