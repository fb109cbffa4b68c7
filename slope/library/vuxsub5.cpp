/*
 * Reports the registry's current command count; the call itself registers nothing.
 */
#include "slope/library/vuxsub5.h"

#include "framework/commandregistry.h"

int AttachVuxsub5() { return int(RegisteredCommands().size()); }
