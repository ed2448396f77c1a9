#pragma once
// cp1252 texts at the painter's edge.
#include <QString>
#include <string>
#include <string_view>

namespace ligora::print {

QString ToQString(std::string_view cp1252);
std::string FromQString(const QString& text);  // characters outside cp1252 become '?'

}  // namespace ligora::print
