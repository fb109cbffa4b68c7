#pragma once
// The SXF feature model and its file forms.
//
// An SXF drawing is a sequence of features: table features (layers, colours,
// line types, widths, text fonts), figures (lines, arcs, texts …) and
// assembly features that gather the figures written since the previous
// assembly (a composite curve, a symbol, the sheet).  A feature is its name,
// its instance number "#n" and its parameters as texts; which parameter is a
// text, a number or a list is the feature's own rule (FeatureRule).
//
// The model does not know how it is laid out in a file: a Form reads and
// writes it, the feature-comment form (".sfc") here, the STEP AP202 form
// (".p21") in sxfap202.h.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "interfaces/win/cstring.h"

namespace sxf {

// One feature.  Texts are UTF-8; numbers as written ("12.5"); a list is its
// items without the parentheses, comma-separated ("0.0,10.0,20.0").
struct Feature {
  int id = 0;  // the instance number "#n"
  std::string name;
  std::vector<std::string> args;
};

// What the file's header carries besides the schema.
struct Header {
  std::string fileName;   // the file's own name
  std::string timeStamp;  // "2026-12-17T21:50:00"
  std::string author;
  std::string organization;
  std::string remark;
};

struct File {
  Header header;
  std::vector<Feature> features;
};

// Parameter kinds of a feature, one letter each: 'i' integer, 'r' real,
// 't' text (quoted \'…\' in the feature-comment form), 'l' list of numbers.
// Null for a feature name the model does not know.  `optional` gives the
// number of trailing parameters that other writers may leave out.
struct FeatureRule {
  const char* kinds;
  int optional = 0;
};
const FeatureRule* FindFeatureRule(std::string_view name);

// Whether a feature of this name gathers the figures before it.
bool IsAssemblyFeature(std::string_view name);
// Whether it is a table feature (layers, colours, line types, widths, fonts).
bool IsTableFeature(std::string_view name);

// Numbers as the features carry them: a real always with its point
// ("10.0"), never in exponent form; an integer plain.
std::string Real(double v);
std::string Int(long long v);
// A list of reals: "1.0,2.0,3.5".
std::string RealList(const std::vector<double>& values);
// Reads a number or a list; false when the text is not one (or not finite).
bool ParseReal(std::string_view text, double& out);
bool ParseInt(std::string_view text, long long& out);
bool ParseRealList(std::string_view text, std::vector<double>& out);

// A file form: bytes ↔ model.
class Form {
 public:
  virtual ~Form() = default;
  // The form's extension, with the point (".sfc").
  virtual const char* Extension() const = 0;
  // Lays out the whole file, handing its bytes to `sink` in large pieces
  // (false from the sink stops the writing).  False (with `error` in
  // Japanese) when a text has no form the file can hold; what was handed
  // over before is then no file of the form.
  virtual bool WriteTo(const File& file, const std::function<bool(std::string_view)>& sink,
                       CString& error) const = 0;
  // The whole file as one text (`bytes` is empty on failure).
  bool Write(const File& file, std::string& bytes, CString& error) const;
  // Writes the file at `path` as it is laid out, through a temporary file
  // renamed over it once complete: on failure (a text the form cannot hold,
  // or the system refusing) the old file is kept and `error` says why.
  bool WriteFile(const File& file, const CString& path, CString& error) const;
  // Reads a whole file.  False (with `error` in Japanese, naming the line)
  // for a file that is not of the form or is damaged; `out` is then empty.
  virtual bool Read(std::string_view bytes, File& out, CString& error) const = 0;
  // Reads a whole file from its path (by default all of it into memory,
  // then Read).
  virtual bool ReadFile(const CString& path, File& out, CString& error) const;
  // Reads a whole file from its path giving `each` every feature in order
  // (valid only during the call), without holding them all where the form
  // can (by default ReadFile, then each feature).  On a false return some
  // features may have been given already.
  virtual bool ReadEach(const CString& path, Header& header, const std::function<void(const Feature&)>& each,
                        CString& error) const;
};

// The feature-comment form.
const Form& FeatureCommentForm();

// Features packed one after another in blocks of bytes (name, instance
// number and each parameter with its length): a fraction of what a vector
// of features with a string per parameter takes.  The store grows a block
// at a time, never copying what it holds (no doubling that would hold the
// old and the new bytes at once).
class FeatureStore {
 public:
  void Append(const Feature& f);
  size_t Count() const { return m_starts.size(); }
  // The i-th feature (valid until the next call).
  const Feature& At(size_t i);
  void Clear();

 private:
  static constexpr size_t kBlock = size_t(1) << 20;
  std::vector<std::string> m_blocks;
  std::deque<uint64_t> m_starts;  // block << 32 | offset in it
  Feature m_feature;
};

// The bytes of a file the reader takes (at most kMaxFileBytes).
bool ReadFileBytes(const CString& path, std::string& bytes, CString& error);

// The form a path asks for by its extension (any letter case): the STEP
// AP202 form (sxfap202.h) for ".p21", the feature-comment form for ".sfc"
// and for any other extension.
const Form* FormForPath(const CString& path, CString& error);

// The biggest file the reader takes (bytes).
constexpr size_t kMaxFileBytes = size_t(1) << 30;

}  // namespace sxf
