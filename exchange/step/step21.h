#pragma once
// The ISO 10303-21 exchange structure ("STEP physical file"), read and
// written without Qt.
//
// Reading: a tokenizer streams through a window of the input (a file or a
// string) and fills an instance table; every "#n" reference, forward ones
// included, is resolved in one pass once the data sections have been read.
// A file that breaks the syntax, refers to an instance that is not there,
// holds a cycle of references, or ends before "END-ISO-10303-21;" is
// refused with the line and what is wrong, and the model is left empty.
// Nothing in the file sizes anything before its data has been read: an
// instance number is a key, never an index, and lists grow as their items
// come; nesting is bounded (kMaxDepth).
//
// The values are held flat: each instance's parameters are one run of
// Values in pre-order (a list is followed by its items).  Strings are
// decoded to UTF-8 (the \X\, \X2\, \X4\, \S\ and \P?\ escapes; bytes that
// are not UTF-8 are taken as CP932, as some Japanese writers leave them).
//
// Writing: Writer lays out the header and instances with the C-locale number
// forms (reals always with their point, "1.E-05"), strings with '' and
// backslashes doubled and every character outside ASCII as \X2\…\X0\ (\X4\ beyond the
// basic plane), through a buffer handed to a sink in large pieces.
#include <cstdint>
#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace step {

constexpr int kMaxDepth = 64;

enum class Kind : uint8_t {
  kNull,     // $
  kDerived,  // *
  kInt,
  kReal,
  kString,   // decoded UTF-8
  kBinary,   // the hex digits as written
  kEnum,     // the name between the dots, upper case
  kRef,      // #n
  kList,     // followed by its items
  kTyped,    // NAME(value): followed by its one value
};

struct Value {
  Kind kind = Kind::kNull;
  // string/enum/binary: offset in the text pool; typed: its name's offset
  // (see Model::NameAt); list: item count; ref: instance index once resolved
  uint32_t a = 0;
  union {
    double real;
    int64_t integer;
    int64_t id;  // ref: the instance number as written
    uint32_t b;  // string/enum/binary: length; list/typed: values in the subtree after this one
  };
  Value() : integer(0) {}
};
// A big file holds millions of values: they are kept at 16 bytes.
static_assert(sizeof(Value) == 16);

// One instance (or one header entity).  A complex instance ("(A(…) B(…))")
// has its partial records as typed values of its one list parameter.
struct Instance {
  int64_t id = 0;
  uint32_t name = 0;          // in the text pool (Model::NameAt); none for a complex instance
  uint32_t first : 31 = 0;    // its parameter list: values[first] is a kList
  uint32_t complex : 1 = 0;
};
static_assert(sizeof(Instance) == 16);

// The most values a model holds (an instance's parameter list starts at an
// index of 31 bits).
constexpr size_t kMaxValues = (size_t(1) << 31) - 16;

// A vector in fixed chunks: it grows without ever copying what it holds
// (no doubling that would hold the old and the new storage at once).
template <class T>
class Chunked {
 public:
  static constexpr size_t kShift = 14, kChunk = size_t(1) << kShift, kMask = kChunk - 1;
  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  T& operator[](size_t i) { return m_chunks[i >> kShift][i & kMask]; }
  const T& operator[](size_t i) const { return m_chunks[i >> kShift][i & kMask]; }
  void push_back(const T& v) {
    if ((m_size >> kShift) == m_chunks.size()) m_chunks.emplace_back(new T[kChunk]);
    (*this)[m_size++] = v;
  }
  T& emplace_back() {
    push_back(T());
    return (*this)[m_size - 1];
  }
  // Drops the items from n on (never grows).
  void shrink(size_t n) {
    if (n < m_size) m_size = n;
  }
  void clear() {
    m_chunks.clear();
    m_size = 0;
  }

 private:
  std::vector<std::unique_ptr<T[]>> m_chunks;
  size_t m_size = 0;
};

class Model {
 public:
  std::vector<Instance> header;     // FILE_DESCRIPTION, FILE_NAME, FILE_SCHEMA, …
  Chunked<Instance> instances;      // in the order of the file
  Chunked<Value> values;
  std::string text;                 // names (each once) and strings

