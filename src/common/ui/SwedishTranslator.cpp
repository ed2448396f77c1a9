/*
 * Gives Qt's own texts Swedish words by looking each English source text up in one fixed table,
 * and answers every context the same way. The table is built once, on the first lookup. An unknown
 * text gets an empty result, which Qt takes as no translation, so the English source is shown.
 */
#include "common/ui/SwedishTranslator.h"

#include <QHash>

namespace ligora {
namespace {

// Keys are compared exactly, mnemonic ampersand included, so "Cancel" and "&Cancel" need entries
// of their own; several English words share one Swedish text, such as Cancel and Abort, both
// Avbryt. Keys that appear twice in the list, such as Close, Paper and Print all, carry the same
// text each time, so whichever entry the hash keeps gives the same answer.
const QHash<QString, QString>& dictionary() {
  // A function-local static is built on the first call, which C++ makes happen once even when
  // several threads call at once, and it lives until the program ends.
  static const QHash<QString, QString> d = {
      {"OK", "OK"}, {"&OK", "&OK"}, {"Cancel", "Avbryt"}, {"&Cancel", "&Avbryt"},
      {"Yes", "Ja"}, {"&Yes", "&Ja"}, {"No", "Nej"}, {"&No", "&Nej"},
      {"Yes to &All", "Ja till &alla"}, {"N&o to All", "N&ej till alla"},
      {"Abort", "Avbryt"}, {"&Abort", "&Avbryt"}, {"Retry", "Försök igen"},
      {"&Retry", "&Försök igen"}, {"Ignore", "Ignorera"}, {"&Ignore", "&Ignorera"},
      {"Close", "Stäng"}, {"&Close", "&Stäng"}, {"Save", "Spara"}, {"&Save", "&Spara"},
      {"Save All", "Spara alla"}, {"Open", "Öppna"}, {"&Open", "&Öppna"}, {"Apply", "Verkställ"},
      {"Reset", "Återställ"}, {"Restore Defaults", "Återställ standardvärden"},
      {"Help", "Hjälp"}, {"Discard", "Ignorera"}, {"Don't Save", "Spara inte"},
      {"Close without Saving", "Stäng utan att spara"},
      // File dialog.
      {"Look in:", "Leta i:"}, {"File name:", "Filnamn:"}, {"File &name:", "Fil&namn:"},
      {"Files of type:", "Filformat:"}, {"Directory:", "Mapp:"}, {"Directories", "Mappar"},
      {"All Files (*)", "Alla filer (*)"}, {"Back", "Bakåt"}, {"Forward", "Framåt"},
      {"Parent Directory", "Överordnad mapp"}, {"Create New Folder", "Skapa ny mapp"},
      {"List View", "Listvy"}, {"Detail View", "Detaljvy"}, {"New Folder", "Ny mapp"},
      {"Name", "Namn"}, {"Size", "Storlek"}, {"Type", "Typ"}, {"Date Modified", "Ändrad"},
      {"&Choose", "&Välj"}, {"Choose", "Välj"}, {"Find Directory", "Välj mapp"},
      {"Computer", "Dator"}, {"&Delete", "&Ta bort"}, {"&Rename", "&Byt namn"},
      {"Show &hidden files", "Visa &dolda filer"}, {"&New Folder", "&Ny mapp"},
      {"Save As", "Spara som"},
      // Font dialog.
      {"Select Font", "Välj teckensnitt"}, {"&Font", "&Teckensnitt"},
      {"Font st&yle", "Teckenst&il"}, {"&Size", "&Storlek"}, {"Effects", "Effekter"},
      {"Stri&keout", "&Genomstruken"}, {"&Underline", "&Understruken"}, {"Sample", "Exempel"},
      {"Wr&iting System", "Skr&iftsystem"}, {"Bold", "Fet"}, {"Italic", "Kursiv"},
      {"Normal", "Normal"}, {"Regular", "Normal"}, {"Bold Italic", "Fet kursiv"},
      // Print dialogs.
      {"Print", "Skriv ut"}, {"&Print", "&Skriv ut"}, {"Printer", "Skrivare"},
      {"&Name:", "&Namn:"}, {"P&roperties", "&Egenskaper"}, {"Location:", "Plats:"},
      {"Output &file:", "Utdata&fil:"}, {"Print range", "Utskriftsområde"},
      {"Print all", "Skriv ut allt"}, {"Pages from", "Sidor från"}, {"to", "till"},
      {"Copies", "Kopior"}, {"Copies:", "Kopior:"}, {"Collate", "Sortera"},
      {"Reverse", "Omvänd"}, {"Options", "Alternativ"}, {"Orientation", "Orientering"},
      {"Portrait", "Stående"}, {"Landscape", "Liggande"}, {"Paper", "Papper"},
      {"Page size:", "Sidstorlek:"}, {"Margins", "Marginaler"}, {"Page Setup", "Utskriftsformat"},
      {"Print Preview", "Förhandsgranska"}, {"Print to File (PDF)", "PDF-fil"},
      {"Next page", "Nästa sida"}, {"Previous page", "Föregående sida"},
      {"First page", "Första sidan"}, {"Last page", "Sista sidan"}, {"Fit width", "Anpassa bredd"},
      {"Fit page", "Anpassa sida"}, {"Zoom in", "Zooma in"}, {"Zoom out", "Zooma ut"},
      {"Page setup", "Utskriftsformat"}, {"Close", "Stäng"},
      {"Color Mode", "Färgläge"}, {"Color", "Färg"}, {"Grayscale", "Gråskala"},
      {"Double Sided Printing", "Dubbelsidig utskrift"}, {"Duplex Printing", "Dubbelsidig utskrift"},
      {"Long side", "Långsida"}, {"Short side", "Kortsida"}, {"Long side binding", "Bindning långsida"},
      {"Short side binding", "Bindning kortsida"}, {"None", "Ingen"},
      {"Printer Properties", "Skrivaregenskaper"}, {"Paper source:", "Papperskälla:"},
      {"Reverse landscape", "Omvänd liggande"}, {"Reverse portrait", "Omvänd stående"},
      {"All Pages", "Alla sidor"}, {"Odd Pages", "Udda sidor"}, {"Even Pages", "Jämna sidor"},
      {"Pages", "Sidor"}, {"Current Page", "Aktuell sida"}, {"Selection", "Markering"},
      {"Local file", "Lokal fil"}, {"Write PDF file", "Skriv PDF-fil"},
      {"Print to File (Postscript)", "Skriv till fil (Postscript)"},
      {"top margin", "övre marginal"}, {"left margin", "vänstermarginal"},
      {"right margin", "högermarginal"}, {"bottom margin", "nedre marginal"},
      {"Width:", "Bredd:"}, {"Height:", "Höjd:"}, {"Paper", "Papper"}, {"Custom", "Anpassad"},
      {"&Options >>", "&Alternativ >>"}, {"&Options <<", "&Alternativ <<"},
      {"Pages per sheet:", "Sidor per ark:"}, {"Page order:", "Sidordning:"},
      {"Page Set&up...", "Utskrifts&format..."}, {"Print all", "Skriv ut allt"},
      // Line edits and text edits.
      {"&Undo", "&Ångra"}, {"&Redo", "&Gör om"}, {"Cu&t", "Klipp &ut"}, {"&Copy", "&Kopiera"},
      {"&Paste", "Klistra &in"}, {"Delete", "Ta bort"}, {"Select All", "Markera allt"},
  };
  // Returned by reference; translate reads it only through constFind and constEnd, so the table is
  // not copied per lookup.
  return d;
}

}  // namespace

// Context, disambiguation and plural count are ignored: a source text gets the same Swedish in
// every dialog, and a plural form gets no separate entry.
QString SwedishTranslator::translate(const char*, const char* sourceText, const char*, int) const {
  // A null source text has nothing to look up and, like an unknown one, yields the empty string.
  if (!sourceText) return {};
  // Qt hands source texts over as UTF-8, so fromUtf8 rebuilds the key; a text such as "Yes to
  // &All" finds its entry, "Ja till &alla", only with the same spacing and case.
  auto it = dictionary().constFind(QString::fromUtf8(sourceText));
  // Example: "&Retry" returns "&Försök igen", keeping the mnemonic on F, while "Retry all" is not
  // in the table and returns an empty QString.
  return it == dictionary().constEnd() ? QString() : it.value();
}

}  // namespace ligora
