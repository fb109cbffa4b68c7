#pragma once
// The commands built into the main program (text 40, coordinate origin 50,
// table to workbook 145).  Each registers itself when the library is
// loaded; the program calls this once at start so that it is.
// Returns how many commands the registry knows afterwards.
int AttachAppCommands();
