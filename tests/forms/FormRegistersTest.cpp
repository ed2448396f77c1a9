// The label register and the giro registers on their record files: edit rules, keys, limits,
// deletion messages, and files that cannot be opened.
#include <gtest/gtest.h>

#include <functional>

#include "common/Cp1252.h"
#include "forms/GiroRegister.h"
#include "forms/LabelRegister.h"
#include "store/FileSystem.h"
#include "store/Isam.h"
#include "support/ScriptedUserPort.h"
#include "support/store/MemFileSystem.h"

namespace ligora::forms {
namespace {

// Editor whose Run calls the step set by the test. With no step it cancels the form and returns 2,
// the result these tests use for cancel, while accepting steps return 1.
template <class Edit>
struct Script : registers::Editor<Edit> {
  int Run(Edit& e) override {
    if (!step) {
      e.Cancel();
      return 2;
    }
    return step(e);
  }
  std::function<int(Edit&)> step;
};

// Members are built in declaration order, so the in-memory file system exists before the Isam that
// uses it, and the port exists before the Messages that refers to it.
struct FormsFixture : ::testing::Test {
  store::MemFileSystem mem;
  store::Isam isam{mem};
  ligora::test::ScriptedUserPort port;
  Messages messages{port};
  void SetUp() override { ASSERT_TRUE(isam.InitIsam()); }
  std::vector<std::string> Lines(const registers::TERegister& r) {
    std::vector<std::string> out;
    for (const auto& l : r.Lines()) out.push_back(cp1252ToUtf8(l.text));
    return out;
  }
  // Selects every line whose converted text equals the given one and clears the selection on all
  // other lines.
  void Select(registers::TERegister& r, const std::string& line) {
    for (int i = 0; i < r.Count(); ++i) r.SetSelected(i, cp1252ToUtf8(r.Lines()[i].text) == line);
  }
};

// ---- Labels

struct LabelRegisterTest : FormsFixture {
  FormFile file{isam, messages, LabelFilePath("/data"), TEtikettRec::kSize};
  Script<EtikettEdit> editor;
  TEEtikettRegister reg{file, messages, &editor};

  void SetUp() override {
    FormsFixture::SetUp();
    ASSERT_TRUE(file.Open());  // created: it was missing
    reg.FillList();
  }
  // NewClick runs the editor at once, while memo is still alive; the step stores memo as
  // Windows-1252 text and answers OK.
  void Add(const std::string& memo) {
    editor.step = [&](EtikettEdit& e) {
      e.Ok(ansi(memo));
      return 1;
    };
    reg.NewClick();
  }
};

TEST_F(LabelRegisterTest, AddChangeCancelAndDeleteKeepListAndIndexInStep) {
  Add("Kalle Anka\nAndgatan 1\n123 45 Ankeborg");
  Add("Bild\nBITMAP/tmp/x.png");
  // The list shows each label's first line in sorted order, and that line is the record key; Find
  // returns 0 for a key that is not in the file.
  EXPECT_EQ(Lines(reg), (std::vector<std::string>{"Bild", "Kalle Anka"}));
  EXPECT_NE(file.Find("Kalle Anka"), 0);

  // A change of the first line is a change of key.
  Select(reg, "Kalle Anka");
  editor.step = [&](EtikettEdit& e) {
    EXPECT_EQ(cp1252ToUtf8(e.Memo()), "Kalle Anka\nAndgatan 1\n123 45 Ankeborg");
    e.Ok(ansi("Kajsa Anka\nAndgatan 1"));
    return 1;
  };
  reg.ChangeClick();
  EXPECT_EQ(Lines(reg), (std::vector<std::string>{"Bild", "Kajsa Anka"}));
  EXPECT_EQ(file.Find("Kalle Anka"), 0);
  const int32_t kajsa = file.Find("Kajsa Anka");
  ASSERT_NE(kajsa, 0);
  TEtikettRec stored;
  ASSERT_TRUE(file.Read(kajsa, stored.data()));
  // The stored text uses CR LF line breaks, while the edit memo uses LF.
  EXPECT_EQ(stored.Etk(), "Kajsa Anka\r\nAndgatan 1");

  // Cancelled: the label and its key as they were.
  Select(reg, "Kajsa Anka");
  editor.step = [&](EtikettEdit& e) {
    e.PictureChosen("/tmp/y.png");
    e.Cancel();
    return 2;
  };
  reg.ChangeClick();
  EXPECT_EQ(file.Find("Kajsa Anka"), kajsa);
  ASSERT_TRUE(file.Read(kajsa, stored.data()));
  EXPECT_EQ(stored.Etk(), "Kajsa Anka\r\nAndgatan 1");

  Select(reg, "Kajsa Anka");
  reg.DeleteClick();
  EXPECT_EQ(Lines(reg), (std::vector<std::string>{"Bild"}));
  EXPECT_EQ(messages.myMsg(), "Etikett \"Kajsa Anka\", raderad...");
  EXPECT_EQ(file.Find("Kajsa Anka"), 0);
  EXPECT_EQ(file.UsedRecs(), 1);
}

TEST_F(LabelRegisterTest, TheEditFormsTexts) {
  TEtikettRec empty;
  // An edit on an empty record shows the two placeholder lines. Choosing a picture writes BITMAP
  // plus the path into that same record, which is why PictureOf reads the path back from empty.
  // Stored cuts a 300-character text to 240.
  EtikettEdit fresh(empty);
  EXPECT_EQ(
      cp1252ToUtf8(fresh.Memo()),
      "<skriv in text för etiketten här>\n<eller klicka på bildytan nedan för att ladda bild>");
  EXPECT_EQ(fresh.PictureChosen("/bilder/logga.png"), "BITMAP/bilder/logga.png");
  EXPECT_EQ(EtikettEdit::PictureOf(empty.Etk()), "/bilder/logga.png");
  EXPECT_EQ(EtikettEdit::Stored(std::string(300, 'x')).size(), 240u);
  EXPECT_EQ(EtikettEdit::CannotLoadText("a.png"), "kan ej ladda filen \"a.png\"");
}

TEST_F(LabelRegisterTest, TheRegisterHoldsAtMost299Labels) {
  TEtikettRec r;
  // All but one slot are filled straight through the file and the list is reloaded. The last label
  // then goes through the register, and the next NewClick must refuse before any form opens.
  for (int i = 0; i < kMaxLabels - 1; ++i) {
    r.setEtk("L" + std::to_string(i));
    int32_t n = 0;
    ASSERT_TRUE(file.Add(r.data(), r.key(), n));
  }
  reg.FillList();
  Add("Den sista");
  EXPECT_EQ(reg.Count(), kMaxLabels);
  editor.step = [](EtikettEdit&) -> int {
    ADD_FAILURE() << "no form for a full register";
    return 2;
  };
  reg.NewClick();
  EXPECT_EQ(cp1252ToUtf8(reg.Status()), "maxantalet uppnått kan ej addera registerpost!");
  EXPECT_EQ(file.UsedRecs(), kMaxLabels);
}

// ---- Giro forms

struct GiroRegisterTest : FormsFixture {
  FormFile file{isam, messages, GiroFilePath("/data", GiroKind::postgiro), TGiroRec::kSize};
  Script<GiroEdit> editor;
  TEGiroRegister reg{file, messages, GiroKind::postgiro, &editor};
  std::string error;

