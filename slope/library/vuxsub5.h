#pragma once
// The entry of the slope library (commands 101-107, the anchors, the slope
// areas): its commands, dialogs and guide texts register themselves when the
// library is loaded, and its run state is made on first use.  The program
// calls this once at start so that the library is loaded (and its commands
// known) even where nothing else names one of its classes.  Returns how many
// commands the registry knows afterwards.
int AttachVuxsub5();
