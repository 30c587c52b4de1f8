// The rules of the password dialogs of both planners: the write-password prompt after a load
// (TPassword2Dlg) and the password command with its dialog (TNewPasswordDlg).
#pragma once

#include <optional>
#include <string>

namespace tessera {

class TPlandatei;

namespace kennwort {
inline constexpr const char* EingabeText =
    "Die Datei ist kennwortgeschützt. Bitte geben Sie das korrekte Kennwort ein, oder klicken "
    "Sie auf \"Schreibschutz\", um die Datei mit Schreibschutz zu öffnen.";
inline constexpr const char* NichtKorrekt =
    "Das Kennwort ist nicht korrekt. Bitte probieren Sie es noch einmal.";
inline constexpr const char* Falsch = "Sie haben ein falsches Kennwort eingetippt.";
inline constexpr const char* Unterschiedlich =
    "Sie haben zwei unterschiedliche Kennwörter eingegeben. Bitte probieren Sie es noch einmal.";
inline constexpr const char* ZuLang =
    "Das Kennwort für Lese-/Schreibzugriff darf höchstens %d Zeichen lang sein.";
inline constexpr const char* NichtVerschluesselbar =
    "Das Kennwort für Lese-/Schreibzugriff enthält Zeichen, mit denen die Datei nicht "
    "verschlüsselt werden kann. Bitte verwenden Sie nur Buchstaben, Ziffern und übliche "
    "Satzzeichen.";
inline constexpr const char* VergebenHinweis1 =
    "Geben Sie das Kennwort unter \"Neues Kennwort\" ein und bestätigen Sie die Eingabe unter "
    "\"Kennwortbestätigung\".";
inline constexpr const char* VergebenHinweis2 =
    "Wenn Sie das aktuelle Kennwort löschen wollen, lassen Sie beide Eingabefelder leer.";
inline constexpr int VergebenHilfe = 88710;
}  // namespace kennwort

// The write-password prompt: the right password opens the plan for writing, "Schreibschutz"
// keeps it read-only, cancel leaves an empty, untitled plan.
class TKennwortEingabe {
 public:
  enum Ergebnis { Offen, Schreibend, Schreibschutz, Abgebrochen };

  explicit TKennwortEingabe(TPlandatei& datei) : datei_(datei) {}

  static bool OkEnabled(const std::string& text) { return !text.empty(); }
  // "OK": true when the prompt closes. A wrong password, or a file that cannot be opened for
  // writing, is reported and the prompt stays.
  bool OK(const std::string& text);
  void SetSchreibschutz();
  // "Abbrechen" or closing the window.
  void Abbrechen();

  Ergebnis Result() const { return result_; }

 private:
  TPlandatei& datei_;
  Ergebnis result_ = Offen;
};

// The password command: the current password first, then both new passwords with their
// confirmations.
class TKennwortVergabe {
 public:
  explicit TKennwortVergabe(TPlandatei& datei) : datei_(datei) {}

  // Asks for the current password while the plan has one, until the file or the write
  // password is given; false when the prompt was cancelled.
  bool PruefeAktuellesKennwort();
  // "OK" of the dialog: true when it closes and the passwords were taken over.
  bool OK(const std::string& kennwort1, const std::string& kennwort1B,
          const std::string& kennwort2, const std::string& kennwort2B);

  // Why the cipher cannot key the file password; nothing when it can.
  static std::optional<std::string> DateiKennwortFehler(const std::string& kennwort);

 private:
  TPlandatei& datei_;
};

}  // namespace tessera
