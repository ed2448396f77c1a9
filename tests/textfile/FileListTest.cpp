/*
 * Tests the import file list: how a file's first tag line gives it a code and a tag, how entries
 * are kept ordered by code while refusing what the not-allowed rules forbid, how removal and
 * NearestRow pick rows, and how Run hands every entry in list order to a callback and then empties
 * the list. Each file is put in a MemFileSystem with SetContents, which counts as synced at once,
 * so no disk is touched. The tests exercise FileList only through its public calls: AddFile reads
 * and classifies a file, Add takes an already known code and tag, and Remove takes rows.
 */
#include <gtest/gtest.h>

#include "common/Cp1252.h"
#include "support/store/MemFileSystem.h"
#include "textfile/FileList.h"

namespace ligora::textfile::test {
namespace {

// One std::string copy of the import sorter, used by every test here as the FileList ordering.
const std::string kSorter(textfile::kImportSorter);

TEST(FileList, ClassifyByFirstTagLine) {
  struct Case {
    std::string bytes, code, tag;
  } cases[] = {
      {"; kommentar\r\n*Klasser\r\nA,2\r\n", "02", "*Klasser"},
      {"*lag\r\n", "03", "*lag"},                        // upper case compare, own spelling kept
      {"*Bas=konvertering\r\n", "01", "*Bas"},           // the word ends at '='
      {"*Speldag extra\r\n*Lag\r\n", "05", "*Speldag"},  // the first tag decides
      {"*Lottad\r\n", "04", "*Lottad"},
      {"x\r\n\r\n*Lag\r\n", "03", "*Lag"},
      {"*L\r\n", "99", "ingen importfil, ta bort"},  // part of a tag is not a tag
      {"*\r\n", "99", "ingen importfil, ta bort"},
      {"*#0,NAMN\r\n", "99", "ingen importfil, ta bort"},
      {"bara data\r\n", "99", "ingen importfil, ta bort"},
      {"", "99", "ingen importfil, ta bort"},
  };
  // A fresh file system for each case, so the only file ClassifyFile can see is the case's own.
  for (const Case& c : cases) {
    store::MemFileSystem fs;
    fs.SetContents("/imp/f.txt", c.bytes);
    const textfile::FileClass k = textfile::ClassifyFile(fs, "/imp/f.txt", kSorter);
    EXPECT_EQ(k.code, c.code) << c.bytes;
    EXPECT_EQ(k.tag, c.tag) << c.bytes;
  }
  store::MemFileSystem fs;
  // A path that does not exist gives code "99" like a file without a tag, rather than an error.
  EXPECT_EQ(textfile::ClassifyFile(fs, "/imp/missing.txt", kSorter).code, "99");
}

TEST(FileList, EntriesOrderAndRefusal) {
  store::MemFileSystem fs;
  fs.SetContents("/imp/lag.txt", "*Lag\r\n");
  fs.SetContents("/imp/klasser.txt", "*Klasser\r\n");
  fs.SetContents("/imp/bas1.txt", "*Bas\r\n");
  fs.SetContents("/imp/bas2.txt", "*BAS\r\n");
  fs.SetContents("/imp/lag2.txt", "*Lag\r\n");
  fs.SetContents("/imp/x.txt", "nothing\r\n");
  fs.SetContents("/imp/y.txt", "nothing\r\n");
  fs.SetContents("/imp/lot.txt", "*Speldag\r\n*!1-2,\r\n*Lottad\r\n");

  // Uses the real import not-allowed rules, so the refusals below are the ones the import dialog
  // applies.
  textfile::FileList list{std::string(textfile::kImportNotAllowed), kSorter};
  struct Step {
    std::string path;
    bool added;
  } steps[] = {
      {"/imp/lag.txt", true},
      {"/imp/klasser.txt", true},  // listed in front of "*Lag" though added after it
      {"/imp/bas1.txt", true},
      {"/imp/bas2.txt", false},  // "01*" may occur once
      {"/imp/lag2.txt", true},   // "03" may occur any number of times
      {"/imp/lag2.txt", false},  // but not the same file twice
      {"/imp/x.txt", true},
      {"/imp/y.txt", false},  // one "99" entry at most
      {"/imp/lot.txt", true},
  };
  // AddFile gives a negative result when the file is refused and a non-negative one when it is
  // listed; only the sign is checked here.
  for (const Step& s : steps) EXPECT_EQ(list.AddFile(fs, s.path) >= 0, s.added) << s.path;

  std::vector<std::string> texts;
  // Entry texts are cp1252 and are converted so the expected lines can be written in UTF-8. Each
  // tag is padded with dots to 12 characters before the path: "*Bas" plus 8 dots, "*Klasser" plus
  // 4. The "99" text is longer than that and gets no dots.
  for (const auto& e : list.entries()) texts.push_back(cp1252ToUtf8(e.text));
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "01 *Bas........ /imp/bas1.txt",
                       "02 *Klasser.... /imp/klasser.txt",
                       "03 *Lag........ /imp/lag.txt",
                       "03 *Lag........ /imp/lag2.txt",
                       "05 *Speldag.... /imp/lot.txt",
                       "99 ingen importfil, ta bort /imp/x.txt",
                   }));
  // The refusal text is cp1252 as well, so the "ö" only compares after conversion.
  EXPECT_EQ(cp1252ToUtf8(textfile::FileList::RefusalText()), "endast en förekomst tillåten");

  // Removing the "*Bas" entry lets another one in.
  list.Remove({0, 0, 42});
  EXPECT_EQ(list.size(), 5);
  // With the "*Bas" entry gone, bas2 is accepted and lands at row 0, since "01" sorts first.
  EXPECT_EQ(list.AddFile(fs, "/imp/bas2.txt"), 0);

  std::vector<std::string> calls;
  // The callback gets the path, the folder, a 1-based position and the total; Run leaves the list
  // empty afterwards.
  list.Run("/imp", [&](const std::string& path, const std::string& folder, int p, int n) {
    calls.push_back(path + " " + folder + " " + std::to_string(p) + "/" + std::to_string(n));
  });
  EXPECT_EQ(calls, (std::vector<std::string>{"/imp/bas2.txt /imp 1/6", "/imp/klasser.txt /imp 2/6",
                                             "/imp/lag.txt /imp 3/6", "/imp/lag2.txt /imp 4/6",
                                             "/imp/lot.txt /imp 5/6", "/imp/x.txt /imp 6/6"}));
  EXPECT_TRUE(list.empty());
}

TEST(FileList, NearestRowAfterAChange) {
  // An empty not-allowed string, so all three "02" entries are accepted; Add takes the code and
  // tag directly without reading a file.
  textfile::FileList list{"", kSorter};
  EXPECT_EQ(list.NearestRow(0), -1);
  for (const char* p : {"/a", "/b", "/c"}) list.Add({"02", "*Klasser"}, p);
  EXPECT_EQ(list.NearestRow(-1), 0);
  EXPECT_EQ(list.NearestRow(1), 1);
  list.Remove({2});
  // After row 2 of 3 is removed, asking for row 2 gives 1, the last row that is left.
  EXPECT_EQ(list.NearestRow(2), 1);
}

}  // namespace
}  // namespace ligora::textfile::test
