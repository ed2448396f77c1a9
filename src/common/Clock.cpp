/*
 * Implements the clock, date and random helpers declared in Clock.h. SystemClock reads the local
 * wall clock and a steady millisecond counter. The date helpers check "YYYY-MM-DD" texts, either
 * through mktime or by plain digit checks. SeededRandom wraps a Mersenne Twister, and
 * MakeClockSeededRandom seeds it from the clock. TimeStamp builds a fixed-width cp1252 stamp on
 * each refresh and cuts pieces from it by code.
 */
#include "common/Clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora {

LocalDateTime SystemClock::now() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  // localtime_r fills the caller's tm instead of shared static storage.
  localtime_r(&t, &tm);
  LocalDateTime d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  d.hour = tm.tm_hour;
  d.minute = tm.tm_min;
  d.second = tm.tm_sec;
  // tm counts weekdays from Sunday = 0; Sunday becomes 7 so that 1..7 runs Monday to Sunday.
  d.weekday = tm.tm_wday == 0 ? 7 : tm.tm_wday;
  return d;
}

int64_t SystemClock::steadyMillis() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm LocalTm(const LocalDateTime& t, std::time_t* when) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // -1 lets mktime decide whether daylight saving applies.
  tm.tm_isdst = -1;
  const std::time_t w = std::mktime(&tm);
  if (when) *when = w;
  return tm;
}

bool ParseDateTime(const std::string& text, LocalDateTime& out) {
  int y, mo, d, h, mi, sec = 0;
  char tail;
  // A seventh conversion means text after the seconds, so n = 7 is refused. "2024-03-05 10:20"
  // gives n = 5, and sec stays 0.
  const int n =
      std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &sec, &tail);
  if (n != 5 && n != 6) return false;
  if (y < 1900 || mo < 1 || mo > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || sec < 0 ||
      sec > 59)
    return false;
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = 12;  // noon: no daylight-saving edge can move the day
  tm.tm_isdst = -1;
  // mktime normalises an impossible day, so "2023-02-30" turns into March 2 and fails the
  // comparison.
  if (std::mktime(&tm) == -1 || tm.tm_mday != d || tm.tm_mon != mo - 1) return false;
  out = {y, mo, d, h, mi, sec, tm.tm_wday == 0 ? 7 : tm.tm_wday};
  return true;
}

bool IsDateTimeText(std::string_view t) {
  if (t.size() != 16 || t[4] != '-' || t[7] != '-' || t[10] != ' ' || t[13] != ':') return false;
  auto number = [&](size_t from, size_t n, int& v) {
    v = 0;
    for (size_t i = from; i < from + n; ++i) {
      if (t[i] < '0' || t[i] > '9') return false;
      v = v * 10 + (t[i] - '0');
    }
    return true;
  };
  int y = 0, mo = 0, d = 0, h = 0, mi = 0;
  if (!number(0, 4, y) || !number(5, 2, mo) || !number(8, 2, d) || !number(11, 2, h) ||
      !number(14, 2, mi))
    return false;
  if (y < 1900 || mo < 1 || mo > 12 || h > 23 || mi > 59) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // 2000 is a leap year and 1900 is not.
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  const int days = mo == 2 && leap ? 29 : kDays[mo - 1];
  return d >= 1 && d <= days;
}

std::string ElapsedText(int64_t millis) {
  // 125000 ms gives 125 s, which splits into 2 minutes and 5 seconds: "002:05".
  const int64_t seconds = millis > 0 ? millis / 1000 : 0;
  return IntToStrZ(seconds / 60, 3) + ":" + IntToStrZ(seconds % 60, 2);
}

uint32_t SeededRandom::below(uint32_t bound) {
  // The distribution needs a non-empty range, so bound 0 returns 0 at once.
  if (bound == 0) return 0;
  return std::uniform_int_distribution<uint32_t>(0, bound - 1)(gen_);
}

std::unique_ptr<Random> MakeClockSeededRandom(Clock& clock) {
  auto t = clock.now();
  uint64_t seed = static_cast<uint64_t>(clock.steadyMillis()) ^
                  (static_cast<uint64_t>(t.year * 372 + t.month * 31 + t.day) << 32) ^
                  static_cast<uint64_t>(t.hour * 3600 + t.minute * 60 + t.second);
  return std::make_unique<SeededRandom>(seed);
}

void TimeStamp::refresh(Clock& clock) {
  static const char* const kDays[] = {"Måndag  ", "Tisdag  ", "Onsdag  ", "Torsdag ",
                                      "Fredag  ", "Lördag  ", "Söndag  "};
  t_ = clock.now();
  // A weekday outside 1..7 is shown as Monday.
  int wd = t_.weekday >= 1 && t_.weekday <= 7 ? t_.weekday : 1;
  // Each day name is 8 characters, one byte each after conversion. The stamp is therefore always
  // 27 bytes: 8 for the day, 10 for the date, a space and 8 for the time, which the offsets in
  // dateTimeText rely on.
  stamp_ = utf8ToCp1252(kDays[wd - 1]) + IntToStrZ(t_.year, 4) + "-" + IntToStrZ(t_.month, 2) +
           "-" + IntToStrZ(t_.day, 2) + " " + IntToStrZ(t_.hour, 2) + ":" +
           IntToStrZ(t_.minute, 2) + ":" + IntToStrZ(t_.second, 2);
}

std::string TimeStamp::dateTimeText(int code) const {
  // A stamp never refreshed is empty, so every code gives an empty text.
  if (stamp_.size() < 27) return {};
  switch (code) {
    case 19:
      return stamp_.substr(8, 10);
    case 21:
      return stamp_.substr(8, 19);
    case 13:
      // Takes yy, mm and dd from the date: "2024-03-05" gives "240305".
      return stamp_.substr(10, 2) + stamp_.substr(13, 2) + stamp_.substr(16, 2);
    case 22:
      return stamp_.substr(0, 8);
    case 8:
      return stamp_.substr(19, 8);
    case 5:
      return stamp_.substr(19, 5);
    case 4:
      return stamp_.substr(8, 4);
    default:
      return stamp_;
  }
}

}  // namespace ligora
