#include "reports/DisplayExport.h"

#include "reports/ClosingPictures.h"
#include "reports/ExportFile.h"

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

bool ExportDisplay(const DisplayGrid& grid, ExportKind kind, const std::string& path,
                   DisplayExportEnv& env) {
  TimeStamp stamp;
  stamp.refresh(env.clock);
  const std::string now = stamp.dateTimeText(21);
  switch (kind) {
    case ExportKind::Html:
      return WriteExportLines(path, HtmlExportLines(grid, {env.programFolder, now}), env.messages);
    case ExportKind::Xml: {
      const std::string xsl = XslFileName(path);
      auto nameOf = [](const std::string& p) {
        const size_t slash = p.find_last_of('/');
        return slash == std::string::npos ? p : p.substr(slash + 1);
      };
      if (!WriteExportLines(path, XmlExportLines(grid, nameOf(xsl)), env.messages)) return false;
      XslOptions o{env.programFolder, nameOf(path),
                   static_cast<int>(env.random.below(kBackgroundCount))};
      // The stylesheet is written when its file can be; the XML file stands either way.
      const std::string said = env.messages.myMsg();
      if (WriteExportLines(xsl, XslExportLines(grid, o), env.messages)) env.messages.setMyMsg(said);
      return true;
    }
    case ExportKind::Pdf: {
      PdfOptions o;
      o.creator = env.creator;
      o.stamp = now;
      o.bold = env.setting.large.bold;
      o.italic = env.setting.large.italic;
      o.pictures = ClosingPicturesForPdf(env.setting);
      return WriteExportBytes(path, PdfExport(grid, o, env.pdfPages), env.messages);
    }
  }
  return false;
}

}  // namespace ligora::reports
