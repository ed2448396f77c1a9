#include "scheduling/ScheduleFile.h"

#include <filesystem>

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::scheduling {
namespace {

std::string matchLine(const SpelTid& t) {
  std::string line = "*!";
  for (int32_t j = 1; j <= t.nG; ++j) {
    const TeamPair& m = t.G[static_cast<size_t>(j)];
    line += std::to_string(m.home) + "-" + std::to_string(m.away) + ",";
  }
  return line;
}

class StoreLineWriter : public LineWriter {
 public:
  StoreLineWriter(store::FileSystem& fs, std::string path, std::string temp,
                  std::unique_ptr<store::File> file)
      : fs_(fs), path_(std::move(path)), temp_(std::move(temp)), file_(std::move(file)) {}
  ~StoreLineWriter() override {
    if (file_) {
      file_->Close();
      fs_.Remove(temp_);
    }
  }

  bool WriteLine(std::string_view line) override {
    if (!file_ || failed_) return false;
    std::string bytes(line);
    bytes += "\r\n";
    size_t written = 0;
    if (file_->Write(offset_, bytes.data(), bytes.size(), written) != 0 || written != bytes.size())
      failed_ = true;
    offset_ += static_cast<int64_t>(written);
    return !failed_;
  }

  bool Close() override {
    if (!file_) return false;
    const bool synced = !failed_ && file_->Sync() == 0;
    const bool closed = file_->Close() == 0;
    file_.reset();
    if (!synced || !closed || fs_.Rename(temp_, path_, /*noReplace=*/false) != 0) {
      fs_.Remove(temp_);
      return false;
    }
    const std::string dir = std::filesystem::path(path_).parent_path().string();
    fs_.SyncDir(dir.empty() ? "." : dir);
    return true;
  }

 private:
  store::FileSystem& fs_;
  std::string path_, temp_;
  std::unique_ptr<store::File> file_;
  int64_t offset_ = 0;
  bool failed_ = false;
};

}  // namespace

std::vector<std::string> ScheduleLines(const ScheduleHeader& header,
                                       const std::vector<SpelTid>& times, int32_t n,
                                       const DrawSettings& settings, const Mask* mask) {
  std::vector<std::string> lines;
  lines.push_back(ansi("; lottning av spelfördelning: ") + std::string(kScheduleSignature));
  lines.push_back("; " + header.arr + " " + header.yymmdd + " " + header.tvl);
  lines.push_back("*Speldag");
  for (const SpelTid& t : times) {
    lines.push_back(t.Inf());
    if (t.nG > 0) lines.push_back(matchLine(t));
  }
  lines.push_back("*Lottad");
  lines.push_back("; Antal speltider " + IntToStrS(static_cast<int64_t>(times.size()), 3));
  lines.push_back("; Antal spel/tid " + IntToStrS(settings.gamesPerTime, 3));
  lines.push_back("; Antal matcher " + IntToStrS(n, 3));
  if (settings.onePerDate > 0) lines.push_back("; endast en match per datum och lag");
  if (settings.refineSteps > 0) lines.push_back(ansi("; försöker fixa ändrtider"));
  if (settings.refineSteps > 1)
    lines.push_back("; byter i " + std::to_string(settings.refineSteps) +
                    ansi(" steg och försöker fixa ändrtider"));
  if (mask) {
    lines.push_back(ansi("; lagens ej spelbara speltillfällen"));
    for (const std::string& l : mask->lines()) lines.push_back(Cut("; " + l, kMaxLineLen));
  }
  lines.emplace_back();
  return lines;
}

bool StoreScheduleFiles::Exists(const std::string& path) {
  return fs_.Exists(path);
}

std::optional<std::vector<std::string>> StoreScheduleFiles::ReadLines(const std::string& path) {
  std::unique_ptr<store::File> file;
  if (fs_.Open(path, store::OpenMode::Existing, file) != 0) return std::nullopt;
  std::string bytes;
  char buf[65536];
  for (int64_t offset = 0;;) {
    size_t got = 0;
    if (file->Read(offset, buf, sizeof buf, got) != 0) {
      file->Close();
      return std::nullopt;
    }
    bytes.append(buf, got);
    offset += static_cast<int64_t>(got);
    if (got < sizeof buf) break;
  }
  file->Close();

  std::vector<std::string> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(OemToAnsiIfNeeded(line));
    start = end + 1;
  }
  return lines;
}

std::unique_ptr<LineWriter> StoreScheduleFiles::Create(const std::string& path) {
  const std::string temp = path + ".ligora-tmp";
  std::unique_ptr<store::File> file;
  if (path.empty() || fs_.Open(temp, store::OpenMode::CreateAlways, file) != 0) return nullptr;
  return std::make_unique<StoreLineWriter>(fs_, path, temp, std::move(file));
}

}  // namespace ligora::scheduling
