#pragma once
// The records of the label register and the giro registers, byte for byte as they lie in their
// record files. Texts are cp1252; lines of the multi-line texts are separated by CR LF.
//
// TEtikettRec (248), file "Etikett", key: the label's name (KeyLen 30, duplicates):
//      0 DataStatus Integer   4 Etk string[240] (241)   245 spare (3)
//
// TGiroRec (1708), files "giroP" (kinds 0, 1, 2) and "giroB" (kinds 3, 4), key: Mottagare,
// then "_" and Lnr when Lnr is given (KeyLen 30, duplicates; the form dialog keeps it unique):
//      0 DataStatus Integer
//      4 gtxt       1186 bytes, zero-terminated (at most 1185 characters): message area
//   1190 gadrtxt     317 bytes, zero-terminated (at most 316): payer's name and address
//   1507 TillG       string[30]   receiving giro number
//   1538 EgetKonto   string[30]   payer's own account
//   1569 AttBetala   string[30]   amount to pay, empty for none
//   1600 Mottagare   string[30]   receiver's name
//   1631 Referens    string[30]   reference (postgiro form)
//   1662 Lnr         string[2]    "littera": tells apart forms for the same receiver
//   1665 reserv      43 bytes
#include <cstdint>
#include <string>
#include <string_view>

#include "league/Records.h"

namespace ligora::forms {

// Both register files index one key of at most this many characters.
constexpr int kFormKeyLen = 30;

class TEtikettRec : public league::RecordBytes<248> {
 public:
  static constexpr size_t oEtk = 4;
  static constexpr size_t kTextLen = 240;

  std::string Etk() const { return str(oEtk, kTextLen); }
  void setEtk(std::string_view v) { setStr(oEtk, kTextLen, v); }
  // The first line, at most 30 characters: the label's name and key.
  std::string Name() const;
  std::string key() const { return Name(); }
};

// A label text whose first line holds "BITMAP" is a picture: the rest of that line after
// "BITMAP" is the picture's file name. Empty when the text is no picture label.
bool IsPictureLabel(std::string_view text);
std::string PictureFileOf(std::string_view text);
constexpr std::string_view kPictureMark = "BITMAP";

enum class GiroKind : uint8_t {
  plusgiro = 0,
  postgiro = 1,
  postgiro1 = 2,
  bankgiro = 3,
  bankgiro1 = 4
};
// Any other value of a competition's pgiromode counts as bankgiro.
GiroKind GiroKindOf(int pgiromode);
// The register file of a kind: "giroP" (plusgiro and postgiro) or "giroB" (bankgiro).
std::string GiroFileName(GiroKind k);

class TGiroRec : public league::RecordBytes<1708> {
 public:
  static constexpr size_t oGtxt = 4, oGadrtxt = 1190, oTillG = 1507, oEgetKonto = 1538,
                          oAttBetala = 1569, oMottagare = 1600, oReferens = 1631, oLnr = 1662,
                          oReserv = 1665;
  static constexpr size_t kGtxtField = 1186, kGadrtxtField = 317, kFieldLen = 30, kLnrLen = 2;

  std::string gtxt() const { return view().getCStr(oGtxt, kGtxtField); }
  void setGtxt(std::string_view v) { rec().setCStr(oGtxt, kGtxtField, v); }
  std::string gadrtxt() const { return view().getCStr(oGadrtxt, kGadrtxtField); }
  void setGadrtxt(std::string_view v) { rec().setCStr(oGadrtxt, kGadrtxtField, v); }
  std::string TillG() const { return str(oTillG, kFieldLen); }
  void setTillG(std::string_view v) { setStr(oTillG, kFieldLen, v); }
  std::string EgetKonto() const { return str(oEgetKonto, kFieldLen); }
  void setEgetKonto(std::string_view v) { setStr(oEgetKonto, kFieldLen, v); }
  std::string AttBetala() const { return str(oAttBetala, kFieldLen); }
  void setAttBetala(std::string_view v) { setStr(oAttBetala, kFieldLen, v); }
  std::string Mottagare() const { return str(oMottagare, kFieldLen); }
  void setMottagare(std::string_view v) { setStr(oMottagare, kFieldLen, v); }
  std::string Referens() const { return str(oReferens, kFieldLen); }
  void setReferens(std::string_view v) { setStr(oReferens, kFieldLen, v); }
  std::string Lnr() const { return str(oLnr, kLnrLen); }
  void setLnr(std::string_view v) { setStr(oLnr, kLnrLen, v); }

  // Mottagare, then "_" and Lnr when Lnr is given, cut to 30 characters.
  std::string key() const { return GiroKey(Mottagare(), Lnr()); }
  static std::string GiroKey(std::string_view mottagare, std::string_view lnr);
};

// Multi-line texts: stored with CR LF, edited with LF.
std::string ToCrLf(std::string_view text);
std::string FromCrLf(std::string_view text);

}  // namespace ligora::forms
