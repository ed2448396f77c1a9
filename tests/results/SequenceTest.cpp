// Thousands of random results entered, changed, half entered and removed, matches moved either
// way, teams and play times edited and the competition reopened, on a league of four classes;
// after every step the extended check passes, the slots hold exactly what a model of the
// operations says, and the standings equal a ranking recomputed from the slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <tuple>

#include "registers/LagRegister.h"
#include "results/LeagueTeamSource.h"
#include "results/ResultFixture.h"
#include "results/TeamList.h"
#include "scheduling/MoveMatch.h"

namespace ligora::test {
namespace {

using league::kNoScore;
using league::TMatchSlot;

struct Match {
  int32_t game, home, away;
  int16_t h, a;  // as stored
  bool operator==(const Match&) const = default;
};

int16_t AsStored(int v) {
  return v < 0 ? kNoScore : static_cast<int16_t>(v);
}

struct Sequence : ResultFixture {
  std::mt19937 rng{20240916};
  std::map<int16_t, Match> model;
  std::vector<int32_t> classes;
  std::vector<std::string> dateTids;
  registers::test::ScriptedLagEditor lagEditor;
  registers::LagRegister teams{db, env.messages, &lagEditor};

  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

  void SetUp() override {
    ResultFixture::SetUp();
    const int32_t jun = env.addClass("JUNIOR");
    std::vector<std::vector<int32_t>> of = {
        {alfa, beta, gamma, epsilon},
        {delta, env.addTeam(dam, "D2"), env.addTeam(dam, "D3"), env.addTeam(dam, "D4")},
        {}};
    for (int i = 0; i < 4; ++i) of[2].push_back(env.addTeam(jun, "J" + std::to_string(i)));
    const int32_t vet = env.addClass("VETERANER", 1);
    of.push_back({env.addTeam(vet, "V1"), env.addTeam(vet, "V2"), env.addTeam(vet, "V3")});
    classes = {herr, dam, jun, vet};
    reg.FillList();
    // Two rounds of the circle method: six play times of up to seven matches, then two
    // placeholders to move into.
    const int pairs[3][2][2] = {{{0, 1}, {2, 3}}, {{0, 2}, {1, 3}}, {{0, 3}, {1, 2}}};
    for (int round = 0; round < 6; ++round) {
      registers::test::SlotTeams slots;
      for (const auto& t : of)
        for (const auto& p : pairs[round % 3]) {
          if (p[0] >= static_cast<int>(t.size()) || p[1] >= static_cast<int>(t.size())) continue;
          const bool swap = round >= 3;
          slots.emplace_back(static_cast<int>(slots.size()) + 1, t[swap ? p[1] : p[0]],
                             t[swap ? p[0] : p[1]]);
        }
      ASSERT_TRUE(Add("2024-10-0" + std::to_string(round + 1) + " 19:00", slots)) << error;
    }
    ASSERT_TRUE(Add("2099-01-01 00:00"));
    ASSERT_TRUE(Add("2099-01-02 00:00"));
    teams.FillList();
    ResultEdit e(db, env.messages, progress);
    for (const auto& item : e.Items()) {
      dateTids.push_back(item.text);
      const league::GameRec g = StoredGame(item.rec);
      for (int i = 1; i <= 16; ++i) {
        const TMatchSlot s = g.G(i);
        if (s.nr > 0) model[s.nr] = {item.rec, s.first, s.second, kNoScore, kNoScore};
      }
    }
    ASSERT_EQ(model.size(), 3u + 6 * 7);
    ExpectChecked("set-up");
  }

  // A random score as typed: mostly a result, sometimes none.
  std::string Score() {
    const int r = Pick(12);
    return r == 0 ? "-1" : std::to_string(r - 1);
  }

