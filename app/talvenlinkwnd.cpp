#include "app/talvenlinkwnd.h"

void RunTalvenLinkDialog() {}
