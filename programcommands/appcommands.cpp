/*
 * Reports the size of the command registry, which the command files' static registrars fill.
 */
#include "programcommands/appcommands.h"

#include "framework/commandregistry.h"

int AttachAppCommands() { return int(RegisteredCommands().size()); }
