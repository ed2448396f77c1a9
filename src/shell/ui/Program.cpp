#include "shell/ui/Program.h"

#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>

#include "common/Cp1252.h"
#include "common/ui/QtText.h"
#include "shell/MainState.h"
#include "shell/ui/TextEditorWindow.h"

namespace ligora::shell {

Program::Program() : random_(MakeClockSeededRandom(clock_)) {}

Program::~Program() { shutdown(); }

TMainForm* Program::start() {
  timeStamp_.refresh(clock_);
  form_ = std::make_unique<TMainForm>(messages_, *random_);
  port_.setOwner(form_.get());
  messages_.setMyMsg(ansi("ligora w64 - seriespel för klubbar och korpföreningar"));
  form_->applyPlacement(0, 0, 0, 0, 1);
  port_.setFormScale(form_->formScale());
  form_->xMyMsgUpdate();
  registerCommands();
  form_->UpdateMainState();
  return form_.get();
}

void Program::shutdown() {
  if (shutDown_ || !form_) return;
  shutDown_ = true;
}

void Program::registerCommands() {
  TMainForm* f = form_.get();
  f->setCommand("infobutton", [this] { showInfo(); });
  f->setCommand("editbutton", [this] { startEditor(); });
}

void Program::showInfo() {
  // Two about boxes, one at random.
  const bool first = random_->below(2) == 0;
  QMessageBox box(form_.get());
  box.setWindowTitle("info");
  box.setIconPixmap(QIcon(":/icons/ligora.svg").pixmap(64, 64));
  box.setText(first ? QString::fromUtf8("<b>ligora</b> w64<br>LigoRW64.2024 240416<br><br>"
                                        "Seriespel för klubbar och korpföreningar:<br>"
                                        "lag, spelprogram, resultat och tabeller.")
                    : QString::fromUtf8("<b>ligora</b><br>Badminton, bordtennis och andra lagserier.<br><br>"
                                        "Data: klasser, lag, spelmöten och resultat<br>"
                                        "i programmets egna registerfiler."));
  box.exec();
  messages_.setMyMsg(RecordSizesText());
}

void Program::startEditor() {
  // A companion editor "editkavo" on the PATH is preferred; otherwise the program's own.
  const QString companion = QStandardPaths::findExecutable("editkavo");
  if (!companion.isEmpty()) {
    if (!QProcess::startDetached(companion, {})) {
      port_.beep();
      form_->doStatusBar(EditorStartFailedText(0));
    }
    return;
  }
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + "/LigoRW64/text";
  auto* w = new TextEditorWindow(folder, form_.get());
  w->setWindowFlag(Qt::Window);
  w->show();
}

}  // namespace ligora::shell
