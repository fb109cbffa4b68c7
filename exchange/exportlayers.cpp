/*
 * Resolves the name a layer goes out under and refuses the export at the first stroke whose layer
 * has no usable name. The checks run in a fixed order for each stroke: empty, forbidden character,
 * then clash with another layer. Clashes are found through a map keyed by an upper-cased copy of
 * the name, while the messages show the trimmed name itself.
 */
#include "exchange/exportlayers.h"

#include <map>
#include <string>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/prompter.h"

namespace {

CString TrimBlanks(const CString& s) {
  std::string t(s.view());
  const size_t a = t.find_first_not_of(' ');
  if (a == std::string::npos) return CString();
  return CString(t.substr(a, t.find_last_not_of(' ') - a + 1).c_str());
}

// Characters DXF does not allow in the name of a table record.
bool HasForbiddenCharacter(const CString& name) {
  return name.view().find_first_of("<>/\\\":;?*|=`") != std::string_view::npos;
}

// DXF tells table names apart without regard to the case of ASCII letters.
std::string NameKey(const CString& name) {
  // Only a to z are changed, so "Wall" and "WALL" share the key "WALL"; other bytes stay as they
  // are.
  std::string k(name.view());
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return k;
}

}  // namespace

CString LayerExportName(const CLayer& layer) {
  const CString own = TrimBlanks(layer.GetExportName());
  return own.IsEmpty() ? TrimBlanks(layer.GetName()) : own;
}

bool CheckExportLayerNames(CVuxWinDoc& doc) {
  CObjManage* store = doc.GetObjManage();
  CLayerActivation* layers = doc.GetLayerActivation();
  if (!store || !layers) return false;
  std::map<std::string, int> owner;  // export name → the first layer seen with it
  for (const CStroke* s : *store->GetStrokeList()) {
    if (!s) continue;
    const int i = s->GetProperty(PROP_LAYER);
    const CLayer* layer = layers->GetLayer(i);
    const CString name = layer ? LayerExportName(*layer) : CString();
    if (name.IsEmpty()) {
      AfxMessageBox(CString::Formatted("レイヤ番号 %d にレイヤ名がありません", i + 1));
      return false;
    }
    if (HasForbiddenCharacter(name)) {
      AfxMessageBox(
          CString::Formatted("レイヤ番号 %d のレイヤ名 '%s' にはDXFで使えない文字があります", i + 1, name.c_str()));
      return false;
    }
    // emplace leaves an existing entry alone, so the first layer keeps the name; a further stroke
    // on that same layer finds its own index and passes.
    const auto [it, added] = owner.emplace(NameKey(name), i);
    if (!added && it->second != i) {
      AfxMessageBox(CString::Formatted(
          "レイヤ名が重複しているため出力できません。\nレイヤ名を変更してください。\n\nレイヤNo.%d '%s'", i + 1,
          name.c_str()));
      return false;
    }
  }
  return true;
}
