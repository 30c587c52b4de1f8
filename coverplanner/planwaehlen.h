// The plan chooser's form ("Auswahl"): the short names of the teachers, classes, rooms or
// supervision areas, sorted, chosen by click or by typing their beginning.
#pragma once

#include <string>
#include <vector>

namespace tessera {
class Plan;
class TStammdatum;
}  // namespace tessera

namespace tessera::coverdesk {

enum class TPlanArt { Lehrer = 0, Klassen = 1, Raeume = 2, Aufsichtsbereiche = 3 };

struct TPlanEintrag {
  std::string Text;
  TStammdatum* Record = nullptr;
};

struct TPlanWaehlenForm {
  TPlanArt Art = TPlanArt::Lehrer;
  bool NeuesFenster = false;
  std::vector<TPlanEintrag> Eintraege;
  int Auswahl = -1;

  // The main window's plan kind 0 to 3 picks the list; any other keeps the remembered one.
  static TPlanArt ArtFuer(int kind, TPlanArt remembered);
  // Fills the sorted list of the kind and selects its first entry.
  void Fuellen(const Plan& plan);
  // Selects the first entry that begins with the text, compared in upper case; no match and
  // an empty text keep the selection.
  void Tippen(const std::string& text);
  bool OkErlaubt() const { return Auswahl >= 0 && Auswahl < int(Eintraege.size()); }
  bool NeuesFensterErlaubt() const { return Art != TPlanArt::Aufsichtsbereiche; }
  TStammdatum* Gewaehlt() const { return OkErlaubt() ? Eintraege[size_t(Auswahl)].Record : nullptr; }
};

}  // namespace tessera::coverdesk
