/*
 * Keeps a process-wide map from class name to runtime class under one mutex, and answers ancestry
 * questions by following base pointers until the null one of CObject.
 */
#include "interfaces/win/object.h"

#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

// The map is built on first use, so registrars running during static initialisation find it ready.
std::unordered_map<std::string, const CRuntimeClass*>& Registry() {
  static std::unordered_map<std::string, const CRuntimeClass*> map;
  return map;
}

std::mutex& RegistryLock() {
  static std::mutex m;
  return m;
}

}  // namespace

const CRuntimeClass CObject::classCObject = {"CObject", 0xFFFF, nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

void CObject::Serialize(CArchive&) {}

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
  for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass)
    if (c == base) return true;
  return false;
}

const CRuntimeClass* CRuntimeClass::FromName(std::string_view name) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  auto it = Registry().find(std::string(name));
  return it == Registry().end() ? nullptr : it->second;
}

void CRuntimeClass::Register(const CRuntimeClass* cls) {
  std::lock_guard<std::mutex> lock(RegistryLock());
  // A second class of the same name replaces the first.
  Registry()[cls->m_lpszClassName] = cls;
}
