#pragma once
// Makes sure a GUI application object exists before fonts or images are
// used outside the program (tests, command-line tools).  Without a display
// the off-screen platform is used.  Does nothing when one exists already.
void EnsureGuiApplication();

// Handles the events waiting in the application's event loop (queued calls,
// posted calls pumped by the event loop) and returns.
void ProcessPendingEvents();
