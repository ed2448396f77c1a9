// The label printer on PDF files read back with pdftotext -bbox: where labels land, how their
// text is fitted, copies, sheets and picture labels.
#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

#include "FormsTestSupport.h"
#include "common/Cp1252.h"
#include "support/TempDir.h"

namespace ligora::forms {
namespace {

using test::PdfJob;
using test::PdfLabels;
using test::Words;
using test::WordsNamed;

const LabelGeometry kLaser2x8{-30, -10, 900, 300, 1060, 356, 2, 8};

// Half a millimetre, in tenths.
constexpr double kTolerance = 5;

// Place (r, c) of kLaser2x8 spans left 50 + 1060·(c−1) to 950 + 1060·(c−1) and top 18 + 356·(r−1)
// to 318 + 356·(r−1); the pitch of 1060 leaves 160 beyond the width of 900, half of it on each
// side, so place (1,1) is centred at (500, 168).
TEST(LabelPrinter, CopiesFillConsecutivePlacesEachTextCentredInItsLabel) {
  ligora::test::TempDir dir;
  const std::string pdf = (dir / "labels.pdf").string();
  // Three copies of each label, so the two texts take six consecutive places in row order, the
  // second text's first copy following the first text's last.
  PdfLabels run(pdf, PdfJob(kLaser2x8, 3));
  ASSERT_TRUE(run.Open());
  run.labels.PrintTextLabel("AAA");
  run.labels.PrintTextLabel("BBB");
  run.labels.CloseLabels();
  ASSERT_EQ(ligora::test::PdfPages(pdf), 1);
  EXPECT_TRUE(ligora::test::QpdfAccepts(pdf));

  const auto words = Words(pdf, 1);
  const struct {
    const char* text;
    std::vector<std::pair<int, int>> places;  // (row, col)
  } want[] = {{"AAA", {{1, 1}, {1, 2}, {2, 1}}}, {"BBB", {{2, 2}, {3, 1}, {3, 2}}}};
  for (const auto& w : want) {
    const auto found = WordsNamed(words, w.text);
    ASSERT_EQ(found.size(), w.places.size()) << w.text;
    // found[i] is paired with places[i], so this relies on pdftotext giving a text's words in the
    // order the places were filled.
    for (size_t i = 0; i < found.size(); ++i) {
      const LabelRect r = LabelPlace(kLaser2x8, w.places[i].first, w.places[i].second);
      EXPECT_NEAR(found[i].cx(), (r.left + r.right) / 2.0, kTolerance) << w.text << i;
      EXPECT_NEAR(found[i].cy(), (r.top + r.bottom) / 2.0, kTolerance) << w.text << i;
    }
  }
  // labelCount counts every printed copy: 2 texts × 3 copies = 6.
  EXPECT_EQ(run.labels.labelCount(), 6);
  EXPECT_EQ(run.progress.status.back(), (std::pair<int, std::string>{3, "Antal :  6"}));
}

TEST(LabelPrinter, AFullSheetGoesOnTheNextPage) {
  ligora::test::TempDir dir;
  const std::string pdf = (dir / "sheets.pdf").string();
  // Two columns and two rows give four places a sheet, so L5 starts page 2. Pitch 1000 − width 900
  // centres the label at left 50, right 950 (centre 500); pitch 400 − height 300 gives top 50,
  // bottom 350 (centre 200).
  PdfLabels run(pdf, PdfJob({0, 0, 900, 300, 1000, 400, 2, 2}));
  ASSERT_TRUE(run.Open());
  for (const char* t : {"L1", "L2", "L3", "L4", "L5"}) run.labels.PrintTextLabel(t);
  run.labels.CloseLabels();
  ASSERT_EQ(ligora::test::PdfPages(pdf), 2);
  const auto second = Words(pdf, 2);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(second[0].text, "L5");
  EXPECT_NEAR(second[0].cx(), 500, kTolerance);  // place (1,1) again
  EXPECT_NEAR(second[0].cy(), 200, kTolerance);
  EXPECT_EQ(run.labels.sheet(), 2);
  EXPECT_EQ(run.progress.sheets.back(), "  2");
}

// The fonts tried are the job's large 16, medium 12 and small 10 points; a text goes to the first
// font it fits in.
TEST(LabelPrinter, TextsDropToSmallerFontsAndTheLastOneIsUsedEvenWhenTooLong) {
  ligora::test::TempDir dir;
  const std::string pdf = (dir / "fonts.pdf").string();
  PdfLabels run(pdf, PdfJob(kLaser2x8));
  ASSERT_TRUE(run.Open());
  std::string four;
  for (int i = 1; i <= 4; ++i) four += "Rad\r\n";
  run.labels.PrintTextLabel("Kort");        // large
  run.labels.PrintTextLabel(four + "Fem");  // 5 lines: too high for large (32 mm), fits medium
  // A word wider than any font can make it: half-size small, at the top left.
  run.labels.PrintTextLabel("Ord " + std::string(300, 'X'));
  run.labels.CloseLabels();
  const auto words = Words(pdf, 1);
  const auto large = WordsNamed(words, "Kort");
  const auto medium = WordsNamed(words, "Fem");
  const auto tiny = WordsNamed(words, "Ord");
  ASSERT_EQ(large.size(), 1u);
  ASSERT_EQ(medium.size(), 1u);
  ASSERT_EQ(tiny.size(), 1u);
  // Heights of the words follow the point sizes 16, 12 and 10 / 2.
  EXPECT_NEAR(medium[0].height() / large[0].height(), 12.0 / 16.0, 0.04);
  // The word that fits no font is drawn in small at half size, 10 / 2 = 5 points.
  EXPECT_NEAR(tiny[0].height() / large[0].height(), 5.0 / 16.0, 0.04);
  // One copy each, so the third label takes the third place, row 2, column 1.
  const LabelRect third = LabelPlace(kLaser2x8, 2, 1);
  EXPECT_NEAR(tiny[0].left, third.left, kTolerance);
  EXPECT_NEAR(tiny[0].top, third.top, kTolerance);
}

// Zero copies in the job makes Open prompt for a number; port.numbers scripts the answer.
TEST(LabelPrinter, CopiesAreAskedWhenTheSettingSaysNone) {
  ligora::test::TempDir dir;
  {
    PdfLabels run((dir / "asked.pdf").string(), PdfJob(kLaser2x8, 0));
    run.port.numbers = {2};
    ASSERT_TRUE(run.Open());
    EXPECT_EQ(run.labels.copies(), 2);
    ASSERT_EQ(run.port.prompts.size(), 1u);
    EXPECT_EQ(run.port.prompts[0], "Antal kopior:");
    run.labels.PrintTextLabel("X");
    run.labels.CloseLabels();
    EXPECT_EQ(WordsNamed(Words((dir / "asked.pdf").string(), 1), "X").size(), 2u);
  }
  // With no scripted number the prompt gets no answer, Open fails and the report writer is never
  // opened.
  PdfLabels cancelled((dir / "none.pdf").string(), PdfJob(kLaser2x8, 0));
  EXPECT_FALSE(cancelled.Open());  // no number given: nothing is printed
  EXPECT_FALSE(cancelled.writer.IsOpen());
}

// A text starting with "BITMAP" names a picture file; an existing file is drawn as one image, a
// missing one draws nothing but still uses a place.
TEST(LabelPrinter, PictureLabelsDrawTheirPictureOrNothing) {
  ligora::test::TempDir dir;
  QImage picture(40, 20, QImage::Format_RGB32);
  picture.fill(Qt::red);
  const std::string png = (dir / "bild.png").string();
  ASSERT_TRUE(picture.save(QString::fromStdString(png)));
  const std::string pdf = (dir / "picture.pdf").string();
  PdfLabels run(pdf, PdfJob(kLaser2x8));
  ASSERT_TRUE(run.Open());
  run.labels.PrintTextLabel("BITMAP" + png);
  run.labels.PrintTextLabel("BITMAP" + (dir / "saknas.png").string());
  run.labels.CloseLabels();
  EXPECT_EQ(ligora::test::PdfImages(pdf).size(), 1u);
  EXPECT_TRUE(Words(pdf, 1).empty());  // the file name is never printed as text
  EXPECT_EQ(run.labels.labelCount(), 2);
}

}  // namespace
}  // namespace ligora::forms
