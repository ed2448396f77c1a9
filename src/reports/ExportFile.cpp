/*
 * Joins export lines with CR LF, or takes ready bytes, and writes them through QSaveFile. The
 * outcome is reported as the pending message, with the line count when the write succeeded.
 */
#include "reports/ExportFile.h"

#include <QSaveFile>
#include <algorithm>

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::reports {
namespace {

bool Write(const std::string& path, const std::string& bytes, int lines, Messages& messages) {
  QSaveFile file(QString::fromUtf8(path.c_str()));
  // The order matters: a failed open or a short write skips commit, and QSaveFile then discards
  // its temporary, so the target keeps its old content.
  const bool ok = file.open(QIODevice::WriteOnly) &&
                  file.write(bytes.data(), static_cast<qint64>(bytes.size())) ==
                      static_cast<qint64>(bytes.size()) &&
                  file.commit();
  if (!ok) {
    messages.ShowMessageText(0,
                             ansi("Kan ej öppna/skapa ixportfilen \"") + utf8ToCp1252(path) + "\"");
    return false;
  }
  messages.ShowMessageText(0, "Import/export av " + IntToStrS(lines, 4) + " rader");
  return true;
}

}  // namespace

bool WriteExportLines(const std::string& path, const std::vector<std::string>& lines,
                      Messages& messages) {
  size_t size = 0;
  // Adds two bytes per line for the CR LF, so the buffer is allocated only once.
  for (const std::string& l : lines) size += l.size() + 2;
  std::string bytes;
  bytes.reserve(size);
  for (const std::string& l : lines) bytes.append(l).append("\r\n");
  return Write(path, bytes, static_cast<int>(lines.size()), messages);
}

bool WriteExportBytes(const std::string& path, const std::string& bytes, Messages& messages) {
  // Counts newline bytes, so a last line without one is not counted.
  return Write(path, bytes, static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n')),
               messages);
}

}  // namespace ligora::reports
