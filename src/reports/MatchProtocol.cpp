/*
 * Prints match protocol sheets, one per match of each picked play time, all in one writer
 * document. A Sheet prints the competition heading, the play time, the match line and the team
 * line. Then come the layout's blocks of rows with member names, and a result block. While
 * printing, the Sheet records pen positions, and from them it finally draws the table lines over
 * the text. ShapeOf gives each layout its block and row counts, how many blocks carry names, and
 * four fractions of the column width; ProtocolColumns turns those fractions into character
 * columns.
 */
#include "reports/MatchProtocol.h"

#include <algorithm>
#include <cmath>

#include "common/Cp1252.h"
#include "common/TextUtils.h"
#include "print/PageGeometry.h"
#include "reports/LeagueBlocks.h"
#include "reports/LeagueData.h"

namespace ligora::reports {
namespace {

// The text printed in place of a team whose record is absent.
constexpr const char* kMissingTeam = "Felifilenkanejfinnaklubb";

// A team as the sheet names it: its number in double quotes, a blank, its name.
std::string TeamText(const LeagueData& d, const league::KVRec* t) {
  if (!t) return kMissingTeam;
  return "\"" + t->Snr() + "\" " + d.Shown(t->Klubb());
}

// Member r of a team: number in two digits, a blank, the name; "05 " for a nameless member.
std::string MemberText(const LeagueData& d, const league::KVRec* t, int r) {
  if (!t) return {};
  const league::TPerson p = t->Person(r);
  // IntToStrZ pads with zeros. So a nameless member gives just three characters, which member()
  // treats as empty.
  return IntToStrZ(p.nr, 2) + " " + d.Shown(p.adress.lines[0]);
}

// The pen x of a character column, as an offset from the current column's left edge.
int OffsetOf(const print::ReportWriter& w, int x) {
  // Pen positions are absolute, but MoveToX takes an offset from the current column's left edge.
  // This converts one to the other.
  return x - w.geometry().columnLeft(w.currentColumn());
}

class Sheet {
 public:
  Sheet(print::ReportWriter& w, const LeagueData& d, ProtocolLayout layout,
        const league::GameRec& g, const league::TMatchSlot& m)
      : w_(w),
        d_(d),
        layout_(layout),
        shape_(ShapeOf(layout)),
        g_(g),
        m_(m),
        home_(d.team(m.first)),
        away_(d.team(m.second)) {}

  bool Print(int i, int count, const print::PrintSetting& setting, QPagedPaintDevice* device,
             print::ReportProgress* progress) {
    const bool teamLayout = layout_ == ProtocolLayout::Team;
    const std::string title = teamLayout ? std::string("spelschema") : "protokoll " + g_.DateTid();
    if (!w_.OpenReport(title, setting, device, progress)) return false;
    w_.ShowCount(i, count);
    w_.ShowStatus(1, (teamLayout ? "spelprotokoll: " : "spelprotokoll ") + g_.DateTid());
    w_.PrintTitle("..spelprotokoll..");
    // The columns depend on CharsPerColumn, which is known only once the report is open, so they
    // are computed here rather than in the constructor.
    c_ = ProtocolColumns(layout_, w_.CharsPerColumn());
    chars_ = w_.CharsPerColumn();
    PrintCompetitionHeading(w_, d_);
    playTimeLines();
    matchLine();
    teamLine();
    const int page = w_.pageNumber();
    for (int b = 1; b <= shape_.blocks; ++b) block(b);
    resultBlock();
    // A table that a page break has cut in two gets no ruling: it would not match the text.
    if (w_.pageNumber() == page) rule();
    // A cancelled job skips the closing pictures but still closes the report.
    if (!w_.IsAborted()) w_.PrintClosingPictures();
    w_.CloseReport(false);
    return true;
  }

 private:
  void line(char font, const std::string& text) {
    w_.PushFont(font);
    w_.ReserveLines("", 1);
    w_.PrintLine(text);
    w_.PopFont();
  }

  void playTimeLines() {
    line('B', g_.DateTid());
    line(layout_ == ProtocolLayout::Club ? 'N' : 'B', g_.Chief());
  }

  void matchLine() {
    // When the home team exists, its class name and " Matchnr:" are put before the four-character
    // match number. Without a home team, only the number is printed.
    std::string text = IntToStrS(m_.nr, 4);
    if (home_) {
      const league::KlassRec* k = d_.klass(home_->ClassNdx());
      text = (k ? k->Bet() : std::string()) + " Matchnr:" + text;
    }
    line('B', text);
  }

