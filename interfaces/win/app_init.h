#pragma once
// For programs other than ZOREK5 itself (test programs, tools that draw):
// makes their GUI application, which text drawing needs, before anything is
// drawn.  Without a display the off-screen platform is used.  Does nothing
// when one exists already.  Libraries never call this: an application is
// made by the program, not behind its back.
void EnsureGuiApplication();

// Handles the events waiting in the application's event loop (queued calls,
// posted calls pumped by the event loop) and returns.
void ProcessPendingEvents();
