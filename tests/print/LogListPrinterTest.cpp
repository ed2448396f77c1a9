/*
 * Checks LogListPrinter, which prints log lines on paged devices that a factory makes from a
 * title. PdfFileJobs(base) writes the files base-1.pdf, base-2.pdf and so on. A full page ends its
 * job, and the next line opens a new one. StartLogList ends a running listing before it starts one
 * under the new title, and EndLogList closes the current job. When the factory gives no device,
 * lines are dropped and the factory is not asked again until EndLogList.
 */
#include <gtest/gtest.h>

#include <QPagedPaintDevice>
#include <filesystem>

#include "common/TextUtils.h"
#include "print/LogListPrinter.h"
#include "support/TempDir.h"
#include "support/print/ReportTestSupport.h"

namespace ligora::print {
namespace {

TEST(LogListPrinter, EveryFullPageIsAJobOfItsOwn) {
  test::TempDir dir;
  const std::string base = (dir / "logg").string();
  {
    print::LogListPrinter log(print::PdfFileJobs(base));
    // 130 lines fill two pages and start a third, and that third job stays open until EndLogList.
    for (int i = 1; i <= 130; ++i) log.LogListLine("Importerar lag " + IntToStrZ(i, 3));
    EXPECT_TRUE(log.running());
    log.EndLogList();
    EXPECT_FALSE(log.running());
    EXPECT_EQ(log.jobsStarted(), 3);
  }
  std::vector<int> lines;
  for (int job = 1; job <= 3; ++job) {
    const std::string path = base + "-" + std::to_string(job) + ".pdf";
    ASSERT_TRUE(test::QpdfAccepts(path)) << path;
    EXPECT_EQ(test::PdfPages(path), 1);
    // Only the first job carries the list's title; each later job is titled as a continuation.
    EXPECT_EQ(test::PdfTitle(path), job == 1 ? "logglista" : ". forts...");
    for (const auto& l : test::PdfPageLinesNormalised(path, 1)) {
      ASSERT_EQ(l.rfind("Importerar lag ", 0), 0u) << l;
      // 15 is the length of "Importerar lag ", so the substring is just the line number.
      lines.push_back(std::stoi(l.substr(15)));
    }
  }
  // Ending after a partly filled page must not leave an empty fourth job behind.
  EXPECT_FALSE(std::filesystem::exists(base + "-4.pdf"));
  ASSERT_EQ(lines.size(), 130u);
  // Reading the three files in order gives 1..130, so no line was lost or doubled at a job break.
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], static_cast<int>(i) + 1);
}

TEST(LogListPrinter, StartedListingKeepsItsTitle) {
  test::TempDir dir;
  const std::string base = (dir / "export").string();
  print::LogListPrinter log(print::PdfFileJobs(base));
  log.StartLogList("Export av lag");
  log.LogListLine("rad 1");
  // The second title does not rename the running listing, which keeps "Export av lag".
  log.StartLogList("Export av speltider");  // ends the first
  log.LogListLine("rad 2");
  log.EndLogList();
  EXPECT_EQ(test::PdfTitle(base + "-1.pdf"), "Export av lag");
  EXPECT_EQ(test::PdfTitle(base + "-2.pdf"), "Export av speltider");
  EXPECT_EQ(test::PdfPageLinesNormalised(base + "-2.pdf", 1), std::vector<std::string>{"rad 2"});
}

TEST(LogListPrinter, WithoutAPrinterLinesAreDropped) {
  int asked = 0;
  print::LogListPrinter log([&](const std::string&) -> std::unique_ptr<QPagedPaintDevice> {
    ++asked;
    return nullptr;
  });
  log.LogListLine("ett");
  log.LogListLine("två");
  EXPECT_FALSE(log.running());
  // The failed request is remembered, so the second line drops silently without asking again;
  // EndLogList clears that, and "tre" asks once more.
  EXPECT_EQ(asked, 1);  // not once per line
  log.EndLogList();
  log.LogListLine("tre");
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(log.jobsStarted(), 0);
}

}  // namespace
}  // namespace ligora::print
