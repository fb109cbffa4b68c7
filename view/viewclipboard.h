#pragma once
// The clipboard of the drawing view.  Copied strokes leave in the program's
// private format "ZOREK5OriginalFormat" (an archived CBlock named
// "Clipboard" holding copies of the strokes with the drawing's line types and
// layers) and as pictures that other programs paste (an enhanced metafile,
// SVG and PNG).  Pasting
// reads the private format back like a file: counts bounded by the bytes
// there are, only known classes, a CBlock at the top; anything else is
// refused with a message and nothing is half-read.
#include <QByteArray>
#include <QImage>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "document/clipboardblock.h"
#include "interfaces/win/cstring.h"

class CBlock;
class CLTypeArray;
class CStrokeList;
class QMimeData;
class QPainter;
class QString;
class QSize;

namespace viewclipboard {

// The MIME type under which the private format travels on this platform.
inline constexpr const char* kMimeType = "application/x-zorek5originalformat";
// The enhanced-metafile picture travels under the MIME types that programs
// on this platform ask for when they paste EMF: the registered type, the
// older x- names, and the office suite's own flavour.
inline constexpr const char* kEmfMimeTypes[] = {"image/emf", "image/x-emf", "application/x-emf",
                                                "application/x-openoffice-emf;windows_formatname=\"Image EMF\""};
bool IsEmfMimeType(const QString& mime);


// Pictures of strokes: their extent plus 5 % of its width and height on
// each side, drawn on white with the given (print) line types.
QByteArray RenderSvg(CStrokeList& strokes, CLTypeArray* lineTypes);
// At `pixelsPerMm` (the longer side kept at most 4000 pixels).
QImage RenderPng(CStrokeList& strokes, CLTypeArray* lineTypes, double pixelsPerMm = 4.0);

// An SVG of `size` units (0.1 mm each) drawn by `paint`; empty when the
// size is empty or `paint` draws nothing (returns false).
QByteArray SvgPicture(const QSize& size, const std::function<bool(QPainter&)>& paint);

// Everything the clipboard gets for a copy: the private format at once, the
// EMF, SVG and PNG pictures drawn when they are asked for.
QMimeData* MakeMimeData(const CBlock& block, CLTypeArray* lineTypes);

}  // namespace viewclipboard
