#pragma once
// Rescue files: a free temporary file name for work that must survive a
// crash, "~zor0000.tmp" … "~zor9999.tmp" in the folder "TEMP" of the user's
// cache folder (the program's own folder is not writable).
#include "interfaces/win/cstring.h"

// The user's cache folder of the program: $ZOREK5_CACHE_DIR when set, else
// <XDG cache folder, ~/.cache>/VOSK/ZOREK5 Ver7.0.  No trailing separator.
CString UserCacheFolder();

// Makes <cacheFolder>/TEMP when missing and creates there the first
// "~zor%04d.tmp" that does not exist yet, empty; answers its full path.  The
// file is created exclusively, so a name that exists (even unreadable) or
// that another instance takes at the same moment is never answered.  An
// empty answer when all 10 000 names are taken or the folder cannot be
// written.  An empty cacheFolder stands for UserCacheFolder().
CString CreateUniqueRescueFileName(const CString& cacheFolder = CString());
