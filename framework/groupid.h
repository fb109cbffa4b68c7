#pragma once
// Group ids for what a command hands to the document as one group.
class CObjManage;

// A new group id (largest + 1, renumbering first when that would reach the
// limit); 0 when none fits even then or there is no store.
int NewGroupID(CObjManage* manage);
