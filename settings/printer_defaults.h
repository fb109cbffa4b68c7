#pragma once
// The stored printer defaults (settings profile keys 16-19): the orientation,
// paper size code, paper length and paper width that the print-setup and
// print dialogs last used.  Codes and units are those of the printer
// driver's page description: orientation 1 portrait, 2 landscape; paper
// codes of the driver (9 A4, 8 A3 …, 256 a size of the user's own); length
// and width in 0.1 mm.

struct CPrinterDefaults {
  short dmOrientation = 2;
  short dmPaperSize = 0;
  short dmPaperLength = 0;
  short dmPaperWidth = 0;
};

// The program-wide values that the settings profile reads and writes.
CPrinterDefaults& AppPrinterDefaults();

// The four values of a printer's page description as the print dialogs hand
// them over.
struct PrinterPageValues {
  short dmOrientation = 0;
  short dmPaperSize = 0;
  short dmPaperLength = 0;
  short dmPaperWidth = 0;
};

constexpr short kPaperCodeUser = 256;

// Stores the page values of a dialog that just closed (null: nothing).
void GetPrinterDefaults(const PrinterPageValues* page);
// Copies the stored values into a dialog's page values before it opens: the
// orientation when it is 1 or 2; the paper code when it is not 0; length and
// width only together and only when both are above 0.  Values never chosen
// (zeros) leave the printer's own.
void SetPrinterDefaults(PrinterPageValues* page);

// The stored values as a page layout: landscape and the paper size in mm
// (portrait width x height).  False when no paper size is stored or the code
// is unknown (the printer's own size applies).
bool PageLayoutFromDefaults(const CPrinterDefaults& d, bool& landscape, double& widthMm, double& heightMm);
// Stores a page layout chosen in a dialog: the known paper code of the size
// or, for any other size, kPaperCodeUser with length and width.
void DefaultsFromPageLayout(CPrinterDefaults& d, bool landscape, double widthMm, double heightMm);
// Portrait size in mm of a known paper code.
bool PaperCodeSize(short code, double& widthMm, double& heightMm);
