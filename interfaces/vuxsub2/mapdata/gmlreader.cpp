/*
 * Streams a GML file through libxml2's text reader and hands each coordinate list to a sink as one
 * curve. ReadChunk feeds the parser and reports bytes, while the main loop follows the current
 * feature, its srsName and the text of an open posList, which is checked and parsed when the
 * element closes. A single GmlCurve is refilled for each list, so a sink must copy what it wants
 * to keep. The first fault ends the read, but curves delivered earlier have already reached the
 * sink, and the caller has to discard them if it wants all or nothing.
 */
#include "interfaces/vuxsub2/mapdata/gmlreader.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>

#include "interfaces/win/file_read.h"

namespace {

// External entities are never loaded, whatever a document declares.
xmlParserInputPtr RefuseExternalEntity(const char*, const char*, xmlParserCtxtPtr) { return nullptr; }

// The entity loader is a process-wide setting of libxml2, so this affects its other users in the
// program as well. The once_flag keeps concurrent first reads from racing on it.
void InstallEntityGuard() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlInitParser();
    xmlSetExternalEntityLoader(RefuseExternalEntity);
  });
}

// State behind the read callback. The reader holds a pointer to it, so it must be declared before
// the reader and thus destroyed after it. The destructor closes the file, which is why CloseChunk
// does nothing.
struct Source {
  ~Source() {
    if (file) std::fclose(file);
  }
  std::FILE* file = nullptr;
  uint64_t read = 0;
  uint64_t reported = 0;
  const GmlByteProgress* progress = nullptr;
  bool cancelled = false;
};

// Follows libxml2's read contract: the number of bytes, 0 at the end of the file, -1 on an error.
// A cancel is also returned as -1 and remembered in the flag, so that the parser stops and
// ReadFgdGml can still tell the two apart.
int ReadChunk(void* context, char* buffer, int len) {
  auto* src = static_cast<Source*>(context);
  if (src->cancelled) return -1;
  const size_t n = std::fread(buffer, 1, size_t(len), src->file);
  if (n == 0 && std::ferror(src->file)) return -1;
  src->read += n;
  // Reports only after at least another 1 MiB (1 << 20 bytes), so a smaller file never calls
  // progress from here.
  if (src->progress && *src->progress && src->read - src->reported >= (1u << 20)) {
    src->reported = src->read;
    if (!(*src->progress)(src->read)) {
      src->cancelled = true;
      return -1;
    }
  }
  return int(n);
}

int CloseChunk(void*) { return 0; }

struct ErrorTrap {
  bool seen = false;
  int line = 0;
  CString message;
};

void OnReaderError(void* arg, const char* msg, xmlParserSeverities severity, xmlTextReaderLocatorPtr locator) {
  auto* trap = static_cast<ErrorTrap*>(arg);
  if (severity != XML_PARSER_SEVERITY_ERROR && severity != XML_PARSER_SEVERITY_VALIDITY_ERROR) return;
  // Only the first error is kept, as later ones are often just its consequences.
  if (trap->seen) return;
  trap->seen = true;
  trap->line = locator ? xmlTextReaderLocatorLineNumber(locator) : 0;
  CString text(msg ? msg : "");
  // libxml2 ends its messages with a newline, which would break the line in the caller's text.
  text.TrimRight();
  trap->message = text;
}

bool IsGmlNamespace(const xmlChar* uri) {
  // Compares just the first 26 characters, so a namespace with a version after it, such as /3.2,
  // matches too.
  return uri && std::strncmp(reinterpret_cast<const char*>(uri), "http://www.opengis.net/gml", 26) == 0;
}

bool Equals(const xmlChar* a, const char* b) { return a && std::strcmp(reinterpret_cast<const char*>(a), b) == 0; }

// "fguuid:jgd2011.bl" / "fguuid:jgd2000.bl" (any letter case).
bool ParseSrs(const std::string& name, GeodeticDatum& datum) {
  std::string s;
  for (char c : name) s += char(std::tolower(static_cast<unsigned char>(c)));
  // The suffix is required because the coordinates are read as latitude, then longitude. The size
  // test comes first, since size() - 3 would wrap around on a shorter name.
  if (s.size() < 3 || s.compare(s.size() - 3, 3, ".bl") != 0) return false;
  if (s.find("jgd2011") != std::string::npos) datum = GeodeticDatum::JGD2011;
  else if (s.find("jgd2000") != std::string::npos) datum = GeodeticDatum::JGD2000;
  else return false;
  return true;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// "lat lon lat lon …" into the curve; false on anything but finite pairs
// of plausible degrees.
bool ParsePosList(const std::string& text, GmlCurve& curve) {
  curve.lat.clear();
  curve.lon.clear();
  const char* p = text.data();
  const char* end = p + text.size();
  bool haveLat = false;
  double lat = 0.0;
  while (true) {
    while (p < end && IsSpace(*p)) ++p;
    if (p >= end) break;
    double v = 0.0;
    auto [next, ec] = std::from_chars(p, end, v);
    if (ec != std::errc() || next == p || !std::isfinite(v)) return false;
    // A number has to end at white space or at the end of the text: in "35.1,139.2" parsing stops
    // at the comma and the list is refused.
    if (next < end && !IsSpace(*next)) return false;
    p = next;
    if (!haveLat) {
      if (v < -90.0 || v > 90.0) return false;
      lat = v;
      haveLat = true;
    } else {
      if (v < -180.0 || v > 180.0) return false;
      curve.lat.push_back(lat);
      curve.lon.push_back(v);
      haveLat = false;
    }
  }
  // A latitude left without its longitude fails the list, as in "35.0 139.0 35.1". Blank text
  // succeeds with no points, and the caller then drops the curve for having fewer than two.
  return !haveLat;
}

struct ReaderDeleter {
  void operator()(xmlTextReaderPtr r) const { xmlFreeTextReader(r); }
};

}  // namespace

