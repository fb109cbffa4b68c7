#pragma once
// One program-wide table of the settings profile's keys.  The variables the
// profile keeps live in several libraries; each library registers its own at
// load time with a static Registrar, so that the table (key, type, variable,
// what an empty value does, place in the file) stays in one place while the
// variables stay with their owners.
//
//   static const profile::Registrar reg("app", {
//       profile::DoubleKey(61, &CSizeObj::defTextXSize, 34),
//       profile::IntKey(24, &values.nUndoDepth, 15).EmptyGives(10).Min(1),
//   });
//
// A variable that lives in a replaceable object (a run state that tests
// install fresh) is given by a function that finds it each time:
//
//       profile::IntKey(176, [] { return &CCom100::Settings().defXYZtypeGeo; }, 102),
//
// The initial value of each variable is the value it holds when the table is
// first used after all libraries are loaded (before the profile is read), so
// the initial values stay defined once, where the variables are defined.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "interfaces/win/cstring.h"

namespace profile {

enum class ValueType {
  Int,    // int, written "%d"
  Short,  // 16-bit int; reading keeps the low 16 bits of the number
  Double, // double, written "%f"
  Text,   // CString, written as it is
};

struct KeySpec {
  int key = 0;
  ValueType type = ValueType::Int;
  void* address = nullptr;              // a variable at a fixed place …
  std::function<void*()> locate;        // … or one found at each access
  int order = 0;  // place in the written file: lines are written by ascending order

  // An empty value (nothing after the blank) keeps the variable unless a
  // constant is given here.
  bool emptySetsConstant = false;
  int emptyConstant = 0;

  // Valid range of a number key; a value outside it falls back to the
  // initial value.
  bool hasMin = false, hasMax = false;
  double minValue = 0, maxValue = 0;

  KeySpec& EmptyGives(int constant) { emptySetsConstant = true; emptyConstant = constant; return *this; }
  KeySpec& Min(double v) { hasMin = true; minValue = v; return *this; }
  KeySpec& Max(double v) { hasMax = true; maxValue = v; return *this; }
  KeySpec& Range(double lo, double hi) { return Min(lo).Max(hi); }
};

KeySpec IntKey(int key, int* var, int order);
KeySpec ShortKey(int key, short* var, int order);
KeySpec DoubleKey(int key, double* var, int order);
KeySpec TextKey(int key, CString* var, int order);
KeySpec IntKey(int key, int* (*locate)(), int order);
KeySpec DoubleKey(int key, double* (*locate)(), int order);
KeySpec TextKey(int key, CString* (*locate)(), int order);

// Where the key's variable is now.
void* Address(const KeySpec& spec);

// A registered key with the initial value of its variable.
struct Binding {
  KeySpec spec;
  const char* owner = "";
  int initialInt = 0;        // Int and Short
  double initialDouble = 0;  // Double
  CString initialText;       // Text
};

// Registers keys; a key or an order registered twice is refused and noted in
// Problems().
void Register(const char* owner, std::initializer_list<KeySpec> specs);

struct Registrar {
  Registrar(const char* owner, std::initializer_list<KeySpec> specs) { Register(owner, specs); }
};

// The registered keys in write order.  The first call (and the first after
// new registrations) takes the initial values of the variables not yet seen.
const std::vector<Binding>& Bindings();
const Binding* Find(int key);

// Every variable back to its initial value.
void ResetToInitialValues();

// Refused registrations, one text each (empty when all is well).
std::vector<std::string> Problems();

// Value access of a binding's variable.
int GetInt(const Binding& b);
void SetInt(const Binding& b, int v);  // Short keeps the low 16 bits
double GetDouble(const Binding& b);
void SetDouble(const Binding& b, double v);
CString GetText(const Binding& b);
void SetText(const Binding& b, const CString& v);

}  // namespace profile
