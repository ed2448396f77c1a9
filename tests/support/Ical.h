#pragma once
// Reads an iCalendar file with a real parser: Python's icalendar (Debian's python3-icalendar)
// through tests/fixtures/ical/read_ics.py, which also checks line ends, folding and UTF-8.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace ligora::test {

struct IcsEvent {
  std::string uid, dtstamp, dtstart, dtend, summary, location, description;  // UTF-8
  int minutes = 0;
};

struct IcsRead {
  std::vector<std::string> errors;  // the parser's refusal and every fault of form
  std::string version, prodid, calname;
  std::vector<IcsEvent> events;
};

inline IcsRead ReadIcsFile(const std::filesystem::path& file) {
  IcsRead r;
  QProcess p;
  p.start("/usr/bin/python3",
          {QString(LIGORA_FIXTURES) + "/ical/read_ics.py", QString::fromStdString(file.string())});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) {
    r.errors.push_back("python3: " + p.readAllStandardError().toStdString());
    return r;
  }
  const QJsonObject o = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  const auto s = [](const QJsonValue& v) { return v.toString().toStdString(); };
  for (const QJsonValue& e : o["errors"].toArray()) r.errors.push_back(s(e));
  r.version = s(o["version"]);
  r.prodid = s(o["prodid"]);
  r.calname = s(o["calname"]);
  for (const QJsonValue& v : o["events"].toArray()) {
    const QJsonObject e = v.toObject();
    r.events.push_back({s(e["uid"]), s(e["dtstamp"]), s(e["dtstart"]), s(e["dtend"]),
                        s(e["summary"]), s(e["location"]), s(e["description"]),
                        e["minutes"].toInt()});
  }
  return r;
}

// The same for bytes in memory.
inline IcsRead ReadIcs(const std::string& bytes, const std::filesystem::path& scratch) {
  { std::ofstream(scratch, std::ios::binary) << bytes; }
  return ReadIcsFile(scratch);
}

}  // namespace ligora::test
