// Settings-profile keys of the core library: the defaults of dimension and
// leader strokes, registered with the program-wide profile table when the
// library is loaded.  The number after the variable is the line of the key in
// the written file.
//
// PLACEHOLDERS: the dimension, leader and point-marker stroke classes do not
// hold these defaults yet.  Until they do, the keys are bound to the
// variables below, so that the profile keeps the values from one run to the
// next.  When the classes get their statics, bind the keys to them here and
// delete these variables.
#include "interfaces/win/profile_binding.h"

namespace core_profile_placeholder {

double CMarkPoint_defMarkLengthArrow = 2.5;
double CMarkPoint_defMarkLengthCircle = 0.5;
double CMarkPoint_defMarkAngleArrow = 0.261799;  // radians (15 degrees)
int CSizeObj_defMarkSType = 1;
int CSizeObj_defMarkEType = 1;
int CSizeObj_defMarkCType = 0;
int CSizeObj_defDirectType = 0;
double CSizeObj_defSizeExt = 2.0;
double CSizeObj_defSubExt = 2.0;
double CSizeObj_defSubBlk = 1.0;
CString CSizeObj_defTextFont = "ＭＳ ゴシック";
int CSizeObj_defTextCharset = 128;
double CSizeObj_defTextXSize = 2.5;
double CSizeObj_defTextYSize = 2.5;
double CSizeObj_defTextBlank = 0.0;
double CSizeObj_defTextDist = 1.0;
int CSizeObj_defTextPos = 0;
CString CSizeObj_defTextHeader;
int CSizeObj_defTextLUnit = 0;
int CSizeObj_defTextLDigit = 0;
int CSizeObj_defTextLBUnit = 0;
int CSizeObj_defTextAUnit = 0;
int CSizeObj_defTextADigit = 0;
int CSizeObj_defTextABUnit = 0;
CString CSizeObj_defSizeLineStr;
CString CSizeObj_defMarkLineStr;
int CPulloutLine_defTextPosAngleBoundary = 0;

}  // namespace core_profile_placeholder

namespace {

namespace p = core_profile_placeholder;

const profile::Registrar s_coreKeys("vuxsub2", {
    profile::DoubleKey(45, &p::CMarkPoint_defMarkLengthArrow, 22),
    profile::DoubleKey(46, &p::CMarkPoint_defMarkLengthCircle, 23),
    profile::DoubleKey(47, &p::CMarkPoint_defMarkAngleArrow, 24),
    profile::IntKey(52, &p::CSizeObj_defMarkSType, 25),
    profile::IntKey(53, &p::CSizeObj_defMarkEType, 26),
    profile::IntKey(54, &p::CSizeObj_defMarkCType, 27),
    profile::IntKey(55, &p::CSizeObj_defDirectType, 28),
    profile::DoubleKey(56, &p::CSizeObj_defSizeExt, 29),
    profile::DoubleKey(57, &p::CSizeObj_defSubExt, 30),
    profile::DoubleKey(58, &p::CSizeObj_defSubBlk, 31),
    profile::TextKey(59, &p::CSizeObj_defTextFont, 32),
    profile::IntKey(60, &p::CSizeObj_defTextCharset, 33),
    profile::DoubleKey(61, &p::CSizeObj_defTextXSize, 34),
    profile::DoubleKey(62, &p::CSizeObj_defTextYSize, 35),
    profile::DoubleKey(63, &p::CSizeObj_defTextBlank, 36),
    profile::DoubleKey(64, &p::CSizeObj_defTextDist, 37),
    profile::IntKey(65, &p::CSizeObj_defTextPos, 38),
    profile::TextKey(66, &p::CSizeObj_defTextHeader, 39),
    profile::IntKey(67, &p::CSizeObj_defTextLUnit, 40),
    profile::IntKey(68, &p::CSizeObj_defTextLDigit, 41),
    profile::IntKey(69, &p::CSizeObj_defTextLBUnit, 42),
    profile::IntKey(70, &p::CSizeObj_defTextAUnit, 43),
    profile::IntKey(71, &p::CSizeObj_defTextADigit, 44),
    profile::IntKey(72, &p::CSizeObj_defTextABUnit, 45),
    profile::TextKey(73, &p::CSizeObj_defSizeLineStr, 46),
    profile::TextKey(74, &p::CSizeObj_defMarkLineStr, 47),
    profile::IntKey(75, &p::CPulloutLine_defTextPosAngleBoundary, 48),
});

}  // namespace
