/*
 * Reads whole files, and saves text with CR LF line ends so that a failure leaves the old file in
 * place. WriteTextFile converts the text through ToCrLf, then writes and syncs a temporary file.
 * It renames that file over the target and syncs the folder; if any step fails, it removes the
 * temporary file.
 */
#include "shell/TextFile.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace ligora::shell {

bool ReadTextFile(const std::string& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool WriteTextFile(const std::string& path, const std::string& text, std::string& error,
                   store::FileSystem& fs) {
  const std::string tmp = path + ".tmp~";
  std::unique_ptr<store::File> file;
  if (int e = fs.Open(tmp, store::OpenMode::CreateAlways, file)) {
    error = std::strerror(e);
    return false;
  }
  const std::string data = ToCrLf(text);
  size_t written = 0;
  int e = file->Write(0, data.data(), data.size(), written);
  if (e == 0 && written != data.size()) e = EIO;  // the device took nothing more
  if (e == 0) e = file->Sync();
  // Close runs even after an earlier error, but its own error is kept only when nothing failed
  // before.
  if (int c = file->Close(); e == 0) e = c;
  if (e == 0) e = fs.Rename(tmp, path, false);
  if (e == 0) e = fs.SyncDir(std::filesystem::path(path).parent_path().string());
  if (e == 0) return true;
  error = std::strerror(e);
  if (fs.Exists(tmp)) fs.Remove(tmp);
  return false;
}

std::string ToLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A CR is dropped only when an LF follows it, and a lone CR is kept. Because ToCrLf calls this
    // first, text that is already CR LF stays CR LF instead of becoming CR CR LF.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out += text[i];
  }
  return out;
}

std::string ToCrLf(const std::string& text) {
  std::string lf = ToLf(text);
  std::string out;
  out.reserve(lf.size() + lf.size() / 20);
  for (char c : lf) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace ligora::shell
