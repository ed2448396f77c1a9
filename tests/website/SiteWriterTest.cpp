// The writer of a published website on real folders and under injected faults: unchanged files
// are not written, stale files of the publication go and nothing else does, the publication
// time moves only when something changed, and every failure leaves the earlier publication.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>

#include "common/Cp1252.h"
#include "support/TempDir.h"
#include "support/store/FaultFileSystem.h"
#include "website/SiteWriter.h"

namespace ligora::website {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

const LocalDateTime kFirst{2024, 4, 16, 19, 30, 0, 2};
const LocalDateTime kLater{2024, 4, 17, 8, 0, 0, 3};

// A site of fixed texts: "name" -> bytes; the stamped files show the time they are given.
struct Site {
  std::map<std::string, std::string> pages;
  std::vector<SiteFile> Files() const {
    std::vector<SiteFile> out;
    for (const auto& [name, bytes] : pages)
      out.push_back({name, [b = bytes](const LocalDateTime&) { return b; }});
    out.push_back(
        {"lag-0001.ics", [](const LocalDateTime& t) { return "DTSTAMP " + StampText(t); }});
    out.push_back(
        {"index.html", [](const LocalDateTime& t) { return "publicerad " + StampText(t); }, true});
    return out;
  }
};

ino_t Inode(const fs::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Every file of the folder with its bytes (the manifest included).
std::map<std::string, std::string> Folder(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = e.is_directory() ? "<katalog>" : ReadFileBytes(e.path());
  return out;
}

struct SiteWriterTest : ::testing::Test {
  test::TempDir dir;
  Site site{{{"stil.css", "css"},
             {"klass-herrar.html", "herrar"},
             {"lag-0001.html", "ett"},
             {"lag-0002.html", "två"}}};
  WriteOutcome Write(const Site& s, const LocalDateTime& now,
                     store::FileSystem& files = store::RealFileSystem()) {
    return WriteSite(files, dir.str(), s.Files(), now);
  }
};

TEST_F(SiteWriterTest, PublishingAgainUnchangedWritesNoFileAndKeepsTheTime) {
  WriteOutcome o = Write(site, kFirst);
  ASSERT_TRUE(o.ok()) << o.error;
  EXPECT_EQ(o.written, 6);
  std::map<std::string, ino_t> inodes;
  for (const auto& e : fs::directory_iterator(dir.path()))
    inodes[e.path().filename()] = Inode(e.path());
  const auto before = Folder(dir.path());

  o = Write(site, kLater);
  ASSERT_TRUE(o.ok()) << o.error;
  EXPECT_EQ(o.written, 0);
  EXPECT_EQ(o.unchanged, 6);
  EXPECT_EQ(Folder(dir.path()), before);  // the index still shows the first time
  for (const auto& e : fs::directory_iterator(dir.path()))
    EXPECT_EQ(Inode(e.path()), inodes[e.path().filename()]) << e.path() << " was replaced";
}

TEST_F(SiteWriterTest, OneChangeRewritesThatFileAndTheIndexOnly) {
  ASSERT_TRUE(Write(site, kFirst).ok());
  site.pages["lag-0002.html"] = "två, 3-1";
  const WriteOutcome o = Write(site, kLater);
  ASSERT_TRUE(o.ok()) << o.error;
  EXPECT_EQ(o.written, 2);
  EXPECT_EQ(ReadFileBytes(dir / "lag-0002.html"), "två, 3-1");
  EXPECT_EQ(ReadFileBytes(dir / "index.html"), "publicerad 2024-04-17 08:00:00");
  // A calendar keeps the time of its own last change.
  EXPECT_EQ(ReadFileBytes(dir / "lag-0001.ics"), "DTSTAMP 2024-04-16 19:30:00");
}

TEST_F(SiteWriterTest, FilesOfGoneTeamsGoAndNothingElseIsTouched) {
  WriteFileBytes(dir / "egen.html", "klubbens egen sida");
  WriteFileBytes(dir / "lag-0009.html", "inte publicerad av ligora");
  ASSERT_TRUE(Write(site, kFirst).ok());
  // A manifest someone edited names files that are not the publication's to remove.
  WriteFileBytes(dir / kManifestName, ReadFileBytes(dir / kManifestName) +
                                          "2024-01-01 00:00:00\tegen.html\n"
                                          "2024-01-01 00:00:00\t../utanfor.html\n"
                                          "2024-01-01 00:00:00\tlag-0009.html\n");
  site.pages.erase("lag-0002.html");
  site.pages.erase("klass-herrar.html");
  const WriteOutcome o = Write(site, kLater);
  ASSERT_TRUE(o.ok()) << o.error;
  EXPECT_EQ(o.removed, 3);  // the manifest's lag-0009.html has a site name, so it goes too
  EXPECT_FALSE(fs::exists(dir / "lag-0002.html"));
  EXPECT_FALSE(fs::exists(dir / "klass-herrar.html"));
  EXPECT_EQ(ReadFileBytes(dir / "egen.html"), "klubbens egen sida");
  EXPECT_EQ(ReadFileBytes(dir / kManifestName).find("egen.html"), std::string::npos);
  // Gone from the manifest: the next publication does not remove a file of that name.
  WriteFileBytes(dir / "lag-0002.html", "någon annans");
  ASSERT_TRUE(Write(site, kLater).ok());
  EXPECT_EQ(ReadFileBytes(dir / "lag-0002.html"), "någon annans");
}

TEST(SiteFileNames, OnlyTheSitesOwnNames) {
  for (const char* ok : {"index.html", "liga.json", "stil.css", "lag-0001.html", "lag-9999.ics",
                         "klass-herrar-a.html", "klass-2.html"})
    EXPECT_TRUE(IsSiteFileName(ok)) << ok;
  for (const char* no : {"egen.html", "lag-1.html", "lag-00012.html", "klass-.html",
                         "klass-Herrar.html", "klass-a/b.html", "../index.html", "lag-0001.ics.bak",
                         ".ligora-webbplats", "index.html.ligora-tmp"})
    EXPECT_FALSE(IsSiteFileName(no)) << no;
}

TEST_F(SiteWriterTest, AFolderInTheWayStopsThePublicationBeforeAnythingChanges) {
  ASSERT_TRUE(Write(site, kFirst).ok());
  site.pages["lag-0001.html"] = "ett, ändrad";
  site.pages["lag-0003.html"] = "tre";
  fs::create_directory(dir / "lag-0003.html");
  const auto before = Folder(dir.path());
  const WriteOutcome o = Write(site, kLater);
  EXPECT_FALSE(o.ok());
  EXPECT_EQ(o.error, ansi("\"lag-0003.html\" i ") + dir.str() +
                         ansi(" är en katalog, inte en fil: flytta den eller byt namn på den. Den "
                              "tidigare publiceringen är orörd."));
  EXPECT_EQ(Folder(dir.path()), before);  // no temporary left, nothing replaced
}

// Every failure of every call: the publication says so, or is done whole. A failure before the
// first rename leaves the folder exactly as it was; after it, every file is whole (old or new
// bytes), no temporary is left, and the next publication puts everything right.
TEST_F(SiteWriterTest, EveryFaultLeavesWholeFilesAndTheNextPublicationMends) {
  using Op = store::FaultFileSystem::Op;
  ASSERT_TRUE(Write(site, kFirst).ok());
  const auto before = Folder(dir.path());
  Site next = site;
  next.pages["lag-0001.html"] = "ett, 2-2";
  next.pages.erase("lag-0002.html");
  next.pages["lag-0003.html"] = "tre";
  int faults = 0, untouched = 0;
  for (Op op : {Op::Create, Op::Write, Op::Sync, Op::Move, Op::Delete, Op::DirSync}) {
    for (long n = 1;; ++n) {
      // Back to the first publication.
      for (const auto& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
      for (const auto& [name, bytes] : before) WriteFileBytes(dir / name, bytes);
      store::FaultFileSystem fault(store::RealFileSystem());
      fault.FailNth(op, n, EACCES);
      const WriteOutcome o = Write(next, kLater, fault);
      if (fault.Count(op) < n) break;  // the n-th call never came: all kinds done
      ++faults;
      const auto after = Folder(dir.path());
      for (const auto& [name, bytes] : after) {
        EXPECT_EQ(name.find(kTempSuffix), std::string::npos) << name << " left behind";
        const auto old = before.find(name);
        const auto fresh = next.pages.find(name);
        const bool whole = (old != before.end() && old->second == bytes) ||
                           (fresh != next.pages.end() && fresh->second == bytes) ||
                           name == kManifestName || name == "index.html" || name == "lag-0001.ics";
        EXPECT_TRUE(whole) << name << " is neither old nor new after fault " << op << "/" << n;
      }
      if (!o.ok()) {
        EXPECT_FALSE(o.error.empty());
        // What the message promises holds.
        if (o.error.find(ansi("Den tidigare publiceringen är orörd.")) != std::string::npos) {
          ++untouched;
          EXPECT_EQ(after, before) << "fault " << op << "/" << n;
          EXPECT_NE(o.error.find(ansi("ingen behörighet att skriva där")), std::string::npos)
              << o.error;
        }
      }
      const WriteOutcome mend = Write(next, kLater);
      ASSERT_TRUE(mend.ok()) << mend.error;
      EXPECT_FALSE(fs::exists(dir / "lag-0002.html"));
      EXPECT_EQ(ReadFileBytes(dir / "lag-0001.html"), "ett, 2-2");
      EXPECT_EQ(ReadFileBytes(dir / "lag-0003.html"), "tre");
    }
  }
  EXPECT_GT(faults, 10);
  EXPECT_GT(untouched, 5);
}

TEST_F(SiteWriterTest, CancelLeavesTheFolderAsItWas) {
  ASSERT_TRUE(Write(site, kFirst).ok());
  const auto before = Folder(dir.path());
  Site next = site;
  for (auto& [name, bytes] : next.pages) bytes += " ny";
  for (int at = 1; at <= 6; ++at) {
    const WriteOutcome o = WriteSite(store::RealFileSystem(), dir.str(), next.Files(), kLater,
                                     [at](int done, int) { return done < at; });
    EXPECT_TRUE(o.cancelled);
    EXPECT_EQ(Folder(dir.path()), before) << "cancelled at " << at;
  }
}

TEST_F(SiteWriterTest, AMissingFolderIsToldAndNothingIsMade) {
  const WriteOutcome o =
      WriteSite(store::RealFileSystem(), (dir / "saknas").string(), site.Files(), kFirst);
  EXPECT_FALSE(o.ok());
  EXPECT_NE(o.error.find("katalogen finns inte"), std::string::npos) << o.error;
  EXPECT_FALSE(fs::exists(dir / "saknas"));
}

}  // namespace
}  // namespace ligora::website