  void EnterResult(int kind) {
    ResultEdit e(db, env.messages, progress);
    const int index = Pick(static_cast<int>(e.Items().size()));
    ASSERT_TRUE(e.Load(index));
    std::vector<int> rows;
    for (int r = 1; r <= 16; ++r)
      if (e.HasMatch(r)) rows.push_back(r);
    if (rows.empty()) return;
    const int row = rows[static_cast<size_t>(Pick(static_cast<int>(rows.size())))];
    ResultEdit::Column h, a;
    Columns(e, h, a);
    std::string home = Score(), away = Score();
    if (kind == 1) home = away = "-1";              // removed
    if (kind == 2) (Pick(2) ? home : away) = "-1";  // half entered
    h[static_cast<size_t>(row)] = home;
    a[static_cast<size_t>(row)] = away;
    ASSERT_TRUE(e.Ok(h, a)) << cp1252ToUtf8(e.Error());
    Match& m = model.at(e.Slot(row).nr);
    m.h = AsStored(std::stoi(home));
    m.a = AsStored(std::stoi(away));
  }

  void Move(int from) {
    MoveEdit e(db, env.messages, progress);
    const int n = static_cast<int>(e.Items().size());
    ASSERT_TRUE(e.Choose(0, Pick(n)));
    ASSERT_TRUE(e.Choose(1, Pick(n)));
    const int row = 1 + Pick(16);
    const league::GameRec g = StoredGame(e.Rec(from));
    const int16_t nr = g.G(row).nr;
    // A move onto a date where a team plays already is asked: Ja, so the sequence goes on.
    env.port.answers = {Answer::Yes};
    const bool moved = e.Move(from, row);
    env.port.answers.clear();
    if (moved) {
      model.at(nr).game = e.Rec(1 - from);
    } else {
      // Refused only for a reason the checks name.
      const std::string m = cp1252ToUtf8(e.Message());
      EXPECT_TRUE(m == "Ingen match registrerad på speltiden här" ||
                  m == "Meningslöst att flytta till samma speltid" ||
                  m == "Speltiden redan full flyttning ej möjlig")
          << m;
    }
  }

  // Home and away of a slot change places in the play-time register: the result stays with
  // the slot's positions.
  void SwapInRegister() {
    const std::string when = dateTids[static_cast<size_t>(Pick(static_cast<int>(dateTids.size())))];
    const league::GameRec g = StoredGame(GameRecOf(when));
    std::vector<int> rows;
    for (int r = 1; r <= 16; ++r)
      if (g.G(r).nr > 0) rows.push_back(r);
    if (rows.empty()) return;
    const int row = rows[static_cast<size_t>(Pick(static_cast<int>(rows.size())))];
    const TMatchSlot s = g.G(row);
    const bool saved = Change(when, [&](registers::GameEdit& e) {
      EXPECT_TRUE(e.SetTeam(row, registers::GameEdit::kHomeCol, s.second));
      EXPECT_TRUE(e.SetTeam(row, registers::GameEdit::kAwayCol, s.first));
    });
    // Moves may have put a team in two slots of one play time; the register then refuses.
    if (!saved) {
      EXPECT_EQ(error, "Lag kan inte spela olika matcher på samma tid!");
      return;
    }
    std::swap(model.at(s.nr).home, model.at(s.nr).away);
  }

  // New starting points for a team, through the team register.
  void EditTeam() {
    const int row = Pick(teams.Count());
    for (int i = 0; i < teams.Count(); ++i) teams.SetSelected(i, i == row);
    const std::string points = std::to_string(Pick(4));
    lagEditor.script = [&](registers::LagEdit& e) {
      registers::LagFields f = e.Fields();
      f.point = points;
      EXPECT_TRUE(e.Ok(f)) << cp1252ToUtf8(e.Error());
      return 1;
    };
    teams.ChangeClick();
  }

  void ExpectSlotsAsModelled(const std::string& what) {
    std::map<int16_t, Match> stored;
    for (const std::string& when : dateTids) {
      const int32_t p = GameRecOf(when);
      const league::GameRec g = StoredGame(p);
      for (int i = 1; i <= 16; ++i) {
        const TMatchSlot s = g.G(i);
        if (s.nr > 0) stored[s.nr] = {p, s.first, s.second, s.score1, s.score2};
      }
    }
    EXPECT_TRUE(stored == model) << what;
  }

