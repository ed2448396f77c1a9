#pragma once
#include <QTranslator>

namespace ligora {

// Debian's Qt has no complete Swedish translation: this gives Qt's own buttons and standard
// dialogs (message boxes, file, font and print dialogs) their Swedish texts.
class SwedishTranslator : public QTranslator {
 public:
  using QTranslator::QTranslator;
  QString translate(const char* context, const char* sourceText, const char* disambiguation,
                    int n) const override;
  bool isEmpty() const override { return false; }
};

}  // namespace ligora
