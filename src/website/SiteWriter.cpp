/*
 * Publishes rendered files into one folder, rewriting only the files whose content changed and
 * leaving the earlier publication as it was when something fails before the renames. A manifest in
 * the folder records each site file's last publication time. Each file is re-rendered with that
 * time and compared with the bytes on disk to decide whether it changed. New content goes to
 * temporaries, which are made durable; then a manifest naming both the new and the stale files is
 * put in place, the temporaries are renamed over their files, stale files are removed and the
 * manifest is rewritten.
 */
#include "website/SiteWriter.h"

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>

#include "common/Cp1252.h"
#include "common/TextUtils.h"

namespace ligora::website {
namespace {

std::string Join(const std::string& dir, const std::string& name) {
  // "site" and "a" give "site/a"; an empty folder gives just "a", and "site/" adds no second
  // slash.
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// The bytes of a file; ENOENT when there is none. A folder in the way fails with EISDIR.
int ReadAll(store::FileSystem& fs, const std::string& path, std::string& out) {
  // Cleared first, so a failed open leaves out empty.
  out.clear();
  std::unique_ptr<store::File> f;
  if (int e = fs.Open(path, store::OpenMode::ReadOnly, f)) return e;
  int64_t size = 0;
  int e = f->Size(size);
  if (e == 0 && size > 0) {
    out.resize(static_cast<size_t>(size));
    size_t got = 0;
    // The read may return fewer bytes than the reported size, so out is cut to what was actually
    // read.
    e = f->Read(0, out.data(), out.size(), got);
    out.resize(got);
  } else if (e == 0) {
    // A folder reports no size on some systems: a read tells.
    char c;
    size_t got = 0;
    e = f->Read(0, &c, 1, got);
    if (e == 0 && got) out.push_back(c);
  }
  // A close error is reported only when nothing failed before it, so the first error wins.
  if (int c = f->Close(); e == 0) e = c;
  return e;
}

// CreateAlways replaces any existing file, and a short write counts as EIO. sync is off for the
// site's temporaries, which WriteSite makes durable together later, and on for the manifest.
int WriteAll(store::FileSystem& fs, const std::string& path, const std::string& bytes,
             bool sync = true) {
  std::unique_ptr<store::File> f;
  int e = fs.Open(path, store::OpenMode::CreateAlways, f);
  size_t written = 0;
  if (e == 0) e = f->Write(0, bytes.data(), bytes.size(), written);
  if (e == 0 && written != bytes.size()) e = EIO;
  if (e == 0 && sync) e = f->Sync();
  if (f) {
    if (int c = f->Close(); e == 0) e = c;
  }
  return e;
}

// Common errno values get a short Swedish reason. Any other value gets the system's own text
// converted to cp1252, the encoding of every message built here.
std::string Reason(int e) {
  switch (e) {
    case EACCES:
    case EPERM:
      return ansi("ingen behörighet att skriva där");
    case EROFS:
      return ansi("katalogen är skrivskyddad");
    case ENOSPC:
    case EDQUOT:
      return ansi("disken är full");
    case ENOENT:
    case ENOTDIR:
      return "katalogen finns inte";
    default:
      return utf8ToCp1252(std::strerror(e));
  }
}

std::string Quoted(const std::string& name) {
  return "\"" + name + "\"";
}

// The message of a failure before anything was renamed.
std::string Untouched(int e, const std::string& name, const std::string& dir) {
  const std::string where = Quoted(name) + " i " + utf8ToCp1252(dir);
  const std::string head =
      e == EISDIR ? where + ansi(" är en katalog, inte en fil: flytta den eller byt namn på den")
                  : "kan inte skriva " + where + ": " + Reason(e);
  return head + ansi(". Den tidigare publiceringen är orörd.");
}

struct Manifest {
  // A std::map keeps the names sorted, so the same content always gives the same ManifestBytes and
  // two manifests can be compared as text.
  std::map<std::string, std::string> stamps;  // name -> "YYYY-MM-DD HH:MM:SS"
};

constexpr const char* kManifestHead = "ligora webbplats 1";

// The first line must be the head, or nothing is taken. Each later line splits at its first tab
// into stamp and name, and a line without a tab is skipped. A name that IsSiteFileName rejects is
// dropped, so WriteSite never removes a file outside the site's naming.
Manifest ParseManifest(const std::string& bytes) {
  Manifest m;
  size_t at = 0;
  bool first = true;
  while (at < bytes.size()) {
    size_t end = bytes.find('\n', at);
    if (end == std::string::npos) end = bytes.size();
    const std::string line = bytes.substr(at, end - at);
    at = end + 1;
    if (first) {
      first = false;
      if (line != kManifestHead) return {};  // not ours: trust none of it
      continue;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    const std::string name = line.substr(tab + 1);
    if (IsSiteFileName(name)) m.stamps[name] = line.substr(0, tab);
  }
  return m;
}

std::string ManifestBytes(const Manifest& m) {
  std::string s = std::string(kManifestHead) + "\n";
  for (const auto& [name, stamp] : m.stamps) s += stamp + "\t" + name + "\n";
  return s;
}

// ASCII lower-case letters and digits only.
bool Lower(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

}  // namespace

// Accepts the three fixed names; "lag-" with exactly four digits and .html or .ics ("lag-0101.ics"
// is 4 + 4 + 4 = 12 characters); and "klass-" with lower-case letters, digits or '-' before
// ".html". The size > 11 test requires at least one character between the two.
bool IsSiteFileName(const std::string& name) {
  if (name == "index.html" || name == "liga.json" || name == "stil.css") return true;
  const auto numbered = [&](const char* ext) {
    const std::string e = ext;
    if (name.size() != 8 + e.size() || name.compare(0, 4, "lag-") != 0 ||
        name.compare(8, e.size(), e) != 0)
      return false;
    for (size_t i = 4; i < 8; ++i)
      if (name[i] < '0' || name[i] > '9') return false;
    return true;
  };
  if (numbered(".html") || numbered(".ics")) return true;
  if (name.size() > 11 && name.compare(0, 6, "klass-") == 0 &&
      name.compare(name.size() - 5, 5, ".html") == 0) {
    for (size_t i = 6; i + 5 < name.size(); ++i)
      if (!Lower(name[i]) && name[i] != '-') return false;
    return true;
  }
  return false;
}

std::string StampText(const LocalDateTime& t) {
  return IntToStrZ(t.year, 4) + "-" + IntToStrZ(t.month, 2) + "-" + IntToStrZ(t.day, 2) + " " +
         IntToStrZ(t.hour, 2) + ":" + IntToStrZ(t.minute, 2) + ":" + IntToStrZ(t.second, 2);
}

WriteOutcome WriteSite(store::FileSystem& fs, const std::string& dir,
                       const std::vector<SiteFile>& files, const LocalDateTime& now,
                       const WriteStep& step) {
  WriteOutcome out;
  const std::string nowText = StampText(now);
  std::vector<std::string> names;
  // Listing first fails early, before anything is rendered, when the folder cannot be listed.
  if (const int e = fs.List(dir, names)) {
    out.error = "kan inte publicera i " + utf8ToCp1252(dir) + ": " + Reason(e) + ".";
    return out;
  }
  std::string bytes;
  Manifest old;
  // bytes keeps the old manifest, or is empty, for the comparison in a run with nothing to change.
  // A missing or foreign manifest gives no stamps, so every file is judged by rendering it with
  // the current time.
  if (ReadAll(fs, Join(dir, kManifestName), bytes) == 0) old = ParseManifest(bytes);

  struct Pending {
    std::string name, temp;
  };
  std::vector<Pending> pending;
  Manifest next;
  const auto dropTemps = [&] {
    for (const Pending& p : pending) static_cast<void>(fs.Remove(p.temp));
  };
  // Ordinary files first: whether any changed decides the time the others show.
  std::vector<const SiteFile*> order;
  for (const SiteFile& f : files)
    if (!f.showsPublication) order.push_back(&f);
  for (const SiteFile& f : files)
    if (f.showsPublication) order.push_back(&f);

  std::set<std::string> current;
  for (const SiteFile& f : files) current.insert(f.name);
  bool removals = false;
  // The same test as the stale list below: a name in the old manifest that this run no longer
  // produces, whose file still exists. Any such name counts as a change for files that show the
  // publication time.
  for (const auto& [name, stamp] : old.stamps)
    removals = removals || (!current.count(name) && fs.Exists(Join(dir, name)));

  const int total = static_cast<int>(order.size());
  int done = 0;
  for (const SiteFile* f : order) {
    const std::string path = Join(dir, f->name);
    std::string existing;
    const int re = ReadAll(fs, path, existing);
    if (re != 0 && re != ENOENT) {
      dropTemps();
      out.error = Untouched(re, f->name, dir);
      return out;
    }
    // Because ordinary files come first, pending already holds every changed ordinary file by the
    // time a file showing the publication time is reached.
    const bool changedSoFar = !pending.empty() || removals;
    const auto was = old.stamps.find(f->name);
    LocalDateTime oldStamp;
    const bool haveOld = re == 0 && was != old.stamps.end() && ParseDateTime(was->second, oldStamp);
    // A file re-rendered with its old stamp that matches the disk is unchanged and keeps that
    // stamp. A file that shows the publication time skips this test when anything has changed, so
    // its shown time moves to now.
    if (haveOld && !(f->showsPublication && changedSoFar) && f->render(oldStamp) == existing) {
      next.stamps[f->name] = was->second;
      ++out.unchanged;
    } else {
      const std::string fresh = f->render(now);
      // Content equal to the disk under the new stamp, such as a file with no usable old stamp
      // whose output ignores the time, is stamped now but not rewritten.
      if (re == 0 && fresh == existing) {
        next.stamps[f->name] = nowText;
        ++out.unchanged;
      } else {
        const std::string temp = path + kTempSuffix;
        // On a write failure, every temporary written so far is removed, and no site file has been
        // touched yet.
        if (const int we = WriteAll(fs, temp, fresh, false)) {
          static_cast<void>(fs.Remove(temp));
          dropTemps();
          out.error = Untouched(we, f->name, dir);
          return out;
        }
        pending.push_back({f->name, temp});
        next.stamps[f->name] = nowText;
        ++out.written;
      }
    }
    ++done;
    // A false return from step cancels the run: the temporaries are removed and the outcome is
    // reset, so only cancelled is set.
    if (step && !step(done, total)) {
      dropTemps();
      out = WriteOutcome{};
      out.cancelled = true;
      return out;
    }
  }

  // The temporaries durable before any rename: in one step where the file system has one.
  if (!pending.empty()) {
    // Where SyncFileSystem gives ENOTSUP, each temporary is synced on its own. e stays ENOTSUP
    // while the syncs succeed, and it takes the result of a failing sync or of the last one, so a
    // run with all syncs succeeding ends with 0.
    int e = fs.SyncFileSystem(dir);
    for (size_t i = 0; e == ENOTSUP && i < pending.size(); ++i) {
      std::unique_ptr<store::File> f;
      int se = fs.Open(pending[i].temp, store::OpenMode::Existing, f);
      if (se == 0) se = f->Sync();
      if (f) {
        if (int c = f->Close(); se == 0) se = c;
      }
      if (se != 0 || i + 1 == pending.size()) e = se;
    }
    if (e != 0) {
      dropTemps();
      out.error = Untouched(e, pending.front().name, dir);
      return out;
    }
  }

  const std::string manifestPath = Join(dir, kManifestName);
  const auto putManifest = [&](const Manifest& m) {
    // Written with sync, then renamed over the manifest; on failure, the temporary is removed.
    const std::string temp = manifestPath + kTempSuffix;
    int e = WriteAll(fs, temp, ManifestBytes(m));
    if (e == 0) e = fs.Rename(temp, manifestPath, false);
    if (e != 0) static_cast<void>(fs.Remove(temp));
    return e;
  };
  std::vector<std::string> stale;
  for (const auto& [name, stamp] : old.stamps)
    if (!current.count(name) && fs.Exists(Join(dir, name))) stale.push_back(name);
  if (pending.empty() && stale.empty()) {
    // Nothing to change; a manifest that differs (a site from before it, say) is brought up to
    // date quietly.
    if (ManifestBytes(next) != bytes) {
      if (const int e = putManifest(next)) out.error = Untouched(e, kManifestName, dir);
    }
    return out;
  }
  // Every name this run may leave behind, before the first rename.
  Manifest both = next;
  // Stale names keep their old stamps in this manifest. If the run stops after the renames, the
  // next run still reads them as its own and removes them.
  for (const std::string& name : stale) both.stamps[name] = old.stamps[name];
  if (const int e = putManifest(both)) {
    dropTemps();
    out.error = Untouched(e, kManifestName, dir);
    return out;
  }
  for (size_t i = 0; i < pending.size(); ++i) {
    // A rename failure leaves the earlier files already replaced. The remaining temporaries are
    // removed, and the message asks for a new publication instead of saying the old one is
    // untouched.
    if (const int e = fs.Rename(pending[i].temp, Join(dir, pending[i].name), false)) {
      for (size_t j = i; j < pending.size(); ++j) static_cast<void>(fs.Remove(pending[j].temp));
      out.error = "kan inte byta ut " + Quoted(pending[i].name) + " i " + utf8ToCp1252(dir) + ": " +
                  Reason(e) + ansi(". Publiceringen blev inte klar: publicera igen.");
      return out;
    }
  }
  for (const std::string& name : stale) {
    if (fs.Remove(Join(dir, name)) == 0)
      ++out.removed;
    else
      next.stamps[name] = old.stamps[name];  // try again next time
  }
  // The folder is synced so the renames and removals last. The manifest is rewritten only when
  // next differs from both, which happens when a stale file was removed; then the folder is synced
  // again.
  int e = fs.SyncDir(dir);
  if (e == 0 && ManifestBytes(next) != ManifestBytes(both)) e = putManifest(next);
  if (e == 0) e = fs.SyncDir(dir);
  // This error comes after the renames, so the message doesn't say the earlier publication is
  // untouched.
  if (e != 0)
    out.error = "kan inte skriva " + Quoted(kManifestName) + " i " + utf8ToCp1252(dir) + ": " +
                Reason(e) + ".";
  return out;
}

}  // namespace ligora::website