  void SetUp() override {
    FormsFixture::SetUp();
    ASSERT_TRUE(file.Open());
    reg.FillList();
  }
  // The dialog with these fields, OK pressed; cancelled when OK refuses.
  bool Edit(bool add, const std::function<void(GiroFields&)>& fill) {
    bool ok = false;
    editor.step = [&](GiroEdit& e) {
      GiroFields f = e.Fields();
      fill(f);
      ok = e.Ok(f);
      // The error text is read whether or not Ok accepted, so after an accepted edit it is empty.
      error = cp1252ToUtf8(e.Error());
      if (ok) return 1;
      e.Cancel();
      return 2;
    };
    if (add)
      reg.NewClick();
    else
      reg.ChangeClick();
    return ok;
  }
};

TEST_F(GiroRegisterTest, OkChecksTheKeyAndTheGiroNumbers) {
  ASSERT_TRUE(Edit(true, [](GiroFields& f) {
    f.Mottagare = "Tallby IF";
    f.Lnr = "A";
    f.TillG = "123456-6";
    f.amount = 150;
    f.gtxt = "Rad 1\nRad 2";
  }));
  // The list line is the TillG number padded with dots to 16 characters, a space, and the key made
  // of receiver and littera joined by an underscore: "123456-6" has 8 characters, so 8 dots
  // follow.
  EXPECT_EQ(Lines(reg), (std::vector<std::string>{"123456-6........ Tallby IF_A"}));

  struct Case {
    const char* what;
    std::function<void(GiroFields&)> fill;
    const char* error;  // empty: accepted
  };
  const Case cases[] = {
      {"same receiver and littera", [](GiroFields& f) { f.Mottagare = "Tallby IF", f.Lnr = "A"; },
       "Mottagare och littera finns redan registrerad. \"Tallby IF_A\" Måste vara unik."},
      {"wrong check digit", [](GiroFields& f) { f.Mottagare = "X", f.TillG = "123456-7"; },
       "fel på gironummer"},
      {"own account wrong", [](GiroFields& f) { f.Mottagare = "X", f.EgetKonto = "19"; },
       "fel på gironummer"},
      {"another littera, valid numbers",
       [](GiroFields& f) {
         // Spaces in the number are accepted, since these are the digits of the first form's
         // number; 18-2 is accepted as own account where 19 was refused.
         f.Mottagare = "Tallby IF", f.Lnr = "B", f.TillG = "12 34 56-6", f.EgetKonto = "18-2";
       },
       ""},
  };
  // Each case opens a new form. A case is accepted exactly when its error text is empty, and each
  // refusal beeps once through the port.
  for (const Case& c : cases) {
    const int beeps = port.beeps;
    EXPECT_EQ(Edit(true, c.fill), *c.error == 0) << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(port.beeps, beeps + (*c.error ? 1 : 0)) << c.what;
  }
  EXPECT_EQ(reg.Count(), 2);

  // A changed form may keep its own key.
  Select(reg, "123456-6........ Tallby IF_A");
  // A change that keeps the form's own key is not refused as a duplicate, and the dialog opens
  // with the stored amount and text.
  EXPECT_TRUE(Edit(false, [](GiroFields& f) {
    EXPECT_EQ(f.amount, 150);
    EXPECT_EQ(f.gtxt, "Rad 1\nRad 2");
    f.amount = 0;
  }));
  const int32_t n = file.Find("Tallby IF_A");
  TGiroRec stored;
  ASSERT_TRUE(file.Read(n, stored.data()));
  EXPECT_EQ(stored.AttBetala(), "");  // 0 is stored as no amount
  EXPECT_EQ(stored.gtxt(), "Rad 1\r\nRad 2");

  Select(reg, "123456-6........ Tallby IF_A");
  reg.DeleteClick();
  EXPECT_EQ(messages.myMsg(), "Girot \"Tallby IF_A\", raderad...");
  EXPECT_EQ(reg.Count(), 1);
}

TEST_F(GiroRegisterTest, AmountsOfTheDialogs) {
  TGiroRec r;
  GiroEdit edit(file, r, messages, GiroKind::postgiro);
  r.setAttBetala("12.50");  // not a whole number: shows as 0
  // The edit was built before these setters ran, yet Fields shows each new amount, so it reads r
  // on every call.
  EXPECT_EQ(edit.Fields().amount, 0);
  r.setAttBetala("600");
  EXPECT_EQ(edit.Fields().amount, 600);
  GiroFields f = edit.Fields();
  f.amount = 20000;  // above the postgiro dialog's 9999
  edit.Store(f);
  EXPECT_EQ(r.AttBetala(), "9999");
  // Plusgiro and bankgiro share the higher maximum of 999999.
  EXPECT_EQ(GiroEdit::AmountMax(GiroKind::plusgiro), 999999);
  EXPECT_EQ(GiroEdit::AmountStep(GiroKind::plusgiro), 5);
  EXPECT_EQ(GiroEdit::AmountMax(GiroKind::bankgiro), 999999);
}

TEST_F(GiroRegisterTest, TheRegisterHoldsAtMost199Forms) {
  TGiroRec r;
  for (int i = 0; i < kMaxGiroForms; ++i) {
    r.setMottagare("M" + std::to_string(i));
    int32_t n = 0;
    ASSERT_TRUE(file.Add(r.data(), r.key(), n));
  }
  reg.FillList();
  // The file holds exactly kMaxGiroForms records, and CheckBeforeAdding answers true for a full
  // register.
  EXPECT_TRUE(reg.CheckBeforeAdding());
  file.DeleteRec(file.Find("M7"));
  // The list was not refilled after this direct delete, yet the answer turns to false, so the
  // limit follows the file's record count.
  EXPECT_FALSE(reg.CheckBeforeAdding());
}

TEST_F(FormsFixture, AFileThatCannotBeOpenedIsLeftAlone) {
  // A register file of another record length is not this register's: not opened, not
  // replaced.
  isam.CreateFileBlock("/data/giroB", 100, {{30, true}});
  ASSERT_TRUE(isam.IsamSucceeded());
  // The snapshot taken before the open lets the test show that both files of the block keep their
  // bytes.
  auto before = mem.Snapshot();
  FormFile wrong(isam, messages, GiroFilePath("/data", GiroKind::bankgiro), TGiroRec::kSize);
  EXPECT_FALSE(wrong.Open());
  auto after = mem.Snapshot();
  // count is checked first because operator[] on a missing name would insert an empty entry.
  for (const char* f : {"/data/giroB.DAT", "/data/giroB.IX"})
    EXPECT_TRUE(after.count(f) && after[f] == before[f]) << f;
  // A damaged file is not replaced by a new, empty one either.
  after["/data/giroB.DAT"] = "damaged";
  // The overwritten data file is put back into the in-memory file system before the second open.
  mem.Restore(after);
  EXPECT_FALSE(wrong.Open());
  EXPECT_EQ(mem.Snapshot()["/data/giroB.DAT"], "damaged");
  EXPECT_EQ(GiroFilesErrorText(), "fel med girofilerna");
  EXPECT_EQ(LabelFilesErrorText(), "fel med Etikettfilerna");
}

}  // namespace
}  // namespace ligora::forms
