/*
 * Tests how closing pictures are placed at the end of a printed report and how their files are
 * loaded. The geometry tests call PlaceClosingPicture directly with a PictureCursor over a
 * PageGeometry and trace the rectangles it returns, row by row, from the right edge of a column
 * upwards. The report tests drive a ReportWriter into a PDF printer, then read back the embedded
 * images, the progress status lines and the writer's message. The last test checks that each of
 * the five slots has a built-in picture to fall back on.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <fstream>

#include "common/TextUtils.h"
#include "print/ClosingPictures.h"
#include "print/ReportWriter.h"
#include "support/ScriptedUserPort.h"
#include "support/TempDir.h"
#include "support/print/ReportTestSupport.h"

namespace ligora::print {
namespace {

// A page of n columns, each 1000 pixels wide, starting at x 100 with a gap of 50.
print::PageGeometry Columns(int n) {
  print::PageGeometry g;
  g.left = 100;
  g.columns = n;
  g.columnWidth = 1000;
  g.gap = 50;
  return g;
}

TEST(ClosingPictures, FillRowsRightToLeftThenStackUpwards) {
  // Divisor 4 in a 1000 pixel column: (1000 - 8) div 4 = 248 wide; 320 x 240 keeps 4:3.
  const print::PageGeometry g = Columns(1);
  // The cursor starts at the right edge of the column, x 1100, with an empty row and the bottom at
  // 5000.
  print::PictureCursor pc{g.left + g.columnWidth, 0, 5000};
  struct Expect {
    int x, y;
  } expected[] = {
      {850, 5000 - 186 - 2}, {600, 5000 - 186 - 2},       {350, 5000 - 186 - 2},
      {100, 5000 - 186 - 2}, {850, 5000 - 188 - 186 - 2},  // the row is full: a new row above it
  };
  for (const auto& e : expected) {
    // Column 1, pen at y 0, divisor 4, a 320 by 240 picture.
    auto r = print::PlaceClosingPicture(pc, g, 1, 0, 4, 320, 240);
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, QRect(e.x, e.y, 248, 186));
  }
}

TEST(ClosingPictures, SkipsAPictureThatWouldCoverText) {
  const print::PageGeometry g = Columns(2);
  print::PictureCursor pc{g.left + g.columnWidth, 0, 5000};
  // A tall picture reaching above the last printed line (pen y 4500) is skipped, in every
  // column, and leaves the cursor where it was.
  EXPECT_FALSE(print::PlaceClosingPicture(pc, g, 1, 4500, 2, 100, 200));
  EXPECT_EQ(pc.cursor, 1100);
  EXPECT_EQ(pc.rowHeight, 0);
  EXPECT_EQ(pc.bottom, 5000);
  // A flat one fits below the line.
  auto r = print::PlaceClosingPicture(pc, g, 1, 4500, 2, 400, 100);
  ASSERT_TRUE(r);
  // 400 by 100 at 498 wide is 124 tall, so it sits at y 4874, below the line.
  EXPECT_EQ(*r, QRect(1100 - 498 - 2, 5000 - 124 - 2, 498, 124));
  // Placed from the current column: column 2 is offset by one column width.
  print::PictureCursor pc2{g.left + g.columnWidth, 0, 5000};
  auto r2 = print::PlaceClosingPicture(pc2, g, 2, 0, 2, 400, 100);
  ASSERT_TRUE(r2);
  EXPECT_EQ(r2->x(), 1000 + 1100 - 498 - 2);
  // Nothing to scale.
  EXPECT_FALSE(print::PlaceClosingPicture(pc2, g, 1, 0, 2, 0, 100));
}

// Messages report through the scripted port, and the fixed clock keeps the report's time the same
// on every run.
class ClosingPicturesReport : public ::testing::Test {
 protected:
  std::string file(const char* name) const { return (dir / name).string(); }

  test::TempDir dir;
  test::ScriptedUserPort port;
  Messages messages{port};
  FixedClock clock{{2024, 5, 1, 18, 30, 5, 3}};
  print::ReportWriter w{messages, clock};
  test::RecordingProgress progress;
};

TEST_F(ClosingPicturesReport, LoadsFilesByFormatAndFallsBackToBuiltIns) {
  ASSERT_TRUE(
      QImage(100, 50, QImage::Format_RGB32).save(QString::fromStdString(file("a.png")), "PNG"));
  QImage jpeg(80, 80, QImage::Format_RGB32);
  jpeg.fill(Qt::red);
  ASSERT_TRUE(jpeg.save(QString::fromStdString(file("b.JPG")), "JPEG"));
  ASSERT_TRUE(
      QImage(60, 30, QImage::Format_RGB32).save(QString::fromStdString(file("c.bmp")), "BMP"));
  // A .png file that holds no image data.
  std::ofstream(file("e.png")) << "no picture here";

  print::PrintSetting s = print::DefaultPrintSetting();
  const char* names[5] = {"a.png", "b.JPG", "c.bmp", "saknas.png", "e.png"};
  for (int k = 0; k < 5; ++k) s.pictures[k] = {file(names[k]), true, 9};
  const std::string path = file("bilder.pdf");
  auto printer = test::PdfPrinter(path);
  ASSERT_TRUE(w.OpenReport("Bilder", s, printer.get(), &progress));
  w.PrintLine("Bilder");
  w.PrintClosingPictures();
  w.CloseReport(false);

  ASSERT_TRUE(test::QpdfAccepts(path));
  auto images = test::PdfImages(path);
  // The missing file falls back to the built-in picture of its slot, 320 by 240, while the
  // unreadable file is dropped.
  ASSERT_EQ(images.size(), 4u);  // the broken file is left out
  const int sizes[4][2] = {{100, 50}, {80, 80}, {60, 30}, {320, 240}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(images[i].width, sizes[i][0]) << i;
    EXPECT_EQ(images[i].height, sizes[i][1]) << i;
  }
  std::vector<std::string> shown;
  for (auto& [line, text] : progress.status) {
    EXPECT_EQ(line, 5);
    shown.push_back(text);
  }
  const std::vector<std::string> want{file("a.png"), file("b.JPG"), file("c.bmp"), "PrBildres3",
                                      file("e.png")};
  EXPECT_EQ(shown, want);
  EXPECT_EQ(messages.myMsg(), "kan ej ladda filen \"" + file("e.png") + "\"");
}

TEST_F(ClosingPicturesReport, NoRoomLeftMeansNoPicture) {
  print::PrintSetting s = print::DefaultPrintSetting();
  s.pictures[0] = {"", true, 1};  // a whole column wide
  const std::string path = file("full.pdf");
  auto printer = test::PdfPrinter(path);
  ASSERT_TRUE(w.OpenReport("Full", s, printer.get()));
  // Prints lines while two more still fit, leaving the page too full for a column-wide picture.
  while (w.FitsLines(false, 2)) {
    w.ReserveLines("Full", 1);
    w.PrintLine("rad");
  }
  w.PrintClosingPictures();
  w.CloseReport(false);
  ASSERT_TRUE(test::QpdfAccepts(path));
  EXPECT_TRUE(test::PdfImages(path).empty());
}

TEST(ClosingPictures, BuiltInPicturesExistForEverySlot) {
  for (int k = 0; k < 5; ++k) {
    QImage img = print::BuiltinClosingPicture(k);
    EXPECT_FALSE(img.isNull());
    EXPECT_EQ(print::BuiltinClosingPictureName(k), "PrBildres" + std::to_string(k));
    // Not a blank sheet.
    EXPECT_NE(img.pixel(img.width() / 2, img.height() / 2), img.pixel(0, 0)) << k;
  }
}

}  // namespace
}  // namespace ligora::print
