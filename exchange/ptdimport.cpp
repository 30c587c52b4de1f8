/*
 * Carries one file into a plan: reads its lines within size bounds, joins records whose quoted
 * fields run over a line break, then hands each non-empty line to ptd::LiesSatz or, in list mode,
 * to liesSchluesselzeile. Both write into the copy held by TImportKopie through one shared TLeser,
 * whose name indexes last for the whole run. Lines are taken in file order because later records
 * refer to earlier ones. The target plan gets the result only from Uebernehmen at the end, after
 * the messages were shown. The free functions at the bottom call the same run with fixed
 * arguments.
 */
#include "exchange/ptdimport.h"

#include <algorithm>
#include <functional>

#include <fmt/printf.h>

#include "exchange/einstellungen.h"
#include "exchange/ptdsaetze.h"
#include "exchange/statusfenster.h"
#include "foundation/core/text.h"
#include "foundation/core/userservices.h"
#include "foundation/io/textlines.h"
#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/plandatei.h"

namespace tessera {

namespace {

// The key directory of `copy` that stands where `dir` stands in `plan`.
TSchluesselVerzeichnis* gleichesVerzeichnis(Plan& plan, Plan& copy, TSchluesselVerzeichnis* dir) {
  if (!dir) return nullptr;
  // The caller's pointer belongs to the original plan, so writing through it would bypass the
  // copy. The position found by comparing addresses picks the matching directory of the copy.
  for (int i = 0; i < TSchluessel::Anzahl; ++i)
    if (&plan.SchluesselVerzeichnisse().Verzeichnis(i) == dir)
      return &copy.SchluesselVerzeichnisse().Verzeichnis(i);
  return dir;
}

// Adding goes through the index as well, so that a short name created by one line is found by the
// next. Two lines with the same name thus end on one item, the later line overwriting its fields.
template <class T>
T* findeOderNeu(TStammdatenIndexListe<T>& index, const std::string& kuerzel) {
  T* t = index.FindByKuerzel(kuerzel);
  return t ? t : index.AddNew(kuerzel);
}

// One line of a key file; false when it names nothing. A field that held control characters
// is read without them, and `meldung` says so, as it names a character the transfer file's
// code page lacks.
bool liesSchluesselzeile(ptd::TLeser& leser, const std::string& line, char sep, int typ,
                         TSchluesselVerzeichnis* dir,
                         const std::function<void(const std::string&)>& meldung) {
  Plan& p = leser.GetPlan();
  TFieldCursor c(line, sep);
  // Starts at -1 because next() counts up before it reads: the first field is then number 0, the
  // same count TLeser uses. The calls of next() below are the column order of the file, so they
  // must not be rearranged.
  int feld = -1;
  auto next = [&] {
    ++feld;
    return ptd::Feldtext(c.Next(), [&](const std::string& m) {
      meldung(fmt::sprintf(msg::AmFeld, fmt::sprintf("Feld %d", feld), m));
    });
  };
  // With ';' as separator, "A1;01;Text" looks up A1, appends it if it is new, then sets Schluessel
  // to "01" and Bezeichnung to "Text". An entry that was already there is overwritten.
  if (dir) {
    std::string code = next();
    if (code.empty()) return false;
    TSchluesselEintrag* e = dir->FindSchluessel(code);
    if (!e) {
      e = dir->Append();
      e->Kuerzel = code;
    }
    e->Schluessel = next();
    e->Bezeichnung = next();
    return true;
  }
  // Type 5 expects the record code S1 as its first field; a line starting with anything else is
  // passed over and not counted. The type is set from "-" even for a key that already existed.
  if (typ == 5) {
    if (next() != "S1") return false;
    std::string k = next();
    if (k.empty()) return false;
    TLehrerSchluessel* s = findeOderNeu(leser.Index(p.LehrerSchluessel()), k);
    s->Langname = next();
    s->Typ = namen::ParseSchluesselTypZeichen("-");
    return true;
  }
  std::string k = next();
  if (k.empty()) return false;
  TStammdatum* item = nullptr;
  TStammdatenIndex* index = nullptr;
  // The lists differ in their item type, so this is a generic lambda. It leaves item and index
  // behind as base pointers, which lets the code after the switch set ID and Langname once for all
  // kinds.
  auto nimm = [&](auto& list) {
    auto& i = leser.Index(list);
    index = &i;
    item = findeOderNeu(i, k);
  };
  switch (typ) {
    case 0: nimm(p.Klassen()); break;
    case 1: {
      auto& i = leser.Index(p.Lehrer());
      TLehrer* t = findeOderNeu(i, k);
      i.SetID(*t, -1);
      t->Nachname = next();
      t->Vorname = next();
      return true;
    }
    case 2: nimm(p.Raeume()); break;
    case 3: nimm(p.Faecher()); break;
    case 4: nimm(p.Abteilungen()); break;
    default: return false;
  }
  index->SetID(*item, -1);
  item->Langname = next();
  return true;
}

// A quoted field may hold a line break, as a spreadsheet writes a cell of two lines: its
// record goes on in the next line, the break becoming a blank. `anfang` gets the line each
// record starts in. The refusal's text when a quote stays open to the end of the file, text
// follows a closing quote, or a record grows past the line bound; else empty.
std::string verbindeDatensaetze(std::vector<std::string>& lines, std::vector<int>& anfang, char sep) {
  anfang.clear();
  anfang.reserve(lines.size());
  size_t out = 0;
  for (size_t i = 0; i < lines.size(); ++i, ++out) {
    const int erste = static_cast<int>(i);
    TQuoteScanner q(sep);
    q.Feed(lines[i]);
    if (q.Open()) {
      std::string satz = std::move(lines[i]);
      while (q.Open() && i + 1 < lines.size()) {
        // The scanner gets the same blank that is put into the joined text, so both see the same
        // characters.
        q.Feed(" ");
        q.Feed(lines[++i]);
        satz += ' ';
        satz += lines[i];
        // Tested after each joined line, so an unclosed quote early in a large file stops at the
        // bound and does not gather the whole rest into one string.
        if (satz.size() > TransferGrenzen.MaxLineLength)
          return fmt::sprintf(msg::InZeile, erste,
                              fmt::sprintf("Der Datensatz ist mit %zu Zeichen länger als die erlaubten %zu.",
                                           satz.size(), TransferGrenzen.MaxLineLength));
      }
      if (q.Open())
        return fmt::sprintf(msg::InZeile, erste,
                            fmt::sprintf("Das Anführungszeichen am Anfang von Feld %d wird bis zum Ende "
                                         "der Datei nicht geschlossen.",
                                         q.Field()));
      lines[i] = std::move(satz);
    }
    if (q.TextAfterQuote())
      return fmt::sprintf(msg::InZeile, erste,
                          fmt::sprintf("Feld %d steht in Anführungszeichen, nach denen noch Text vor "
                                       "dem Trennzeichen folgt.",
                                       q.Field()));
    // Skipped while nothing has been joined yet: moving a string onto itself would leave its
    // content unspecified.
    if (out != i) lines[out] = std::move(lines[i]);
    anfang.push_back(erste);
  }
  lines.resize(out);
  return {};
}

}  // namespace

int TPTDImportModule::Import(const std::string& fileName, bool stammdaten, bool schueler,
                             bool veranstaltungen, bool sperrungen, bool verwaltung,
                             int trennzeichen, TSchluesselVerzeichnis* verzeichnis,
                             bool listenModus, int schluesseltyp, bool gleicheBlockNr) {
  Meldungen.clear();
  Fehler.clear();
  // Messages name the user's file, also when the run reads a converted copy of it.
  const std::string& name = Anzeigename.empty() ? fileName : Anzeigename;
  auto ersetzeName = [&](std::string text) {
    if (name == fileName) return text;
    // The search goes on behind the inserted name. A display name that itself contains the file
    // name would otherwise be found and replaced again without end.
    for (size_t at = text.find(fileName); at != std::string::npos; at = text.find(fileName, at + name.size()))
      text.replace(at, fileName.size(), name);
    return text;
  };
  auto ablehnen = [&](const std::string& text) {
    Fehler = text;
    if (!FehlerZeigen) return ieAbgelehnt;
    MessageBoxRequest box;
    box.caption = "Importieren";
    box.icon = mbiError;
    ShowMessageText(box, text);
    return ieAbgelehnt;
  };

  std::vector<std::string> lines;
  std::string kodierung;
  try {
    lines = ReadTextFileLines(fileName, TCodePage::Windows1252, TransferGrenzen, &kodierung);
  } catch (const Exception& e) {
    return ablehnen(ersetzeName(e.what()));
  }

  const char sep = listenModus ? TrennzeichenVonIndex(trennzeichen) : ';';
  std::vector<int> zeilenNr;
  if (std::string fehler = verbindeDatensaetze(lines, zeilenNr, sep); !fehler.empty())
    return ablehnen(fmt::sprintf(msg::NichtImportiert, name, fehler));

  // The copy is made after reading and joining succeeded, so a file refused up to here costs no
  // copy of the plan.
  TImportKopie kopie(plan_);
  Plan& copy = kopie.Kopie();
  TSchluesselVerzeichnis* dir = gleichesVerzeichnis(plan_, copy, verzeichnis);

  ProgressSettings ps;
  ps.caption = "Importieren";
  ps.statusText1 = fmt::sprintf(msg::ImportiereDatei, name);
  ps.statusText1Ready = msg::ImportBeendet;
  ps.messageListTitle = "Hinweise";
  // Empty lines make no entries: they take neither a step of the bar nor a share of the
  // memory bound.
  auto leer = [](const std::string& l) { return l.find_first_not_of(" \t") == std::string::npos; };
  ps.max = static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return !leer(l); }));
  ps.onUserAbort = [](bool& aborted) {
    MessageBoxRequest q;
    q.caption = "Frage";
    q.buttons = mbbYesNo;
    q.icon = mbiQuestion;
    aborted = ShowMessageText(q, msg::KonvertierungAbbrechen) == idYes;
  };
  auto job = Services().StartProgress(ps);

  ptd::TLeser leser(copy, name, Meldungen);
  leser.Herkunft = Herkunft;
  // A converted copy is ours: the note speaks of the user's file.
  if (!Anzeigename.empty()) kodierung = QuelleKodierung;
  if (!kodierung.empty())
    Meldungen.push_back(fmt::sprintf("[Hinweis]  Die Datei \"%s\" ist in %s geschrieben und wurde als %s gelesen.",
                                     name, kodierung, kodierung));
  ptd::TImportLauf lauf;
  lauf.Stammdaten = stammdaten;
  lauf.Schueler = schueler;
  lauf.Veranstaltungen = veranstaltungen;
  lauf.Sperrungen = sperrungen;
  lauf.GleicheBlockNr = gleicheBlockNr;
  lauf.Layout = verwaltung ? ptd::Verwaltung : ptd::Normal;
  if (!lines.empty() && !listenModus) {
    TSchluessel& k = copy.SchluesselVerzeichnisse();
    if (k.Unterrichtsarten().Count() == 0)
      leser.Warnung("Schlüsselverzeichnis \"Unterrichtsarten\" ist leer.");
    if (k.Fachstatus().Count() == 0) leser.Warnung("Schlüsselverzeichnis \"Fachstatus\" ist leer.");
  }
  int gelesen = 0;
  size_t dateiBytes = 0;
  for (const std::string& l : lines) dateiBytes += l.size() + 1;
  TSpeicherWache speicher(dateiBytes, SpeicherFreibetrag);
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (leer(line)) continue;
    // This is the line number in the user's file, for messages built here; -1 asks for the place
    // of the record itself. The reader is started with the unmapped number because it holds
    // Herkunft and builds its own places.
    const int zeile = Herkunft ? Herkunft(zeilenNr[i], -1).Zeile : zeilenNr[i];
    // A long line may make many items.
    if (speicher.Ueberschritten(line.size() + 64)) {
      job->Close();
      return ablehnen(speicher.Ablehnung(name, zeile));
    }
    try {
      if (listenModus) {
        auto meldung = [&](const std::string& text) {
          Meldungen.push_back(fmt::sprintf(msg::ZeilenMeldung, zeile, text));
        };
        if (liesSchluesselzeile(leser, line, sep, schluesseltyp, dir, meldung)) ++gelesen;
      } else {
        leser.Start(zeilenNr[i], line, sep);
        ptd::LiesSatz(leser, lauf);
      }
    } catch (const ptd::EImportFehler& e) {
      job->Close();
      return ablehnen(e.what());
    } catch (const std::exception& e) {
      // EImportFehler already names file and line and is passed on unchanged above. Other
      // exceptions carry no place, so it is added here.
      job->Close();
      return ablehnen(fmt::sprintf(msg::NichtImportiert, name,
                                   fmt::sprintf(msg::InZeile, zeile, e.what())));
    }
    job->StepIt();
    if (job->Aborted()) {
      job->Close();
      return ieAbgebrochen;
    }
  }
  // LiesSatz counts a known record before it looks at the switches. A file whose records are all
  // switched off therefore ends as ieFertig, not as ieLeer.
  if (!listenModus) gelesen = lauf.Saetze;
  if (gelesen == 0)
    leser.Warnung(fmt::sprintf(listenModus ? msg::KeineSchluesselzeile : msg::KeinDatensatz, name));

  job->SetStatusText2("");
  job->SetPosition(ps.max);
  job->Finish();
  job->Close();
  if (!Meldungen.empty()) {
    // The messages stay on screen until the user closes their window.
    ProgressSettings liste = ps;
    liste.messageListVisible = true;
    liste.immediateAbort = false;
    liste.onUserAbort = nullptr;
    auto fenster = Services().StartProgress(liste);
    fenster->SetPosition(ps.max);
    for (const auto& m : Meldungen) fenster->AddMessage(m);
    fenster->Finish();
    fenster->Close();
  }
  // Tested after the message window, so that the user sees the warning about the empty file before
  // the run ends without touching the plan.
  if (gelesen == 0) return ieLeer;

  // The lines are read: their memory goes before the plan takes the copy's image.
  std::vector<std::string>().swap(lines);
  try {
    kopie.Uebernehmen();
  } catch (const std::exception& e) {
    return ablehnen(fmt::sprintf(msg::NichtImportiert, name, e.what()));
  }
  return ieFertig;
}

int ImportPTD(Plan& plan, const std::string& fileName, bool stammdaten, bool schueler,
              bool veranstaltungen, bool sperrungen, bool gleicheBlockNr) {
  TPTDImportModule m(plan);
  return m.Import(fileName, stammdaten, schueler, veranstaltungen, sperrungen, false, 0, nullptr,
                  false, 0, gleicheBlockNr);
}

int ImportPTDTransfer(Plan& plan, const std::string& fileName, bool stammdaten, bool schueler,
                      bool veranstaltungen, bool sperrungen, bool verwaltung) {
  TPTDImportModule m(plan);
  return m.ImportTransfer(fileName, stammdaten, schueler, veranstaltungen, sperrungen, verwaltung);
}

// In list mode the record switches have no effect; separator, directory and key type decide what
// is read.
int ImportSchluesselDatei(Plan& plan, const std::string& fileName, int trennzeichen,
                          TSchluesselVerzeichnis* verzeichnis, int schluesseltyp) {
  TPTDImportModule m(plan);
  return m.Import(fileName, true, false, false, false, false, trennzeichen, verzeichnis, true,
                  schluesseltyp);
}

}  // namespace tessera
