/*
 * Keeps the anchor settings and moves them between the object, its defaults and the settings
 * store. Four tables tie a stored name to a field and its default, and one visitor, Overload, uses
 * them to reset, read or write, so the three operations cannot disagree on a name. ForEachField
 * walks all the tables in a fixed order, while the Init methods walk those of their own group. The
 * XML export goes a separate way through the talven functions.
 */
#include "slope/anchors/ancsettei.h"

#include <variant>

#include "interfaces/win/settings_store.h"
#include "slope/anchors/talvennames.h"
#include "slope/anchors/talvenxml.h"

namespace {

// One stored value: its name, the field and the default.
struct IntField {
  const char* name;
  // A pointer to member, so one constant table serves any CAncSettei object.
  int CAncSettei::*field;
  int def;
};
struct TextField {
  const char* name;
  CString CAncSettei::*field;
  const char* def;
};
using Field = std::variant<IntField, TextField>;

// In field order; ancCad (anchor list) and TypeCad (type table) are the
// output-item groups.
const Field kHead[] = {
    IntField{"useKind", &CAncSettei::useKind, 2},
    IntField{"start_Num", &CAncSettei::start_Num, 1},
    TextField{"start_alpha", &CAncSettei::start_alpha, "A"},
    TextField{"start_iroha", &CAncSettei::start_iroha, "い"},
    IntField{"small", &CAncSettei::small, 0},
    IntField{"katakana", &CAncSettei::katakana, 0},
    IntField{"ancName", &CAncSettei::ancName, 0},
    TextField{"yobina", &CAncSettei::yobina, " タイプ"},
    IntField{"eda", &CAncSettei::eda, 1},
    IntField{"hanTogo", &CAncSettei::hanTogo, 1},
    IntField{"sakuTogo", &CAncSettei::sakuTogo, 1},
};
// A table of its own, because InitAncCadOut resets this group alone.
const IntField kAncCad[] = {
    {"ancCad1_1", &CAncSettei::ancCad1_1, 1}, {"ancCad1_2", &CAncSettei::ancCad1_2, 1},
    {"ancCad1_3", &CAncSettei::ancCad1_3, 1}, {"ancCad1_4", &CAncSettei::ancCad1_4, 1},
    {"ancCad1_5", &CAncSettei::ancCad1_5, 0}, {"ancCad1_6", &CAncSettei::ancCad1_6, 0},
    {"ancCad1_7", &CAncSettei::ancCad1_7, 1}, {"ancCad2_1", &CAncSettei::ancCad2_1, 1},
    {"ancCad2_2", &CAncSettei::ancCad2_2, 1}, {"ancCad2_3", &CAncSettei::ancCad2_3, 1},
    {"ancCad2_4", &CAncSettei::ancCad2_4, 1}, {"ancCad2_5", &CAncSettei::ancCad2_5, 1},
    {"ancCad2_6", &CAncSettei::ancCad2_6, 0}, {"ancCad2_7", &CAncSettei::ancCad2_7, 1},
    {"ancCad3_1", &CAncSettei::ancCad3_1, 1}, {"ancCad3_2", &CAncSettei::ancCad3_2, 1},
    {"ancCad3_3", &CAncSettei::ancCad3_3, 1}, {"ancCad3_4", &CAncSettei::ancCad3_4, 1},
    {"ancCad3_5", &CAncSettei::ancCad3_5, 1}, {"ancCad3_6", &CAncSettei::ancCad3_6, 1},
};
// Likewise reset alone, by InitAncTypeCadOut.
const IntField kTypeCad[] = {
    {"TypeCad1_1", &CAncSettei::TypeCad1_1, 1}, {"TypeCad1_2", &CAncSettei::TypeCad1_2, 0},
    {"TypeCad1_3", &CAncSettei::TypeCad1_3, 0}, {"TypeCad1_4", &CAncSettei::TypeCad1_4, 1},
    {"TypeCad2_1", &CAncSettei::TypeCad2_1, 1}, {"TypeCad2_2", &CAncSettei::TypeCad2_2, 1},
    {"TypeCad2_3", &CAncSettei::TypeCad2_3, 1}, {"TypeCad2_4", &CAncSettei::TypeCad2_4, 1},
    {"TypeCad2_5", &CAncSettei::TypeCad2_5, 1}, {"TypeCad2_6", &CAncSettei::TypeCad2_6, 1},
};
const IntField kTail[] = {
    {"zissoku", &CAncSettei::zissoku, 0},
};

// 11 + 20 + 10 + 1 = 42. Adding or dropping a table row without changing kValueCount stops the
// build; a new class member missing from the tables is not noticed here.
static_assert(std::size(kHead) + std::size(kAncCad) + std::size(kTypeCad) + std::size(kTail) ==
              CAncSettei::kValueCount);

template <typename F>
void ForEachField(F&& f) {
  // The head table mixes numbers and texts and needs std::visit; the others hold plain IntField
  // rows. This order is the order of writing.
  for (const Field& x : kHead) std::visit(f, x);
  for (const IntField& x : kAncCad) f(x);
  for (const IntField& x : kTypeCad) f(x);
  for (const IntField& x : kTail) f(x);
}

// The pointers choose the mode: with load set the field is read, otherwise with write set it is
// written from `from`, and with neither it takes its default. self is not touched when writing and
// may then be null.
struct Overload {
  CAncSettei* self;
  const CSettingsStore* load = nullptr;
  CSettingsStore* write = nullptr;
  const CAncSettei* from = nullptr;
  void operator()(const IntField& x) const {
    if (load) self->*x.field = load->GetInt(CAncSettei::kSection, x.name, x.def);
    else if (write) write->WriteInt(CAncSettei::kSection, x.name, from->*x.field);
    else self->*x.field = x.def;
  }
  void operator()(const TextField& x) const {
    if (load) self->*x.field = load->GetString(CAncSettei::kSection, x.name, x.def);
    else if (write) write->WriteString(CAncSettei::kSection, x.name, from->*x.field);
    else self->*x.field = x.def;
  }
};

}  // namespace

