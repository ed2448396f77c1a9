/*
 * Tells whether another copy already runs by holding an exclusive, non-blocking flock on a
 * per-user lock file. The descriptor stays open until destruction, so the lock lasts as long as
 * this object does.
 */
#include "shell/SingleInstance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace ligora::shell {

std::string SingleInstance::LockPath() {
  namespace fs = std::filesystem;
  fs::path dir;
  if (const char* rt = std::getenv("XDG_RUNTIME_DIR"); rt && *rt) {
    dir = rt;
  } else {
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    // Without XDG_RUNTIME_DIR the folder is XDG_CONFIG_HOME, else HOME/.config, else /tmp/.config.
    // A failed create_directories is ignored here and shows up later as a failed open.
    dir = cfg && *cfg ? fs::path(cfg) : fs::path(home ? home : "/tmp") / ".config";
    dir /= "LigoRW64";
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  return (dir / "ligora-TABORA.lock").string();
}

SingleInstance::SingleInstance() {
  fd_ = ::open(LockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd_ < 0) return;  // no lock possible: run rather than refuse
  if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) alreadyRunning_ = true;
}

SingleInstance::~SingleInstance() {
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace ligora::shell
