/*
 * Reports the size of the command registry; registers nothing itself.
 */
#include "commands/vuxsub4.h"

#include "framework/commandregistry.h"

int AttachVuxsub4() { return int(RegisteredCommands().size()); }
