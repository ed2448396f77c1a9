// Test entry: every test program runs with private HOME and XDG folders, so no test touches
// the user's settings or documents. Widget tests also get a QApplication (offscreen).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#ifdef LIGORA_TEST_QT
#include <QApplication>

#include "support/OnModal.h"

namespace {

// A dialog script that has not run when its test ends found no dialog: that fails the test
// (listeners end a test in reverse order, so this one runs before the result is printed).
class ModalScriptCheck : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    QApplication::processEvents();
    for (const std::string& dialog : ligora::test::DropModalScripts())
      ADD_FAILURE() << "OnModal: no " << dialog << " opened for its script";
  }
};

}  // namespace
#endif

int main(int argc, char** argv) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ligora-home-XXXXXX").string();
  if (mkdtemp(tmpl.data())) {
    setenv("HOME", tmpl.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tmpl + "/.config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (tmpl + "/Documents").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", tmpl.c_str(), 1);  // the single-instance lock of a running ligora
    setenv("XDG_DATA_HOME", (tmpl + "/.local/share").c_str(), 1);
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  ::testing::InitGoogleTest(&argc, argv);
#ifdef LIGORA_TEST_QT
  Q_INIT_RESOURCE(ligora);
  QApplication app(argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ModalScriptCheck);
#endif
  int rc = RUN_ALL_TESTS();
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  return rc;
}