  void teamLine() {
    // This pass in 'N' prints nothing. It tabs to 1, c_[0], c_[1], c_[2] + 1 and the last
    // character, and records the pen x at each. These five x values become the table's vertical
    // lines.
    w_.PushFont('N');
    w_.TabTo(1);
    x_[0] = w_.pen().x();
    w_.TabTo(c_[0]);
    x_[1] = w_.pen().x();
    w_.TabTo(c_[1]);
    x_[2] = w_.pen().x();
    w_.TabTo(c_[2] + 1);
    x_[3] = w_.pen().x();
    w_.TabTo(chars_);
    x_[4] = w_.pen().x();
    w_.PopFont();
    w_.PushFont(layout_ == ProtocolLayout::Club ? 'B' : 'N');
    w_.ReserveLines("", 1);
    // The team names start one blank past the second and third vertical lines, and " Delresultat"
    // starts past the fourth.
    w_.MoveToX(OffsetOf(w_, x_[1]));
    w_.PrintText(" " + TeamText(d_, home_));
    w_.MoveToX(OffsetOf(w_, x_[2]));
    w_.PrintText(" " + TeamText(d_, away_));
    w_.PushFont('N');
    w_.MoveToX(OffsetOf(w_, x_[3]));
    w_.PrintText(" Delresultat");
    w_.PopFont();
    w_.PrintLine();
    w_.PopFont();
    // top_ is the pen's y after the team line, where the table's top edge is drawn.
    top_ = w_.pen().y();
    w_.RuleLine(print::ReportWriter::Rule::SpaceOnly);
  }

  void textAt(int column, const std::string& text) {
    w_.TabTo(column);
    w_.PrintText(text);
  }

  // A member in the column from `from` to `to`: left out when it has no name or the column is
  // too narrow for one, cut so it stays inside its column.
  void member(const league::KVRec* t, int r, int from, int to) {
    const std::string text = MemberText(d_, t, r);
    const int width = to - from;
    // Three characters or fewer means only the number and blank of a nameless member. A column of
    // three or fewer leaves no room. The text starts one character in and is cut to width - 1. For
    // example, a column from 10 to 30 prints at most 19 characters from tab 11.
    if (text.size() <= 3 || width <= 3) return;
    textAt(from + 1, Cut(text, static_cast<size_t>(width - 1)));
  }

  void block(int b) {
    const int rows = shape_.rows;
    for (int r = 1; r <= rows; ++r) {
      w_.PushFont('N');
      w_.ReserveLines("", 1);
      switch (layout_) {
        case ProtocolLayout::Individual:
          // The block number and "--" go on the middle row. For example, 7 rows put them on row 3.
          if (r == rows / 2) {
            textAt(1, IntToStrS(b, 2));
            textAt(c_[3] - 1, "--");
          }
          break;
        case ProtocolLayout::Team:
          if (r == 16) {
            textAt(1, IntToStrS(b, 2));
            textAt(c_[3] - 1, "--");
          }
          break;
        case ProtocolLayout::Club: {
          // With 8 rows, n is 2. "--" goes on rows 2 and 6. " Dubbel" (block 1) or " Singel"
          // (blocks 2 and 3) goes on row 4. A divider y is recorded before row 5 prints, so the
          // partial-result column is split between rows 4 and 5.
          const int n = rows / 4;
          if (r == 2 * n && b <= 3) textAt(1, b == 1 ? " Dubbel" : " Singel");
          if (r == n || r == 3 * n) textAt(c_[3] - 1, "--");
          if (r == 2 * n + 1) dividers_.push_back(w_.pen().y());
          break;
        }
      }
      // Names appear only in the first namedBlocks blocks and only for rows up to kMaxPersons.
      // Home names go between c_[0] and c_[1], away names between c_[1] and c_[2].
      if (b <= shape_.namedBlocks && r <= league::kMaxPersons) {
        member(home_, r, c_[0], c_[1]);
        member(away_, r, c_[1], c_[2]);
      }
      w_.PrintLine();
      w_.PopFont();
    }
    // Each block's bottom y becomes a horizontal line across the whole table.
    blockBottoms_.push_back(w_.pen().y());
    w_.RuleLine(print::ReportWriter::Rule::SpaceOnly);
  }

  void resultBlock() {
    w_.PushFont('N');
    for (int r = 1; r <= 3; ++r) {
      w_.ReserveLines("", 1);
      if (r == 2) {
        // Only the middle of the three result rows carries text: "Resultat" past the second line,
        // and the score just before the fourth.
        textAt(c_[1] + 2, "Resultat");
        textAt(c_[3] - 4, ProtocolResult(m_.score1, m_.score2));
      }
      w_.PrintLine();
    }
    bottom_ = w_.pen().y();
    w_.PopFont();
  }

