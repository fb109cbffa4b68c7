/*
 * Supplies the stroke tests with a table of factories, one per kind, and with helpers that turn a
 * stroke into archive bytes and back. A test takes a Sample from All(), calls make() for a fresh
 * stroke that it then owns, and may pass it through Store, Load and Hex. Common gives the strokes
 * their shared fields, with a layer that differs from kind to kind. The stored bytes are compared
 * with golden files, so changing a value here changes what those files must hold.
 */
#pragma once
// One sample stroke of every kind, shared by the tests.
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "interfaces/vuxsub2/strokes/arc.h"
#include "interfaces/vuxsub2/strokes/block.h"
#include "interfaces/vuxsub2/strokes/ellipse.h"
#include "interfaces/vuxsub2/strokes/hatch.h"
#include "interfaces/vuxsub2/strokes/image.h"
#include "interfaces/vuxsub2/strokes/line.h"
#include "interfaces/vuxsub2/strokes/pointmark.h"
#include "interfaces/vuxsub2/strokes/pullout.h"
#include "interfaces/vuxsub2/strokes/size.h"
#include "interfaces/vuxsub2/strokes/spline.h"
#include "interfaces/vuxsub2/strokes/strokelist.h"
#include "interfaces/vuxsub2/strokes/text.h"
#include "interfaces/win/archive.h"