// The int members have no initialisers, so the constructor has to set them.
CAncSettei::CAncSettei() { CAncSettei::InitData(); }

void CAncSettei::InitData() {
  // Together with the two calls below this covers all four tables, so no field keeps its old
  // value.
  for (const Field& x : kHead) std::visit(Overload{this}, x);
  for (const IntField& x : kTail) Overload{this}(x);
  InitAncCadOut();
  InitAncTypeCadOut();
}

void CAncSettei::InitAncCadOut() {
  for (const IntField& x : kAncCad) Overload{this}(x);
}

void CAncSettei::InitAncTypeCadOut() {
  for (const IntField& x : kTypeCad) Overload{this}(x);
}

void CAncSettei::LoadSettei(const CSettingsStore* store) {
  if (!store) store = &CSettingsStore::App();
  Overload o{this};
  o.load = store;
  ForEachField(o);
}

bool CAncSettei::WriteSettei(CSettingsStore* store) const {
  if (!store) store = &CSettingsStore::App();
  // This method is const and has no object to change, so self stays null and the values come from
  // `from`.
  Overload o{nullptr};
  o.write = store;
  o.from = this;
  ForEachField(o);
  return store->Flush();
}

CAncSettei* CAncSettei::Copy() const { return new CAncSettei(*this); }

void CAncSettei::Copy(const CAncSettei* other) {
  // Null or the object itself leaves everything as it is.
  if (other && other != this) *this = *other;
}

bool CAncSettei::WriteXmlAnc(const CString& folder, CString* error) const {
  const CString dir = folder.IsEmpty() ? UserSettingsFolder() : folder;
  return talven::WriteXmlFile(talven::InFolder(dir, talven::kSystemFile), talven::SystemXml(*this), error);
}
