#pragma once
// Import and export files are cp1252 text with CR LF line ends.
#include <string>

namespace ligora::shell {

// Reads a file; false with a reason (errno text) when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& cp1252, std::string& error);
// Writes through a temporary file renamed over the target, so a failed write keeps the old file.
// Line ends are written as CR LF.
bool WriteTextFile(const std::string& path, const std::string& cp1252, std::string& error);

// LF or CR LF -> LF, for editing; LF -> CR LF, for saving.
std::string ToLf(const std::string& text);
std::string ToCrLf(const std::string& text);

}  // namespace ligora::shell
