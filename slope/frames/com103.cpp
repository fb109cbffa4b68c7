#include "slope/frames/com103.h"

int CCom103::bONEPOINT = 0;
int CCom103::nKETA1 = 2;
int CCom103::nKETA2 = 2;
int CCom103::nMARUME1 = 1;
int CCom103::nMARUME2 = 1;
double CCom103::dHANARE = 5.0;
double CCom103::dHEIGHT = 3.5;
double CCom103::dWIDTH = 3.5;
CString CCom103::cFONT;
int CCom103::nFONTSET = -1;
int CCom103::txtLT1 = 0;
int CCom103::txtLT2 = 0;
int CCom103::bSHOWKAKKO = 1;
