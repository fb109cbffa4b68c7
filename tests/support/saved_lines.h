// A drawing file of plain lines for tests that open drawings: the i-th line
// runs from (i, 0) to (i, 10); `title` goes into the first title field when
// given.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/line.h"

namespace testsupport {

inline void SaveLines(const std::string& path, int lines, const char* title = nullptr) {
  CVuxWinDoc doc;
  for (int i = 0; i < lines; ++i) {
    auto* line = new CLine;
    line->AddPt(i, 0);
    line->AddPt(i, 10);
    doc.GetObjManage()->AddTail(line, 0);
  }
  if (title) doc.Title(1) = title;
  CString error;
  ASSERT_TRUE(doc.DoFileSave(CString(path), error)) << error.c_str();
}

}  // namespace testsupport
