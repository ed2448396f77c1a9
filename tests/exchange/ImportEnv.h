#pragma once
// A data directory in memory with one competition made by importing a "*Bas" group, and the
// import run over files written from UTF-8 text (CR LF, cp1252).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "exchange/LeagueImport.h"
#include "league/Check.h"
#include "league/LeagueEnv.h"

namespace ligora::exchange::test {

// Lines joined with CR LF, in cp1252.
inline std::string ImportFileBytes(const std::string& utf8) {
  std::string out;
  for (char c : ansi(utf8)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

inline constexpr char kBaseLeague[] =
    "*Bas\nTallby Korpen,badminton\nKorpserien,2\nTallby Korpen,,,600,PL,\n,\n,\n,\n,\n"
    "*Klasser\nDIV 1,2,2,1,1\nDAMER,1,3,0,101\n";

struct ImportEnv {
  explicit ImportEnv(store::FileSystem& fs, const std::string& dir = "/data")
      : files(fs), league(fs, dir) {}

  void start() {
    league.start();
    league.createDataFiles();
  }
  textfile::IxportEnv env() {
    return {files, league.messages, league.progress, league.clock, nullptr, "LigoRW64.2024 240416"};
  }
  // Imports the files in the order given, as the file list hands them over.
  bool ImportAll(const std::vector<std::string>& utf8Files) {
    LeagueImport imp(league.db, env(), log);
    bool all = true;
    for (size_t i = 0; i < utf8Files.size(); ++i) {
      const std::string path = "/in/f" + std::to_string(i + 1) + ".txt";
      write(path, ImportFileBytes(utf8Files[i]));
      all =
          imp.ImportFile(path, static_cast<int>(i + 1), static_cast<int>(utf8Files.size())) && all;
      reason = cp1252ToUtf8(imp.endReason());
    }
    return all;
  }
  bool Import(const std::string& utf8) { return ImportAll({utf8}); }

  // The log listing as UTF-8 lines.
  std::vector<std::string> Log() const {
    std::vector<std::string> out;
    for (const std::string& l : log.lines) out.push_back(cp1252ToUtf8(l));
    return out;
  }
  bool Logged(const std::string& utf8Line) const {
    for (const std::string& l : Log())
      if (l == utf8Line) return true;
    return false;
  }
  std::vector<std::string> Breaches() {
    std::vector<std::string> out;
    for (const std::string& b : league::CheckCompetition(league.db)) out.push_back(cp1252ToUtf8(b));
    return out;
  }

  league::KVRec Team(int number) {
    int32_t r = 0;
    EXPECT_TRUE(league.db.FindKV(league::kFindKey, IntToStrZ(number, 4), r)) << number;
    return league.db.kv();
  }
  league::KlassRec Class(const std::string& utf8Name) {
    int32_t r = 0;
    EXPECT_TRUE(league.db.FindKlass(league::kFindKey, ansi(utf8Name), r)) << utf8Name;
    return league.db.klass();
  }
  league::GameRec Time(const std::string& dateTid) {
    int32_t r = 0;
    EXPECT_TRUE(league.db.FindGame(league::kFindKey, dateTid, r)) << dateTid;
    return league.db.game();
  }

  store::FileSystem& files;
  ligora::test::LeagueEnv league;
  LinesLog log;
  std::string reason;
  store::FileSystem* inputs = nullptr;  // where the files to import are written; default `files`

 private:
  void write(const std::string& path, const std::string& bytes) {
    std::unique_ptr<store::File> f;
    ASSERT_EQ((inputs ? *inputs : files).Open(path, store::OpenMode::CreateAlways, f), 0);
    size_t n = 0;
    ASSERT_EQ(f->Write(0, bytes.data(), bytes.size(), n), 0);
    f->Close();
  }
};

}  // namespace ligora::exchange::test
