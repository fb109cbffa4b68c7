#pragma once
// CText: text (kind 5).
//
// Layout: every character has a cell; a character of two CP932 bytes (a
// full-width one) is `width` wide, a one-byte character width / 2; cells are
// separated by `spacing`.  Lines are `height` high and 1.5 × height apart;
// "\r\n" or "\n" starts a new line.  The whole block is turned by `angle`
// about the origin.  The position code says where the origin lies on the
// block: horizontal 0 left end, 2 right end, 6 centre, plus vertical 0 top,
// 8 bottom, 16 middle (default 14 = centre bottom... 6 + 8).
// Drawing puts each glyph of the outline font into its cell, so what is
// drawn and the extent computed here agree whatever the font.  Temporary
// (XOR) drawing shows the block's frame instead of the glyphs.
#include <vector>

#include "interfaces/vuxsub2/strokes/stroke.h"

class CText : public CStroke {
  DECLARE_STROKE(CText)

 public:
  CText();
  CText(const CString& text, const CDPoint& p, double height, double width, double spacing, double angle,
        int position = 14);
  int GetStrokeType() const override { return STROKE_TEXT; }

  void SetString(const CString& s) { m_str = s; RecalcRect(); }
  const CString& GetString() const { return m_str; }
  void SetOri(const CDPoint& p) { m_ori = CDPoint(p.x, p.y, m_ori.flag); }
  CDPoint GetOri() const { return m_ori; }
  void SetHeight(double h) { m_dHeight = h; RecalcRect(); }
  // Characters fewer pixels high than this are a smudge, not text: the text
  // is drawn as its base line instead.
  static constexpr int kReadableTextPixels = 4;

  double GetHeight() const { return m_dHeight; }
  void SetWidth(double w) { m_dWidth = w; RecalcRect(); }
  double GetWidth() const { return m_dWidth; }
  void SetSpace(double s) { m_dSpace = s; RecalcRect(); }
  double GetSpace() const { return m_dSpace; }
  void SetAngle(double a) { m_dAngle = a; }
  double GetAngle() const { return m_dAngle; }
  // The nine position codes are 0, 2, 6 (horizontal) plus 0, 8, 16
  // (vertical).  Any other value is taken as the nearest of them (the lower
  // one on a tie), by the setter and by the reader alike.
  void SetPosition(int code) { m_nPosition = ValidPosition(code); }
  static int ValidPosition(int code);
  int GetPosition() const { return m_nPosition; }
  void SetFontName(const CString& f) { m_strFont = f; }
  const CString& GetFontName() const { return m_strFont; }
  // -1: the default font (the current font name).
  void SetCharSet(int cs) { m_nCharSet = cs; }
  int GetCharSet() const { return m_nCharSet; }
  // Rectangle mode: 1 draws the block's frame as well.
  void SetRectMode(int mode) { m_nRectMode = mode; }
  int GetRectMode() const { return m_nRectMode; }
  // Recomputes the cached block size (after any change of text or sizes).
  void RecalcRect();
  // Copies text, sizes, angle, position, font and line types (not the place).
  void CopyData(const CText& src);
  // Spacing so that full-width characters sit side by side with the given
  // width (spacing 0 for the default one-to-one proportion).
  void SetSpaceWidthAuto();
  // Fits the text to `width` (its longest line): characters `size` wide,
  // spread evenly over the width by the spacing; a text that is already
  // wider than that keeps spacing 0 and gets narrower characters.  A single
  // character is only made narrower, never spread.  An empty text or a
  // width of 0 or less changes nothing.
  void SetSpaceWidthAuto(double size, double width);

  // Multi-line texts: per line a line type (-1 = the text's own).
  BOOL IsMultilineText() const { return GetLineCount() > 1 ? TRUE : FALSE; }
  int GetLineCount() const;
  CString GetLineString(int i) const;
  int GetMultitextLType(int i) const;
  void SetMultitextLType(int i, int ltype);

  // Block size (unrotated) and its corners (counter-clockwise from the
  // bottom left) on the paper.
  double GetTextWidth() const { return m_dBlockW; }
  double GetTextHeight() const { return m_dBlockH; }
  void GetCorners(CDPoint out[4]) const;
  // Width of one line of text.
  double GetLineWidth(const CString& line) const;

  // Font of later texts (empty font name = this one).
  static void SetCurFontname(const CString& name);
  static CString GetCurFontname();

  int GetDefPointCount() const override { return 1; }
  CDPoint* GetDefPoint(int i) override { return i == 0 ? &m_ori : nullptr; }
  void Rot(const CDPoint& centre, double angle) override;
  void Mirror(const CDPoint& a, const CDPoint& b) override;
  void Magnify(const CDPoint& factor, const CDPoint& centre, int bTextSize) override;
  void GetLocus(std::vector<std::vector<CDPoint>>& out) const override;
  double GetLength() const override { return 0.0; }
  BOOL GetOnlineNear(CDPoint& p, int* pSegIndex = nullptr, double* pDist = nullptr, BOOL* pStraight = nullptr,
                     CVect* pSeg = nullptr, int* pSide = nullptr) const override;
  CDPArray* MakeCrossPointArray(const CStroke*) const override { return nullptr; }
  CLine* GetEdgeLine() const override { return nullptr; }
  CStrokeList* TransformIntoLines() const override;
  CStrokeList* Cut(const CDPArray&) const override { return nullptr; }
  void Draw(CDC* pDC, CViewInfo* pView, int nMode = DRAW_NORMAL) override;
  void Serialize(CArchive& ar) override;

 private:
  CString m_str;
  CDPoint m_ori;
  double m_dHeight = 3.5;
  double m_dWidth = 3.5;
  double m_dSpace = 0.0;
  double m_dAngle = 0.0;
  int m_nPosition = 14;
  CString m_strFont;
  int m_nCharSet = -1;
  int m_nRectMode = 0;
  std::vector<int> m_lineTypes;
  double m_dBlockW = 0.0;
  double m_dBlockH = 0.0;
};
