/*
 * Walks the strokes once, trims the export name of each stroke's layer and keeps a map from name
 * to the first layer index seen under it; the first missing or shared name ends the walk with a
 * message.
 */
#include "exchange/exportlayercheck.h"

#include <map>
#include <string>

#include "document/vuxwindoc.h"
#include "interfaces/vuxsub2/base/layer.h"
#include "interfaces/vuxsub2/store/myoblist.h"
#include "interfaces/vuxsub2/store/objmanage.h"
#include "interfaces/vuxsub2/strokes/stroke.h"
#include "interfaces/win/prompter.h"

bool CheckExportLayerNames(CVuxWinDoc& doc) {
  CLayerActivation* layers = doc.GetLayerActivation();
  CObjManage* store = doc.GetObjManage();
  if (!layers || !store) return false;
  std::map<std::string, int> owner;
  for (const CStroke* s : *store->GetStrokeList()) {
    if (!s) continue;
    const int i = CStroke::ValidLayer(s->GetProperty(PROP_LAYER));
    const CLayer* layer = layers->GetLayer(i);
    std::string name = layer ? layer->GetExportName().str() : std::string();
    const size_t first = name.find_first_not_of(' ');
    name = first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
    if (name.empty()) {
      AfxMessageBox(CString::Formatted("レイヤ番号 %d にレイヤ名がありません", i + 1), MB_OK);
      return false;
    }
    auto [it, added] = owner.emplace(name, i);
    // A layer comes up once per stroke, so finding its own name again is normal; only a different
    // index under the same name is a clash.
    if (!added && it->second != i) {
      AfxMessageBox(CString::Formatted(
                        "レイヤ名が重複しているため出力できません。\nレイヤ名を変更してください。\n\nレイヤNo.%d '%s'",
                        i + 1, name),
                    MB_OK);
      return false;
    }
  }
  return true;
}
