/*
 * Places a giro record's fields on a pre-printed form and prints forms through a LabelPrinter.
 * LayoutOf holds one fixed table row per GiroKind. DrawGiroForm looks each field up with PlaceOf,
 * shifts it by the label place, and draws it either as one rectangle or as boxes spread right to
 * left by CharBoxes. GiroSheet keeps the footprints of the forms on the current sheet, so
 * PrintClear can start a fresh sheet before a form whose message lines would overlap them.
 * PrintGiroCopies runs a whole job of identical forms.
 */
#include "forms/GiroLayout.h"

#include <algorithm>
#include <array>

#include "print/PageGeometry.h"

namespace ligora::forms {
namespace {

using F = FieldForm;

// The entries are indexed by GiroField's value, so their order must match that enum.
struct KindLayout {
  // In the order of GiroField.
  std::array<FieldPlace, 7> fields;
};

// Form None: the field is not printed on that kind.
constexpr FieldPlace None{};

const KindLayout& LayoutOf(GiroKind kind) {
  // Rows are indexed by GiroKind's value, so they must stay in the enum's order, plusgiro first.
  static const KindLayout kLayouts[] = {
      // plusgiro
      {{{{F::Rect, {150, 140, 1050, 610}},
         {F::Rect, {1100, 360, 1800, 580}},
         {F::Rect, {1100, 100, 1470, 150}},
         {F::Rect, {1100, 185, 1650, 325}},
         {F::Rect, {1100, 625, 1920, 680}},
         {F::PlusBoxes, {1135, 780, 1190, 830}},
         None}}},
      // postgiro
      {{{{F::Rect, {190, 260, 1090, 580}},
         {F::Rect, {1170, 360, 2050, 580}},
         {F::PostBoxes, {1785, 140, 1835, 220}},
         {F::Rect, {1170, 255, 2050, 335}},
         {F::Rect, {150, 700, 800, 755}},
         {F::PostBoxes, {1855, 670, 1910, 750}},
         {F::PostBoxes, {1040, 140, 1090, 220}}}}},
      // postgiro1
      {{{{F::Rect, {200, 110, 1100, 750}},
         {F::Rect, {1150, 360, 1930, 580}},
         {F::Rect, {1150, 110, 1600, 160}},
         {F::Rect, {1150, 190, 1700, 320}},
         {F::Rect, {1150, 615, 1930, 670}},
         {F::RightRect, {1150, 700, 1500, 750}},
         None}}},
      // bankgiro
      {{{{F::Rect, {110, 90, 2040, 370}},
         {F::Rect, {110, 420, 1110, 600}},
         {F::Rect, {1180, 670, 1620, 725}},
         {F::Rect, {1150, 420, 2000, 600}},
         {F::Rect, {110, 670, 550, 725}},
         {F::RightRect, {620, 670, 1100, 725}},
         None}}},
      // bankgiro1
      {{{{F::Rect, {200, 80, 2050, 490}},
         {F::Rect, {200, 540, 1100, 760}},
         {F::Rect, {1140, 570, 1410, 650}},
         {F::Rect, {1420, 570, 2020, 650}},
         {F::Rect, {200, 800, 540, 850}},
         {F::RightRect, {1670, 430, 2030, 485}},
         None}}},
  };
  const auto k = static_cast<size_t>(kind);
  // A value past the table reads the bankgiro row rather than beyond the array.
  return kLayouts[k < std::size(kLayouts) ? k : static_cast<size_t>(GiroKind::bankgiro)];
}

// One box step to the left: round((edge * 10 - tenthsStep) / 10) for both edges.
LabelRect StepLeft(const LabelRect& r, int tenthsStep) {
  // Plusgiro step 363 moves edges 1135 and 1190 to 1098.7 and 1153.7, which round to 1099 and
  // 1154. Postgiro step 635 moves 1855 and 1910 to 1791.5 and 1846.5, which round half to even to
  // 1792 and 1846.
  auto edge = [tenthsStep](int32_t x) {
    return print::RoundHalfEven((x * 10.0 - tenthsStep) / 10.0);
  };
  return {edge(r.left), r.top, edge(r.right), r.bottom};
}

}  // namespace

FieldPlace PlaceOf(GiroKind kind, GiroField field) {
  return LayoutOf(kind).fields[static_cast<size_t>(field)];
}

std::string BoxAmount(std::string_view amount) {
  std::string out(amount);
  // Only a missing point adds ".00": "120" becomes "120.00", while "12.5" stays as it is.
  if (out.find('.') == std::string::npos) out += ".00";
  return out;
}

std::vector<CharBox> CharBoxes(std::string_view text, const LabelRect& rightmost, FieldForm form,
                               bool amount) {
  const bool post = form == FieldForm::PostBoxes;
  const int step = post ? 635 : 363;
  const int gap = post ? 7 : 4;
  std::vector<CharBox> out;
  LabelRect box = rightmost;
  int drawn = 0;
  // Walks the text backwards because the layout gives the rightmost box. An empty text gives no
  // boxes.
  for (size_t i = text.size(); i-- > 0;) {
    const char c = text[i];
    // A postgiro amount's point gets no box, moves only 34 left, and is not counted in drawn.
    if (amount && post && c == '.') {
      box = box.shifted(-34, 0);
      continue;
    }
    out.push_back({c, box});
    ++drawn;
    box = StepLeft(box, step);
    // For postgiro "12345.00" the point is skipped, so the extra gap follows the 3, which is the
    // fifth character drawn.
    if (amount && (drawn == 5 || drawn == 8)) box = box.shifted(-gap, 0);
  }
  return out;
}

void DrawGiroForm(LabelPrinter& p, const LabelRect& place, const TGiroRec& rec, GiroKind kind) {
  const std::pair<GiroField, std::string> fields[] = {
      {GiroField::gtxt, rec.gtxt()},           {GiroField::gadrtxt, rec.gadrtxt()},
      {GiroField::TillG, rec.TillG()},         {GiroField::Mottagare, rec.Mottagare()},
      {GiroField::EgetKonto, rec.EgetKonto()}, {GiroField::AttBetala, rec.AttBetala()},
      {GiroField::Referens, rec.Referens()},
  };
  for (const auto& [field, text] : fields) {
    const FieldPlace at = PlaceOf(kind, field);
    if (text.empty()) continue;
    const LabelRect r = at.rect.shifted(place.left, place.top);
    switch (at.form) {
      // Kinds without this field (Referens everywhere except postgiro) skip it even when it holds
      // text.
      case FieldForm::None:
        break;
      case FieldForm::Rect:
      case FieldForm::RightRect:
        p.DrawField(r, text, at.form == FieldForm::RightRect);
        break;
      case FieldForm::PostBoxes:
      case FieldForm::PlusBoxes: {
        // Only AttBetala gets the amount rules. The other boxed fields, TillG and Referens on
        // postgiro, get one character a box.
        const bool amount = field == GiroField::AttBetala;
        for (const CharBox& b : CharBoxes(amount ? BoxAmount(text) : text, r, at.form, amount))
          p.DrawField(b.rect, std::string(1, b.c));
        break;
      }
    }
  }
}

LabelRect GiroFootprint(GiroKind kind) {
  LabelRect out;
  bool first = true;
  // The union covers only the fields this kind prints. A boxed field counts by its rightmost box's
  // rectangle alone.
  for (const FieldPlace& f : LayoutOf(kind).fields) {
    if (f.form == FieldForm::None) continue;
    if (first) {
      out = f.rect;
      first = false;
      continue;
    }
    out = {std::min(out.left, f.rect.left), std::min(out.top, f.rect.top),
           std::max(out.right, f.rect.right), std::max(out.bottom, f.rect.bottom)};
  }
  return out;
}

namespace {
// The comparisons are strict, so rectangles that only share an edge do not overlap.
bool Overlap(const LabelRect& a, const LabelRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
}  // namespace

void GiroSheet::Print(const TGiroRec& rec) {
  const LabelRect footprint = GiroFootprint(kind_);
  p_.PrintLabel([&](LabelPrinter& lp, const LabelRect& place) {
    // Entries from other sheets are dropped when a form lands on a new sheet, so PrintClear
    // compares only against forms on the current sheet.
    std::erase_if(drawn_, [&](const Drawn& d) { return d.sheet != lp.sheet(); });
    drawn_.push_back({lp.sheet(), footprint.shifted(place.left, place.top)});
    DrawGiroForm(lp, place, rec, kind_);
  });
}

void GiroSheet::PrintClear(const TGiroRec& rec) {
  const LabelSlot next = p_.PeekNext();
  // The lines as they will be drawn, not the whole field: a form's message area is far larger.
  const LabelRect message = p_.FieldExtent(
      PlaceOf(kind_, GiroField::gtxt).rect.shifted(next.rect.left, next.rect.top), rec.gtxt());
  const bool onAForm = std::any_of(drawn_.begin(), drawn_.end(), [&](const Drawn& d) {
    return d.sheet == next.sheet && Overlap(d.area, message);
  });
  // After StartNewSheet, the Print below clears the old sheet's entries.
  if (onAForm || !p_.InsidePage(message)) p_.StartNewSheet();
  Print(rec);
}

bool OpenGiroJob(LabelPrinter& p, const std::string& title, const LabelJob& job,
                 QPagedPaintDevice* device, print::ReportProgress* progress) {
  return p.OpenLabels(title, job, device, progress);
}

void PrintGiroForm(LabelPrinter& p, GiroKind kind, const TGiroRec& rec) {
  p.PrintLabel(
      [&](LabelPrinter& lp, const LabelRect& place) { DrawGiroForm(lp, place, rec, kind); });
}

void CloseGiroJob(LabelPrinter& p) {
  p.CloseLabels();
}

bool IsGiroAborted(const LabelPrinter& p) {
  return p.IsAborted();
}

bool PrintGiroCopies(LabelHost& host, const TGiroRec& rec, GiroKind kind, int copies) {
  if (copies < 1) return false;
  // A null printer means the job did not open and nothing was printed.
  LabelPrinter* p = host.OpenLabels("giroblanketter");
  if (!p) return false;
  p->writer().ShowStatus(1, "utskrift av giroblanketter");
  // An abort stops the loop early, but the job is still closed and true is returned.
  for (int i = 1; i <= copies && !IsGiroAborted(*p); ++i) {
    p->writer().ShowCount(i, copies);
    PrintGiroForm(*p, kind, rec);
  }
  host.CloseLabels();
  return true;
}

}  // namespace ligora::forms
