/*
 * Writes the bytes to target + ".tmp", syncs and closes it, renames it over the target, then syncs
 * the folder so the rename is durable too. The first failing step's errno is returned, and the
 * temporary file is then removed.
 */
#include "config/DurableFile.h"

#include <cerrno>
#include <filesystem>
#include <memory>

namespace ligora::config {

int ReplaceFileDurably(store::FileSystem& fs, const std::string& target, const std::string& bytes) {
  const std::string tmp = target + ".tmp";
  std::unique_ptr<store::File> f;
  int e = fs.Open(tmp, store::OpenMode::CreateAlways, f);
  size_t written = 0;
  if (e == 0) e = f->Write(0, bytes.data(), bytes.size(), written);
  // A short write counts as EIO.
  if (e == 0 && written != bytes.size()) e = EIO;  // the device took nothing more
  if (e == 0) e = f->Sync();
  if (f) {
    // Close runs whenever the file was opened, but its error counts only if no earlier step
    // failed.
    if (int c = f->Close(); e == 0) e = c;
  }
  f.reset();
  if (e == 0) e = fs.Rename(tmp, target, false);
  if (e != 0) {
    fs.Remove(tmp);
    return e;
  }
  return fs.SyncDir(std::filesystem::path(target).parent_path().string());
}

}  // namespace ligora::config
