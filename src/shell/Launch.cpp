#include "shell/Launch.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace ligora::shell {

int StartDetached(const std::string& program, const std::vector<std::string>& args) {
  // Everything the child needs is built before the fork: it may only call what is safe there.
  std::vector<std::string> owned{program};
  owned.insert(owned.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : owned) argv.push_back(a.data());
  argv.push_back(nullptr);

  // The grandchild reports a failed exec through the pipe; a successful one closes it.
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) return errno;
  const pid_t child = ::fork();
  if (child < 0) {
    const int e = errno;
    ::close(fds[0]);
    ::close(fds[1]);
    return e;
  }
  if (child == 0) {
    ::close(fds[0]);
    ::setsid();
    const pid_t grandchild = ::fork();
    if (grandchild != 0) {
      int e = grandchild < 0 ? errno : 0;
      if (e != 0) (void)!::write(fds[1], &e, sizeof e);
      ::_exit(0);
    }
    ::execv(argv[0], argv.data());
    int e = errno;
    (void)!::write(fds[1], &e, sizeof e);
    ::_exit(127);
  }
  ::close(fds[1]);
  int err = 0;
  ssize_t n;
  while ((n = ::read(fds[0], &err, sizeof err)) < 0 && errno == EINTR) {
  }
  ::close(fds[0]);
  while (::waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
  return n == static_cast<ssize_t>(sizeof err) ? err : 0;
}

int StartFailureCode(int err, const std::string& program) {
  switch (err) {
    case ENOENT: {
      // A missing folder on the way is the path, a missing file in it the file.
      std::error_code ec;
      const std::filesystem::path dir = std::filesystem::path(program).parent_path();
      return dir.empty() || std::filesystem::is_directory(dir, ec) ? 2 : 3;
    }
    case ENOTDIR:
      return 3;
    case EACCES:
    case EPERM:
      return 5;
    case ENOEXEC:
      return 11;
    case ENOMEM:
    case EAGAIN:
    case EMFILE:
    case ENFILE:
      return 0;
    default:
      return 31;
  }
}

}  // namespace ligora::shell
