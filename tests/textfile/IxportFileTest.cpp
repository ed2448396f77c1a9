/*
 * Tests IxportFile, the line-based exchange file: field splitting, how bytes become lines on read
 * (line ends, the DOS end mark, OEM conversion and over-long lines), the comment line a created
 * file starts with, the open and close messages, dialog requests and filter parsing, progress bars
 * and cancel, and that a failed write leaves the old file untouched. Most cases run on
 * TextFileEnv's memory file system with its fixed clock and version string. A few use the real
 * file system for folder and permission errors, and FaultFileSystem makes the nth Write or Sync
 * fail.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempDir.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"
#include "textfile/IxportFile.h"
#include "textfile/TextFileEnv.h"

namespace ligora::textfile::test {
namespace {

using store::MemFileSystem;

// GetField counts fields from 1 and cleans each one: control bytes and 0xFF become blanks,
// trailing blanks are dropped and a field of only blanks keeps one. Leading blanks and cp1252
// letters stay as they are.
TEST(GetField, FieldsOfALine) {
  struct Case {
    std::string line;
    int n;
    std::string field;
  } cases[] = {
      {"a,b,c", 2, "b"},
      {"a,b,c", 4, ""},            // missing field
      {"a,b,c", 0, ""},            // fields count from 1
      {"a\tb,c", 1, "a b"},        // a tab becomes a blank
      {"ABC   ,x", 1, "ABC"},      // trailing blanks go
      {"  ABC,x", 1, "  ABC"},     // leading blanks stay
      {"   ,x", 1, " "},           // blanks only keep one
      {",x", 1, ""},               // empty stays empty
      {"a,\x01\x1F\xFF", 2, " "},  // 0x00-0x1F and 0xFF are blanks
      {std::string("a\0b,c", 5), 1, "a b"},
      {"\xFFz", 1, " z"},
      {"x,\xE4ngel", 2, "\xE4ngel"},  // cp1252 letters are kept
      {"*!0012-0007=3-1", 1, "*!0012-0007=3-1"},
      {"12-7,3-15,", 3, ""},  // the empty field after the last comma
  };
  for (const Case& c : cases)
    EXPECT_EQ(textfile::GetField(c.line, ',', c.n), c.field) << c.line << " #" << c.n;
  // A trailing comma still counts as a field, so "12-7,3-15," has 3; an empty line has 1.
  EXPECT_EQ(textfile::FieldCount("12-7,3-15,", ','), 3);
  EXPECT_EQ(textfile::FieldCount("", ','), 1);
}

// Every line the framework reads from a file of these bytes.
std::vector<std::string> ReadAll(const std::string& bytes, int* cut = nullptr) {
  // Each call gets its own environment, so one ReadAll cannot see another's file.
  TextFileEnv e;
  e.mem.SetContents("/d/in.txt", bytes);
  textfile::IxportFile f(e.env());
  // Opened with ';' as the comment character.
  EXPECT_TRUE(f.OpenIxportFileByName(';', textfile::Mode::Open, "/d/in.txt", 0));
  std::vector<std::string> lines;
  std::string line;
  while (f.ReadIxportLine(line)) lines.push_back(line);
  // The file's own line count must match the number of lines ReadIxportLine returned.
  EXPECT_EQ(f.IxportLineCount(), static_cast<int>(lines.size()));
  if (cut) *cut = f.longLinesCut();
  EXPECT_TRUE(f.CloseIxportFile().ok);
  return lines;
}

// A CR counts as part of a line end only when it is followed by LF, and 0x1A ends the file only as
// its last byte. A line with a cp1252 letter is kept as it is, while a line whose only high byte
// is the 0x92 quote is read as OEM and converted.
TEST(IxportFile, LineModel) {
  using V = std::vector<std::string>;
  struct Case {
    const char* what;
    std::string bytes;
    V lines;
  } cases[] = {
      {"CR LF", "a\r\nb\r\n", V{"a", "b"}},
      {"LF only", "a\nb\n", V{"a", "b"}},
      {"no end on the last line", "a\r\nb", V{"a", "b"}},
      {"empty lines kept", "a\r\n\r\n\nb\r\n", V{"a", "", "", "b"}},
      {"a lone CR stays in the line", "a\rb\r\n", V{"a\rb"}},
      {"DOS end mark", "x\r\n\x1A", V{"x"}},
      {"end mark only at the end", "x\x1Ay\r\n", V{"x\x1Ay"}},
      {"empty file", "", V{}},
      {"OEM line converted", "G\x94teborg,\x86sa,v\x84g\r\n", V{"G\xF6teborg,\xE5sa,v\xE4g"}},
      {"cp1252 letter: not OEM", "\x94 och \xE4\r\n", V{"\x94 och \xE4"}},
      {"cp1252 quote only: read as OEM", "O\x92Neil\r\n", V{"O\xC6Neil"}},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadAll(c.bytes), c.lines) << c.what;
}

TEST(IxportFile, LongLinesAreReadWhole) {
  // Longer than a line of old (255) and than one read chunk: still one line.
  const std::string longLine = "*!" + std::string(70000, '7');
  EXPECT_EQ(ReadAll(longLine + "\r\nb\r\n"), (std::vector<std::string>{longLine, "b"}));
  EXPECT_EQ(ReadAll(std::string(300, 'x') + "\n"), std::vector<std::string>{std::string(300, 'x')});
  // Beyond the limit the line is cut and the rest skipped, never read as a second line.
  int cut = 0;
  const auto lines = ReadAll(std::string(textfile::kMaxLineBytes + 10, 'z') + "\r\nnext\r\n", &cut);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), textfile::kMaxLineBytes);
  EXPECT_EQ(lines[1], "next");
  EXPECT_EQ(cut, 1);
}

// A created file starts with the comment character, a blank, the environment's version string and
// CRLF. This holds for .txt, .kvw and names without an extension. It does not hold for the web and
// PDF extensions (case does not matter) or when kNoComment is given.
TEST(IxportFile, FirstCommentLineByExtension) {
  struct Case {
    std::string name;
    char comment;
    std::string expected;
  } cases[] = {
      {"/d/a.txt", ';', "; LigoRW64.2024 240416\r\nx\r\n"},
      {"/d/a.kvw", '#', "# LigoRW64.2024 240416\r\nx\r\n"},
      {"/d/noext", ';', "; LigoRW64.2024 240416\r\nx\r\n"},
      {"/d/a.htm", ';', "x\r\n"},
      {"/d/a.HTML", ';', "x\r\n"},
      {"/d/a.xml", ';', "x\r\n"},
      {"/d/a.xsl", ';', "x\r\n"},
      {"/d/a.css", ';', "x\r\n"},
      {"/d/a.pdf", ';', "x\r\n"},  // by name as after a dialog: a PDF starts with its own bytes
      {"/d/a.lot", textfile::kNoComment, "x\r\n"},
  };
  for (const Case& c : cases) {
    TextFileEnv e;
    textfile::IxportFile f(e.env());
    ASSERT_TRUE(f.OpenIxportFileByName(c.comment, textfile::Mode::Create, c.name, 0)) << c.name;
    // Opening by name always reports the path with the same message.
    EXPECT_EQ(e.myMsg(), "IxportFile " + c.name + " öppen..");
    EXPECT_TRUE(f.WriteIxportLine("x"));
    EXPECT_TRUE(f.CloseIxportFile().ok);
    EXPECT_EQ(e.mem.Contents(c.name), c.expected) << c.name;
    // After close, the created file is the only entry the memory file system holds.
    EXPECT_EQ(e.mem.Snapshot().size(), 1u) << "no temporary left";
  }
}

TEST(IxportFile, TextWithoutLineEndAndCounts) {
  TextFileEnv e;
  textfile::IxportFile f(e.env());
  ASSERT_TRUE(f.OpenIxportFileByName(';', textfile::Mode::Create, "/d/out.txt", 0));
  // WriteIxportText adds no line end, so "ab" and the following "c" become one line, "abc".
  EXPECT_TRUE(f.WriteIxportText("z\r\nab"));
  EXPECT_TRUE(f.WriteIxportLine("c"));
  EXPECT_TRUE(f.WriteIxportLine(""));
  // 65.4 s on the fixed clock shows as "001:05" in the close message; the line count is
  // right-aligned to width 4.
  e.clock.advanceMillis(65'400);
  const textfile::IxportCounts c = f.CloseIxportFile();
  EXPECT_EQ(c.lines, 4);  // the comment line, "z", "abc" and the empty one
  EXPECT_EQ(e.mem.Contents("/d/out.txt"), "; LigoRW64.2024 240416\r\nz\r\nabc\r\n\r\n");
  EXPECT_EQ(e.myMsg(), "Import/export av    4 rader 001:05");
  // Writes after CloseIxportFile fail instead of reopening the file.
  EXPECT_FALSE(f.WriteIxportLine("after close"));
}

TEST(IxportFile, OpenFailuresByName) {
  TextFileEnv e;
  textfile::IxportFile f(e.env());
  EXPECT_FALSE(f.OpenIxportFileByName(';', textfile::Mode::Open, "/d/none.txt", 0));
  EXPECT_EQ(e.myMsg(), "Kan ej öppna IxportFile: \"/d/none.txt\" Hittar ej filen");
  EXPECT_FALSE(f.isOpen());

  // Real files: a missing folder, and a write-protected file that still reads.
  TextFileEnv real(&store::RealFileSystem());
  textfile::IxportFile g(real.env());
  EXPECT_FALSE(g.OpenIxportFileByName(';', textfile::Mode::Create, "/nonexistent-ligora/x.txt", 0));
  EXPECT_EQ(real.myMsg(),
            "Kan ej öppna IxportFile: \"/nonexistent-ligora/x.txt\" Filvägen ej funnen");
}

// Creating asks "Spara fil som..." and opening asks "Välj filnamn". The filter is the base list
// plus the extra patterns, plus the start file's extension when opening. An extra that is a bare
// pattern list replaces the base list with its own label. An existing folder becomes the folder
// with no file name; a trailing slash is dropped and a file path is split into folder and name.
// "/my.files" has a dot but is a folder, so it is not split.
TEST(IxportFile, DialogRequests) {
  MemFileSystem fs;
  fs.SetContents("/exp/old.kvw", "x");
  fs.SetContents("/my.files/a.txt", "x");
  const std::string base = "import/export|*.txt;*.exp;*.ixp;*.imp;*.vpx;*.txx;*.exx";
  struct Case {
    textfile::Mode mode;
    std::string extra, start;
    std::string title, filter, folder, fileName;
  } cases[] = {
      {textfile::Mode::Create, ";*.kvw", "/exp", "Spara fil som...", base + ";*.kvw", "/exp", ""},
      {textfile::Mode::Create, ";*.kvw", "/exp/", "Spara fil som...", base + ";*.kvw", "/exp", ""},
      {textfile::Mode::Create, ";*.kvw", "/exp/old.kvw", "Spara fil som...", base + ";*.kvw",
       "/exp", "old.kvw"},
      {textfile::Mode::Open, "", "/exp/new.lot", "V\xE4lj filnamn", base + ";*.lot", "/exp",
       "new.lot"},
      {textfile::Mode::Create, "*.htm;*.html", "", "Spara fil som...",
       "import/export (*.htm;*.html) |*.htm;*.html", "", ""},
      {textfile::Mode::Open, "", "/my.files", "V\xE4lj filnamn", base, "/my.files",
       ""},  // a folder with a dot
  };
  for (const Case& c : cases) {
    const textfile::FileDialogRequest r =
        textfile::IxportDialogRequest(fs, c.mode, c.extra, "kvw", c.start);
    EXPECT_EQ(r.title, c.title) << c.start;
    EXPECT_EQ(r.filter, c.filter) << c.start;
    EXPECT_EQ(r.folder, c.folder) << c.start;
    EXPECT_EQ(r.fileName, c.fileName) << c.start;
    EXPECT_EQ(r.defaultExt, "kvw");
    EXPECT_EQ(r.mode, c.mode);
  }
}

TEST(IxportFile, FilterPairs) {
  // Pairs are label|patterns with the patterns split on ';', and the trailing '|' adds no pair; a
  // label alone gets "*", and an empty filter gives nothing.
  const auto items =
      textfile::ParseFilter("import/export (*.htm;*.html) |*.htm;*.html|export|*.*|");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].label, "import/export (*.htm;*.html)");
  EXPECT_EQ(items[0].patterns, (std::vector<std::string>{"*.htm", "*.html"}));
  EXPECT_EQ(items[1].label, "export");
  EXPECT_EQ(items[1].patterns, std::vector<std::string>{"*.*"});
  EXPECT_EQ(textfile::ParseFilter("alla").at(0).patterns, std::vector<std::string>{"*"});
  EXPECT_TRUE(textfile::ParseFilter("").empty());
}

TEST(IxportFile, DialogCancelledOrChosen) {
  TextFileEnv e;
  textfile::IxportFile f(e.env());
  std::string folder = "/exp";
  // Nothing is queued in the chooser, so the dialog counts as cancelled: false, no file, no
  // message and the folder is left alone.
  EXPECT_FALSE(f.OpenIxportFile(';', textfile::Mode::Create, 3, ";*.kvw", "kvw", folder));
  EXPECT_TRUE(e.mem.Snapshot().empty()) << "a cancelled dialog leaves no file";
  EXPECT_EQ(e.myMsg(), "");
  EXPECT_EQ(folder, "/exp");

  e.chooser.answers.push_back("/other/lag.kvw");
  ASSERT_TRUE(f.OpenIxportFile(';', textfile::Mode::Create, 3, ";*.kvw", "kvw", folder));
  // A chosen file moves the caller's folder to that file's folder, and the progress window is
  // captioned with the full path.
  EXPECT_EQ(folder, "/other");
  EXPECT_EQ(e.port.progressCaptions, std::vector<std::string>{"/other/lag.kvw"});
  EXPECT_EQ(e.port.progressBarCounts, std::vector<int>{1});
  f.CloseIxportFile();
  EXPECT_EQ(e.port.stacksEmptied, 1);

  // A chosen file that cannot be made: the dialog's own message.
  TextFileEnv real(&store::RealFileSystem());
  textfile::IxportFile g(real.env());
  real.chooser.answers.push_back("/nonexistent-ligora/x.txt");
  // A dialog choice that cannot be created gives a message different from the one for opening by
  // name.
  EXPECT_FALSE(g.OpenIxportFile(';', textfile::Mode::Create, 0, "", "", folder));
  EXPECT_EQ(real.myMsg(), "Kan ej öppna/skapa ixportfilen \"/nonexistent-ligora/x.txt\"");
}

TEST(IxportFile, ProgressTextsAndCancel) {
  TextFileEnv e;
  e.mem.SetContents("/d/in.txt", "a\r\nb\r\n");
  textfile::IxportFile f(e.env());
  ASSERT_TRUE(f.OpenIxportFileByName(';', textfile::Mode::Open, "/d/in.txt", 4));
  // Bar 1 shows the running added and modified totals and bar 2 the text. The second call adds a
  // modification, so the totals read 0001 and 0001. A call with text only marks it as an error and
  // leaves the totals.
  f.ImportProgress("Klass^: A", 1, 0);
  f.ImportProgress("Klass^: B", 0, 1);
  f.ImportProgress("felaktig");
  using Bars = std::vector<std::pair<int, std::string>>;
  EXPECT_EQ(e.port.progressBars, (Bars{{1, "Add: 0001 Mod: 0000"},
                                       {2, "Klass^: A"},
                                       {1, "Add: 0001 Mod: 0001"},
                                       {2, "Klass^: B"},
                                       {1, "Add: 0001 Mod: 0001"},
                                       {2, "felaktig..felaktig!!"}}));
  // The scripted port reports an abort after one poll, so the first Cancelled is false and the
  // second is true.
  e.port.abortAfterPolls = 1;
  EXPECT_FALSE(f.Cancelled());
  EXPECT_TRUE(f.Cancelled());
  const textfile::IxportCounts c = f.CloseIxportFile();
  EXPECT_EQ(c.added, 1);
  EXPECT_EQ(c.modified, 1);
  // Nothing was read, so lines stays 0 while added and modified come from the progress calls.
  EXPECT_EQ(c.lines, 0);

  TextFileEnv x;
  textfile::IxportFile g(x.env());
  ASSERT_TRUE(g.OpenIxportFileByName(';', textfile::Mode::Create, "/d/out.txt", 3));
  g.ExportProgress("LAG A", 1, 12);
  // Export shows the count and the total, each 4 wide, on bar 1 and the text on bar 2.
  EXPECT_EQ(x.port.progressBars, (Bars{{1, "Export:    1 [  12]"}, {2, "LAG A"}}));
  EXPECT_FALSE(g.Cancelled());  // the scripted window never cancels unless told
}

// A file that fails while it is written leaves the old file exactly as it was, and no
// temporary; whatever call fails.
TEST(IxportFile, FailedWriteKeepsTheOldFile) {
  // Each line is 1002 bytes with CRLF, and the comment line is 24, which gives the 24 + 100 * 1002
  // checked below.
  const std::string line(1000, 'x');  // 100 lines: two buffer flushes
  for (auto op : {store::FaultFileSystem::Write, store::FaultFileSystem::Sync}) {
    for (long n = 1; n <= 3; ++n) {
      MemFileSystem mem;
      mem.SetContents("/d/out.txt", "OLD");
      store::FaultFileSystem faults(mem);
      // The nth Write or Sync, for n from 1 to 3, fails with ENOSPC.
      faults.FailNth(op, n, ENOSPC);
      TextFileEnv e(&faults);
      textfile::IxportFile f(e.env());
      ASSERT_TRUE(f.OpenIxportFileByName(';', textfile::Mode::Create, "/d/out.txt", 0));
      bool allWritten = true;
      // WriteIxportLine's result is collected but not checked; only the result of close decides.
      for (int i = 0; i < 100; ++i) allWritten = f.WriteIxportLine(line) && allWritten;
      const textfile::IxportCounts c = f.CloseIxportFile();
      // A case fails only if the file system actually made at least n calls of that kind.
      const bool failed = faults.Count(op) >= n;
      EXPECT_EQ(c.ok, !failed) << op << " #" << n;
      if (failed) {
        EXPECT_EQ(mem.Contents("/d/out.txt"), "OLD") << op << " #" << n;
        EXPECT_EQ(e.myMsg(),
                  "Kan ej skriva ixportfilen \"/d/out.txt\" Skrivfel på skivan, filen är orörd");
      } else {
        EXPECT_EQ(mem.Contents("/d/out.txt").size(), 24 + 100 * 1002u);
      }
      EXPECT_EQ(mem.Snapshot().size(), 1u) << "no temporary left";
    }
  }
}

// A real file made read-only still opens and reads in Open mode.
TEST(IxportFile, WriteProtectedFileReads) {
  TextFileEnv real(&store::RealFileSystem());
  ligora::test::TempDir dir;
  const std::string path = (dir / "in.txt").string();
  ligora::test::WriteFileBytes(path, "*Klasser\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  textfile::IxportFile r(real.env());
  std::string line;
  ASSERT_TRUE(r.OpenIxportFileByName(';', textfile::Mode::Open, path, 0)) << real.myMsg();
  EXPECT_TRUE(r.ReadIxportLine(line));
  EXPECT_EQ(line, "*Klasser");
  EXPECT_TRUE(r.CloseIxportFile().ok);
}

}  // namespace
}  // namespace ligora::textfile::test