namespace samples {

// The name does three jobs: it is compared with the runtime class name, it ends the test's name
// and it is part of the golden file's name. It must therefore match the class exactly and keep to
// letters, digits and underscores.
struct Sample {
  const char* name;
  // Allocates a new stroke on each call; the caller must delete it or hand it to an owner.
  std::function<CStroke*()> make;
};

// Test names show the kind, not the bytes of the functor.
inline void PrintTo(const Sample& s, std::ostream* os) { *os << s.name; }

// The layer is 3 + i, from 3 for CLine to 23 for CImageObject, so a record read as the wrong kind
// or from the wrong place is easier to notice. The round trip test expects group 7 and this name
// literally.
inline void Common(CStroke* s, int i) {
  s->SetProperty(PROP_LTYPE, 2);
  s->SetProperty(PROP_LAYER, 3 + i);
  s->SetProperty(PROP_SCALE, 100);
  s->SetGroupID(7);
  s->SetEntName("名前");
}

// A new kind needs an entry with its own index for Common, and a golden file under the same name.
inline std::vector<Sample> All() {
  return {
      {"CLine", [] { auto* s = new CLine(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 5}}); Common(s, 0); return s; }},
      {"CArc", [] { auto* s = new CArc(CDPoint(1, 2), 5, CArc::ARC, 0.0, 1.5); Common(s, 1); return s; }},
      {"CEllipse", [] { auto* s = new CEllipse(CDPoint(1, 2), 0.5, 1, 0.25, 2.0, 6, 3); Common(s, 2); return s; }},
      {"CSpline", [] { auto* s = new CSpline(std::vector<CDPoint>{{0, 0}, {5, 5}, {10, 0}}); Common(s, 3); return s; }},
      {"CClosedSpline", [] { auto* s = new CClosedSpline(std::vector<CDPoint>{{0, 0}, {5, 5}, {10, 0}, {0, 0}}); Common(s, 4); return s; }},
      {"CBezeirCurve", [] { auto* s = new CBezeirCurve(std::vector<CDPoint>{{0, 0}, {0, 5}, {10, 5}, {10, 0}}); Common(s, 5); return s; }},
      {"CClosedBezeirCurve", [] { auto* s = new CClosedBezeirCurve(std::vector<CDPoint>{{0, 0}, {0, 5}, {10, 5}, {0, 0}}); Common(s, 6); return s; }},
      {"CText", [] { auto* s = new CText("ABあ\r\nC", CDPoint(3, 4), 3.0, 3.0, 0.5, 0.25, 14); s->SetMultitextLType(1, 4); Common(s, 7); return s; }},
      {"CPulloutLine", [] {
         CLine l(std::vector<CDPoint>{{0, 0}, {5, 5}, {6, 5}});
         CText t("注記", CDPoint(), 3, 3, 0, 0);
         auto* s = new CPulloutLine(&l, &t); Common(s, 8); return s; }},
      {"CPulloutIron", [] {
         CLine l(std::vector<CDPoint>{{0, 0}, {5, 5}, {6, 5}});
         auto* s = new CPulloutIron(&l, nullptr, nullptr, nullptr);
         s->SetPulloutStr("2-", "D13", "@200"); Common(s, 9); return s; }},
      {"CPulloutBalloon", [] {
         CLine l(std::vector<CDPoint>{{0, 0}, {5, 5}, {6, 5}});
         auto* s = new CPulloutBalloon(&l, 1, "L=12.5", "A1"); Common(s, 10); return s; }},
      {"CSizeObj", [] { auto* s = new CSizeObj(CDPoint(0, 0), CDPoint(10, 0), CDPoint(5, 4)); Common(s, 11); return s; }},
      {"CSizeRadius", [] { auto* s = new CSizeRadius(CDPoint(0, 0), CDPoint(3, 4)); Common(s, 12); return s; }},
      {"CSizeLine", [] { auto* s = new CSizeLine(CDPoint(0, 0), CDPoint(0, 8)); Common(s, 13); return s; }},
      {"CSizeJntLine", [] {
         CLine l(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}});
         auto* s = new CSizeJntLine(&l, 3.0); Common(s, 14); return s; }},
      {"CSizeArc", [] { auto* s = new CSizeArc(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), CDPoint(7, 0)); Common(s, 15); return s; }},
      {"CSizeAngle", [] { auto* s = new CSizeAngle(CDPoint(0, 0), CDPoint(5, 0), CDPoint(0, 5), CDPoint(4, 0)); Common(s, 16); return s; }},
      {"CHatch", [] {
         // The last point repeats the first because Create refuses an open outline.
         CLine o(std::vector<CDPoint>{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
         auto* s = new CHatch; s->Create(&o, "_RECT_CROSS", 30.0, 2.0, 0.0); Common(s, 17); return s; }},
      {"CPointMark", [] { auto* s = new CPointMark(CDPoint(2, 3), 5, 12); Common(s, 18); return s; }},
      {"CBlock", [] {
         CStrokeList l;
         l.AddTail(new CLine(CDPoint(0, 0), CDPoint(1, 1)));
         l.AddTail(new CArc(CDPoint(0, 0), 2));
         auto* s = new CBlock("部品A", &l);
         // Insert point, scale and angle all differ from an unmoved part, so losing one of them
         // changes the bytes.
         s->SetInsertPoint(CDPoint(10, 20)); s->SetBlockScale(2, 2); s->SetBlockAngle(0.5);
         Common(s, 19); return s; }},
      {"CImageObject", [] {
         auto* s = new CImageObject;
         // 1 × 1 BMP header is enough for the picture object.
         static const char kBmp[] = "BM\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
                                    "\x01\0\0\0\x01\0\0\0\x01\0\x18\0"
                                    "\0\0\0\0\0\0\0\0";
         // The length is given because the bytes contain zeros, at which a string made from the
         // pointer alone would end; the 1 taken off is the literal's own closing zero.
         const std::string bmp(kBmp, sizeof kBmp - 1);
         s->GetDib().SetBytes(bmp);
         s->SetFilePath("/tmp/a.bmp"); s->SetLeftBottom(CDPoint(0, 0)); s->SetRightTop(CDPoint(20, 10));
         Common(s, 20); return s; }},
  };
}

// The version is set before writing because it decides which fields the record gets.
inline std::string Store(const CStroke* s, int version = 700) {
  CArchive ar;
  ar.SetVersion(version);
  ar.WriteObject(s);
  return ar.GetBuffer();
}

// The version must be the one given to Store; it is set by hand on both sides. A damaged record
// leaves here as a CArchiveException, before any unique_ptr exists.
inline std::unique_ptr<CStroke> Load(const std::string& bytes, int version = 700) {
  CArchive ar(bytes);
  ar.SetVersion(version);
  CStroke* s = nullptr;
  ar >> s;
  return std::unique_ptr<CStroke>(s);
}

// Writes the high half of a byte first, so 0x1f becomes "1f". The loop variable is unsigned
// because a negative char would index before the digits.
inline std::string Hex(const std::string& b) {
  static const char* d = "0123456789abcdef";
  std::string out;
  for (unsigned char c : b) { out += d[c >> 4]; out += d[c & 15]; }
  return out;
}

}  // namespace samples
