/*
 * Gives CObject subclasses a static descriptor that links to their base's, which is what IsKindOf
 * and creation by name work from. A DECLARE macro goes in the class body and the matching
 * IMPLEMENT macro in one source file. The SERIAL pair also defines a registrar object whose
 * constructor enters the descriptor in the registry, so FromName can then find the class.
 */
#pragma once
// CObject with run-time classes registered by name and schema, so that the
// archive can write class tags and create objects by name when reading.
#include <string_view>
#include <vector>

#include "interfaces/win/wintypes.h"

class CArchive;
class CObject;

// Schema flag: the class reads every schema up to its own and asks the
// archive which one it is reading (CArchive::GetObjectSchema).
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

struct CRuntimeClass {
  const char* m_lpszClassName;
  UINT m_wSchema;  // 0xFFFF: not serialisable
  CObject* (*m_pfnCreateObject)();
  const CRuntimeClass* m_pBaseClass;

  // Null for classes implemented with IMPLEMENT_DYNAMIC, which have no creator; otherwise the
  // caller gets an object made with new.
  CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
  bool IsDerivedFrom(const CRuntimeClass* base) const;
  // Strips the flag bit: VERSIONABLE_SCHEMA | 3 gives 3.
  WORD StoredSchema() const { return WORD(m_wSchema & ~VERSIONABLE_SCHEMA); }

  // Registry of serialisable classes (filled at load time of each library).
  static const CRuntimeClass* FromName(std::string_view name);
  // Keeps the pointer itself, so the descriptor must outlive every lookup; the static ones made by
  // the macros do.
  static void Register(const CRuntimeClass* cls);
};

struct CRuntimeClassRegistrar {
  explicit CRuntimeClassRegistrar(const CRuntimeClass* cls) { CRuntimeClass::Register(cls); }
};

class CObject {
 public:
  virtual ~CObject() = default;
  virtual const CRuntimeClass* GetRuntimeClass() const;
  virtual void Serialize(CArchive& ar);
  bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
  // A class made with IMPLEMENT_DYNCREATE can be created but still has schema 0xFFFF, so it counts
  // as not serialisable.
  bool IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

  static const CRuntimeClass classCObject;
  static const CRuntimeClass* GetThisClass() { return &classCObject; }

 protected:
  // Protected, so only derived classes can construct or copy the base part.
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// The expansion switches to public access, so members written after it are public until the next
// access label.
#define DECLARE_DYNAMIC(class_name)                                            \
 public:                                                                       \
  static const CRuntimeClass class##class_name;                                \
  static const CRuntimeClass* GetThisClass() { return &class##class_name; }    \
  const CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
  DECLARE_DYNAMIC(class_name)         \
  static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS_(class_name, base_name, schema, create)                        \
  const CRuntimeClass class_name::class##class_name = {#class_name, UINT(schema), create,      \
                                                       RUNTIME_CLASS(base_name)};             \
  const CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_name) \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_name, 0xFFFF, nullptr)

// CreateObject needs a default constructor, and the class must not be abstract.
#define IMPLEMENT_DYNCREATE(class_name, base_name)                      \
  CObject* class_name::CreateObject() { return new class_name; }        \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_name, 0xFFFF, class_name::CreateObject)

// The descriptor holds only constants and addresses, so it is initialised before the registrar's
// constructor runs.
#define IMPLEMENT_SERIAL(class_name, base_name, schema)                          \
  CObject* class_name::CreateObject() { return new class_name; }                 \
  IMPLEMENT_RUNTIMECLASS_(class_name, base_name, schema, class_name::CreateObject) \
  static const CRuntimeClassRegistrar zorek5_registrar_##class_name(RUNTIME_CLASS(class_name));

// Gives null when the object is of another class; STATIC_DOWNCAST checks nothing, so its caller
// must already know the type.
#define DYNAMIC_DOWNCAST(class_name, p) dynamic_cast<class_name*>(p)
#define STATIC_DOWNCAST(class_name, p) static_cast<class_name*>(p)
