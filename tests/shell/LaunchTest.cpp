/*
 * Tests StartDetached and the text shown when a start fails. Four programs that cannot start each
 * make StartDetached return non-zero: a missing file, a file in a missing folder, a plain text
 * file and an executable file whose bytes are no program. For each, StartFailureCode turns that
 * error and the path into a code, and EditorStartFailedText renders the code as "winexecfel: "
 * plus a reason plus "\"notepad\"". That text is converted from cp1252 to UTF-8 so it can be
 * compared with the literals. A shell script started with one argument proves a successful start
 * returns 0 and receives its argument.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/Cp1252.h"
#include "shell/Launch.h"
#include "shell/MainState.h"
#include "support/TempDir.h"

namespace ligora::shell {
namespace {

namespace fs = std::filesystem;

TEST(Launch, AFailedStartNamesItsRealReason) {
  test::TempDir dir;
  // "plain" is never given execute permission, unlike "garbage" below.
  test::WriteFileBytes(dir / "plain", "text, not a program\n");
  test::WriteFileBytes(dir / "garbage", std::string("\x7f"
                                                    "ELX\x01\x02",
                                                    6));
  // owner_all makes the file executable, so only its contents can stop the start.
  fs::permissions(dir / "garbage", fs::perms::owner_all);
  struct Case {
    fs::path program;
    const char* reason;
  } cases[] = {
      {dir / "editkavo", "The specified file was not found."},
      {dir / "saknas" / "editkavo", "The specified path was not found."},
      {dir / "plain", "okänt fel nummer   5"},
      {dir / "garbage", "The .EXE file is invalid (non-Win32 .EXE or error in .EXE image)."},
  };
  for (const Case& c : cases) {
    const int err = StartDetached(c.program.string());
    EXPECT_NE(err, 0) << c.program;
    // The path goes in with the error; the first two cases differ only in whether the file's
    // folder exists, and they expect different reasons.
    EXPECT_EQ(cp1252ToUtf8(EditorStartFailedText(StartFailureCode(err, c.program.string()))),
              std::string("winexecfel: ") + c.reason + "\"notepad\"")
        << c.program;
  }
}

TEST(Launch, AProgramStartsWithItsArguments) {
  test::TempDir dir;
  const fs::path script = dir / "editkavo", mark = dir / "started";
  // The script touches the path given as its first argument, so the mark file proves both the
  // start and the argument.
  test::WriteFileBytes(script, "#!/bin/sh\ntouch \"$1\"\n");
  fs::permissions(script, fs::perms::owner_all);
  // 0 is the success value; the failing cases above expect non-zero.
  EXPECT_EQ(StartDetached(script.string(), {mark.string()}), 0);
  // Detached: it runs on its own, so wait for its mark.
  for (int i = 0; i < 500 && !fs::exists(mark); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The loop above waits at most 500 × 10 ms, about 5 s.
  EXPECT_TRUE(fs::exists(mark));
}

}  // namespace
}  // namespace ligora::shell
