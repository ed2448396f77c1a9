#pragma once
// Writing a finished export to its file: all or nothing. The bytes go to a temporary beside
// the target, which replaces the target only when everything was written, so a failed export
// never leaves a half-written page under the real name. Lines end with CR LF.
#include <string>
#include <vector>

#include "common/Messages.h"

namespace ligora::reports {

// path: UTF-8. False, with "Kan ej öppna/skapa ixportfilen" and the path as the pending
// message, when the file could not be written; true with "Import/export av" and the line count.
bool WriteExportLines(const std::string& path, const std::vector<std::string>& lines,
                      Messages& messages);
bool WriteExportBytes(const std::string& path, const std::string& bytes, Messages& messages);

}  // namespace ligora::reports
