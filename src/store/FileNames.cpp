/*
 * Provides path helpers for the record store. They force an extension, derive the three file names
 * of a block from one name, find a parent folder, and locate an existing file whose name differs
 * only in letter case.
 */
#include <cstdint>

#include "store/Isam.h"

namespace ligora::store {

namespace {

// Letter case folded for the comparison of file names: ASCII and the Latin-1 letters, in
// UTF-8 form, so "KLASS01.dat" matches "klass01.DAT" and "Å" matches "å".
std::u32string folded(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    char32_t cp = c;
    size_t len = 1;
    // Only two-byte UTF-8 sequences (lead byte 0xC0 to 0xDF, which covers Latin-1) are decoded.
    // Other bytes, and a lead byte at the end of the string, pass through one at a time.
    if (c >= 0xC0 && c < 0xE0 && i + 1 < s.size()) {
      cp = ((c & 0x1F) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3F);
      len = 2;
    }
    // Case folding adds 32. For example, 'K' (0x4B) becomes 'k' (0x6B).
    if (cp >= 'A' && cp <= 'Z') cp += 32;
    // 'Å' (U+00C5) becomes 'å' (U+00E5). U+00D7, the multiplication sign, is excluded because it
    // has no lower-case form.
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 32;
    out += cp;
    i += len;
  }
  return out;
}

}  // namespace

std::string ForceExtension(const std::string& name, const std::string& ext) {
  size_t slash = name.rfind('/');
  size_t dot = name.rfind('.');
  // A dot counts as an extension only if it comes after the last slash. So "a.b/c" gives
  // "a.b/c.DAT", "c.txt" gives "c.DAT", and "c." gives "c.DAT".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return name.substr(0, dot + 1) + ext;
  return name + "." + ext;
}

BlockPaths BlockFileNames(const std::string& name) {
  // A ';' separates the data name from the index name: "lag;idx" yields lag.DAT, idx.IX and
  // lag.DIA. Without a ';', all three names come from the same name.
  size_t semi = name.find(';');
  std::string dataName = semi == std::string::npos ? name : name.substr(0, semi);
  std::string indexName = semi == std::string::npos ? name : name.substr(semi + 1);
  return {ForceExtension(dataName, "DAT"), ForceExtension(indexName, "IX"), ForceExtension(dataName, "DIA")};
}

std::string ParentDir(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // A path with no slash has no parent and yields an empty string. A file directly under the root
  // has "/" as its parent.
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ResolveExisting(FileSystem& fs, const std::string& path) {
  if (fs.Exists(path)) return path;
  size_t slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? std::string() : path.substr(0, slash);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::vector<std::string> names;
  // When slash is 0 the file is in the root, and dir would be empty, which List treats as the
  // current folder, so "/" is passed instead. If listing fails, the path comes back unchanged.
  if (fs.List(slash == 0 ? "/" : dir, names) != 0) return path;
  const std::u32string want = folded(base);
  for (const auto& n : names) {
    if (folded(n) == want) {
      std::string candidate = slash == std::string::npos ? n : path.substr(0, slash + 1) + n;
      // Exists rejects folders, so a folder with a matching name is skipped. With no match, the
      // original path is returned.
      if (fs.Exists(candidate)) return candidate;
    }
  }
  return path;
}

}  // namespace ligora::store
