#pragma once
// Fonts and painting need a GUI application for a command's lifetime; the command-line
// program never shows a window (offscreen platform unless QT_QPA_PLATFORM says otherwise).
#include <QGuiApplication>
#include <memory>

namespace ligora::cli {

// A new application, or nullptr when one exists already.
std::unique_ptr<QGuiApplication> MakeGuiApplication();

}  // namespace ligora::cli
