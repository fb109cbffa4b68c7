#pragma once
// Start-up of the library of drawing and editing commands.  Each command
// registers itself when the library is loaded; the program calls this once
// at start so that the library is loaded (and its commands known) even
// though nothing else names one of its classes.
// Returns how many commands the registry knows afterwards.
int AttachVuxsub4();
