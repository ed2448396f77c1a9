#pragma once
// The settings dialog "inställningar": the ten report settings and the ten label settings,
// each a tab; the computer name. Changing tab writes the setting left; closing writes both
// current settings and the main record.
#include <QDialog>
#include <QFont>
#include <QString>
#include <array>
#include <functional>
#include <optional>

#include "config/Records.h"

class QCheckBox;
class QLineEdit;
class QPixmap;
class QPrinter;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabBar;
class QTabWidget;
class QToolButton;

namespace ligora::config {
class Settings;
}

namespace ligora::config::ui {

class TEKonfigDlg : public QDialog {
  Q_OBJECT
 public:
  // formScale: the main window's scale in percent (values outside 100..300 mean 100).
  TEKonfigDlg(Settings& settings, int formScale, QWidget* parent = nullptr);

  // The windows the dialog opens; tests replace them.
  using FontChooser = std::function<std::optional<QFont>(const QFont& current, QWidget* parent)>;
  using PrinterChooser = std::function<bool(QPrinter& printer, QWidget* parent)>;
  using PictureChooser = std::function<QString(const QString& current, QWidget* parent)>;
  void setFontChooser(FontChooser f) { chooseFont_ = std::move(f); }
  void setPrinterChooser(PrinterChooser f) { choosePrinter_ = std::move(f); }
  void setPictureChooser(PictureChooser f) { choosePicture_ = std::move(f); }

  // Closing: both current settings and the main record are stored and written; OK closes only
  // when that succeeds, the close box (and Escape) always.
  void accept() override;
  void reject() override;

 private:
  enum class Page { Report, Label };

  QWidget* BuildReportPage();
  QWidget* BuildLabelPage();
  QWidget* FontRow(Page page, FontKind kind);
  QTabBar* SettingTabs(Page page);

  void LoadReportTab();
  void StoreReportTab();
  void LoadLabelTab();
  void StoreLabelTab();
  void ShowFont(QLineEdit* edit, const FontRec& font);
  void ShowPicture(int k);
  void RefreshTabCaptions();

  void ReportTabChanged(int index);
  void LabelTabChanged(int index);
  void FontClicked(Page page, FontKind kind);
  void PrinterClicked(Page page);
  void PictureClicked(int k);
  bool StoreAll();
  void Failed();

  Settings& settings_;
  int scale_;
  FontChooser chooseFont_;
  PrinterChooser choosePrinter_;
  PictureChooser choosePicture_;

  QTabWidget* pageControl_ = nullptr;
  QStatusBar* statusBar_ = nullptr;
  QLineEdit* datornamn_ = nullptr;

  QTabBar* raTabs_ = nullptr;
  QLineEdit* rapportnamn_ = nullptr;
  QLineEdit* fottext_ = nullptr;
  QLineEdit* raSkrivarval_ = nullptr;
  std::array<QLineEdit*, 3> raFonts_{};
  QSpinBox* raKolumnEdit_ = nullptr;
  std::array<QToolButton*, 5> prBild_{};
  std::array<QCheckBox*, 5> cbAktiv_{};
  std::array<QSpinBox*, 5> prBildSize_{};

  QTabBar* etTabs_ = nullptr;
  QLineEdit* etikettnamn_ = nullptr;
  QLineEdit* etSkrivarval_ = nullptr;
  std::array<QLineEdit*, 3> etFonts_{};
  QSpinBox* etXmarg_ = nullptr;
  QSpinBox* etYh_ = nullptr;
  QSpinBox* etYdeln_ = nullptr;
  QSpinBox* etXdeln_ = nullptr;
  QSpinBox* etXw_ = nullptr;
  QSpinBox* etYmarg_ = nullptr;
  QSpinBox* etXn_ = nullptr;
  QSpinBox* etYn_ = nullptr;
  QSpinBox* etcopies_ = nullptr;
};

// The picture shown for a missing picture file.
QPixmap PlaceholderPicture(int size);

}  // namespace ligora::config::ui
