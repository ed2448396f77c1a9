#pragma once
// The program refuses to run twice for the same user: a lock file held for the program's life.
#include <string>

namespace ligora::shell {

class SingleInstance {
 public:
  // Takes the lock "TABORA" in the user's runtime folder. alreadyRunning() tells whether another
  // instance holds it.
  SingleInstance();
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  bool alreadyRunning() const { return alreadyRunning_; }
  static std::string LockPath();

 private:
  int fd_ = -1;
  bool alreadyRunning_ = false;
};

}  // namespace ligora::shell