  void Clear();
  std::string_view Text(uint32_t at, uint32_t length) const { return std::string_view(text).substr(at, length); }
  // A name of the pool (an entity's, a typed value's or an enumeration's):
  // each is kept once, its length in the two bytes before it.
  std::string_view NameAt(uint32_t at) const {
    if (at < 2 || at > text.size()) return {};
    const uint32_t length = uint32_t(static_cast<unsigned char>(text[at - 2])) |
                            uint32_t(static_cast<unsigned char>(text[at - 1])) << 8;
    return Text(at, length);
  }
  std::string_view Name(const Instance& in) const { return in.complex ? std::string_view() : NameAt(in.name); }
  // The name of a typed value (POSITIVE_LENGTH_MEASURE of
  // POSITIVE_LENGTH_MEASURE(0.35)).
  std::string_view TypeName(const Value& v) const { return NameAt(v.a); }
  std::string_view Str(const Value& v) const { return Text(v.a, v.b); }
  // The index of the instance of a number, or -1.
  int64_t Find(int64_t id) const;
  // The index of the item after the subtree at `at`.
  uint32_t Next(uint32_t at) const {
    const Value& v = values[at];
    return at + 1 + ((v.kind == Kind::kList || v.kind == Kind::kTyped) ? v.b : 0);
  }
  // The items of the list at `at` (indices into values).
  std::vector<uint32_t> Items(uint32_t at) const;
  // The partial record of a complex instance by its name (upper case), or of
  // a simple one when it has that name: the index of its parameter list, or
  // -1.
  int64_t Record(const Instance& in, std::string_view entity) const;

 private:
  friend class Reader;
  // Instance numbers in the order of the file are looked up there; others
  // through this list of (number, index) sorted by number.
  bool m_increasing = true;
  std::vector<std::pair<int64_t, uint32_t>> m_sorted;
};

// Reads a whole exchange structure.  False with `error` (Japanese, naming the
// line) when it cannot be read; `model` is then empty.
bool ReadStream(std::istream& in, Model& model, std::string& error, size_t window = size_t(1) << 20);
bool ReadText(std::string_view bytes, Model& model, std::string& error);

// The C-locale forms of the values.
std::string RealText(double v);  // "0.", "-1.5", "1.E-05"
std::string StringText(std::string_view utf8);  // 'it''s \X2\5C71\X0\'

// Lays out an exchange structure.  Parameters are given as their text
// (built with the helpers below); instance numbers are handed out in
// order from 1.
class Writer {
 public:
  // `sink` receives the text in pieces; false from it stops the writing.
  explicit Writer(std::function<bool(std::string_view)> sink);
  ~Writer();
  void Header(std::string_view description, std::string_view fileName, std::string_view timeStamp,
              std::string_view author, std::string_view organization, std::string_view system,
              std::string_view authorization, std::string_view schema);
  // "#n=ENTITY(params);" with the next number; returns n.
  int64_t Add(std::string_view entity, std::string_view params);
  // A complex instance "#n=(A(…)B(…));" from its records, given as
  // "A(…)" texts in the order the standard wants (alphabetical).
  int64_t AddComplex(const std::vector<std::string>& records);
  // The same instance text written once: a second Add of the same entity and
  // parameters returns the first number.
  int64_t Shared(std::string_view entity, std::string_view params);
  // The same piece by piece, without building the parameters' text first:
  // Begin writes "#n=ENTITY(" and returns n, then the parameters, then End.
  int64_t Begin(std::string_view entity);
  void Text(std::string_view s) { Put(s); }
  void Real(double v);
  void Id(int64_t id);
  void End() { Put(");\n"); }
  // Ends the data section and the file; false when the sink refused.
  bool Finish();
  bool Ok() const { return m_ok; }

 private:
  void Put(std::string_view s);
  void Flush();
  std::function<bool(std::string_view)> m_sink;
  std::string m_buffer;
  std::unordered_map<std::string, int64_t> m_shared;
  int64_t m_next = 1;
  bool m_ok = true;
  bool m_data = false;
};

// Parameter texts.
std::string Ref(int64_t id);
std::string RefList(const std::vector<int64_t>& ids);
std::string RealList(const std::vector<double>& values);

}  // namespace step
