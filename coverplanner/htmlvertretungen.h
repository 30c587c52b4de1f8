// The HTML pages of the substitution lists: one set of pages per day, class or teacher,
// optionally split into screens that refresh to each other, and an index that links the first
// page of every list. Every text is escaped, the files are UTF-8, and each file is written to a
// temporary file in the folder and renamed into place, so that a screen showing the pages never
// meets a half-written one.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "coverplanner/vertretungendrucken.h"
#include "foundation/core/colors.h"

namespace tessera {

inline constexpr const char* MsgIndexOhnePfad = "Bei Index nur Dateiangabe ohne Pfad zulässig.";
inline constexpr const char* MsgOrdnerFehlt = "Ordner \"%s\" existiert nicht. Soll er angelegt werden?";
inline constexpr const char* MsgOrdnerAnlegen = "Der Ordner \"%s\" kann nicht angelegt werden.";

// True for a bare file name (no folder, no drive, no "..").
bool IsIndexDateiname(const std::string& name);
// "RRGGBB" of an RGB colour.
std::string HtmlFarbText(TColor rgb);

class THTMLVertretungenExportModul : public TVertretungenDruckenModul {
 public:
  explicit THTMLVertretungenExportModul(Plan& plan);

  const TVertretungsHTMLformat* HtmlFormat = nullptr;
  std::string HtmlOrdner;
  std::string IndexDatei = "index.html";
  int IndexSpalten = 1;
  bool OrdnerLeeren = false;
  // Captions "Heute" and "Morgen" for the first two days.
  bool HeuteMorgen = false;
  // The maker's web address of the comment, keywords and footer; left out while empty.
  std::string WebAdresse;
  // Resolves system colours to RGB; the program sets the screen's palette.
  std::function<TColor(TColor)> FarbeAufloesen;

  int ListenNummer = 0;
  std::vector<std::string> HtmlZeilen;
  std::vector<std::string> LinkDateien, LinkTexte;

  // The export run; false when the user aborted (no index written, nothing deleted).
  bool Execute();
  void SchreibeListe(int tagNummer, TStammdatum* element);
  void SchreibeIndex();

  std::string DateiName(TStammdatum* element, int seite) const;
  std::string ListenTitel(int tagNummer, TStammdatum* element) const;

 private:
  void kopfZeilen(const std::string& refresh);
  void fussZeile();
  void schreibeSeite(int tagNummer, TStammdatum* element, int seite, int seiten, int erste,
                     int anzahl, const std::string& naechste);
  void speichere(const std::string& name);
  void ordnerAufraeumen() const;
  std::string farbe(TColor c) const;
  void add(std::string line) { HtmlZeilen.push_back(std::move(line)); }

  std::set<std::string> geschrieben_;
};

// Creates the module, runs the export and frees it; false when the user aborted. Write
// failures raise EFCreateError naming the file.
bool ExportiereVertretungslisten(Plan& plan, const TVertretungsHTMLformat& format,
                                 uint8_t listenart, const std::string& filterText,
                                 const std::vector<std::string>& bemerkung, bool ordnerLeeren,
                                 int indexSpalten, const std::string& indexDatei,
                                 const std::string& ordner, TDateTime bisDatum,
                                 TDateTime vonDatum, const TAbteilung* abteilung,
                                 bool heuteMorgen,
                                 const std::function<TColor(TColor)>& farbeAufloesen = {});

}  // namespace tessera
