#include "courseshell/kennwortformen.h"

#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/io/securefilestream.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

namespace {

MessageBoxRequest fehler(TMessageBoxIcon icon) {
  MessageBoxRequest box;
  box.caption = "Fehler";
  box.icon = icon;
  return box;
}

size_t zeichen(const std::string& utf8) {
  size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

bool TKennwortEingabe::OK(const std::string& text) {
  // The password is checked before the file is touched: a wrong one must not take the lock.
  if (!datei_.GetPlan().Eigenschaft().CheckSchreibkennwort(text)) {
    ShowMessageText(fehler(mbiError), kennwort::NichtKorrekt);
    return false;
  }
  try {
    datei_.SetOpenMode(TPlandatei::omReadWrite);
  } catch (const std::exception& e) {
    ShowMessageText(fehler(mbiError), e.what());
    return false;
  }
  result_ = Schreibend;
  return true;
}

void TKennwortEingabe::SetSchreibschutz() {
  try {
    datei_.SetOpenMode(TPlandatei::omReadOnly);
  } catch (const std::exception& e) {
    // Without a stream the plan is still read-only: nothing can be written through it.
    ShowMessageText(fehler(mbiError), e.what());
  }
  result_ = Schreibschutz;
}

void TKennwortEingabe::Abbrechen() {
  datei_.NewPlan();
  datei_.FileName.clear();
  result_ = Abgebrochen;
}

bool TKennwortVergabe::PruefeAktuellesKennwort() {
  const TEigenschaft& e = datei_.GetPlan().Eigenschaft();
  if (datei_.Kennwort.empty() && !e.HatSchreibkennwort()) return true;
  for (;;) {
    std::optional<std::string> answer = Services().AskPassword();
    if (!answer) return false;
    if ((!datei_.Kennwort.empty() && *answer == datei_.Kennwort) ||
        (e.HatSchreibkennwort() && e.CheckSchreibkennwort(*answer)))
      return true;
    ShowMessageText(fehler(mbiError), kennwort::Falsch);
  }
}

std::optional<std::string> TKennwortVergabe::DateiKennwortFehler(const std::string& kennwort) {
  if (zeichen(kennwort) > TSecureFileStream::MaxPasswordLength)
    return FormatTemplate(kennwort::ZuLang, int(TSecureFileStream::MaxPasswordLength));
  if (!text::fitsCp1252(kennwort)) return std::string(kennwort::NichtVerschluesselbar);
  return std::nullopt;
}

bool TKennwortVergabe::OK(const std::string& kennwort1, const std::string& kennwort1B,
                          const std::string& kennwort2, const std::string& kennwort2B) {
  if (kennwort1 != kennwort1B || kennwort2 != kennwort2B) {
    ShowMessageText(fehler(mbiExclamation), kennwort::Unterschiedlich);
    return false;
  }
  if (auto fault = DateiKennwortFehler(kennwort1)) {
    ShowMessageText(fehler(mbiExclamation), *fault);
    return false;
  }
  datei_.Kennwort = kennwort1;
  datei_.GetPlan().Eigenschaft().SetSchreibkennwort(kennwort2);
  // Only a plan opened read-only is taken back for writing: a plan without a file yet has
  // nothing to reopen, and a file of that name is not this plan's.
  if (kennwort1.empty() && datei_.OpenMode == TPlandatei::omReadOnly) {
    try {
      datei_.SetOpenMode(TPlandatei::omReadWrite);
    } catch (const std::exception& e) {
      // Another program holds the file: it stays read-only here.
      MessageBoxRequest box = fehler(mbiExclamation);
      box.caption = "Hinweis";
      ShowMessageText(box, e.what());
    }
  }
  datei_.SetModified();
  return true;
}

}  // namespace tessera
