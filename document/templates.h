#pragma once
// Drawing templates: drawings saved with the extension ".zrt".  A paper-size
// and frame template gives its active sheet, coordinate origin and strokes;
// a layer and line-type template gives its layer settings, line types and
// print magnification.  The commands are the document's (CVuxWinDoc::
// OnRegisterTemplate, OnApplyTemplate); the chooser is CLoadTemplateDlg.
#include "dialogs/loadtemplatedlg.h"

inline constexpr const char* kTemplateFilter = "ZOREK5 テンプレート (*.zrt)|*.zrt|All Files (*.*)|*.*||";
