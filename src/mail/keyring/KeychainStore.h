#pragma once
// The desktop keyring through qtkeychain (Secret Service or KWallet over D-Bus), service
// "ligora". Each call waits for its job in a local event loop and needs a QCoreApplication;
// without one, or without a keyring, it answers NoKeyring.
#include "mail/PasswordStore.h"

namespace ligora::mail {

class KeychainStore : public PasswordStore {
 public:
  Result Read(const std::string& key, std::string& password) override;
  Result Write(const std::string& key, const std::string& password) override;
  Result Remove(const std::string& key) override;
};

}  // namespace ligora::mail
