/*
 * Builds the program's default report setting; every field not set here keeps the initializer from
 * PrintSetting.
 */
#include "print/PrintSetting.h"

namespace ligora::print {

PrintSetting DefaultPrintSetting() {
  PrintSetting s;
  s.deviceName = kPdfPrinterName;
  s.marginLeft = 500;
  s.marginTop = 500;
  s.marginRight = 100;
  s.marginBottom = 0;
  s.large = {"Arial", 14, true, false, false, false, 0};
  s.medium = {"Arial", 11, true, false, false, false, 0};
  s.small = {"Arial", 8, true, false, false, false, 0};
  // One divisor for each of the five picture slots, by index; only slot 0 is made active.
  const int sizes[5] = {6, 4, 5, 5, 5};
  for (size_t k = 0; k < s.pictures.size(); ++k) s.pictures[k].sizeDivisor = sizes[k];
  s.pictures[0].active = true;
  return s;
}

}  // namespace ligora::print
