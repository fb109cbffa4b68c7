#pragma once
// Point-cloud section data as the surveying program Tarvo hands it over: one
// JSON file that describes a set of cross sections, and per section a point
// file (coloured points) and a line file (the section's polylines), both
// comma-separated text in metres.
//
// The JSON contract is strict: keys are matched exactly, every value must
// have its type (a number given as a string, or "multimode" given as 1,
// refuses the file), and whatever follows the first complete JSON value is
// ignored.  Strings are taken as UTF-8 when the whole file is valid UTF-8,
// else the file is read as CP932 and converted first: a CP932 trail byte can
// be a backslash ("表" is 95 5C), which would otherwise break the JSON.
//
// File names take either separator: the folder of the JSON file ends at its
// last '\' or '/', and the names of a section are appended to it with every
// '\' turned into '/'.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/vuxsub2/base/dpoint.h"
#include "interfaces/win/cstring.h"

// One section of the set, in the order of the "sections" array.
struct TarvoSection {
  CString m_name;         // "name" (empty when not given)
  CString m_pointFile;    // folder + "pointfile"
  CString m_lineFile;     // folder + "linerfile"
  CString m_pictureFile;  // folder + the picture's name (TarvoPictureName)
  // The section's extent in real metres, set when its point file gives a
  // valid line (see sectionpicture.h); (0, 0) with flag 0 until then.
  CDPoint m_lowerLeft{0, 0, 0};
  CDPoint m_upperRight{0, 0, 0};
  double m_centerLineHeight = 0;  // "centerline_hight" (multi-section mode only)
  double m_maxHeight = 0;         // "max_hight"
  double m_minHeight = 0;         // "min_hight"
};

// The whole set as the JSON file describes it.
struct TarvoSet {
  bool multimode = false;  // "multimode": cross sections in columns and rows
  double armleft = 0;      // "armleft": width left of the centre line, metres
  double armright = 0;     // "armright"
  bool roadType = false;   // "road_type": rows filled from the bottom up
  std::vector<TarvoSection> sections;
};

// The value that must stand under "dataname".
inline constexpr const char* kTarvoDataName = "tarvo section data header";

// The folder of a path: up to and including its last '\' or '/' (empty when
// it holds neither).
CString TarvoFolderOf(const CString& path);
// A name of the JSON file appended to the folder, '\' turned into '/'.
CString TarvoJoin(const CString& folder, const CString& name);
// The picture of a point file: every ".csv" replaced by ".tif"; a name
// without ".csv" gets ".tif" appended, so its picture never overwrites it.
CString TarvoPictureName(const CString& pointFileName);

// Parses the JSON text of a set whose JSON file lies in `folder`.  False
// with the reason (Japanese, one line) when the text breaks the contract;
// `set` is then left empty.
bool ParseTarvoJson(std::string_view bytes, const CString& folder, TarvoSet& set, CString& reason);

// Reads the JSON file at `path` and parses it.  False with the reason when
// it cannot be read or breaks the contract.
bool ReadTarvoJsonFile(const CString& path, TarvoSet& set, CString& reason);

// ---- the CSV files ----

// A point of a point file: x, y in metres and its colour as a Windows colour
// value (red in the low byte).
struct TarvoPoint {
  double x = 0;
  double y = 0;
  unsigned colour = 0;
};

// Parses one line of a point file; false when it has fewer than nine fields
// (the line is skipped).  Fields 1 and 2 are x and y, 7 to 9 red, green and
// blue (their low eight bits); numbers are read from the start of their
// field after blanks, in the C locale, 0 when the field holds none.
bool ParseTarvoPointLine(std::string_view line, TarvoPoint& point);

// A vertex of a line file with its polyline number (field 3; 0 when the line
// has only two fields).  False for a line of fewer than two fields (an empty
// line, say), which holds no vertex and is skipped.
bool ParseTarvoLineVertex(std::string_view line, double& x, double& y, int& number);

// Calls `line` for every line of a text file (without its CR/LF), reading
// the file in blocks: the memory used does not grow with the file.  False
// when the file cannot be opened.
bool ForEachTextLine(const CString& path, const std::function<void(std::string_view)>& line);

// The polylines of a line file: consecutive vertices with the same number
// form one polyline; a number that differs from the line before starts the
// next.  False when the file cannot be opened.
bool ReadTarvoPolylines(const CString& path, std::vector<std::vector<CDPoint>>& polylines);
