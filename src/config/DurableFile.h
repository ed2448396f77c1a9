#pragma once
// Writing a whole small file so that a crash leaves the old bytes or the new ones, never a mix:
// the bytes go to target + ".tmp", are synced, renamed over the target, and the folder synced.
#include <string>

#include "store/FileSystem.h"

namespace ligora::config {

// 0 on success, else the errno of the step that failed (the temporary file is then removed
// and the target left as it was).
int ReplaceFileDurably(store::FileSystem& fs, const std::string& target, const std::string& bytes);

}  // namespace ligora::config
