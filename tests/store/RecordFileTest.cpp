// Record files: layout, slots and the deleted-record chain, status and file names.
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "common/Cp1252.h"
#include "common/MessageTable.h"
#include "store/StoreTestUtil.h"
#include "support/TempDir.h"
#include "support/store/FaultFileSystem.h"
#include "support/store/MemFileSystem.h"

namespace ligora::store::test {
namespace {

using RecordFile = MemStore;

// A block of record length 40 with one index starts with only its header in slot 0, so FileLen
// counts 1 while UsedRecs is 0; record n then sits at byte n * 40 of the data file.
TEST_F(RecordFile, NewBlockLayoutAndFirstRecords) {
  FileBlock* b = CreateOpen("dir/klass", 40, {{10, false}});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(isam.FileLen(b), 1);
  EXPECT_EQ(isam.UsedRecs(b), 0);
  EXPECT_EQ(isam.RecordLength(b), 40);

  // The header slot holds 32-bit little-endian fields at offsets 0, 4, 8, 12 and 16, then the
  // OpenMark byte at 20, and zeros for the rest of the 40 bytes; an idle journal is a single zero
  // byte.
  const std::string data = mem.Contents("dir/klass.DAT");
  ASSERT_EQ(data.size(), 40u);  // the header slot only
  EXPECT_EQ(Le32(data, 0), -1);  // FreeHead
  EXPECT_EQ(Le32(data, 4), 0);   // FreeCount
  EXPECT_EQ(Le32(data, 8), 0);   // SlotCount
  EXPECT_EQ(Le32(data, 12), 40); // RecordLength
  EXPECT_EQ(Le32(data, 16), 1);  // NumberOfKeys
  EXPECT_EQ(data[20], 0);        // OpenMark
  EXPECT_EQ(data.substr(21), std::string(19, '\0'));
  EXPECT_EQ(mem.Contents("dir/klass.DIA"), std::string(1, '\0'));

  // The two adds take slots 1 and 2 at bytes 40 and 80, so the file grows to 3 * 40 = 120 bytes
  // and SlotCount at offset 8 becomes 2.
  std::string r1 = Rec(40, 1), r2 = Rec(40, 2);
  EXPECT_EQ(isam.AddRec(b, r1.data()), 1);
  EXPECT_EQ(isam.AddRec(b, r2.data()), 2);
  EXPECT_EQ(isam.FileLen(b), 3);
  const std::string after = mem.Contents("dir/klass.DAT");
  ASSERT_EQ(after.size(), 120u);
  EXPECT_EQ(after.substr(40, 40), r1);
  EXPECT_EQ(after.substr(80, 40), r2);
  EXPECT_EQ(Le32(after, 8), 2);
  EXPECT_EQ(mem.Contents("dir/klass.DIA").size(), 1u);  // reset after each change

  // The buffer is filled with 'x' first, so a GetRec that wrote nothing would fail the comparison.
  std::string back(40, 'x');
  isam.GetRec(b, 2, back.data());
  EXPECT_TRUE(isam.IsamSucceeded());
  EXPECT_EQ(back, r2);
  // The test expects the handle variable to be null after CloseFileBlock.
  isam.CloseFileBlock(b);
  EXPECT_EQ(b, nullptr);
}

// Each delete pushes its slot onto the head of the chain, so deleting 3 and then 5 leaves FreeHead
// 5. Only the first four bytes of a deleted slot are overwritten with the link; the other 26 keep
// the old body.
TEST_F(RecordFile, DeletedSlotsAreReusedMostRecentFirst) {
  FileBlock* b = CreateOpen("f", 30, {});
  for (int i = 1; i <= 6; ++i) isam.AddRec(b, Rec(30, i).data());
  isam.DeleteRec(b, 3);
  isam.DeleteRec(b, 5);
  EXPECT_EQ(isam.UsedRecs(b), 4);
  std::string data = mem.Contents("f.DAT");
  EXPECT_EQ(Le32(data, 0), 5);        // FreeHead
  EXPECT_EQ(Le32(data, 4), 2);        // FreeCount
  EXPECT_EQ(Le32(data, 5 * 30), 3);   // 5 -> 3
  EXPECT_EQ(Le32(data, 3 * 30), -1);  // 3 -> end
  EXPECT_EQ(data.substr(5 * 30 + 4, 26), Rec(30, 5).substr(4));  // the rest stays

  // Adds pop the chain head first, slot 5 and then slot 3; with the chain empty, the third add
  // appends slot 7, FreeHead returns to -1 and SlotCount to 7.
  EXPECT_EQ(isam.AddRec(b, Rec(30, 50).data()), 5);
  EXPECT_EQ(isam.AddRec(b, Rec(30, 30).data()), 3);
  EXPECT_EQ(isam.AddRec(b, Rec(30, 7).data()), 7);
  EXPECT_EQ(isam.UsedRecs(b), 7);
  data = mem.Contents("f.DAT");
  EXPECT_EQ(Le32(data, 0), -1);
  EXPECT_EQ(Le32(data, 4), 0);
  EXPECT_EQ(Le32(data, 8), 7);
  // Breaches returns empty text when the inspector finds nothing wrong in the block.
  EXPECT_EQ(Breaches(mem, "f"), "");
  isam.CloseFileBlock(b);
}

// With slot 2 deleted and SlotCount 3, every refused call must report error class 4 and leave
// every byte of every file as in the snapshot.
TEST_F(RecordFile, RefusedRecordNumbersChangeNothing) {
  FileBlock* b = CreateOpen("f", 30, {});
  for (int i = 1; i <= 3; ++i) isam.AddRec(b, Rec(30, i).data());
  isam.DeleteRec(b, 2);
  const auto before = mem.Snapshot();
  struct Case {
    const char* what;
    int32_t ref;
    bool put;
    int32_t code;
  } cases[] = {
      {"delete 0", 0, false, code::DeleteRecRange},
      {"delete above SlotCount", 4, false, code::DeleteRecRange},
      {"delete negative", -1, false, code::DeleteRecRange},
      {"delete twice", 2, false, code::DeleteRecRange},  // would make the chain loop
      {"put 0", 0, true, code::PutRecZero},
      {"put above SlotCount", 4, true, code::PutRecZero},
      {"put a deleted record", 2, true, code::PutRecZero},  // would overwrite the chain link
  };
  for (const auto& c : cases) {
    if (c.put)
      isam.PutRec(b, c.ref, Rec(30, 9).data());
    else
      isam.DeleteRec(b, c.ref);
    EXPECT_FALSE(isam.IsamSucceeded()) << c.what;
    EXPECT_EQ(isam.IsamError(), c.code) << c.what;
    EXPECT_EQ(isam.IsamErrorClass(), 4) << c.what;
    // The snapshot covers all files, so a journal write by a refused call would also fail here.
    EXPECT_TRUE(mem.Snapshot() == before) << c.what;
  }
  // A put on live record 3 overwrites bytes 90 to 119, which are 3 * 30 onward.
  isam.PutRec(b, 3, Rec(30, 33).data());
  EXPECT_TRUE(isam.IsamSucceeded());
  EXPECT_EQ(mem.Contents("f.DAT").substr(90, 30), Rec(30, 33));
  std::string out(30, '\0');
  // Ref 4 lies past the end of the data file, and the read reports ShortRead instead of a range
  // code.
  isam.GetRec(b, 4, out.data());
  EXPECT_EQ(isam.IsamError(), code::ShortRead);
  isam.CloseFileBlock(b);
}

// The cases pin the bounds: record length 21 is taken and 20 refused, 100 indexes are taken and
// 101 refused, and key lengths 0 and 31 are refused.
TEST_F(RecordFile, CreateChecksItsArguments) {
  struct Case {
    const char* what;
    int32_t recLen;
    std::vector<IndexDesc> ix;
    int32_t code;
  } cases[] = {
      {"record length 20", 20, {}, code::BadRecordLength},
      {"record length 21", 21, {}, 0},
      {"101 indexes", 40, std::vector<IndexDesc>(101, {5, false}), code::TooManyIndexes},
      {"100 indexes", 40, std::vector<IndexDesc>(100, {5, false}), 0},
      {"key length 0", 40, {{0, false}}, code::BadKeyLength},
      {"key length 31", 40, {{10, false}, {31, false}}, code::BadKeyLength},
  };
  for (const auto& c : cases) {
    // Emptying the memory files before each case makes the Exists check speak for that case alone.
    mem.Restore({});
    isam.CreateFileBlock("c", c.recLen, c.ix);
    EXPECT_EQ(isam.IsamError(), c.code) << c.what;
    EXPECT_EQ(mem.Exists("c.DAT"), c.code == 0) << c.what;  // a refused block leaves no files
    if (c.code == 0) {
      FileBlock* b = isam.OpenFileBlock("c");
      EXPECT_NE(b, nullptr) << c.what;
      isam.CloseFileBlock(b);
    }
  }
}

// Each index takes a column of PageBytes = 62 * keyLen + 564 bytes: 2424, 626 and 1184 here. Row 0
// is their sum, 4234 bytes, with one key header at the start of each column.
TEST_F(RecordFile, IndexFileRowZeroHoldsTheKeyHeaders) {
  isam.CreateFileBlock("t", 50, {{30, false}, {1, true}, {10, false}});
  ASSERT_TRUE(isam.IsamSucceeded());
  const std::string ix = mem.Contents("t.IX");
  const int pb[] = {62 * 30 + 564, 62 * 1 + 564, 62 * 10 + 564};
  ASSERT_EQ(ix.size(), static_cast<size_t>(pb[0] + pb[1] + pb[2]));  // one row
  size_t off = 0;
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(Le32(ix, off + 0), -1);     // FreeHead
    EXPECT_EQ(Le32(ix, off + 4), 0);      // FreeCount
    EXPECT_EQ(Le32(ix, off + 8), 0);      // SlotCount
    EXPECT_EQ(Le32(ix, off + 12), pb[k]); // PageBytes
    EXPECT_EQ(Le32(ix, off + 16), 0);     // RootPage
    // Byte 20 is 1 only for the second index, the one declared with true.
    EXPECT_EQ(ix[off + 20], k == 1 ? 1 : 0);
    EXPECT_EQ(Le32(ix, off + 22), 0);     // EntryCount
    EXPECT_EQ(Le16(ix, off + 26), 62);    // ItemsPerPage
    // Past the 28 header bytes, the rest of each column in row 0 is zero.
    EXPECT_EQ(ix.substr(off + 28, pb[k] - 28), std::string(pb[k] - 28, '\0'));
    off += pb[k];
  }
}

// Row size is 812 + 936 = 1748 bytes, so page 1 of index 2 starts at 1748 + 812 = 2560.
TEST_F(RecordFile, PageAndItemBytesFollowTheLayout) {
  FileBlock* b = CreateOpen("p", 30, {{4, false}, {6, true}});
  const int rowSize = (62 * 4 + 564) + (62 * 6 + 564);
  // The key "abc" is added before "ab", yet the page below holds "ab" first, so items are kept in
  // key order rather than insertion order.
  isam.AddKey(b, 2, 77, "abc");
  isam.AddKey(b, 2, 9, "ab");
  ASSERT_TRUE(isam.IsamSucceeded());
  const std::string ix = mem.Contents("p.IX");
  ASSERT_EQ(ix.size(), static_cast<size_t>(2 * rowSize));  // a row was appended for page 1
  const size_t page = rowSize + (62 * 4 + 564);  // page 1 of index 2
  // A page has a 16-bit ItemCount and a 32-bit LeftChild, then items of keyLen + 9 bytes: RecRef,
  // ChildPage and a length byte followed by the key. With keyLen 6 an item is 15 bytes, so item 2
  // starts at 6 + 15 = 21.
  EXPECT_EQ(Le16(ix, page + 0), 2);   // ItemCount
  EXPECT_EQ(Le32(ix, page + 2), 0);   // LeftChild
  EXPECT_EQ(Le32(ix, page + 6), 9);   // item 1 RecRef
  EXPECT_EQ(Le32(ix, page + 10), 0);  // item 1 ChildPage
  EXPECT_EQ(ix.substr(page + 14, 3), std::string("\x02" "ab", 3));
  EXPECT_EQ(Le32(ix, page + 6 + 15), 77);  // item 2 at 6 + (L + 9)
  EXPECT_EQ(ix.substr(page + 6 + 15 + 8, 4), std::string("\x03" "abc", 4));
  // The key header of index 2 sits at byte 812 of row 0 and now counts one page, with page 1 as
  // root and two entries.
  const size_t head = 62 * 4 + 564;  // key header of index 2
  EXPECT_EQ(Le32(ix, head + 8), 1);   // SlotCount
  EXPECT_EQ(Le32(ix, head + 16), 1);  // RootPage
  EXPECT_EQ(Le32(ix, head + 22), 2);  // EntryCount
  isam.CloseFileBlock(b);
}

// Opening reads the header first: a set OpenMark, a key count of 101 or a record length of 20
// makes it fail with no file touched.
TEST_F(RecordFile, OpenMarkAndIndexCountInTheHeader) {
  isam.CreateFileBlock("m", 30, {{5, false}});
  std::string data = mem.Contents("m.DAT");
  struct Case {
    const char* what;
    size_t off;
    char value;
    int32_t code;
  } cases[] = {
      {"OpenMark set", 20, 1, code::IndexOpenFailed},
      {"101 indexes", 16, 101, code::TooManyIndexesInFile},
      {"record length 20", 12, 20, code::BadRecordLength},
  };
  for (const auto& c : cases) {
    std::string bad = data;
    // Writing one byte changes only the low byte of a little-endian field: 1 becomes 101 at offset
    // 16, and 30 becomes 20 at offset 12.
    bad[c.off] = c.value;
    mem.Restore({{"m.DAT", bad}, {"m.IX", mem.Contents("m.IX")}});
    const auto before = mem.Snapshot();
    EXPECT_EQ(isam.OpenFileBlock("m"), nullptr) << c.what;
    EXPECT_EQ(isam.IsamError(), c.code) << c.what;
    EXPECT_TRUE(mem.Snapshot() == before) << c.what;  // not even a journal is created
    // The good header is put back so that each case damages only one field.
    mem.Restore({{"m.DAT", data}, {"m.IX", mem.Contents("m.IX")}});
  }
  // NumberOfKeys: only the low byte counts.
  std::string high = data;
  // Byte 17 is the second byte of NumberOfKeys; read as a whole, the field would be 7 * 256 + 1 =
  // 1793, yet the block opens with one index.
  high[17] = 7;
  mem.SetContents("m.DAT", high);
  FileBlock* b = isam.OpenFileBlock("m");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(isam.NumberOfKeys(b), 1);
  isam.AddRec(b, Rec(30, 1).data());
  EXPECT_EQ(mem.Contents("m.DAT")[17], 7);  // written back as read
  isam.CloseFileBlock(b);
}

// Only the text after the last dot of the final path part is replaced: "a.d/klass" just gains
// ".IX", and "x.tar.gz" loses only ".gz".
TEST_F(RecordFile, FileNames) {
  EXPECT_EQ(ForceExtension("a/b/klass01", "DAT"), "a/b/klass01.DAT");
  EXPECT_EQ(ForceExtension("a/b/klass01.old", "DAT"), "a/b/klass01.DAT");
  EXPECT_EQ(ForceExtension("a.d/klass", "IX"), "a.d/klass.IX");
  EXPECT_EQ(ForceExtension("x.tar.gz", "DIA"), "x.tar.DIA");
  // A semicolon splits the data path from the index path; the journal goes beside the data file.
  BlockPaths p = BlockFileNames("d1/data.txt;d2/index");
  EXPECT_EQ(p.data, "d1/data.DAT");
  EXPECT_EQ(p.journal, "d1/data.DIA");
  EXPECT_EQ(p.index, "d2/index.IX");

  FileBlock* b = CreateOpen("d1/data.txt;d2/index", 30, {{5, false}});
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(mem.Exists("d1/data.DAT"));
  EXPECT_TRUE(mem.Exists("d1/data.DIA"));
  EXPECT_TRUE(mem.Exists("d2/index.IX"));
  EXPECT_FALSE(mem.Exists("d1/data.IX"));
  isam.CloseFileBlock(b);

  // A block copied from Windows with other letter case opens, and keeps its names.
  isam.CreateFileBlock("w/tmp", 30, {{5, false}});
  // Restore leaves only the two files with other letter case. Writes go to the existing
  // "KLASS01.dat", while the new journal takes the requested name with an upper-case extension.
  mem.Restore({{"w/KLASS01.dat", mem.Contents("w/tmp.DAT")}, {"w/Klass01.ix", mem.Contents("w/tmp.IX")}});
  b = isam.OpenFileBlock("w/klass01");
  ASSERT_NE(b, nullptr) << isam.IsamError();
  isam.AddRec(b, Rec(30, 1).data());
  isam.CloseFileBlock(b);
  EXPECT_EQ(Le32(mem.Contents("w/KLASS01.dat"), 8), 1);
  EXPECT_TRUE(mem.Exists("w/klass01.DIA"));
  EXPECT_FALSE(mem.Exists("w/klass01.DAT"));

  // A 256-character name is expected to give PathNotFound.
  isam.OpenFileBlock(std::string(256, 'n'));
  EXPECT_EQ(isam.IsamError(), code::PathNotFound);
}

// After a close, the old pointer or a null one reports NotAFileBlock on use, and a second close
// reports CloseNotOpen.
TEST_F(RecordFile, HandlesAndStartUp) {
  FileBlock* b = CreateOpen("h", 30, {{5, false}});
  FileBlock* stale = b;
  isam.CloseFileBlock(b);
  int32_t ref = 0;
  isam.AddRec(stale, Rec(30, 1).data());
  EXPECT_EQ(isam.IsamError(), code::NotAFileBlock);
  isam.FindKey(nullptr, 1, ref, "x");
  EXPECT_EQ(isam.IsamError(), code::NotAFileBlock);
  isam.CloseFileBlock(stale);
  EXPECT_EQ(isam.IsamError(), code::CloseNotOpen);

  b = isam.OpenFileBlock("h");
  // Index numbers start at 1, and block h has one index, so 0 and 2 are both refused.
  isam.AddKey(b, 0, 1, "a");
  EXPECT_EQ(isam.IsamError(), code::BadIndexNumber);
  std::string key;
  isam.NextKey(b, 2, ref, key);
  EXPECT_EQ(isam.IsamError(), code::BadIndexNumber);

  // SetUp has already started the store, so this second InitIsam is refused.
  EXPECT_FALSE(isam.InitIsam());
  EXPECT_EQ(isam.IsamError(), code::InitTwice);
  isam.ExitIsam();  // closes b
  EXPECT_TRUE(isam.IsamSucceeded());
  // After ExitIsam, every call reports NotInitialised, including a second ExitIsam.
  isam.OpenFileBlock("h");
  EXPECT_EQ(isam.IsamError(), code::NotInitialised);
  isam.ExitIsam();
  EXPECT_EQ(isam.IsamError(), code::NotInitialised);
  // Seven buffers are refused and eight accepted; the "/net" argument turns on NetworkMode.
  EXPECT_FALSE(isam.InitIsam({}, 7));
  EXPECT_EQ(isam.IsamError(), code::InitTooFewBuffers);
  EXPECT_TRUE(isam.InitIsam({"prog", "/net"}, 8));
  EXPECT_TRUE(isam.NetworkMode());
  b = isam.OpenFileBlock("h");  // the mode changes no file access
  EXPECT_NE(b, nullptr);
}

// ErrorClass works from the code alone, and the table pins codes from several ranges to classes 0
// to 4. Message texts are stored in CP1252 and turned into UTF-8 for comparison, and a code
// without its own text gets a generic line ending in its number.
TEST(IsamStatus, ClassesTextsAndStartUpLine) {
  struct Case {
    int32_t code;
    int cls;
  } cases[] = {{0, 0},     {9903, 1},  {10200, 1}, {10250, 1}, {10410, 1}, {9900, 2}, {10110, 2},
               {10330, 2}, {10001, 3}, {10004, 3}, {10009, 3}, {9901, 4},  {10010, 4}, {10180, 4}};
  for (const auto& c : cases) EXPECT_EQ(code::ErrorClass(c.code), c.cls) << c.code;
  EXPECT_EQ(cp1252ToUtf8(GetMessageText(code::DeleteKeyNotFound)), "Btree: DeleteKey: Ej funnen");
  EXPECT_EQ(cp1252ToUtf8(GetMessageText(code::KeyTooLong)), "Btree: errornr= 10125");

  MemFileSystem mem;
  Isam isam(mem);
  // Three buffers make InitIsam fail. The failure text joins a status line and the messages, and
  // is cut to 160 characters.
  isam.InitIsam({}, 3);
  const std::string full = ansi(
      "IsamDosError:   0 IsamError: 10451 IsamErrorClass:  4Ej tillräckligt minne vid initiering av "
      "BTREE!eller, Fel nätverk. Kan endast köras lokalt!eller, Arbetsstationens nummer för högt >50 "
      "eller >r");
  EXPECT_EQ(isam.InitIsamFailureText(), full.substr(0, 160));  // cut at 160 characters
}

// On real files, each missing path case expects a store code, a DOS error number and the function
// value recorded for open and then for delete.
TEST(RealFiles, ErrorsFromTheFileSystem) {
  ligora::test::TempDir dir;
  Isam isam;
  ASSERT_TRUE(isam.InitIsam());
  const std::string base = dir.str() + "/blk";
  struct Case {
    const char* what;
    std::string name;
    int32_t code;
    int32_t dos;
  } cases[] = {
      {"missing file", base, code::FileNotFound, 2},
      {"missing folder", dir.str() + "/nowhere/blk", code::PathNotFound, 3},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(isam.OpenFileBlock(c.name), nullptr);
    EXPECT_EQ(isam.IsamError(), c.code) << c.what;
    EXPECT_EQ(isam.IsamDosError(), c.dos) << c.what;
    EXPECT_EQ(isam.IsamDosFunction(), 0x6C00) << c.what;
    isam.DeleteFileBlock(c.name);
    EXPECT_EQ(isam.IsamError(), c.code) << c.what;
    EXPECT_EQ(isam.IsamDosFunction(), 0x4100) << c.what;
  }
  isam.CreateFileBlock(dir.str() + "/nowhere/blk", 30, {});
  EXPECT_EQ(isam.IsamError(), code::PathNotFound);

  isam.CreateFileBlock(base, 30, {{5, false}});
  ASSERT_TRUE(isam.IsamSucceeded());
  // While the block is open, a second open in this process fails with General and DOS error 32.
  FileBlock* b = isam.OpenFileBlock(base);
  ASSERT_NE(b, nullptr);
  // Held exclusively: a second opener in this process, or in another, is refused, and
  // neither create nor delete can pull the files away.
  EXPECT_EQ(isam.OpenFileBlock(base), nullptr);
  EXPECT_EQ(isam.IsamError(), code::General);
  EXPECT_EQ(isam.IsamDosError(), 32);
  // The forked child uses its own Isam and reports through its exit status; _exit skips atexit
  // handlers and static destructors in the child.
  pid_t pid = fork();
  if (pid == 0) {
    Isam other;
    other.InitIsam();
    _exit(other.OpenFileBlock(base) == nullptr && other.IsamDosError() == 32 ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // Create and delete are refused while the block is held, and the index file is still there.
  isam.CreateFileBlock(base, 30, {});
  EXPECT_EQ(isam.IsamError(), code::General);
  isam.DeleteFileBlock(base);
  EXPECT_EQ(isam.IsamError(), code::General);
  EXPECT_TRUE(std::filesystem::exists(base + ".IX"));

  std::string rec = Rec(30, 1);
  EXPECT_EQ(isam.AddRec(b, rec.data()), 1);
  isam.AddKey(b, 1, 1, "k");
  isam.CloseFileBlock(b);
  EXPECT_TRUE(isam.IsamSucceeded());
  // After a close the journal is back to one byte, and a reopen still finds the key.
  EXPECT_EQ(std::filesystem::file_size(base + ".DIA"), 1u);
  b = isam.OpenFileBlock(base);
  ASSERT_NE(b, nullptr);
  int32_t ref = 0;
  isam.FindKey(b, 1, ref, "k");
  EXPECT_EQ(ref, 1);
  isam.CloseFileBlock(b);

  // With no block open, the delete removes all three files.
  isam.DeleteFileBlock(base);
  EXPECT_TRUE(isam.IsamSucceeded());
  EXPECT_FALSE(std::filesystem::exists(base + ".DAT"));
  EXPECT_FALSE(std::filesystem::exists(base + ".IX"));
  EXPECT_FALSE(std::filesystem::exists(base + ".DIA"));
}

TEST(RealFiles, CopyFile) {
  ligora::test::TempDir dir;
  Isam isam;
  ASSERT_TRUE(isam.InitIsam());
  const std::string a = dir.str() + "/a.DAT", b = dir.str() + "/b.DAT", c = dir.str() + "/c.DAT";
  ligora::test::WriteFileBytes(a, std::string(100000, 'a'));
  ligora::test::WriteFileBytes(b, "old");
  // CopyFile refuses to write over an existing file, reports ShortWrite and leaves "old"
  // unchanged.
  isam.CopyFile(a, b, false);
  EXPECT_EQ(isam.IsamError(), code::ShortWrite);
  EXPECT_EQ(ligora::test::ReadFileBytes(b), "old");
  isam.CopyFile(a, c, false);
  EXPECT_TRUE(isam.IsamSucceeded());
  EXPECT_EQ(ligora::test::ReadFileBytes(c), std::string(100000, 'a'));
  std::filesystem::remove(c);
  // With the last argument true, the source is removed after the copy, so the next copy from it
  // fails with no destination file made.
  isam.CopyFile(a, c, true);
  EXPECT_TRUE(isam.IsamSucceeded());
  EXPECT_FALSE(std::filesystem::exists(a));
  isam.CopyFile(a, dir.str() + "/d.DAT", false);
  EXPECT_EQ(isam.IsamError(), code::ShortWrite);
  EXPECT_FALSE(std::filesystem::exists(dir.str() + "/d.DAT"));
}

// A copy that fails half-way leaves nothing under the destination's name, nor its temporary.
TEST(MemFiles, CopyFileFailingMidwayLeavesNoFile) {
  // A fresh memory store for each fault kind; Write fails at its second call and Sync at its
  // first.
  for (FaultFileSystem::Op op : {FaultFileSystem::Write, FaultFileSystem::Sync}) {
    MemFileSystem mem;
    FaultFileSystem faults(mem);
    Isam isam(faults);
    ASSERT_TRUE(isam.InitIsam());
    mem.SetContents("d/a.DAT", std::string(200000, 'a'));
    faults.FailNth(op, op == FaultFileSystem::Write ? 2 : 1);
    isam.CopyFile("d/a.DAT", "d/c.DAT", false);
    EXPECT_EQ(isam.IsamError(), code::ShortWrite) << op;
    std::vector<std::string> names;
    // List gives the bare names in d, so a leftover temporary file or copy would show up next to
    // a.DAT.
    mem.List("d", names);
    EXPECT_EQ(names, std::vector<std::string>{"a.DAT"}) << op;
  }
}

}  // namespace
}  // namespace ligora::store::test
