#pragma once
// The yardstick of the speed figures: ten times the time dxflib takes to
// parse a DXF of 100 000 entities of the benchmarks' mix (70 % lines, 10 %
// circles and arcs, 10 % texts, 10 % five-vertex polylines), median of three
// parses, measured once per process and printed.  A figure divided by it
// compares runs on machines of different speed or load.  dxflib is used here
// only, never by the program.

// Seconds; 0 when the benchmarks were built without dxflib.
double DxfYardstickSeconds();

// The same in processor seconds of the parse (steadier on a loaded machine).
double DxfYardstickCpuSeconds();
