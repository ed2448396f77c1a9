// sendemail.ini, the presets and the password rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>

#include "mail/MailSettings.h"
#include "support/TempDir.h"

namespace ligora::mail {
namespace {

// The test's keyring stores passwords in a map. With `available` false, Read and Write answer
// NoKeyring, while Remove succeeds either way. Read fills `p` only when it answers Ok.
struct MemoryKeyring : PasswordStore {
  bool available = true;
  std::map<std::string, std::string> entries;
  Result Read(const std::string& k, std::string& p) override {
    if (!available) return Result::NoKeyring;
    if (!entries.count(k)) return Result::NotFound;
    p = entries[k];
    return Result::Ok;
  }
  Result Write(const std::string& k, const std::string& p) override {
    if (!available) return Result::NoKeyring;
    entries[k] = p;
    return Result::Ok;
  }
  Result Remove(const std::string& k) override {
    entries.erase(k);
    return Result::Ok;
  }
};

struct SettingsTest : ::testing::Test {
  test::TempDir dir;
  // The LigoRW64 folder does not exist at first. SaveIni creates it, and tests that write the file
  // by hand create it themselves.
  std::filesystem::path ini = dir / "LigoRW64" / "sendemail.ini";
  MemoryKeyring keyring;
};

TEST_F(SettingsTest, SaveAndLoadKeepEveryValueButThePassword) {
  MailForm f;
  f.from = "arr@korpen.se";
  f.fromName = "Korpen Östra";
  f.encrypted = kEncTLS;
  f.host = "smtp.example.se";
  f.port = "2587";
  f.auth = 1;
  f.user = "arr";
  f.password = "hemligt";
  f.readConfirmation = true;
  f.logMode = 2;
  f.to = "a@x.se; b@x.se";
  f.toName = "Åsa";
  f.cc = "c@x.se";
  f.ccName = "C";
  f.bcc = "d@x.se";
  f.bccName = "D";
  f.subject = "Höstens spel\r\n[RECIPIENT]";
  f.priority = 0;
  // On the way back, the `\r\n` inside the message becomes `\n`. The literal backslash-n and the
  // `to=` line stay inside the message and do not become a key.
  f.message = "Rad 1\nC:\\lag\\n\r\n\nto=evil@x.se";
  ASSERT_EQ(SaveIni(ini, f), "");

  // The saved file must be readable and writable by its owner only (mode 0600).
  struct stat st {};
  ASSERT_EQ(stat(ini.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string bytes = test::ReadFileBytes(ini);
  EXPECT_EQ(bytes.find("hemligt"), std::string::npos);
  EXPECT_EQ(bytes.find("smtp_password"), std::string::npos);
  EXPECT_NE(bytes.find("from_name=Korpen \xD6stra\r\n"), std::string::npos);  // cp1252
  EXPECT_NE(bytes.find("subject=H\xF6stens spel  [RECIPIENT]\r\n"), std::string::npos);

  MailForm back;
  // The file holds no password, so the one already in the form survives LoadIni unchanged.
  back.password = "typed";
  const IniLoad load = LoadIni(ini, back);
  EXPECT_TRUE(load.found);
  EXPECT_TRUE(load.legacyPassword.empty());
  MailForm want = f;
  want.password = "typed";
  want.subject = "Höstens spel  [RECIPIENT]";
  want.message = "Rad 1\nC:\\lag\\n\n\nto=evil@x.se";
  EXPECT_EQ(back, want);
}

TEST_F(SettingsTest, MissingAndBadKeysLeaveValuesAndUtf8FilesAreRead) {
  std::filesystem::create_directories(ini.parent_path());
  // The key name is upper case with spaces around `=`, the value has a trailing space, two values
  // are invalid, and the section name is unusual. The subject is written as UTF-8 bytes.
  test::WriteFileBytes(ini,
                       "[configuration]\nSMTP_HOST = smtp.x.se \nencrypted=7\nsmtp_auth=x\n"
                       "[RECIPIENT]\nsubject=Vårens spel\npriority=4\n");
  MailForm f;
  // Preset 0 supplies the encryption and auth values that the invalid `encrypted=7` and
  // `smtp_auth=x` must leave in place. `from` is set by hand and is absent from the file.
  ApplyPreset(f, 0);
  f.from = "kvar@x.se";
  LoadIni(ini, f);
  EXPECT_EQ(f.host, "smtp.x.se");
  EXPECT_EQ(f.encrypted, kEncSSLTLS);  // 7 is no choice: Gmail's stays
  EXPECT_EQ(f.auth, 1);
  EXPECT_EQ(f.from, "kvar@x.se");
  EXPECT_EQ(f.subject, "Vårens spel");
  EXPECT_EQ(f.priority, 4);
  // A missing file reports found=false instead of failing.
  EXPECT_FALSE(LoadIni(dir / "saknas.ini", f).found);
}

TEST_F(SettingsTest, OldPasswordMovesToTheKeyringAtTheNextSave) {
  std::filesystem::create_directories(ini.parent_path());
  test::WriteFileBytes(
      ini,
      "[CONFIGURATION]\r\nsmtp_host=smtp.x.se\r\nsmtp_user=arr\r\nsmtp_password=gammalt\xE5\r\n");
  MailForm f;
  const IniLoad load = LoadIni(ini, f);
  LoadPassword(f, load, keyring);
  EXPECT_EQ(f.password, "gammaltå");
  EXPECT_EQ(SavePassword(f, keyring), "");
  ASSERT_EQ(SaveIni(ini, f), "");
  // The keyring entry's key is built from user and host. After this save, the ini file no longer
  // holds the old password.
  EXPECT_EQ(keyring.entries[PasswordKey("arr", "smtp.x.se")], "gammaltå");
  EXPECT_EQ(test::ReadFileBytes(ini).find("gammalt"), std::string::npos);

  // Read back: from the keyring now.
  MailForm again;
  LoadPassword(again, LoadIni(ini, again), keyring);
  EXPECT_EQ(again.password, "gammaltå");
}

TEST_F(SettingsTest, WithoutKeyringThePasswordLivesForTheRunOnly) {
  // With no keyring, SavePassword reports an error and nothing reaches the file. LoadPassword on a
  // fresh form still returns the password typed in this run, so NeedsPassword turns false.
  keyring.available = false;
  MailForm f;
  f.host = "smtp.ingen-nyckelring.se";
  f.user = "u";
  EXPECT_TRUE(NeedsPassword(f));
  f.password = "bara-nu";
  EXPECT_NE(SavePassword(f, keyring), "");
  ASSERT_EQ(SaveIni(ini, f), "");
  EXPECT_EQ(test::ReadFileBytes(ini).find("bara-nu"), std::string::npos);
  MailForm again;
  LoadPassword(again, LoadIni(ini, again), keyring);
  EXPECT_EQ(again.password, "bara-nu");
  EXPECT_FALSE(NeedsPassword(again));
}

TEST_F(SettingsTest, AFailedSaveLeavesTheOldFile) {
  MailForm f;
  f.host = "gammal.se";
  ASSERT_EQ(SaveIni(ini, f), "");
  const std::string before = test::ReadFileBytes(ini);
  f.host = "ny.se";
  // The subject has a character that cannot be stored in the file's encoding, so the save must
  // fail and leave the earlier bytes untouched.
  f.subject = "emoji \xF0\x9F\x8F\xB8";  // no cp1252 byte for it
  EXPECT_NE(SaveIni(ini, f), "");
  EXPECT_EQ(test::ReadFileBytes(ini), before);
  f.subject.clear();
  test::WriteFileBytes(dir / "fil", "");
  // A path whose folder is a regular file must fail with an error instead of throwing.
  EXPECT_NE(SaveIni(dir / "fil" / "x.ini", f), "");  // its folder is a file
  size_t files = 0;
  for (auto& e : std::filesystem::directory_iterator(ini.parent_path()))
    files += e.is_regular_file();
  // The folder holds only sendemail.ini, so the failed save left no temporary file behind.
  EXPECT_EQ(files, 1u);  // no temporary left behind
}

TEST_F(SettingsTest, PresetsPortsAndTheSenderFromTheForm) {
  ASSERT_EQ(Presets().size(), 9u);
  struct Case {
    int i;
    const char* name;
    const char* port;
    int enc;
  } cases[] = {{0, "Gmail", "465", kEncSSLTLS},
               {1, "Outlook/Office 365", "587", kEncTLS},
               {4, "SendGrid", "465", kEncTLS},
               {7, "Elastic Email", "587", kEncNone}};
  for (const Case& c : cases) {
    MailForm f;
    f.auth = 0;
    // auth starts at 0, and each preset is expected to switch it to 1 along with setting host,
    // port and encryption.
    ApplyPreset(f, c.i);
    EXPECT_EQ(Presets()[static_cast<size_t>(c.i)].name, std::string(c.name));
    EXPECT_EQ(f.port, c.port);
    EXPECT_EQ(f.encrypted, c.enc);
    EXPECT_EQ(f.auth, 1);
    EXPECT_FALSE(f.host.empty());
  }
  // PortOf trims spaces. Any other text that is not a number, and an empty string, give 587.
  EXPECT_EQ(PortOf("465"), 465);
  EXPECT_EQ(PortOf(" 25 "), 25);
  EXPECT_EQ(PortOf("x25"), 587);
  EXPECT_EQ(PortOf(""), 587);
  // Addresses are split on both `;` and `,`, trimmed, and empty entries between separators are
  // dropped.
  EXPECT_EQ(AddressesOf(" a@x.se; b@x.se ,,c@x.se;"),
            (std::vector<std::string>{"a@x.se", "b@x.se", "c@x.se"}));

  MailForm f;
  f.from = "arr@x.se";
  f.to = "a@x.se";
  f.toName = "A";
  f.cc = "b@x.se, c@x.se";
  f.ccName = "ignored for two";
  f.encrypted = kEncSSL;
  f.readConfirmation = true;
  // Each entry carries a kind prefix. The missing PDF is dropped, and the existing file is kept as
  // an inline part.
  f.attachments = {"ATTACHMENTS=/saknas/a.pdf", "INLINE=/etc/hostname"};
  f.message = "<p>Hej</p>";
  SendEmail s;
  ApplyMailSettings(f, s);
  EXPECT_EQ(s.message().to, (std::vector<MailAddress>{{"a@x.se", "A"}}));
  EXPECT_EQ(s.message().cc, (std::vector<MailAddress>{{"b@x.se", ""}, {"c@x.se", ""}}));
  EXPECT_EQ(s.message().receipt, "arr@x.se");
  EXPECT_TRUE(s.message().html);
  EXPECT_EQ(s.message().parts, (std::vector<MailPart>{{"/etc/hostname", Disposition::Inline}}));
  EXPECT_TRUE(s.settings().ssl);
  EXPECT_FALSE(s.settings().tls);
}

// A body in HTML goes as HTML; one typed as plain text goes as text/plain, so its line breaks,
// "<" and "&" reach the reader as typed.
TEST_F(SettingsTest, OnlyAMessageWithMarkupGoesAsHtml) {
  struct Case {
    const char* body;
    bool html;
  } const cases[] = {
      {"<p>Hej</p>", true},
      {"Hej<br>alla", true},
      {"Hej<br/>alla", true},
      {"Hej<BR />alla", true},
      {"<a href=\"https://korpen.se\">anmälan</a>", true},
      {"<!DOCTYPE html><title>x</title>", true},
      {"<img src=\"cid:logo.png\">", true},
      {"Hej!\nMatchen börjar 19:00.\n\nMvh Arr", false},
      {"Poäng: 3 < 5 & 2 > 1", false},
      {"Lag <Tallby IF> & <Berga>", false},
      {"a<b och c>d", false},
      {"<Lag 3>", false},
      {"<>", false},
      {"", false},
  };
  // Only recognised markup (known tags, a doctype, a link or an image) counts as HTML. Text that
  // merely has angle brackets around words, or `<` and `&` in prose, stays plain. In both cases
  // the body passes through unchanged.
  for (const Case& c : cases) {
    EXPECT_EQ(LooksLikeHtml(c.body), c.html) << c.body;
    MailForm f;
    f.message = c.body;
    SendEmail s;
    ApplyMailSettings(f, s);
    EXPECT_EQ(s.message().html, c.html) << c.body;
    EXPECT_EQ(s.message().body, c.body);
  }
}

// Load Configuration over typed fields: what was typed stays, the rest comes from the file.
TEST_F(SettingsTest, LoadingKeepsTypedRecipientsSubjectAndMessage) {
  MailForm saved;
  saved.host = "smtp.x.se";
  saved.to = "sparad@x.se";
  saved.toName = "Sparad";
  saved.cc = "kopia@x.se";
  saved.subject = "Sparad rubrik";
  saved.message = "Sparat brev";
  ASSERT_EQ(SaveIni(ini, saved), "");

  struct Case {
    const char* to;
    const char* toName;
    const char* subject;
    const char* message;
    const char* wantTo;
    const char* wantToName;
    const char* wantSubject;
    const char* wantMessage;
  } const cases[] = {
      {"", "", "", "", "sparad@x.se", "Sparad", "Sparad rubrik", "Sparat brev"},
      {"anna@lag.se", "", "", "", "anna@lag.se", "", "Sparad rubrik", "Sparat brev"},
      {"", "Anna", "Matchen", "", "", "Anna", "Matchen", "Sparat brev"},
      {"", "", "", "Hej", "sparad@x.se", "Sparad", "Sparad rubrik", "Hej"},
      {"  ", "", " ", "", "sparad@x.se", "Sparad", "Sparad rubrik", "Sparat brev"},
  };
  for (const Case& c : cases) {
    MailForm typed;
    typed.to = c.to;
    typed.toName = c.toName;
    typed.subject = c.subject;
    typed.message = c.message;
    MailForm f = typed;
    ASSERT_TRUE(LoadIni(ini, f).found);
    // A typed To or To name keeps both typed recipient fields, even one left empty (cases 2 and
    // 3). Subject and message are kept separately when typed. Fields holding only spaces count as
    // untyped (case 5), and CC always comes from the file.
    KeepTypedRecipient(f, typed);
    EXPECT_EQ(f.host, "smtp.x.se");
    EXPECT_EQ(f.to, c.wantTo);
    EXPECT_EQ(f.toName, c.wantToName);
    EXPECT_EQ(f.cc, "kopia@x.se");
    EXPECT_EQ(f.subject, c.wantSubject);
    EXPECT_EQ(f.message, c.wantMessage);
  }
}

TEST_F(SettingsTest, PresetOfNamesThePresetASettingCameFrom) {
  // Each preset's settings must map back to its own index, so no two presets may match the same
  // form.
  for (int i = 0; i < static_cast<int>(Presets().size()); ++i) {
    MailForm f;
    ApplyPreset(f, i);
    // Two presets share a host only with another port or encryption.
    EXPECT_EQ(PresetOf(f), i) << Presets()[static_cast<size_t>(i)].name;
  }
  MailForm f;
  ApplyPreset(f, 0);
  f.port = "587";
  // Changing only the port of Gmail's preset, or then also the host, means the form matches no
  // preset, and the result is -1.
  EXPECT_EQ(PresetOf(f), -1);
  f.host = "smtp.korpen.se";
  EXPECT_EQ(PresetOf(f), -1);
}

}  // namespace
}  // namespace ligora::mail