  void rule() {
    auto draw = [&](int x1, int y1, int x2, int y2) { w_.DrawLine({x1, y1}, {x2, y2}, 1); };
    const int lastBlock = blockBottoms_.empty() ? bottom_ : blockBottoms_.back();
    // These four lines box the whole width at the top and the partial-result column (x_[3] to
    // x_[4]) down to bottom_.
    draw(x_[0], top_, x_[4], top_);
    draw(x_[4], top_, x_[4], bottom_);
    draw(x_[4], bottom_, x_[3], bottom_);
    draw(x_[3], bottom_, x_[3], top_);
    for (int k : {2, 1, 0}) draw(x_[k], top_, x_[k], lastBlock);
    for (int y : blockBottoms_) draw(x_[0], y, x_[4], y);
    for (int y : dividers_) draw(x_[3], y, x_[4], y);
  }

  print::ReportWriter& w_;
  const LeagueData& d_;
  ProtocolLayout layout_;
  ProtocolShape shape_;
  const league::GameRec& g_;
  league::TMatchSlot m_;
  const league::KVRec* home_;
  const league::KVRec* away_;
  std::array<int, 4> c_{};
  int chars_ = 0;
  std::array<int, 5> x_{};
  int top_ = 0, bottom_ = 0;
  std::vector<int> blockBottoms_, dividers_;
};

}  // namespace

const char* ProtocolName(ProtocolLayout l) {
  switch (l) {
    case ProtocolLayout::Individual:
      return "protokoll-individuellt";
    case ProtocolLayout::Team:
      return "protokoll-lag";
    case ProtocolLayout::Club:
      return "protokoll-klubb";
  }
  return "";
}

std::optional<ProtocolLayout> ProtocolByName(const std::string& name) {
  for (ProtocolLayout l : {ProtocolLayout::Individual, ProtocolLayout::Team, ProtocolLayout::Club})
    if (name == ProtocolName(l)) return l;
  return std::nullopt;
}

ProtocolShape ShapeOf(ProtocolLayout l) {
  switch (l) {
    case ProtocolLayout::Individual:
      return {5, 7, 4, {0.06, 0.42, 0.78, 0.89}};
    case ProtocolLayout::Team:
      return {1, 32, 1, {0.06, 0.42, 0.78, 0.89}};
    case ProtocolLayout::Club:
      return {4, 8, 4, {0.12, 0.45, 0.78, 0.89}};
  }
  return {};
}

std::array<int, 4> ProtocolColumns(ProtocolLayout l, int chars) {
  const ProtocolShape s = ShapeOf(l);
  std::array<int, 4> c{};
  // For example, 80 characters per column with fractions 0.06, 0.42, 0.78, 0.89 give 4.8, 33.6,
  // 62.4 and 71.2, which round to columns 5, 34, 62 and 71.
  for (size_t k = 0; k < 4; ++k) c[k] = print::RoundHalfEven(chars * s.fractions[k]);
  return c;
}

std::string ProtocolResult(int16_t home, int16_t away) {
  // When either score is 9999 or more, only the dashes are printed. Otherwise each score is
  // printed in two characters around " -- ".
  if (home < 9999 && away < 9999) return IntToStrS(home, 2) + " -- " + IntToStrS(away, 2);
  return "   --";
}

std::vector<PickStep> ProtocolPickSteps() {
  // The caption is static so that the stored c_str pointer outlives the call.
  static const std::string times = ansi("Välj speltid(er)");
  return {{PickKind::Times, times.c_str(), true}};
}

bool PrintMatchProtocols(ProtocolLayout l, ReportContext& ctx, const std::vector<int32_t>& times,
                         print::ReportWriter& w, const print::PrintSetting& setting,
                         QPagedPaintDevice* device, print::ReportProgress* progress) {
  if (!ctx.db.CompetitionOpen() || !device) return false;
  // The competition is read once and serves every sheet.
  const LeagueData d = LeagueData::Load(ctx.db);
  w.BeginDocument(device);
  bool stop = false;
  for (size_t t = 0; t < times.size() && !stop; ++t) {
    const league::GameRec* g = d.game(times[t]);
    if (!g) continue;
    // The stored count is clamped, so G(i) is asked only for slots 1 to kMaxGamesPerTime, even
    // when the count is negative or too large.
    const int count = std::clamp<int>(g->gCount(), 0, league::kMaxGamesPerTime);
    for (int i = 1; i <= count && !stop; ++i) {
      const league::TMatchSlot m = g->G(i);
      Sheet sheet(w, d, l, *g, m);
      // A sheet that fails to open, or a cancelled job, sets stop. That ends both loops, so no
      // later play time is printed.
      stop = !sheet.Print(i, count, setting, device, progress) || w.IsAborted();
    }
  }
  // The result is only EndDocument's: a sheet that failed to open does not change it.
  return w.EndDocument();
}

}  // namespace ligora::reports
