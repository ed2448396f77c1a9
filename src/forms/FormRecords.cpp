/*
 * Turns raw register records into the texts the registers and printing use. A label's name and
 * picture file come from the first line of its text, and a giro key is built from Mottagare and
 * Lnr. Multi-line texts are converted between CR LF and LF.
 */
#include "forms/FormRecords.h"

#include "common/TextUtils.h"

namespace ligora::forms {
namespace {

// Everything before the first CR or LF; the whole text when it has neither.
std::string_view FirstLine(std::string_view text) {
  const size_t end = text.find_first_of("\r\n");
  return end == std::string_view::npos ? text : text.substr(0, end);
}

}  // namespace

std::string TEtikettRec::Name() const {
  return Cut(FirstLine(Etk()), kFormKeyLen);
}

bool IsPictureLabel(std::string_view text) {
  return FirstLine(text).find(kPictureMark) != std::string_view::npos;
}

std::string PictureFileOf(std::string_view text) {
  const std::string_view first = FirstLine(text);
  const size_t at = first.find(kPictureMark);
  if (at == std::string_view::npos) return {};
  // Everything after the first "BITMAP" on the first line, unchanged, so "BITMAP logo.bmp" gives "
  // logo.bmp" with its leading blank.
  return std::string(first.substr(at + kPictureMark.size()));
}

GiroKind GiroKindOf(int pgiromode) {
  switch (pgiromode) {
    case 0:
      return GiroKind::plusgiro;
    case 1:
      return GiroKind::postgiro;
    case 2:
      return GiroKind::postgiro1;
    case 4:
      return GiroKind::bankgiro1;
    default:
      return GiroKind::bankgiro;
  }
}

std::string GiroFileName(GiroKind k) {
  return k == GiroKind::bankgiro || k == GiroKind::bankgiro1 ? "giroB" : "giroP";
}

std::string TGiroRec::GiroKey(std::string_view mottagare, std::string_view lnr) {
  std::string key(mottagare);
  // An empty Lnr adds no "_": "Kassa" with "2" gives "Kassa_2", with "" just "Kassa". The cut
  // comes after joining, so a long Mottagare can push out the Lnr.
  if (!lnr.empty()) key += "_" + std::string(lnr);
  return Cut(key, kFormKeyLen);
}

std::string ToCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A lone CR, a CR LF pair and a lone LF each become one CR LF, so "a\rb\nc" gives
    // "a\r\nb\r\nc".
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

std::string FromCrLf(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r') {
      out += '\n';
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace ligora::forms
