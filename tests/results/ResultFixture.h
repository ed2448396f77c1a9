#pragma once
// A competition with scheduled matches, entered through the play-time register, and helpers
// that enter results and move matches the way the two windows do.
//   HERRAR (4 teams, 2 rounds: 12 matches): ALFA, BETA, GAMMA, EPSILON; DAMER: DELTA
//   "2024-09-02 19:00"  1 ALFA-BETA   2 GAMMA-EPSILON
//   "2024-09-09 19:00"  1 BETA-GAMMA
//   "2024-09-16 19:00"  empty (a placeholder)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Cp1252.h"
#include "registers/GameFixture.h"
#include "results/ResultCheck.h"
#include "results/ResultEntry.h"

namespace ligora::test {

struct ResultFixture : registers::test::GameFixture {
  static constexpr const char* kP1 = "2024-09-02 19:00";
  static constexpr const char* kP2 = "2024-09-09 19:00";
  static constexpr const char* kP3 = "2024-09-16 19:00";
  Progress& progress = env.progress;
  int32_t p1 = 0, p2 = 0, p3 = 0;

  void SetUp() override {
    GameFixture::SetUp();
    ASSERT_TRUE(Add(kP1, {{1, alfa, beta}, {2, gamma, epsilon}}));
    ASSERT_TRUE(Add(kP2, {{1, beta, gamma}}));
    ASSERT_TRUE(Add(kP3));
    p1 = GameRecOf(kP1);
    p2 = GameRecOf(kP2);
    p3 = GameRecOf(kP3);
    env.messages.clearMyMsg();
  }

  // The combo index of a play time, in a result or a move dialog.
  template <typename Edit>
  static int IndexOf(const Edit& e, const std::string& dateTid) {
    for (size_t i = 0; i < e.Items().size(); ++i)
      if (e.Items()[i].text == dateTid) return static_cast<int>(i);
    return -1;
  }
  // The grid's score columns as loaded.
  static void Columns(const ResultEdit& e, ResultEdit::Column& home, ResultEdit::Column& away) {
    for (int row = 1; row < ResultEdit::kRows; ++row) {
      home[static_cast<size_t>(row)] = e.Cell(row, ResultEdit::kHomeScoreCol);
      away[static_cast<size_t>(row)] = e.Cell(row, ResultEdit::kAwayScoreCol);
    }
  }
  // Types home and away into slot `row` of the play time and presses "klar". The form's
  // refusal, if any, in `error`.
  bool Enter(const std::string& dateTid, int row, const std::string& home,
             const std::string& away) {
    ResultEdit e(db, env.messages, progress);
    EXPECT_TRUE(e.Load(IndexOf(e, dateTid))) << dateTid;
    ResultEdit::Column h, a;
    Columns(e, h, a);
    h[static_cast<size_t>(row)] = home;
    a[static_cast<size_t>(row)] = away;
    const bool ok = e.Ok(h, a);
    error = cp1252ToUtf8(e.Error());
    return ok;
  }
  // Everything the extended check finds (UTF-8).
  std::vector<std::string> Breaches() {
    std::vector<std::string> out;
    for (const std::string& b : CheckLeague(db)) out.push_back(cp1252ToUtf8(b));
    return out;
  }
  void ExpectChecked(const std::string& what = {}) {
    const auto b = Breaches();
    EXPECT_TRUE(b.empty()) << what << ": " << ::testing::PrintToString(b);
  }
  int16_t GamesLeft(int32_t klass) { return StoredClass(klass).gameCount(); }
  int16_t CompetitionGamesLeft() { return StoredInfo().gameCount(); }
};

}  // namespace ligora::test
