/*
 * Builds the two XML documents in memory, writes finished bytes to disk and checks a file against
 * a schema. TransferXml and SystemXml each drive a Writer, which registers the code page 932
 * converters with libxml2 before it opens the document, because the encoding name is looked up at
 * that moment. The first failure in a build sticks, and Finish then returns an empty string.
 * WriteXmlFile refuses empty bytes, so a failed build cannot replace an existing file.
 */
#include "slope/anchors/talvenxml.h"

#include <iconv.h>
#include <libxml/encoding.h>
#include <libxml/parser.h>
#include <libxml/xmlschemas.h>
#include <libxml/xmlwriter.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <charconv>
#include <memory>
#include <mutex>

#include "interfaces/win/file_replace.h"
#include "slope/anchors/ancsettei.h"
#include "slope/anchors/anchor.h"
#include "slope/anchors/anctype.h"
#include "slope/anchors/talvennames.h"
#include "slope/frames/novalue.h"

namespace talven {
namespace {

// ------------------------------------------------- code page 932 for libxml2

// One conversion descriptor per direction and thread (code page 932 keeps no
// shift state, so a descriptor serves every call).
struct Converter {
  // Holds iconv_t(-1) when iconv_open failed; Convert and the destructor both test for that value
  // before they use it.
  iconv_t cd;
  Converter(const char* to, const char* from) : cd(iconv_open(to, from)) {}
  ~Converter() {
    if (cd != iconv_t(-1)) iconv_close(cd);
  }
};

// libxml2's conventions: 0 done; -1 the output is full; -2 a character that
// has no form (the bytes before it are taken); -3 a character cut at the end
// of the input (taken later).
int Convert(iconv_t cd, unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  // A call without input has nothing to write, since code page 932 needs no prefix and no shift
  // sequence; both counts go back as 0.
  if (!in || !inlen || !out || !outlen) {
    if (outlen) *outlen = 0;
    if (inlen) *inlen = 0;
    return 0;
  }
  // With no descriptor, nothing is consumed and the text counts as inconvertible.
  if (cd == iconv_t(-1)) {
    *outlen = 0;
    *inlen = 0;
    return -2;
  }
  char* src = reinterpret_cast<char*>(const_cast<unsigned char*>(in));
  char* dst = reinterpret_cast<char*>(out);
  size_t srcLeft = size_t(*inlen), dstLeft = size_t(*outlen);
  // iconv lowers srcLeft and dstLeft even when it stops early, so the subtractions below give the
  // bytes really used and written. Five input bytes holding two kanji and a lone lead byte leave
  // srcLeft at 1: *inlen becomes 4, *outlen 6, and EINVAL turns into -3.
  const size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
  *inlen -= int(srcLeft);
  *outlen -= int(dstLeft);
  if (r != size_t(-1)) return 0;
  if (errno == E2BIG) return -1;
  if (errno == EINVAL) return -3;
  // On output libxml2 answers -2 by writing the character as a numeric reference and going on
  // behind it, which is why *inlen must be exact.
  return -2;
}

int Cp932ToUtf8(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  // A libxml2 handler is a bare function pointer with no context argument, so the descriptor has
  // to live here. It is opened at a thread's first call and closed when that thread ends.
  thread_local Converter c("UTF-8", kIconvEncoding);
  return Convert(c.cd, out, outlen, in, inlen);
}

int Utf8ToCp932(unsigned char* out, int* outlen, const unsigned char* in, int* inlen) {
  thread_local Converter c(kIconvEncoding, "UTF-8");
  return Convert(c.cd, out, outlen, in, inlen);
}

// libxml2 finds registered handlers before its own iconv ones: "Shift_JIS"
// then reads and writes code page 932 ("－", "～" and the NEC and IBM rows
// included) everywhere in the program, which only widens what it accepts.
// Registered again should anything have cleaned libxml2's handlers up.
void RegisterCp932() {
  // Makes the look-up and the registration one step, so that two threads cannot both miss the
  // handler and register it twice.
  static std::mutex lock;
  const std::lock_guard<std::mutex> guard(lock);
  xmlInitParser();
  xmlCharEncodingHandlerPtr h = xmlFindCharEncodingHandler(kXmlEncoding);
  // The function pointer tells our handler from libxml2's own. Returning here keeps repeated calls
  // from filling libxml2's handler table, which has a fixed size.
  if (h && h->output == Utf8ToCp932) return;
  if (h) xmlCharEncCloseFunc(h);  // libxml2's own, made for this look-up
  xmlNewCharEncodingHandler(kXmlEncoding, Cp932ToUtf8, Utf8ToCp932);
}

// ------------------------------------------------- values

std::string Number(double v, int decimals) { return slope::HasValue(v) ? Fixed(v, decimals) : std::string(); }
// A missing value becomes an empty text, so its element is still written, but without content.
std::string Integer(int v) { return slope::HasValue(v) ? std::to_string(v) : std::string(); }

// Every step runs only while m_ok holds, so callers chain Start, Data and End without checks and
// learn the outcome from Finish alone.
class Writer {
 public:
  Writer() {
    RegisterCp932();
    m_buffer = xmlBufferCreate();
    if (m_buffer) m_writer = xmlNewTextWriterMemory(m_buffer, 0);
    // The && chain also covers failed allocations: with a null m_writer no libxml2 call is made
    // and m_ok stays false.
    m_ok = m_writer && xmlTextWriterSetIndent(m_writer, 1) >= 0 &&
           xmlTextWriterStartDocument(m_writer, "1.0", kXmlEncoding, nullptr) >= 0;
  }
  ~Writer() {
    if (m_writer) xmlFreeTextWriter(m_writer);
    if (m_buffer) xmlBufferFree(m_buffer);
  }
  // A copy would free the same buffer and writer twice.
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  void Start(const char* tag) { m_ok = m_ok && xmlTextWriterStartElement(m_writer, X(tag)) >= 0; }
  void End() { m_ok = m_ok && xmlTextWriterEndElement(m_writer) >= 0; }
  // A data element; an empty text gives an empty element.
  void Data(const char* tag, const std::string& text) {
    // The text must be UTF-8, libxml2's inner encoding; markup characters are escaped here and the
    // conversion to code page 932 happens on output.
    m_ok = m_ok && xmlTextWriterWriteElement(m_writer, X(tag), X(text.c_str())) >= 0;
  }
  void Data(const char* tag, const CString& text) { Data(tag, text.str()); }

