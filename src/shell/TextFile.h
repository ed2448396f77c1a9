#pragma once
// Import and export files are cp1252 text with CR LF line ends.
#include <string>

#include "store/FileSystem.h"

namespace ligora::shell {

// Reads a file; false with a reason (errno text) when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& cp1252, std::string& error);
// Writes through a temporary file renamed over the target, so a failed write keeps the old file.
// Line ends are written as CR LF. A write that stops short is a failure, with its reason.
bool WriteTextFile(const std::string& path, const std::string& cp1252, std::string& error,
                   store::FileSystem& fs = store::RealFileSystem());

// LF or CR LF -> LF, for editing; LF -> CR LF, for saving.
std::string ToLf(const std::string& text);
std::string ToCrLf(const std::string& text);

}  // namespace ligora::shell
