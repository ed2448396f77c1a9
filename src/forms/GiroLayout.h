#pragma once
// The five giro form layouts: where each field of a TGiroRec goes on the pre-printed form, in
// tenths of a millimetre from the form's top left corner (the label place), y downwards.
//
//   field      plusgiro (0)        postgiro (1)          postgiro1 (2)     bankgiro (3) bankgiro1
//   (4) gtxt       150,140-1050,610    190,260-1090,580      200,110-1100,750  110,90-2040,370
//   200,80-2050,490 gadrtxt    1100,360-1800,580   1170,360-2050,580     1150,360-1930,580
//   110,420-1110,600  200,540-1100,760 TillG      1100,100-1470,150   boxes 1785,140-1835,220
//   1150,110-1600,160 1180,670-1620,725 1140,570-1410,650 Mottagare  1100,185-1650,325
//   1170,255-2050,335     1150,190-1700,320 1150,420-2000,600 1420,570-2020,650 EgetKonto
//   1100,625-1920,680   150,700-800,755       1150,615-1930,670 110,670-550,725   200,800-540,850
//   AttBetala  boxes 1135,780-1190,830  boxes 1855,670-1910,750  1150,700-1500,750 R
//   620,670-1100,725 R  1670,430-2030,485 R Referens   -                   boxes 1040,140-1090,220
//   -               -                 - (boxes: the rightmost character box; R: right-aligned)
//
// Character boxes take one character each, from the text's last character to its first, each
// box left of the previous one:
//   postgiro  step 63.5 (each edge: round((edge * 10 - 635) / 10), half to even); in an amount
//             a "." is not drawn and moves the box 34 only, and after the 5th and the 8th drawn
//             character the box moves 7 further;
//   plusgiro  step 36.3 (round((edge * 10 - 363) / 10)); every character is drawn, and after
//             the 5th and the 8th character of an amount the box moves 4 further.
// An amount written in boxes gets ".00" when it has no ".".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/FormRecords.h"
#include "forms/LabelLayout.h"
#include "forms/LabelPrinter.h"

namespace ligora::forms {

enum class GiroField { gtxt, gadrtxt, TillG, Mottagare, EgetKonto, AttBetala, Referens };

enum class FieldForm {
  None,       // not on this form
  Rect,       // left-aligned in its rectangle
  RightRect,  // right-aligned in its rectangle
  PostBoxes,  // character boxes, postgiro rule
  PlusBoxes,  // character boxes, plusgiro rule
};

struct FieldPlace {
  FieldForm form = FieldForm::None;
  LabelRect rect;  // boxes: the rightmost box
};

FieldPlace PlaceOf(GiroKind kind, GiroField field);

struct CharBox {
  char c;
  LabelRect rect;
  bool operator==(const CharBox&) const = default;
};
// The boxes of `text` from its last character to its first. amount: the "." and gap rules.
std::vector<CharBox> CharBoxes(std::string_view text, const LabelRect& rightmost, FieldForm form,
                               bool amount);
// ".00" appended when the amount has no ".".
std::string BoxAmount(std::string_view amount);

// Draws the form at `place` (the label place of the form).
void DrawGiroForm(LabelPrinter& p, const LabelRect& place, const TGiroRec& rec, GiroKind kind);

// The part of the form its fields take, relative to its place: the union of their rectangles
// (character boxes run left from the rightmost box, inside it).
LabelRect GiroFootprint(GiroKind kind);

// Forms printed one after another in a giro job, remembering where they lie on the current
// sheet. A label setting may hold several places a sheet, smaller than a form (a form's fields
// then reach into the next places): the count form that closes a fee-form run must still be
// read, so it is kept off the page edge and off the forms before it.
class GiroSheet {
 public:
  GiroSheet(LabelPrinter& p, GiroKind kind) : p_(p), kind_(kind) {}
  void Print(const TGiroRec& rec);
  // Starts a fresh sheet first when, at the next place, the lines of the message area would
  // leave the page or lie on a form printed before it on this sheet.
  void PrintClear(const TGiroRec& rec);

 private:
  struct Drawn {
    int sheet;
    LabelRect area;
  };
  LabelPrinter& p_;
  GiroKind kind_;
  std::vector<Drawn> drawn_;
};

// ---- Giro jobs: label jobs whose labels are forms.
bool OpenGiroJob(LabelPrinter& p, const std::string& title, const LabelJob& job,
                 QPagedPaintDevice* device, print::ReportProgress* progress = nullptr);
void PrintGiroForm(LabelPrinter& p, GiroKind kind, const TGiroRec& rec);
void CloseGiroJob(LabelPrinter& p);
bool IsGiroAborted(const LabelPrinter& p);

// The form dialog's "utskrift": `copies` forms of `rec` in a job "giroblanketter". False when
// nothing was printed (no copies, the job did not open).
bool PrintGiroCopies(LabelHost& host, const TGiroRec& rec, GiroKind kind, int copies);

}  // namespace ligora::forms
