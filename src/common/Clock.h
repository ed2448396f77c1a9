#pragma once
// Time and randomness come in through these, so tests are repeatable while the program uses
// the real clock and a clock-seeded generator.
#include <cstdint>
#include <ctime>
#include <memory>
#include <random>
#include <string>
#include <string_view>

namespace ligora {

struct LocalDateTime {
  int year = 2000, month = 1, day = 1;
  int hour = 0, minute = 0, second = 0;
  int weekday = 1;  // 1 = Monday .. 7 = Sunday
};

// "YYYY-MM-DD HH:MM:SS" (seconds optional) into a date and time with its weekday; false when
// the text is not such a time or names a day that does not exist.
bool ParseDateTime(const std::string& text, LocalDateTime& out);

// Exactly "YYYY-MM-DD HH:MM" naming a minute that exists: a day of the Gregorian calendar in the
// years 1900..9999, hours 00..23, minutes 00..59. What a play time's date and time must be.
bool IsDateTimeText(std::string_view text);

// A local time run through mktime: the weekday and the offset from UTC (tm_gmtoff) filled in,
// daylight saving as the machine's time zone has it. `when` gets the moment (-1 when none).
std::tm LocalTm(const LocalDateTime& t, std::time_t* when = nullptr);

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalDateTime now() = 0;
  virtual int64_t steadyMillis() = 0;  // for stopwatches
};

class SystemClock : public Clock {
 public:
  LocalDateTime now() override;
  int64_t steadyMillis() override;
};

// A fixed clock for tests; advance() moves both readings.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalDateTime t) : t_(t) {}
  LocalDateTime now() override { return t_; }
  int64_t steadyMillis() override { return millis_; }
  void set(LocalDateTime t) { t_ = t; }
  void advanceMillis(int64_t ms) { millis_ += ms; }

 private:
  LocalDateTime t_;
  int64_t millis_ = 0;
};

// A time taken, as the program shows it: minutes in at least three digits, a colon and the
// seconds in two ("000:07"); negative times count as 0.
std::string ElapsedText(int64_t millis);

class Random {
 public:
  virtual ~Random() = default;
  // Uniform in 0..bound-1; 0 when bound is 0.
  virtual uint32_t below(uint32_t bound) = 0;
};

class SeededRandom : public Random {
 public:
  explicit SeededRandom(uint64_t seed) : gen_(seed) {}
  uint32_t below(uint32_t bound) override;

 private:
  std::mt19937_64 gen_;
};

// The program's generator, seeded from the clock.
std::unique_ptr<Random> MakeClockSeededRandom(Clock& clock);

// The time-stamp text: weekday padded to 8, then "YYYY-MM-DD hh:mm:ss" (cp1252).
class TimeStamp {
 public:
  void refresh(Clock& clock);
  const std::string& text() const { return stamp_; }
  const LocalDateTime& time() const { return t_; }  // the clock's reading behind the text
  // Pieces of the stamp by code: 19 date, 21 date and time, 13 six-digit date (yymmdd),
  // 22 weekday, 8 time (hh:mm:ss), 5 time (hh:mm), 4 year, 27 the whole stamp.
  std::string dateTimeText(int code) const;

 private:
  LocalDateTime t_;
  std::string stamp_;
};

}  // namespace ligora
