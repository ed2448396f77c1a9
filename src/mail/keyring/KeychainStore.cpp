/*
 * Reads, writes and removes passwords in the desktop keyring by running one qtkeychain job per
 * call through RunJob, which blocks in a local event loop until the job finishes or a timeout
 * passes. RunJob maps the job's outcome onto PasswordStore::Result, so callers never handle Qt
 * types.
 */
#include "mail/keyring/KeychainStore.h"

#include <qt6keychain/keychain.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

namespace ligora::mail {

namespace {

// The keyring service every entry is stored under.
constexpr char kService[] = "ligora";
// A keyring may ask the user to unlock it; give up after this long.
constexpr int kTimeoutMs = 120000;

// Runs the caller's job to its end and maps the outcome: no error gives Ok, a missing entry gives
// NotFound, and anything else, a timeout or no application object gives NoKeyring.
PasswordStore::Result RunJob(QKeychain::Job& job) {
  if (!QCoreApplication::instance()) return PasswordStore::Result::NoKeyring;
  // The job lives on the caller's stack, so qtkeychain must not delete it itself once it finishes.
  job.setAutoDelete(false);
  QEventLoop loop;
  bool done = false;
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  // The timer quits the loop after kTimeoutMs, for instance when the user never answers the
  // keyring's unlock prompt.
  QTimer::singleShot(kTimeoutMs, &loop, &QEventLoop::quit);
  job.start();
  // The job can finish inside start(); entering the loop then would wait for the full timeout, so
  // the loop runs only while the job is still pending.
  if (!done) loop.exec();
  if (!done) return PasswordStore::Result::NoKeyring;
  switch (job.error()) {
    case QKeychain::NoError:
      return PasswordStore::Result::Ok;
    case QKeychain::EntryNotFound:
      return PasswordStore::Result::NotFound;
    default:
      return PasswordStore::Result::NoKeyring;
  }
}

}  // namespace

PasswordStore::Result KeychainStore::Read(const std::string& key, std::string& password) {
  QKeychain::ReadPasswordJob job(kService);
  job.setKey(QString::fromStdString(key));
  const Result r = RunJob(job);
  // The caller's string is written only on success; on NotFound or NoKeyring it keeps its previous
  // value.
  if (r == Result::Ok) password = job.textData().toStdString();
  return r;
}

// Stores the password under the key, replacing any entry with the same key in the service.
PasswordStore::Result KeychainStore::Write(const std::string& key, const std::string& password) {
  QKeychain::WritePasswordJob job(kService);
  job.setKey(QString::fromStdString(key));
  job.setTextData(QString::fromStdString(password));
  return RunJob(job);
}

// Deletes the key's entry; the job's outcome is mapped by RunJob, so a key that does not exist can
// come back as NotFound.
PasswordStore::Result KeychainStore::Remove(const std::string& key) {
  QKeychain::DeletePasswordJob job(kService);
  job.setKey(QString::fromStdString(key));
  return RunJob(job);
}

}  // namespace ligora::mail
