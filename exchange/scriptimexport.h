// Import and export scripts: a user's Lua script turns a file of another program into a plan
// transfer file or back. It sees the two file names and the line-buffer and field functions
// (`sdtf_...`) and reads or writes nothing but those two files.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "foundation/script/scriptsandbox.h"

namespace tessera {

namespace msg {
inline constexpr const char* SkriptNichtGefunden = "Skript \"%s\" kann nicht geladen werden.";
inline constexpr const char* SkriptIntern = "Interner Fehler im Tessera-Skript.";
inline constexpr const char* SkriptFehler = "Fehler im Tessera-Skript \"%s\": %s.";
inline constexpr const char* SkriptFehlerZeile = "Fehler im Tessera-Skript \"%s\", Zeile %d: %s.";
inline constexpr const char* SkriptAbbrechen = "Möchten Sie das Skript wirklich abbrechen?";
inline constexpr const char* SkriptLaeuft = "Skript \"%s\" läuft...";
}  // namespace msg

class TImExportScript {
 public:
  static constexpr size_t MaxFehler = 500;
  static constexpr int StandardSekunden = 60;

  // `sekunden`: the wall time a run may take (0: no limit).
  TImExportScript(std::string benutzerDatei, std::string tempDatei, int sekunden = StandardSekunden);
  ~TImExportScript();

  // What a run may use: the wall time of the setting beside the user's cancel button, and
  // instructions and memory bounded.
  static ScriptLimits Grenzen(int sekunden = StandardSekunden);
  void SetLimits(const ScriptLimits& limits) { limits_ = limits; }

  // Compiles and runs the script file; true when it compiled and ran to its end. Every
  // failure is shown to the user and left in Meldung().
  bool RunScript(const std::string& scriptFile);
  const std::string& Meldung() const { return meldung_; }

  // The run's state, kept for the functions of the script.
  struct Lauf;

 private:
  void zeige(const std::string& text, bool fehler);

  std::string benutzerDatei_, tempDatei_;
  ScriptLimits limits_;
  std::string meldung_;
};

// The dialogs' entry: runs the script with the user's file and the temporary transfer file.
bool RunImExportScript(const std::string& scriptFile, const std::string& tempFile,
                       const std::string& userFile,
                       int sekunden = TImExportScript::StandardSekunden);

}  // namespace tessera
