#pragma once
// The play-time register on an open competition: classes HERRAR (teams ALFA, BETA, GAMMA,
// EPSILON) and DAMER (team DELTA), and helpers that edit play times through the register.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "common/Cp1252.h"
#include "registers/Encounters.h"
#include "registers/GameRegister.h"
#include "registers/LeagueFixture.h"

namespace ligora::registers::test {

struct ScriptedGameEditor : GameEditor {
  int Run(GameEdit& edit) override {
    ++runs;
    if (!script) {
      edit.Cancel();
      return 2;
    }
    return script(edit);
  }
  std::function<int(GameEdit&)> script;
  int runs = 0;
};

// (row, home team, away team); 0 for no team.
using SlotTeams = std::vector<std::tuple<int, int32_t, int32_t>>;

struct GameFixture : LeagueFixture {
  ScriptedGameEditor editor;
  GameRegister reg{db, env.messages, &editor};
  int32_t herr = 0, dam = 0;
  int32_t alfa = 0, beta = 0, gamma = 0, epsilon = 0, delta = 0;
  std::string error;  // the edit form's last refusal (UTF-8)

  void SetUp() override {
    LeagueFixture::SetUp();
    herr = env.addClass("HERRAR");
    dam = env.addClass("DAMER");
    alfa = env.addTeam(herr, "ALFA");
    beta = env.addTeam(herr, "BETA");
    gamma = env.addTeam(herr, "GAMMA");
    delta = env.addTeam(dam, "DELTA");
    epsilon = env.addTeam(herr, "EPSILON");
    env.messages.clearMyMsg();
    reg.FillList();
  }

  static void Put(GameEdit& e, const SlotTeams& matches) {
    for (const auto& [row, home, away] : matches) {
      if (home) {
        EXPECT_TRUE(e.SetTeam(row, GameEdit::kHomeCol, home));
      }
      if (away) {
        EXPECT_TRUE(e.SetTeam(row, GameEdit::kAwayCol, away));
      }
    }
  }
  // Runs the edit form with `edits`; OK when they pass, else the form is cancelled.
  bool Run(bool add, const std::string& dateTid, const std::function<void(GameEdit&)>& edits) {
    bool ok = false;
    error.clear();
    editor.script = [&](GameEdit& e) {
      if (edits) edits(e);
      GameFields f = e.Fields();
      if (!dateTid.empty()) f.speltid = ansi(dateTid);
      ok = e.Ok(f);
      if (ok) return 1;
      error = cp1252ToUtf8(e.Error());
      e.Cancel();
      return 2;
    };
    if (add)
      reg.NewClick();
    else
      reg.ChangeClick();
    editor.script = nullptr;
    return ok;
  }
  bool Add(const std::string& dateTid, const SlotTeams& matches = {}) {
    return Run(true, dateTid, [&](GameEdit& e) { Put(e, matches); });
  }
  // Changes the play time listed as `dateTid`.
  bool Change(const std::string& dateTid, const std::function<void(GameEdit&)>& edits) {
    Select(dateTid);
    return Run(false, "", edits);
  }
  void Select(const std::string& dateTid) {
    for (int i = 0; i < reg.Count(); ++i) reg.SetSelected(i, false);
    const int row = Row(reg, dateTid);
    ASSERT_GE(row, 0) << dateTid;
    reg.SetSelected(row, true);
  }
  int32_t GameRecOf(const std::string& dateTid) {
    const int row = Row(reg, dateTid);
    return row < 0 ? 0 : reg.Lines()[static_cast<size_t>(row)].therec.rec;
  }
  league::GameRec StoredGame(int32_t n) {
    league::GameRec g;
    db.isam().GetRec(db.block(league::FileKind::Game), n, g.data());
    return g;
  }
  std::vector<league::TMatchSlot> Entries(int32_t team) {
    const league::KVRec t = StoredTeam(team);
    std::vector<league::TMatchSlot> out;
    for (int i = 1; i <= t.encounterCount(); ++i) out.push_back(t.Encounter(i));
    return out;
  }
  void SetEntries(int32_t team, const std::function<void(league::KVRec&)>& edit) {
    int32_t r = team;
    ASSERT_TRUE(db.FindKV(league::kByNumber, "", r));
    edit(db.kv());
    ASSERT_TRUE(db.UpdateKV());
  }
  // The result h-a in slot `row` of a play time, written the way result entry does it.
  void GiveResult(int32_t game, int row, int16_t h, int16_t a) {
    int32_t r = game;
    ASSERT_TRUE(db.FindGame(league::kByNumber, "", r));
    const league::GameRec before = db.game();
    league::TMatchSlot s = before.G(row);
    s.score1 = h;
    s.score2 = a;
    db.game().setG(row, s);
    EXPECT_TRUE(BringInStep(db, env.messages, before, db.game(), game).ok);
    ASSERT_TRUE(db.UpdateGame());
  }
  // The competition record as stored, the buffer left as it is.
  league::InfoRec StoredInfo() {
    league::InfoRec keep = db.info();
    EXPECT_NE(0, db.ReadCompetition(league::kByNumber, "", db.CurrentCompetition()));
    const league::InfoRec stored = db.info();
    db.info() = keep;
    return stored;
  }
  int16_t StoredInmCount() { return StoredInfo().inmCount(); }
};

}  // namespace ligora::registers::test
