/*
 * Runs a program in a forked child with stdout and stderr sent to two fresh temporary files and
 * stdin read from /dev/null, waits for it to end, then reads both files back into a CliResult and
 * deletes them.
 */
#include "support/RunCli.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

namespace ligora::test {

namespace {
std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
}  // namespace

CliResult RunCli(const std::string& binary, const std::vector<std::string>& args) {
  // mkstemp creates the file and writes the random suffix into the array itself, so the names must
  // be writable and are used again to read the output after the child ends.
  char outName[] = "/tmp/ligora-cli-out-XXXXXX";
  char errName[] = "/tmp/ligora-cli-err-XXXXXX";
  int outFd = mkstemp(outName);
  int errFd = mkstemp(errName);
  CliResult r;
  pid_t pid = fork();
  // In the child, descriptors 1 and 2 now refer to the temporary files, so everything the program
  // prints lands there.
  if (pid == 0) {
    dup2(outFd, 1);
    dup2(errFd, 2);
    int devnull = open("/dev/null", O_RDONLY);
    dup2(devnull, 0);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // execv returns only when it fails; _exit then ends the child with 127 without running the
    // parent's exit handlers.
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  // A child ended by a signal gives -1, the same as an untouched CliResult.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  close(outFd);
  close(errFd);
  r.out = slurp(outName);
  r.err = slurp(errName);
  unlink(outName);
  unlink(errName);
  return r;
}

}  // namespace ligora::test
