/*
 * Exports a display grid as HTML, XML or PDF through the import/export framework. ExportDisplay
 * opens the target by name and ExportDisplayByDialog through the framework's save dialog with the
 * filter of the kind. Both then hand the open file to WriteAndClose, which renders the grid as
 * that kind, closes the file and, for XML, writes the stylesheet next to it. The framework
 * environment is built fresh for each file from the shared DisplayExportEnv and a Progress on its
 * messages.
 */
#include "reports/DisplayExport.h"

#include "common/Progress.h"
#include "print/ClosingPictures.h"

namespace ligora::reports {

ExportDialog ExportDialogOf(ExportKind kind) {
  switch (kind) {
    case ExportKind::Html:
      return {"*.htm;*.html", "htm"};
    case ExportKind::Xml:
      return {"*.xml", "xml"};
    case ExportKind::Pdf:
      return {"*.pdf", "pdf"};
  }
  // Reached only for a value outside the enum; it gives an empty filter and no extension.
  return {"", ""};
}

std::vector<PdfPicture> ClosingPicturesForPdf(const print::PrintSetting& setting) {
  std::vector<PdfPicture> out;
  // Five picture slots are checked. A slot counts only when it is active and its file loads to a
  // non-null image, and it keeps its slot number k for the PDF.
  for (int k = 0; k < 5; ++k) {
    const print::ClosingPicture& p = setting.pictures[static_cast<size_t>(k)];
    if (!p.active) continue;
    print::LoadedPicture pic = print::LoadClosingPicture(p.fileName, k);
    if (!pic.image.isNull()) out.push_back({k, std::move(pic.image), p.sizeDivisor});
  }
  return out;
}

namespace {

textfile::IxportEnv FrameworkEnv(DisplayExportEnv& env, Progress& progress,
                                 textfile::FileChooser* chooser) {
  // With no file system given, the framework gets store::RealFileSystem().
  return {env.fs ? *env.fs : store::RealFileSystem(),
          env.messages,
          progress,
          env.clock,
          chooser,
          env.creator};
}

// Writes the open main file, closes it, and for XML writes the stylesheet beside it.
bool WriteAndClose(const DisplayGrid& grid, ExportKind kind, textfile::IxportFile& file,
                   DisplayExportEnv& env, Progress& progress) {
  TimeStamp stamp;
  // One time stamp serves the whole export, so the HTML text, the PDF stamp and the PDF creation
  // date agree.
  stamp.refresh(env.clock);
  const std::string now = stamp.dateTimeText(21);
  const std::string path = file.path();
  auto writeLines = [](textfile::IxportFile& f, const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
      if (!f.WriteIxportLine(l)) break;
  };
  switch (kind) {
    case ExportKind::Html:
      writeLines(file, HtmlExportLines(grid, {env.programFolder, now}));
      break;
    case ExportKind::Xml:
      // The XML points to its stylesheet by bare file name, which works because the stylesheet is
      // written in the same folder.
      writeLines(file, XmlExportLines(grid, textfile::FileNameOf(XslFileName(path))));
      break;
    case ExportKind::Pdf: {
      PdfOptions o;
      o.creator = env.creator;
      o.stamp = now;
      o.creationDate = PdfDate(stamp.time());
      o.bold = env.setting.large.bold;
      o.italic = env.setting.large.italic;
      o.pictures = ClosingPicturesForPdf(env.setting);
      // The PDF is written as one text block; pdfPages is the page state shared across the whole
      // program run.
      file.WriteIxportText(PdfExport(grid, o, env.pdfPages));
      break;
    }
  }
  // A failed close returns false before any stylesheet is tried.
  if (!file.CloseIxportFile().ok) return false;
  if (kind == ExportKind::Xml) {
    // The stylesheet is written when its file can be; the XML file stands either way, and
    // its closing text stays in the status line unless the stylesheet failed.
    const std::string said = env.messages.myMsg();
    textfile::IxportFile xsl(FrameworkEnv(env, progress, nullptr));
    if (xsl.OpenIxportFileByName(textfile::kNoComment, textfile::Mode::Create, XslFileName(path),
                                 0)) {
      XslOptions o{env.programFolder, textfile::FileNameOf(path),
                   static_cast<int>(env.random.below(kBackgroundCount))};
      writeLines(xsl, XslExportLines(grid, o));
      if (xsl.CloseIxportFile().ok) env.messages.setMyMsg(said);
    }
  }
  // True once the main file is closed, even when the stylesheet could not be opened or written.
  return true;
}

}  // namespace

bool ExportDisplay(const DisplayGrid& grid, ExportKind kind, const std::string& path,
                   DisplayExportEnv& env) {
  Progress progress(env.messages);
  textfile::IxportFile file(FrameworkEnv(env, progress, nullptr));
  // A target that cannot be opened writes nothing and returns false.
  if (!file.OpenIxportFileByName(textfile::kNoComment, textfile::Mode::Create, path, 0))
    return false;
  return WriteAndClose(grid, kind, file, env, progress);
}

bool ExportDisplayByDialog(const DisplayGrid& grid, ExportKind kind, textfile::FileChooser& chooser,
                           std::string& folder, DisplayExportEnv& env) {
  Progress progress(env.messages);
  textfile::IxportFile file(FrameworkEnv(env, progress, &chooser));
  const ExportDialog d = ExportDialogOf(kind);
  // A cancelled save dialog, or a file that cannot be opened, returns false with nothing written.
  if (!file.OpenIxportFile(textfile::kNoComment, textfile::Mode::Create, 0, d.filter, d.defaultExt,
                           folder))
    return false;
  return WriteAndClose(grid, kind, file, env, progress);
}

}  // namespace ligora::reports