  // The finished bytes (empty when libxml2 failed).
  std::string Finish() {
    m_ok = m_ok && xmlTextWriterEndDocument(m_writer) >= 0;
    // The writer has to go before the buffer is read, or its last bytes could be missing. The null
    // pointer then keeps the destructor from freeing it again.
    if (m_writer) {
      xmlFreeTextWriter(m_writer);  // flushes into the buffer
      m_writer = nullptr;
    }
    if (!m_ok || !m_buffer) return std::string();
    return std::string(reinterpret_cast<const char*>(xmlBufferContent(m_buffer)), size_t(xmlBufferLength(m_buffer)));
  }

 private:
  static const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }
  xmlBufferPtr m_buffer = nullptr;
  xmlTextWriterPtr m_writer = nullptr;
  bool m_ok = false;
};

// Leaves the root element open; the caller's last End closes it.
void Head(Writer& w, const char* root) {
  w.Start(root);
  w.Data("FILE_VERSION", Fixed(1.0, 2));
}

}  // namespace

std::string Fixed(double v, int decimals) {
  // The largest double has 309 digits before the point, so with sign and point 89 decimals still
  // fit; a longer result gives an empty string.
  char buf[400];  // the widest double in fixed notation with a few decimals
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

std::string TransferXml(const CAncArray& grid, const CAncTypeArray& types) {
  Writer w;
  Head(w, "ZOREK5_TO_TALVEN_DATA");
  w.Start("APPLICATION");
  w.Data("APP_NAME", std::string("ZOREK5"));
  w.Data("APP_VER", Fixed(5.0, 2));
  w.End();
  w.Start("ANCINFO");
  w.Data("YOTYOU", Number(grid.m_dExtraLen, 3));
  w.Data("ANCTAITYOU", Number(grid.m_dBodyLen, 1));
  w.Data("KAJYUU", Number(grid.m_dDesignLoad, 1));
  w.Data("SAKUKOUKEI", Integer(grid.m_nDrillDia));
  w.Data("KOUZAI", grid.m_strSteelKind);
  w.Data("KOUHOU", grid.m_strMethod);
  w.Data("KIKAKU", grid.m_strSpecName);
  w.Data("YOBINA", grid.m_strDesignation);
  w.End();
  // The order must follow the indexes of m_dSoil. Should SOIL_COUNT grow beyond these five, the
  // added entries would be null tags until they are named here.
  static const char* const kSoilTags[SOIL_COUNT] = {"NENSEIDO_SASHITUDO", "REKISHITUDO", "TAMAISHI", "NANGAN",
                                                    "KOUGAN"};
  for (int i = 0; i < types.GetSize(); ++i) {
    const CAncType* t = types.GetType(i);
    w.Start("SURYOU_LIST");
    w.Data("ANCTYPE", t->m_strName);
    w.Data("ANCNUM", Integer(t->m_nCount));
    w.Data("HANRYOKUATUSA", Number(t->m_dThickness, 1));
    for (int s = 0; s < SOIL_COUNT; ++s) w.Data(kSoilTags[s], Number(t->m_dSoil[s], 1));
    w.End();
  }
  w.End();
  return w.Finish();
}

std::string SystemXml(const CAncSettei& s) {
  Writer w;
  Head(w, "ZOREK5_TO_TALVEN_SYSTEMDATA");
  w.Start("ANCSYSTEM_INFO");
  // Settings are printed as stored, without the missing-value test that Integer makes for
  // quantities.
  w.Data("useKind", std::to_string(s.useKind));
  w.Data("start_Num", std::to_string(s.start_Num));
  w.Data("start_alpha", s.start_alpha);
  w.Data("start_iroha", s.start_iroha);
  w.Data("small", std::to_string(s.small));
  w.Data("katakana", std::to_string(s.katakana));
  w.Data("ancName", std::to_string(s.ancName));
  w.End();
  w.End();
  return w.Finish();
}

CString InFolder(const CString& folder, const char* name) {
  std::string f = folder.str();
  // "/a" and "/a/" both lead to "/a/name"; an empty folder gives the bare name, relative to the
  // current directory.
  if (!f.empty() && f.back() != '/') f += '/';
  return CString(f + name);
}

bool WriteXmlFile(const CString& path, const std::string& bytes, CString* error) {
  if (bytes.empty()) {
    if (error) *error = "XMLを作成できませんでした。";
    return false;
  }
  return WriteFileReplacing(path, bytes, error);
}

bool ValidateXmlFile(const CString& path, const CString& xsdPath, std::string* errors) {
  // Needed before parsing too, so that a file declared Shift_JIS is decoded as code page 932.
  RegisterCp932();
  if (errors) errors->clear();
  struct Sink {
    static void Add(void* ctx, const char* fmt, ...) {
      auto* out = static_cast<std::string*>(ctx);
      // A caller that passed no `errors` arrives here as a null context, and the message is
      // dropped. Longer messages are cut at 1023 bytes.
      if (!out) return;
      char buf[1024];
      va_list ap;
      va_start(ap, fmt);
      std::vsnprintf(buf, sizeof buf, fmt, ap);
      va_end(ap);
      *out += buf;
    }
  };
  std::unique_ptr<xmlSchemaParserCtxt, void (*)(xmlSchemaParserCtxtPtr)> parser(
      xmlSchemaNewParserCtxt(xsdPath.c_str()), xmlSchemaFreeParserCtxt);
  if (!parser) return false;
  xmlSchemaSetParserErrors(parser.get(), Sink::Add, Sink::Add, errors);
  std::unique_ptr<xmlSchema, void (*)(xmlSchemaPtr)> schema(xmlSchemaParse(parser.get()), xmlSchemaFree);
  if (!schema) return false;
  // Declared after the schema it uses, so it is also freed before it.
  std::unique_ptr<xmlSchemaValidCtxt, void (*)(xmlSchemaValidCtxtPtr)> valid(xmlSchemaNewValidCtxt(schema.get()),
                                                                              xmlSchemaFreeValidCtxt);
  if (!valid) return false;
  xmlSchemaSetValidErrors(valid.get(), Sink::Add, Sink::Add, errors);
  // Zero means valid; a positive result is a validation error and a negative one an internal
  // failure, and both give false.
  return xmlSchemaValidateFile(valid.get(), path.c_str(), 0) == 0;
}

}  // namespace talven