GmlReadStatus ReadFgdGml(const CString& path, const GmlCurveSink& sink, const GmlByteProgress& progress) {
  InstallEntityGuard();
  GmlReadStatus status;
  Source src;
  src.file = std::fopen(path.c_str(), "rb");
  if (!src.file) {
    status.kind = GmlReadStatus::CannotOpen;
    status.detail = SystemErrorText(errno);
    return status;
  }
  src.progress = &progress;
  // No network, no DTD, no entity substitution: what the file declares is
  // left as it stands.
  const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA;
  std::unique_ptr<xmlTextReader, ReaderDeleter> reader(
      xmlReaderForIO(ReadChunk, CloseChunk, &src, nullptr, nullptr, options));
  if (!reader) {
    status.kind = GmlReadStatus::CannotOpen;
    return status;
  }
  // Set before the first read so that they hold from the first node on.
  xmlTextReaderSetParserProp(reader.get(), XML_PARSER_SUBST_ENTITIES, 0);
  xmlTextReaderSetParserProp(reader.get(), XML_PARSER_LOADDTD, 0);
  xmlTextReaderSetParserProp(reader.get(), XML_PARSER_DEFAULTATTRS, 0);
  xmlTextReaderSetParserProp(reader.get(), XML_PARSER_VALIDATE, 0);
  ErrorTrap trap;
  xmlTextReaderSetErrorHandler(reader.get(), OnReaderError, &trap);

  GmlCurve curve;
  std::string text;
  std::string featureSrs;
  bool inPosList = false;
  int posListDepth = -1;
  int posListLine = 0;
  int ret = 0;
  // The reader returns 1 for a node, 0 at a proper end and a negative value on an error; ret is
  // examined again after the loop.
  while ((ret = xmlTextReaderRead(reader.get())) == 1) {
    const int type = xmlTextReaderNodeType(reader.get());
    const int depth = xmlTextReaderDepth(reader.get());
    if (type == XML_READER_TYPE_ELEMENT) {
      // Depth 0 is the root, so each element at depth 1 starts a new feature. Clearing the srsName
      // keeps a feature without one from borrowing that of the feature before.
      if (depth == 1) {
        const xmlChar* name = xmlTextReaderConstLocalName(reader.get());
        curve.featureClass = name ? reinterpret_cast<const char*>(name) : "";
        featureSrs.clear();
      }
      if (depth >= 1) {
        // The latest srsName in document order wins, whichever element at depth 1 or below carries
        // it; one on the root is not looked at. The attribute is a copy the caller owns, hence
        // xmlFree.
        if (xmlChar* srs = xmlTextReaderGetAttribute(reader.get(), BAD_CAST "srsName")) {
          featureSrs = reinterpret_cast<const char*>(srs);
          xmlFree(srs);
        }
      }
      // An empty posList element must be left out because the reader gives no end node for it, and
      // inPosList would stay set.
      if (depth >= 2 && Equals(xmlTextReaderConstLocalName(reader.get()), "posList") &&
          IsGmlNamespace(xmlTextReaderConstNamespaceUri(reader.get())) && !xmlTextReaderIsEmptyElement(reader.get())) {
        inPosList = true;
        posListDepth = depth;
        text.clear();
        xmlNodePtr node = xmlTextReaderCurrentNode(reader.get());
        // The line is noted at the start tag, since by the time the list is checked the parser has
        // moved past it.
        posListLine = node ? int(xmlGetLineNo(node)) : xmlTextReaderGetParserLineNumber(reader.get());
      }
    } else if (inPosList && (type == XML_READER_TYPE_TEXT || type == XML_READER_TYPE_CDATA ||
                             type == XML_READER_TYPE_SIGNIFICANT_WHITESPACE || type == XML_READER_TYPE_WHITESPACE)) {
      // The text may arrive in several nodes, for instance when a comment splits it, so it is
      // appended and not assigned.
      if (const xmlChar* v = xmlTextReaderConstValue(reader.get())) text += reinterpret_cast<const char*>(v);
    } else if (inPosList && type == XML_READER_TYPE_END_ELEMENT && depth == posListDepth) {
      inPosList = false;
      const int line = posListLine;
      if (!ParseSrs(featureSrs, curve.datum)) {
        status.kind = GmlReadStatus::UnknownSrs;
        status.line = line;
        status.detail = CString(featureSrs.c_str());
        return status;
      }
      if (!ParsePosList(text, curve)) {
        status.kind = GmlReadStatus::BadCoordinates;
        status.line = line;
        return status;
      }
      // Curves of fewer than two points are skipped without an error, as they make no line.
      if (curve.lat.size() >= 2 && sink && !sink(curve)) {
        status.kind = GmlReadStatus::Cancelled;
        return status;
      }
    }
  }
  // Must be tested first: a cancel inside ReadChunk also looks like a read error to the parser and
  // would otherwise be reported as BadXml.
  if (src.cancelled) {
    status.kind = GmlReadStatus::Cancelled;
  } else if (ret != 0 || trap.seen) {
    status.kind = GmlReadStatus::BadXml;
    status.line = trap.seen ? trap.line : xmlTextReaderGetParserLineNumber(reader.get());
    status.detail = trap.message;
  }
  return status;
}
