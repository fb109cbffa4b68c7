#pragma once
// The line-type pickers of the dialogs: a drop-down (CLTypeCombo) and a list
// (CLTypeListBox) with one item per line type of a table, each drawn as a
// sample of the line (pattern, width class, colour) beside its name.
//
// Item 0 stands for line type -1, the layer's own line type ("レイヤ基本線種");
// item k stands for entry k - 1 of the table.  So the item index is the
// stored line type + 1, as the dialogs keep it.
#include "interfaces/vuxsub2/widgets/ownerdraw.h"

class CLTypeArray;

// The item text of line type -1.
extern const char* const kLayerLineTypeText;  // "レイヤ基本線種"

class CLTypeItems : public COwnerDrawItems {
 public:
  // Fills the items from the table (which must outlive the items' drawing;
  // null gives only the layer item).  The selection is cleared.
  void SetItems(const CLTypeArray* table);
  const CLTypeArray* GetTable() const { return m_pTable; }
  // The line type of the selection (-1 the layer's; -2 nothing selected).
  int GetLineType() const;
  // Selects the item of a line type; a line type the table lacks clears the selection.
  void SetLineType(int lineType);

  void DrawItem(CDC& dc, const CRect& rect, int item, UINT state) override;
  // Draws the sample of line type `lineType` of the table across `rect`.
  static void DrawSample(CDC& dc, const CRect& rect, const CLTypeArray* table, int lineType);

 private:
  const CLTypeArray* m_pTable = nullptr;
};

class CLTypeCombo : public CLTypeItems {
 public:
  void SetComboItems(const CLTypeArray* table) { SetItems(table); }
};

class CLTypeListBox : public CLTypeItems {
 public:
  void SetListItems(const CLTypeArray* table) { SetItems(table); }
};
