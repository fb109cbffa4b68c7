/*
 * Asks Qt's font database for its families, keeps the scalable ones that are not private, and
 * gives each its face name in UTF-8 and one of two character sets, chosen by Japanese support.
 */
#include "interfaces/win/fontenum.h"

#include <QFontDatabase>
#include <QGuiApplication>

std::vector<FontFamilyInfo> EnumOutlineFontFamilies() {
  std::vector<FontFamilyInfo> out;
  if (!QGuiApplication::instance()) return out;
  for (const QString& family : QFontDatabase::families()) {
    if (!QFontDatabase::isScalable(family) || QFontDatabase::isPrivateFamily(family)) continue;
    FontFamilyInfo info;
    info.faceName = CString(family.toUtf8().toStdString());
    info.charSet = QFontDatabase::writingSystems(family).contains(QFontDatabase::Japanese) ? SHIFTJIS_CHARSET
                                                                                          : ANSI_CHARSET;
    out.push_back(std::move(info));
  }
  return out;
}
