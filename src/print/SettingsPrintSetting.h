#pragma once
// The report writer's print setting taken from the settings file: a report setting for
// reports, the printer block of a label setting for labels and giro forms.
#include "config/Records.h"
#include "print/PrintSetting.h"

namespace ligora::print {

PrintSetting PrintSettingFrom(const config::ReportSetting& setting);
// No footer text and no closing pictures: a label setting has none.
PrintSetting PrintSettingFrom(const config::PrinterBlock& block);

}  // namespace ligora::print
