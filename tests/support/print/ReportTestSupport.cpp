/*
 * Gives report tests a GUI application, PDF printers and wrappers around the poppler and qpdf
 * command-line tools. Each Pdf reader starts a tool through RunTool, which allows it a minute to
 * start and a minute to finish, and parses its standard output as text. When the tool could not
 * run, the output is empty, so PdfPages gives -1 and PdfTitle an empty string. A global gtest
 * environment creates a QGuiApplication before the first test unless a Qt application already
 * exists.
 */
#include "support/print/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>

#include "print/PrinterSetup.h"

namespace ligora::test {
namespace {

// Fonts and painters need a GUI application; the core tests have none of their own.
class GuiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // When another application exists app_ stays empty, so TearDown then destroys nothing.
    if (!QCoreApplication::instance()) app_ = std::make_unique<QGuiApplication>(argc_, argv_);
  }
  void TearDown() override { app_.reset(); }

 private:
  // QGuiApplication keeps references to argc and argv, so they live in the environment alongside
  // the application; name_ gives argv[0] writable storage.
  int argc_ = 1;
  char name_[16] = "test_reports";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// The initializer runs before main, so the environment is registered before RUN_ALL_TESTS; gtest
// takes ownership of it.
[[maybe_unused]] const auto* const kGui = ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

}  // namespace

std::unique_ptr<QPrinter> PdfPrinter(const std::string& path) {
  // The printer is prepared through PreparePrinter with the PDF printer name and quality 600, as a
  // user setting would be, and only then given the output path.
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  print::PrintSetting s;
  s.deviceName = print::kPdfPrinterName;
  s.printQuality = 600;
  print::PreparePrinter(*printer, s);
  printer->setOutputFileName(QString::fromStdString(path));
  return printer;
}

ToolResult RunTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  ToolResult r;
  // A missing tool fails the test that needs it; scripts/deps installs every one.
  if (!p.waitForStarted(60000)) {
    ADD_FAILURE() << program.toStdString() << " did not start (missing? scripts/deps installs it)";
    return r;
  }
  if (!p.waitForFinished(60000)) {
    ADD_FAILURE() << program.toStdString() << " did not finish";
    return r;
  }
  // A crashed tool gives -1, apart from any real exit code.
  r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  r.out = QString::fromUtf8(p.readAllStandardOutput());
  r.err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

int PdfPages(const std::string& path) {
  ToolResult r = RunTool("pdfinfo", {QString::fromStdString(path)});
  // pdfinfo prints a line such as "Pages:    3", from which this takes 3.
  QRegularExpressionMatch m = QRegularExpression("Pages:\\s+(\\d+)").match(r.out);
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

std::string PdfTitle(const std::string& path) {
  ToolResult r = RunTool("pdfinfo", {QString::fromStdString(path)});
  QRegularExpressionMatch m =
      QRegularExpression("^Title:\\s+(.*)$", QRegularExpression::MultilineOption).match(r.out);
  return m.hasMatch() ? m.captured(1).trimmed().toStdString() : std::string();
}

std::vector<std::string> PdfPageLines(const std::string& path, int page) {
  // With -f and -l both set to page only that page is converted, and "-" sends the text to
  // standard output.
  ToolResult r = RunTool("pdftotext", {"-layout", "-f", QString::number(page), "-l",
                                       QString::number(page), QString::fromStdString(path), "-"});
  std::vector<std::string> lines;
  for (const QString& l : r.out.split('\n')) lines.push_back(l.toStdString());
  return lines;
}

std::vector<std::string> PdfPageLinesNormalised(const std::string& path, int page) {
  std::vector<std::string> out;
  for (const std::string& l : PdfPageLines(path, page)) {
    QString s = QString::fromStdString(l).simplified();
    // A line left holding only the page's form feed becomes empty here and is dropped.
    s.remove(QChar('\f'));
    if (!s.isEmpty()) out.push_back(s.toStdString());
  }
  return out;
}

bool QpdfAccepts(const std::string& path) {
  return RunTool("qpdf", {"--check", QString::fromStdString(path)}).exitCode == 0;
}

std::vector<PdfWord> PdfWords(const std::string& path, int page) {
  ToolResult r = RunTool("pdftotext", {"-bbox", "-f", QString::number(page), "-l",
                                       QString::number(page), QString::fromStdString(path), "-"});
  std::vector<PdfWord> words;
  // Each word element of pdftotext -bbox output; the dot stops at a line end, so one match covers
  // one word line, and the fifth group is its escaped text.
  static const QRegularExpression word(
      "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
      "yMax=\"([\\d.]+)\">(.*)</word>");
  auto it = word.globalMatch(r.out);
  while (it.hasNext()) {
    auto m = it.next();
    QString text = m.captured(5);
    // &amp; is replaced last, so an escaped "&amp;lt;" turns into "&lt;" and not "<".
    text.replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(),
                     m.captured(4).toDouble(), text.toStdString()});
  }
  return words;
}

std::vector<PdfImage> PdfImages(const std::string& path) {
  ToolResult r = RunTool("pdfimages", {"-list", QString::fromStdString(path)});
  std::vector<PdfImage> images;
  const QStringList lines = r.out.split('\n');
  // The third column of pdfimages -list is the type, the fourth and fifth width and height; rows
  // of any other type, such as soft masks, are skipped.
  for (int i = 2; i < lines.size(); ++i) {  // two header lines
    const QStringList f = lines[i].simplified().split(' ');
    if (f.size() > 4 && f[2] == "image") images.push_back({f[3].toInt(), f[4].toInt()});
  }
  return images;
}

}  // namespace ligora::test