  // Places recomputed from the slots: points desc, difference desc, record number.
  void ExpectStandings(const std::string& what) {
    TeamListBuilder builder(env.messages);
    for (int32_t klass : classes) {
      std::vector<int32_t> list;
      {
        LeagueTeamSource source(db);
        ASSERT_TRUE(builder.BuildTeamList(source, {klass, SortKind::kStandings}, list));
      }
      const league::KlassRec k = StoredClass(klass);
      std::map<int32_t, std::tuple<int, int, int>> totals;  // team -> points, diff, played
      for (int32_t t : list) {
        const league::KVRec r = StoredTeam(t);
        totals[t] = {r.bPoints(), r.bV() - r.bL(), 0};
      }
      for (const auto& [nr, m] : model) {
        if (!totals.count(m.home) || m.h == kNoScore || m.a == kNoScore) continue;
        auto& [hp, hd, hn] = totals[m.home];
        auto& [ap, ad, an] = totals[m.away];
        hp += m.h > m.a ? k.pointsforwin() : m.h == m.a ? k.pointsforsame() : 0;
        ap += m.a > m.h ? k.pointsforwin() : m.h == m.a ? k.pointsforsame() : 0;
        hd += m.h - m.a;
        ad += m.a - m.h;
        ++hn;
        ++an;
      }
      std::vector<int32_t> order;
      for (const auto& [t, v] : totals) order.push_back(t);
      auto points = [&](int32_t t) {
        const league::KVRec r = StoredTeam(t);
        // A team never computed has no points yet and is not ranked.
        return league::IsNoResult(r.nPoints()) ? -1 : std::get<0>(totals[t]);
      };
      // Unranked teams follow by record number.
      auto key = [&](int32_t t) {
        return points(t) < 0 ? std::make_pair(-1, 0)
                             : std::make_pair(points(t), std::get<1>(totals[t]));
      };
      std::stable_sort(order.begin(), order.end(),
                       [&](int32_t x, int32_t y) { return key(x) > key(y); });
      EXPECT_EQ(list, order) << what << " class " << klass;
      int place = 0;
      for (size_t i = 0; i < order.size(); ++i) {
        if (points(order[i]) < 0) {
          EXPECT_EQ(StoredTeam(order[i]).Plats(), kPlaceUnranked) << what;
          continue;
        }
        if (i == 0 || points(order[i]) != points(order[i - 1]) ||
            std::get<1>(totals[order[i]]) != std::get<1>(totals[order[i - 1]]))
          place = static_cast<int>(i) + 1;
        EXPECT_EQ(StoredTeam(order[i]).Plats(), place) << what;
      }
    }
  }
};

TEST_F(Sequence, ThousandsOfOperationsKeepEverythingInStep) {
  int moved = 0;
  for (int step = 1; step <= 3000; ++step) {
    const int op = Pick(100);
    std::string what;
    if (op < 45) {
      what = "result";
      EnterResult(0);
    } else if (op < 52) {
      what = "removed";
      EnterResult(1);
    } else if (op < 60) {
      what = "half";
      EnterResult(2);
    } else if (op < 74) {
      what = "move right";
      Move(0);
    } else if (op < 88) {
      what = "move left";
      Move(1);
    } else if (op < 92) {
      what = "reopen";
      EXPECT_TRUE(db.CloseCompetition());
      db.SelectCompetition(1);
      ASSERT_TRUE(db.CompetitionOpen());
    } else if (op < 96) {
      what = "team edited";
      EditTeam();
    } else {
      what = "slot swapped";
      SwapInRegister();
    }
    if (what.rfind("move", 0) == 0) ++moved;
    what = "step " + std::to_string(step) + " (" + what + ")";
    ASSERT_NO_FATAL_FAILURE(ExpectChecked(what));
    ExpectSlotsAsModelled(what);
    if (step % 10 == 0) ExpectStandings(what);
    if (HasFailure()) return;
  }
  EXPECT_GT(moved, 450);
}

}  // namespace
}  // namespace ligora::test
