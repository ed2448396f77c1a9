// Giro forms: the character boxes as numbers, the record's layout, and a printed form read
// back with pdftotext -bbox against the layout.
#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "FormsTestSupport.h"
#include "common/Cp1252.h"
#include "forms/GiroLayout.h"
#include "support/TempDir.h"

namespace ligora::forms {
namespace {

// (character, left, right) from the right; every box keeps its top and bottom.
using Boxes = std::vector<std::tuple<char, int, int>>;

Boxes Of(const std::vector<CharBox>& boxes) {
  Boxes out;
  for (const CharBox& b : boxes) out.emplace_back(b.c, b.rect.left, b.rect.right);
  return out;
}

TEST(GiroBoxes, PostgiroAndPlusgiroStepsPointsAndGaps) {
  const LabelRect postAmount = PlaceOf(GiroKind::postgiro, GiroField::AttBetala).rect;
  const LabelRect plusAmount = PlaceOf(GiroKind::plusgiro, GiroField::AttBetala).rect;
  const LabelRect postTill = PlaceOf(GiroKind::postgiro, GiroField::TillG).rect;
  struct Case {
    const char* what;
    std::string text;
    LabelRect rightmost;
    FieldForm form;
    bool amount;
    Boxes want;
  };
  const Case cases[] = {
      // 150.00: 0, 0, the point skips 34, then 0, 5, 1; steps of 63.5 rounded half to even.
      {"postgiro 150",
       BoxAmount("150"),
       postAmount,
       FieldForm::PostBoxes,
       true,
       {{'0', 1855, 1910},
        {'0', 1792, 1846},
        {'0', 1694, 1748},
        {'5', 1630, 1684},
        {'1', 1566, 1620}}},
      // After the fifth drawn character (the point does not count) 7 more.
      {"postgiro 123456",
       BoxAmount("123456"),
       postAmount,
       FieldForm::PostBoxes,
       true,
       {{'0', 1855, 1910},
        {'0', 1792, 1846},
        {'6', 1694, 1748},
        {'5', 1630, 1684},
        {'4', 1566, 1620},
        {'3', 1495, 1549},
        {'2', 1432, 1486},
        {'1', 1368, 1422}}},
      // Plusgiro: steps of 36.3 (36), the point drawn, 4 more after the 5th and 8th.
      {"plusgiro 1234567",
       BoxAmount("1234567"),
       plusAmount,
       FieldForm::PlusBoxes,
       true,
       {{'0', 1135, 1190},
        {'0', 1099, 1154},
        {'.', 1063, 1118},
        {'7', 1027, 1082},
        {'6', 991, 1046},
        {'5', 951, 1006},
        {'4', 915, 970},
        {'3', 879, 934},
        {'2', 839, 894},
        {'1', 803, 858}}},
      // A giro number is no amount: every character in a box, no gaps.
      {"postgiro number",
       "1.2-3",
       postTill,
       FieldForm::PostBoxes,
       false,
       {{'3', 1785, 1835},
        {'-', 1722, 1772},
        {'2', 1658, 1708},
        {'.', 1594, 1644},
        {'1', 1530, 1580}}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Of(CharBoxes(c.text, c.rightmost, c.form, c.amount)), c.want) << c.what;
  EXPECT_EQ(BoxAmount("12.5"), "12.5");
}

TEST(GiroRecord, FieldOffsetsAndKey) {
  TGiroRec r;
  static_assert(TGiroRec::kSize == 1708);
  static_assert(TEtikettRec::kSize == 248);
  r.setGtxt(std::string(2000, 'g'));  // cut to 1185 and terminated
  r.setTillG("123456-6");
  r.setMottagare("Tallby IF");
  r.setLnr("A2");
  r.setAttBetala("150");
  const unsigned char* b = r.data();
  EXPECT_EQ(b[4 + 1184], 'g');
  EXPECT_EQ(b[4 + 1185], 0);
  EXPECT_EQ(b[1507], 8);  // TillG length byte
  EXPECT_EQ(b[1508], '1');
  EXPECT_EQ(b[1569], 3);  // AttBetala
  EXPECT_EQ(b[1600], 9);  // Mottagare
  EXPECT_EQ(b[1662], 2);  // Lnr
  EXPECT_EQ(b[1663], 'A');
  EXPECT_EQ(r.key(), "Tallby IF_A2");
  EXPECT_EQ(TGiroRec::GiroKey(std::string(30, 'm'), "B"), std::string(30, 'm'));
  EXPECT_EQ(TGiroRec::GiroKey("Tallby IF", ""), "Tallby IF");
  TEtikettRec e;
  e.setEtk("Kalle Anka\r\nAndgatan 1");
  EXPECT_EQ(e.data()[4], 22);
  EXPECT_EQ(e.Name(), "Kalle Anka");
  EXPECT_EQ(GiroFileName(GiroKind::postgiro1), "giroP");
  EXPECT_EQ(GiroFileName(GiroKind::bankgiro1), "giroB");
}

// Half a millimetre, in tenths.
constexpr double kTolerance = 5;

TEST(GiroForm, APrintedPostgiroFormPutsEveryCharacterInItsBox) {
  ligora::test::TempDir dir;
  const std::string pdf = (dir / "postgiro.pdf").string();
  // The default setting "Giroblanketter": one form on a DL envelope in landscape.
  const LabelGeometry giro{25, 10, 1850, 1018, 1850, 1018, 1, 1};
  test::PdfLabels run(pdf, test::PdfJob(giro, 1, 27, 2));
  TGiroRec rec;
  rec.setTillG("4711");
  rec.setAttBetala("150");
  rec.setReferens("99");
  rec.setMottagare("Korpen");
  rec.setEgetKonto("5566");
  rec.setGtxt("Medlemsavgift\r\nHerrar");
  DeviceLabelHost host(run.labels, run.job, run.printer.get(), &run.progress);
  ASSERT_TRUE(PrintGiroCopies(host, rec, GiroKind::postgiro, 1));
  ASSERT_EQ(ligora::test::PdfPages(pdf), 1);
  const auto words = test::Words(pdf, 1);
  const LabelRect form = LabelPlace(giro, 1, 1);

  // Every box character is a word of its own, at its box's top left.
  std::vector<std::pair<std::string, LabelRect>> want;
  for (const CharBox& b :
       CharBoxes(BoxAmount("150"), PlaceOf(GiroKind::postgiro, GiroField::AttBetala).rect,
                 FieldForm::PostBoxes, true))
    want.emplace_back(std::string(1, b.c), b.rect);
  for (const CharBox& b : CharBoxes("4711", PlaceOf(GiroKind::postgiro, GiroField::TillG).rect,
                                    FieldForm::PostBoxes, false))
    want.emplace_back(std::string(1, b.c), b.rect);
  for (const char* field : {"Korpen", "5566", "Medlemsavgift"}) {
    const GiroField f = std::string(field) == "Korpen" ? GiroField::Mottagare
                        : std::string(field) == "5566" ? GiroField::EgetKonto
                                                       : GiroField::gtxt;
    want.emplace_back(field, PlaceOf(GiroKind::postgiro, f).rect);
  }
  for (const auto& [text, rect] : want) {
    const LabelRect at = rect.shifted(form.left, form.top);
    bool found = false;
    for (const test::Word& w : words) {
      if (w.text != text || std::abs(w.left - at.left) > kTolerance) continue;
      EXPECT_NEAR(w.top, at.top, kTolerance) << text;
      found = true;
    }
    EXPECT_TRUE(found) << text << " at " << at.left << "," << at.top;
  }
  EXPECT_EQ(run.progress.status.front(),
            (std::pair<int, std::string>{1, "utskrift av giroblanketter"}));
}

TEST(GiroForm, RightAlignedAmountsEndAtTheirRectanglesRightEdge) {
  ligora::test::TempDir dir;
  const std::string pdf = (dir / "bankgiro.pdf").string();
  const LabelGeometry giro{25, 10, 1850, 1018, 1850, 1018, 1, 1};
  test::PdfLabels run(pdf, test::PdfJob(giro, 1, 27, 2));
  TGiroRec rec;
  rec.setAttBetala("2500");
  DeviceLabelHost host(run.labels, run.job, run.printer.get(), nullptr);
  ASSERT_TRUE(PrintGiroCopies(host, rec, GiroKind::bankgiro, 2));
  ASSERT_EQ(ligora::test::PdfPages(pdf), 2);  // one form a sheet
  const LabelRect r = PlaceOf(GiroKind::bankgiro, GiroField::AttBetala).rect.shifted(25, 10);
  for (int page : {1, 2}) {
    const auto amount = test::WordsNamed(test::Words(pdf, page), "2500");
    ASSERT_EQ(amount.size(), 1u);
    EXPECT_NEAR(amount[0].right, r.right, kTolerance);
    EXPECT_NEAR(amount[0].top, r.top, kTolerance);
  }
}

}  // namespace
}  // namespace ligora::forms
