#pragma once
// cp1252 <-> QString at the edge of the windows.
#include <QString>
#include <string>

#include "common/Cp1252.h"

namespace ligora {

inline QString qs(const std::string& cp1252) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1252.size()));
  for (unsigned char c : cp1252) out.append(QChar(cp1252ToUnicode(c)));
  return out;
}

// Characters without a cp1252 byte become '?'.
inline std::string cp(const QString& s) {
  std::string out;
  out.reserve(static_cast<size_t>(s.size()));
  for (QChar ch : s) {
    unsigned char b = '?';
    if (!unicodeToCp1252(ch.unicode(), b)) b = '?';
    out += static_cast<char>(b);
  }
  return out;
}

}  // namespace ligora
