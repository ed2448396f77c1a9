#pragma once
// Where the SMTP password is kept: the desktop's keyring when there is one, else only in
// memory for the program's run. It is never written to sendemail.ini.
#include <string>

namespace ligora::mail {

class PasswordStore {
 public:
  enum class Result { Ok, NotFound, NoKeyring };
  virtual ~PasswordStore() = default;
  virtual Result Read(const std::string& key, std::string& password) = 0;
  virtual Result Write(const std::string& key, const std::string& password) = 0;
  virtual Result Remove(const std::string& key) = 0;
};

// The keyring entry of an account: "smtp:USER@HOST".
std::string PasswordKey(const std::string& user, const std::string& host);

// Passwords typed or found during this run, by key; gone when the program ends.
void RememberForRun(const std::string& key, const std::string& password);
bool RememberedForRun(const std::string& key, std::string& password);

}  // namespace ligora::mail
