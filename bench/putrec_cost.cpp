// What journalling PutRec costs: a put now reads the old record, appends it to the journal and
// syncs it, writes and syncs the record, then cuts and syncs the journal. Against it, a put as
// it was before: the record written in place and the data file synced. Prints microseconds per
// put for a team record (11 665 bytes) and a small record, on real files.
//
//   bench_putrec_cost [PUTS] [FOLDER]     (default 300 puts, a folder in /tmp)
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/Isam.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace ligora::store;

[[noreturn]] void Die(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

double MicrosPer(Clock::time_point from, int n) {
  return std::chrono::duration<double, std::micro>(Clock::now() - from).count() / n;
}

void Measure(const std::string& dir, int32_t recLen, int puts) {
  constexpr int kRecords = 20;
  const std::string name = dir + "/put" + std::to_string(recLen);
  Isam isam;
  if (!isam.InitIsam()) Die("InitIsam");
  isam.CreateFileBlock(name, recLen, {{10, false}});
  FileBlock* b = isam.OpenFileBlock(name);
  if (!b) Die("OpenFileBlock " + std::to_string(isam.IsamError()));
  std::string rec(static_cast<size_t>(recLen), '\0');
  for (int i = 0; i < kRecords; ++i) isam.AddRec(b, rec.data());

  auto t = Clock::now();
  for (int i = 0; i < puts; ++i) {
    rec[static_cast<size_t>(4 + i % (recLen - 4))] = static_cast<char>(i);
    isam.PutRec(b, 1 + i % kRecords, rec.data());
    if (!isam.IsamSucceeded()) Die("PutRec " + std::to_string(isam.IsamError()));
  }
  const double journalled = MicrosPer(t, puts);

  // The same writes as the put did before: in place, then the data file synced.
  std::unique_ptr<File> data;
  if (RealFileSystem().Open(name + ".DAT", OpenMode::Existing, data)) Die("open DAT");
  t = Clock::now();
  for (int i = 0; i < puts; ++i) {
    rec[static_cast<size_t>(4 + i % (recLen - 4))] = static_cast<char>(i + 1);
    size_t written = 0;
    const int64_t off = static_cast<int64_t>(1 + i % kRecords) * recLen;
    if (data->Write(off, rec.data(), rec.size(), written) || written != rec.size() || data->Sync())
      Die("write");
  }
  const double inPlace = MicrosPer(t, puts);
  data.reset();
  isam.CloseFileBlock(b);
  isam.DeleteFileBlock(name);
  std::printf("%6d bytes  journalled %9.1f us/put  in place %9.1f us/put  ratio %.2f\n", recLen,
              journalled, inPlace, journalled / inPlace);
}

}  // namespace

int main(int argc, char** argv) {
  const int puts = argc > 1 ? std::atoi(argv[1]) : 300;
  std::string dir = argc > 2 ? argv[2] : "";
  std::filesystem::path made;
  if (dir.empty()) {
    made = std::filesystem::temp_directory_path() / ("ligora-putrec-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    dir = made.string();
  }
  std::printf("PutRec, %d puts per size, in %s\n", puts, dir.c_str());
  for (int32_t len : {11665, 1024, 64}) Measure(dir, len, puts);
  if (!made.empty()) std::filesystem::remove_all(made);
  return 0;
}
