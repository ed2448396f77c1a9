/*
 * Converts between the cp1252 byte strings used by the report code and QString. Each byte is
 * mapped through cp1252ToUnicode, and the reverse direction goes through UTF-8 and utf8ToCp1252.
 */
#include "print/ReportText.h"

#include "common/Cp1252.h"

namespace ligora::print {

QString ToQString(std::string_view cp1252) {
  QString out;
  out.reserve(static_cast<qsizetype>(cp1252.size()));
  for (unsigned char b : cp1252) out.append(QChar(cp1252ToUnicode(b)));
  return out;
}

std::string FromQString(const QString& text) {
  QByteArray utf8 = text.toUtf8();
  return utf8ToCp1252(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

}  // namespace ligora::print
