#pragma once
// Command 142: base maps from the fundamental geospatial data.  The dialog
// gives the GML files, the zone and the scale; the files are read into
// strokes (CMyObList::LoadGML_Multi) and handed to the document as one undo
// step, and the document's origin value becomes the real coordinate of its
// origin point.  A long read shows its progress and can be cancelled; a
// failed read adds nothing and says why.  The command then ends.
#include "framework/combase.h"

enum : UINT {
  IDS_COM142_PROGRESS = 34620,  // "GML を読み込んでいます… %s"
  IDS_COM142_FAILED = 34621,    // "GML を読み込めませんでした。"
};

class CCom142 : public CComBase {
 public:
  CCom142();
  void OnCommandChoice() override;
  CStroke* OnEntryStroke() override;
  CString GetComCaption() override;

 private:
  bool m_bDone = false;
};
