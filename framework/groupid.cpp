/*
 * Takes the store's largest group id plus one, so results stay below MAX_GROUP_ID.
 */
#include "framework/groupid.h"

#include "interfaces/vuxsub2/store/objmanage.h"

int NewGroupID(CObjManage* manage) {
  if (!manage) return 0;
  int base = manage->GetMaxGroupID();
  if (base >= CObjManage::MAX_GROUP_ID - 1) base = manage->TidyGroupID();
  return base >= CObjManage::MAX_GROUP_ID - 1 ? 0 : base + 1;
}
