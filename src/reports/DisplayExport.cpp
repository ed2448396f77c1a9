#include "reports/DisplayExport.h"

#include "common/Progress.h"
#include "reports/ClosingPictures.h"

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
  return {"", ""};
}

std::vector<PdfPicture> ClosingPicturesForPdf(const PrintSetting& setting) {
  std::vector<PdfPicture> out;
  for (int k = 0; k < 5; ++k) {
    const ClosingPicture& p = setting.pictures[static_cast<size_t>(k)];
    if (!p.active) continue;
    LoadedPicture pic = LoadClosingPicture(p.fileName, k);
    if (!pic.image.isNull()) out.push_back({k, std::move(pic.image), p.sizeDivisor});
  }
  return out;
}

namespace {

exchange::IxportEnv FrameworkEnv(DisplayExportEnv& env, Progress& progress,
                                 exchange::FileChooser* chooser) {
  return {env.fs ? *env.fs : store::RealFileSystem(),
          env.messages,
          progress,
          env.clock,
          chooser,
          env.creator};
}

// Writes the open main file, closes it, and for XML writes the stylesheet beside it.
bool WriteAndClose(const DisplayGrid& grid, ExportKind kind, exchange::IxportFile& file,
                   DisplayExportEnv& env, Progress& progress) {
  TimeStamp stamp;
  stamp.refresh(env.clock);
  const std::string now = stamp.dateTimeText(21);
  const std::string path = file.path();
  auto writeLines = [](exchange::IxportFile& f, const std::vector<std::string>& lines) {
    for (const std::string& l : lines)
      if (!f.WriteIxportLine(l)) break;
  };
  switch (kind) {
    case ExportKind::Html:
      writeLines(file, HtmlExportLines(grid, {env.programFolder, now}));
      break;
    case ExportKind::Xml:
      writeLines(file, XmlExportLines(grid, exchange::FileNameOf(XslFileName(path))));
      break;
    case ExportKind::Pdf: {
      PdfOptions o;
      o.creator = env.creator;
      o.stamp = now;
      o.creationDate = PdfDate(stamp.time());
      o.bold = env.setting.large.bold;
      o.italic = env.setting.large.italic;
      o.pictures = ClosingPicturesForPdf(env.setting);
      file.WriteIxportText(PdfExport(grid, o, env.pdfPages));
      break;
    }
  }
  if (!file.CloseIxportFile().ok) return false;
  if (kind == ExportKind::Xml) {
    // The stylesheet is written when its file can be; the XML file stands either way, and
    // its closing text stays in the status line unless the stylesheet failed.
    const std::string said = env.messages.myMsg();
    exchange::IxportFile xsl(FrameworkEnv(env, progress, nullptr));
    if (xsl.OpenIxportFileByName(exchange::kNoComment, exchange::Mode::Create, XslFileName(path),
                                 0)) {
      XslOptions o{env.programFolder, exchange::FileNameOf(path),
                   static_cast<int>(env.random.below(kBackgroundCount))};
      writeLines(xsl, XslExportLines(grid, o));
      if (xsl.CloseIxportFile().ok) env.messages.setMyMsg(said);
    }
  }
  return true;
}

}  // namespace

bool ExportDisplay(const DisplayGrid& grid, ExportKind kind, const std::string& path,
                   DisplayExportEnv& env) {
  Progress progress(env.messages);
  exchange::IxportFile file(FrameworkEnv(env, progress, nullptr));
  if (!file.OpenIxportFileByName(exchange::kNoComment, exchange::Mode::Create, path, 0))
    return false;
  return WriteAndClose(grid, kind, file, env, progress);
}

bool ExportDisplayByDialog(const DisplayGrid& grid, ExportKind kind, exchange::FileChooser& chooser,
                           std::string& folder, DisplayExportEnv& env) {
  Progress progress(env.messages);
  exchange::IxportFile file(FrameworkEnv(env, progress, &chooser));
  const ExportDialog d = ExportDialogOf(kind);
  if (!file.OpenIxportFile(exchange::kNoComment, exchange::Mode::Create, 0, d.filter, d.defaultExt,
                           folder))
    return false;
  return WriteAndClose(grid, kind, file, env, progress);
}

}  // namespace ligora::reports
