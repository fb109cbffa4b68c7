/*
 * Ties numbered keys to program variables, and reads, writes and resets the variables through that
 * table. Register only checks a spec and parks it as pending, without reading the variable. The
 * next call of Bindings, directly or through Find or ResetToInitialValues, takes each pending
 * variable's current value as its initial one and merges it into the list sorted by order.
 * Registration can therefore run during static initialisation, but Bindings must be called before
 * the program changes the variables.
 */
#include "interfaces/win/profile_binding.h"

#include <algorithm>
#include <cstdint>

namespace profile {
namespace {

struct Table {
  std::vector<Binding> bindings;  // kept sorted by order
  size_t captured = 0;            // bindings with their initial value taken
  std::vector<Binding> pending;   // registered, initial value not yet taken
  std::vector<std::string> problems;
};

Table& TheTable() {
  static Table t;  // constructed on first use, whichever library registers first
  return t;
}

KeySpec Make(int key, ValueType type, void* var, int order) {
  KeySpec s;
  s.key = key;
  s.type = type;
  s.address = var;
  s.order = order;
  return s;
}

template <typename T>
KeySpec MakeLocated(int key, ValueType type, T* (*locate)(), int order) {
  KeySpec s = Make(key, type, nullptr, order);
  // The typed function is wrapped to return void* and runs at each access, not now. A null one
  // leaves the spec with no variable, which Register reports.
  if (locate) s.locate = [locate]() -> void* { return locate(); };
  return s;
}

// The cast is unchecked, so T must be the type that spec.type names; callers test or switch on it
// first.
template <typename T>
T* At(const Binding& b) {
  return static_cast<T*>(Address(b.spec));
}

void Capture(Binding& b) {
  switch (b.spec.type) {
    // Int and Short share initialInt, and SetInt narrows it again on reset.
    case ValueType::Int: b.initialInt = *At<int>(b); break;
    case ValueType::Short: b.initialInt = *At<short>(b); break;
    case ValueType::Double: b.initialDouble = *At<double>(b); break;
    case ValueType::Text: b.initialText = *At<CString>(b); break;
  }
}

// Adding and sorting move the elements, so a pointer from Find or a reference into Bindings holds
// only until a later call settles new registrations.
void Settle(Table& t) {
  if (t.pending.empty()) return;
  for (Binding& b : t.pending) {
    Capture(b);
    t.bindings.push_back(std::move(b));
  }
  t.pending.clear();
  std::stable_sort(t.bindings.begin(), t.bindings.end(),
                   [](const Binding& a, const Binding& b) { return a.spec.order < b.spec.order; });
}

// Looks through settled and pending bindings alike, so two clashing specs in one Register call are
// caught too. The first clash found fills why.
bool Taken(const Table& t, const KeySpec& s, std::string& why) {
  auto clash = [&](const Binding& b) {
    if (b.spec.key == s.key) {
      why = "key " + std::to_string(s.key) + " already registered by " + b.owner;
      return true;
    }
    if (b.spec.order == s.order) {
      why = "order " + std::to_string(s.order) + " of key " + std::to_string(s.key) + " already used by key " +
            std::to_string(b.spec.key) + " (" + b.owner + ")";
      return true;
    }
    // Located specs have a null address and are left out, or any two of them would seem to share a
    // variable.
    if (s.address && b.spec.address == s.address) {
      why = "variable of key " + std::to_string(s.key) + " already bound to key " + std::to_string(b.spec.key);
      return true;
    }
    return false;
  };
  for (const Binding& b : t.bindings)
    if (clash(b)) return true;
  for (const Binding& b : t.pending)
    if (clash(b)) return true;
  return false;
}

}  // namespace

KeySpec IntKey(int key, int* var, int order) { return Make(key, ValueType::Int, var, order); }
KeySpec ShortKey(int key, short* var, int order) { return Make(key, ValueType::Short, var, order); }
KeySpec DoubleKey(int key, double* var, int order) { return Make(key, ValueType::Double, var, order); }
KeySpec TextKey(int key, CString* var, int order) { return Make(key, ValueType::Text, var, order); }
KeySpec IntKey(int key, int* (*locate)(), int order) { return MakeLocated(key, ValueType::Int, locate, order); }
KeySpec DoubleKey(int key, double* (*locate)(), int order) {
  return MakeLocated(key, ValueType::Double, locate, order);
}
KeySpec TextKey(int key, CString* (*locate)(), int order) { return MakeLocated(key, ValueType::Text, locate, order); }

// A locate function takes precedence over a stored address.
void* Address(const KeySpec& spec) { return spec.locate ? spec.locate() : spec.address; }

// A refused spec adds a line to the problem list and is skipped, while the rest of the list is
// still registered. The earlier registration wins a clash.
void Register(const char* owner, std::initializer_list<KeySpec> specs) {
  Table& t = TheTable();
  for (const KeySpec& s : specs) {
    std::string why;
    if (!s.address && !s.locate) {
      t.problems.push_back(std::string(owner) + ": key " + std::to_string(s.key) + " without a variable");
      continue;
    }
    if (s.key < 1 || s.key > 999) {
      t.problems.push_back(std::string(owner) + ": key " + std::to_string(s.key) + " outside 1-999");
      continue;
    }
    if (Taken(t, s, why)) {
      t.problems.push_back(std::string(owner) + ": " + why);
      continue;
    }
    Binding b;
    b.spec = s;
    b.owner = owner;
    t.pending.push_back(std::move(b));
  }
}

const std::vector<Binding>& Bindings() {
  Table& t = TheTable();
  Settle(t);
  return t.bindings;
}

const Binding* Find(int key) {
  for (const Binding& b : Bindings())
    if (b.spec.key == key) return &b;
  return nullptr;
}

void ResetToInitialValues() {
  // A binding still pending is captured by this very call, so its present value becomes the
  // initial one and it stays unchanged.
  for (const Binding& b : Bindings()) {
    switch (b.spec.type) {
      case ValueType::Int:
      case ValueType::Short: SetInt(b, b.initialInt); break;
      case ValueType::Double: SetDouble(b, b.initialDouble); break;
      case ValueType::Text: SetText(b, b.initialText); break;
    }
  }
}

std::vector<std::string> Problems() { return TheTable().problems; }

int GetInt(const Binding& b) {
  if (b.spec.type == ValueType::Short) return *At<short>(b);
  if (b.spec.type == ValueType::Int) return *At<int>(b);
  return 0;
}

// A Short keeps the low 16 bits: 65535 is stored as -1 and 70000 as 4464. Keys of other types are
// left alone.
void SetInt(const Binding& b, int v) {
  if (b.spec.type == ValueType::Short)
    *At<short>(b) = static_cast<short>(static_cast<std::uint16_t>(v & 0xFFFF));
  else if (b.spec.type == ValueType::Int)
    *At<int>(b) = v;
}

// Nothing is converted between types: an Int key gives 0.0 here, whatever its variable holds.
double GetDouble(const Binding& b) {
  return b.spec.type == ValueType::Double ? *At<double>(b) : 0.0;
}

void SetDouble(const Binding& b, double v) {
  if (b.spec.type == ValueType::Double) *At<double>(b) = v;
}

CString GetText(const Binding& b) {
  return b.spec.type == ValueType::Text ? *At<CString>(b) : CString();
}

void SetText(const Binding& b, const CString& v) {
  if (b.spec.type == ValueType::Text) *At<CString>(b) = v;
}

}  // namespace profile
