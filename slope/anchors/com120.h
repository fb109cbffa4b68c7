#pragma once
// The anchor data of the run (command 120, the anchor chart): the anchor
// grid, the anchor types and the settings, and the name of the anchor file
// last read or written.  They live in the anchor run state
// (slope/state/runstate.h); CCom120 hands them out.  The command and its
// dialog join this class when they are built.
struct SlopeAnchorsRun;

class CCom120 {
 public:
  // m_anchor, m_ancType, m_ancSettei, m_strName and the unsaved flag.
  static SlopeAnchorsRun& Run();
};
