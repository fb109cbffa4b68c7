// What the program keeps for the whole process and a test of this program
// may change, which every test leaves as it found it (tests/common/leftover_guard.h):
// the template chooser's switch, the desktop opener, the Readme's place, the
// template and line-type list folders, the core limits read from the
// profile, and the clipboard.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <string>

#include "dialogs/aboutdlg.h"
#include "dialogs/shellopen.h"
#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "settings/registry_settings.h"
#include "tests/common/leftover_guard.h"

namespace {

using testsupport::GuardAgainstLeftovers;

bool GuardInt(const char* name, int* value) {
  return GuardAgainstLeftovers({name, [value] { return std::to_string(*value); },
                                [value](const std::string& v) { *value = std::stoi(v); }});
}

[[maybe_unused]] const bool g_pieces = [] {
  GuardAgainstLeftovers({"the template chooser's switch",
                         [] { return std::to_string(CVuxWinDoc::IsTemplateChooserSuppressed()); },
                         [](const std::string& v) { CVuxWinDoc::SetTemplateChooserSuppressed(v == "1"); }});
  GuardAgainstLeftovers({"the desktop opener",
                         [] {
                           ShellOpenHandler h = SetShellOpenHandler(nullptr);
                           const bool installed = bool(h);
                           SetShellOpenHandler(std::move(h));
                           return std::to_string(installed);
                         },
                         [](const std::string& v) {
                           if (v == "0") SetShellOpenHandler(nullptr);
                         }});
  GuardAgainstLeftovers({"the Readme's path", [] { return std::string(CAboutDlg::ReadmePath().c_str()); },
                         [](const std::string& v) { CAboutDlg::ReadmePath() = CString(v); }});
  // Neither folder is set in a test process until a start sets it.
  GuardAgainstLeftovers({"the template folder", [] { return std::string(GetDefaultTemplateFolder(0).c_str()); },
                         [](const std::string&) { SetTemplateBaseFolder(CString()); }});
  GuardAgainstLeftovers({"the line-type list folder", [] { return std::string(CVuxWinDoc::LineTypeListPath().c_str()); },
                         [](const std::string&) { CVuxWinDoc::SetLineTypeListFolders(CString(), CString()); }});
  GuardInt("CHatch::ViewRectCount", &CHatch::ViewRectCount);
  GuardInt("CMyObList::ViewRectCount", &CMyObList::ViewRectCount);
  GuardInt("CEllipse::nLocusPoints", &CEllipse::nLocusPoints);
  GuardInt("CSpline::nLocusPoints", &CSpline::nLocusPoints);
  GuardInt("CObjManage::nMaxUndoTimes", &CObjManage::nMaxUndoTimes);
  // What one test copied would be pasted by the next.
  GuardAgainstLeftovers({"the clipboard",
                         [] {
                           if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::string();
                           const QMimeData* data = QGuiApplication::clipboard()->mimeData();
                           return data ? data->formats().join(" ").toStdString() : std::string();
                         },
                         [](const std::string&) { QGuiApplication::clipboard()->clear(); }});
  return true;
}();

}  // namespace
