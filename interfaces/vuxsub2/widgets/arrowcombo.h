#pragma once
// Pickers of the dimension and leader dialogs.  The item index is the stored
// value: CArrowComboBox lists the end-mark types 0 to 6 of CMarkPoint, each
// drawn as the mark at the end of a short line; CSizeTypeComboBox lists the
// dimension-line shapes (0 between the marks, 1 running on beyond them).
#include "interfaces/vuxsub2/widgets/ownerdraw.h"

class CArrowComboBox : public COwnerDrawItems {
 public:
  static constexpr int kTypeCount = 7;
  // The items' texts, by mark type.
  static const char* const kTypeText[kTypeCount];
  // Fills the seven items; the selection is cleared.
  void SetComboItems();
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  // The mark of a type at the right end of a line across `rect`.
  static void DrawMarkSample(CDC& dc, const CRect& rect, int type, COLORREF color);
};

class CSizeTypeComboBox : public COwnerDrawItems {
 public:
  static constexpr int kShapeCount = 2;
  static const char* const kShapeText[kShapeCount];
  void SetComboItems();
  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  // A dimension line of a shape between two arrows across `rect`.
  static void DrawShapeSample(CDC& dc, const CRect& rect, int shape, COLORREF color);
};
