// Settings-profile keys of the core library: the defaults of dimension,
// leader and arrow strokes, registered with the program-wide profile table
// when the library is loaded.  The number after the variable is the line of
// the key in the written file.
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/win/profile_binding.h"

namespace {

const profile::Registrar s_coreKeys("vuxsub2", {
    profile::DoubleKey(45, &CMarkPoint::defMarkLengthArrow, 22),
    profile::DoubleKey(46, &CMarkPoint::defMarkLengthCircle, 23),
    profile::DoubleKey(47, &CMarkPoint::defMarkAngleArrow, 24),
    profile::IntKey(52, &CSizeObj::defMarkSType, 25),
    profile::IntKey(53, &CSizeObj::defMarkEType, 26),
    profile::IntKey(54, &CSizeObj::defMarkCType, 27),
    profile::IntKey(55, &CSizeObj::defDirectType, 28),
    profile::DoubleKey(56, &CSizeObj::defSizeExt, 29),
    profile::DoubleKey(57, &CSizeObj::defSubExt, 30),
    profile::DoubleKey(58, &CSizeObj::defSubBlk, 31),
    profile::TextKey(59, &CSizeObj::defTextFont, 32),
    profile::IntKey(60, &CSizeObj::defTextCharset, 33),
    profile::DoubleKey(61, &CSizeObj::defTextXSize, 34),
    profile::DoubleKey(62, &CSizeObj::defTextYSize, 35),
    profile::DoubleKey(63, &CSizeObj::defTextBlank, 36),
    profile::DoubleKey(64, &CSizeObj::defTextDist, 37),
    profile::IntKey(65, &CSizeObj::defTextPos, 38),
    profile::TextKey(66, &CSizeObj::defTextHeader, 39),
    profile::IntKey(67, &CSizeObj::defTextLUnit, 40),
    profile::IntKey(68, &CSizeObj::defTextLDigit, 41),
    profile::IntKey(69, &CSizeObj::defTextLBUnit, 42),
    profile::IntKey(70, &CSizeObj::defTextAUnit, 43),
    profile::IntKey(71, &CSizeObj::defTextADigit, 44),
    profile::IntKey(72, &CSizeObj::defTextABUnit, 45),
    profile::TextKey(73, &CSizeObj::defSizeLineStr, 46),
    profile::TextKey(74, &CSizeObj::defMarkLineStr, 47),
    profile::IntKey(75, &CPulloutLine::defTextPosAngleBoundary, 48),
});

}  // namespace
