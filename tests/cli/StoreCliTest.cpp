// ligora-cli store dump / store check on files written by the store.
#include <gtest/gtest.h>

#include "common/Bytes.h"
#include "store/Isam.h"
#include "support/RunCli.h"
#include "support/TempDir.h"

namespace ligora::test {
namespace {

TEST(StoreCli, DumpAndCheck) {
  TempDir dir;
  const std::string name = dir.str() + "/klass01";
  {
    store::Isam isam;
    ASSERT_TRUE(isam.InitIsam());
    // The block has 40-byte records and one index whose keys are 10 bytes long.
    isam.CreateFileBlock(name, 40, {{10, true}});
    store::FileBlock* b = isam.OpenFileBlock(name);
    ASSERT_NE(b, nullptr);
    std::string rec(40, '\0');
    // Three all-zero records are added as records 1, 2 and 3.
    for (int i = 1; i <= 3; ++i) isam.AddRec(b, rec.data());
    isam.AddKey(b, 1, 2, "\xC5sa");  // cp1252 Å
    // The tab in the key is written as "\t" in the dump. "Bo\tB" sorts before "Åsa" because 'B' is
    // lower than the cp1252 byte for Å.
    isam.AddKey(b, 1, 1, "Bo\tB");
    // Deleting record 3 puts it on the free list, which the dump shows as "ledig post 3".
    isam.DeleteRec(b, 3);
    isam.CloseFileBlock(b);
    ASSERT_TRUE(isam.IsamSucceeded());
  }
  CliResult dump = RunCli(LIGORA_CLI, {"store", "dump", name});
  EXPECT_EQ(dump.status, 0) << dump.err;
  for (const char* line : {"data\tSlotCount\t3\n", "data\tRecordLength\t40\n", "data\tledig post\t3\n",
                           "journal\tlängd\t1\n", "index 1\tEntryCount\t2\n", "index 1\tKeyLen\t10\n",
                           "index 1\tnyckel\tBo\\tB\t1\nindex 1\tnyckel\tÅsa\t2\n"})
    EXPECT_NE(dump.out.find(line), std::string::npos) << line << "\n" << dump.out;

  // The key for record 1 names a deleted record once record 1 is deleted behind the index.
  CliResult ok = RunCli(LIGORA_CLI, {"store", "check", name + ".DAT"});
  EXPECT_EQ(ok.status, 0);
  EXPECT_EQ(ok.out, "ok\n");
  std::string data = ReadFileBytes(name + ".DAT");
  // Offset 0 holds the head of the free list. Record 1 starts at byte 40, one record length in,
  // and its first four bytes link on to record 3.
  putLE<int32_t>(reinterpret_cast<unsigned char*>(data.data()), 1);  // FreeHead: record 1, then 3
  putLE<int32_t>(reinterpret_cast<unsigned char*>(data.data()) + 40, 3);
  putLE<int32_t>(reinterpret_cast<unsigned char*>(data.data()) + 4, 2);
  WriteFileBytes(name + ".DAT", data);
  // With `--data`, the bare name "klass01" is looked up in the data folder.
  CliResult bad = RunCli(LIGORA_CLI, {"--data", dir.str(), "store", "check", "klass01"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.out.find("index 1\tnyckeln pekar på en borttagen post\tBo\\tB\t1\n"), std::string::npos) << bad.out;

  // A file that does not exist exits 1 and writes an error.
  CliResult missing = RunCli(LIGORA_CLI, {"store", "check", dir.str() + "/none"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err, "");
  // `dump` with no file is a usage error.
  EXPECT_EQ(RunCli(LIGORA_CLI, {"store", "dump"}).status, 2);
}

}  // namespace
}  // namespace ligora::test
