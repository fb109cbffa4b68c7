#pragma once
// The drawing named on the command line, read ahead: the start begins
// reading it on a thread of its own while it makes its windows, and the open
// that follows takes the read over (waiting for its end when it comes first).
//
// The file's bytes are read at once; its archive only once the start has
// put in place the settings that reading stands on (the settings profile's
// values, the line-type list folders): SettingsInPlace.  What the read
// gives is what OnOpenDocument would have read at its place in the start,
// errors included; a file changed on the disk in between is read again.
// All of it runs from the main thread; only the reading itself runs on the
// thread of its own.
#include "document/vuxwindoc.h"
#include "interfaces/win/cstring.h"

namespace earlyread {

// Begins reading `path` (a regular file; anything else is left to the open).
// A read begun before and not taken is dropped first.
void Begin(const CString& path);
// The settings the archive's reading stands on are in place: it may begin.
void SettingsInPlace();
// The read of `path` begun above once it has ended (waited for; the archive
// is read now when SettingsInPlace was never called); null when none was
// begun for that path, the file is not the one read any more or the
// reading could not be done there (the open then reads the file itself).
// A read is taken once.
CVuxWinDoc::FileReadPtr Take(const CString& path);
// Drops a read nobody took, waiting for its end (its archive is not read
// when SettingsInPlace has not been called).
void Drop();
// Whether a read was begun and is neither taken nor dropped.
bool Pending();

}  // namespace earlyread
