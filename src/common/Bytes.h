#pragma once
// Checked little-endian access to fixed-layout records. Every stored record of the program is
// read and written through these, never through struct casts, so layouts are exact on any
// compiler and out-of-range access is a programmer error caught in debug builds.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace ligora {

template <typename T>
T getLE(const unsigned char* p) {
  static_assert(std::is_integral_v<T>);
  std::make_unsigned_t<T> v = 0;
  for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<std::make_unsigned_t<T>>(p[i]) << (8 * i);
  return static_cast<T>(v);
}

template <typename T>
void putLE(unsigned char* p, T value) {
  static_assert(std::is_integral_v<T>);
  auto v = static_cast<std::make_unsigned_t<T>>(value);
  for (size_t i = 0; i < sizeof(T); ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// A fixed-size byte record with typed accessors at offsets.
class ByteRecord {
 public:
  ByteRecord(unsigned char* data, size_t size) : data_(data), size_(size) {}

  template <typename T>
  T get(size_t off) const {
    assert(off + sizeof(T) <= size_);
    return getLE<T>(data_ + off);
  }
  template <typename T>
  void set(size_t off, T v) {
    assert(off + sizeof(T) <= size_);
    putLE<T>(data_ + off, v);
  }

  // Short text: a length byte, then up to maxLen characters. A stored length above maxLen
  // (a damaged record) is read as maxLen.
  std::string getStr(size_t off, size_t maxLen) const {
    assert(off + 1 + maxLen <= size_);
    size_t n = data_[off];
    if (n > maxLen) n = maxLen;
    return std::string(reinterpret_cast<const char*>(data_ + off + 1), n);
  }
  // Longer texts are cut; the bytes after the text are left as they were.
  void setStr(size_t off, size_t maxLen, std::string_view s) {
    assert(off + 1 + maxLen <= size_);
    size_t n = s.size() < maxLen ? s.size() : maxLen;
    data_[off] = static_cast<unsigned char>(n);
    std::memcpy(data_ + off + 1, s.data(), n);
  }

  // Zero-terminated text in a field of fieldLen bytes (the terminator included).
  std::string getCStr(size_t off, size_t fieldLen) const {
    assert(off + fieldLen <= size_);
    const auto* b = data_ + off;
    size_t n = 0;
    while (n < fieldLen && b[n] != 0) ++n;
    return std::string(reinterpret_cast<const char*>(b), n);
  }
  void setCStr(size_t off, size_t fieldLen, std::string_view s) {
    assert(off + fieldLen <= size_ && fieldLen > 0);
    size_t n = s.size() < fieldLen - 1 ? s.size() : fieldLen - 1;
    std::memcpy(data_ + off, s.data(), n);
    std::memset(data_ + off + n, 0, fieldLen - n);
  }

  unsigned char* data() { return data_; }
  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  unsigned char* data_;
  size_t size_;
};

}  // namespace ligora
