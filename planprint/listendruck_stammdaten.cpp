// The master-data list: the printed text of each field of the master-data window's datasets.
#include <fmt/printf.h>

#include "model/namentabellen.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/zeitlib.h"
#include "planprint/listendruck.h"

namespace tessera {

namespace {
using namespace namen;

std::string IdText(int32_t id) { return id < 0 ? std::string() : std::to_string(id); }
std::string NumberNo0(int32_t n) { return n == 0 ? std::string() : std::to_string(n); }
std::string Short(const TStammdatum* r) { return GetKuerzelText(r); }
std::string Description(const TSchluesselEintrag* e) { return e ? e->Bezeichnung : std::string(); }
std::string Code(const TSchluesselEintrag* e) { return GetSchluesselCode(e); }
std::string Date(TDateTime d) { return zeitlib::DateToStrLeer(d); }
std::string Named(const std::vector<std::string>& names, int index) {
  return index >= 0 && std::size_t(index) < names.size() ? names[std::size_t(index)] : std::string();
}

std::string Number(float v) {
  std::string s = fmt::sprintf("%g", double(v));
  for (char& c : s)
    if (c == '.') c = ',';
  return s;
}

std::string Fraction(const TBruch& b) {
  return b.Nenner == 1 ? Number(b.Zaehler) : Number(b.Zaehler) + "/" + Number(b.Nenner);
}

std::string KlasseFeld(TKlasse& k, int f) {
  switch (f) {
    case 1: return IdText(k.ID);
    case 2: return k.Kuerzel;
    case 4: return k.Langname;
    case 5: return k.Merkmale;
    case 10: return NumberNo0(k.Stufe);
    case 11: return std::to_string(k.Schuelerzahl);
    case 15: return k.SchulNr;
    case 17: return k.GetBlockinformationen();
    case 24: return Date(k.Geaendert);
    case 25: return Short(k.GetLehrer1());
    case 26: return Short(k.GetLehrer2());
    case 27: return Short(k.GetRaum());
    case 28: return Short(k.GetStundentafel());
    case 29: return Short(k.GetAbteilung());
    case 30: return Short(k.GetPeriode());
    case 31: return Short(k.GetIntegrKlasse());
    case 32: return Named(KursmodusNamen, k.Kursmodus);
    case 33: return Short(k.GetMasterKlasse());
    case 34: return Description(k.GetSchulstelle());
    case 35: return Description(k.GetBildungsgang());
    case 36: return Description(k.GetSchulform());
    case 37: return Short(k.GetGebaeude());
    case 38: return Code(k.GetKursMerkmal());
    default: return {};
  }
}

std::string LehrerFeld(TLehrer& t, int f) {
  switch (f) {
    case 1: return IdText(t.ID);
    case 2: return t.Kuerzel;
    case 5: return t.Nachname;
    case 6: return t.Vorname;
    case 7: return t.Titel;
    case 10: return t.GetFaecherText();
    case 11: return t.GetAbteilungenText();
    case 14: return t.SchulNr;
    case 15: return t.Bemerkung;
    case 16: return Date(t.Geaendert);
    case 17: return Short(t.GetRaum());
    case 18: return Description(t.GetLehrerart());
    case 19: return Named(GeschlechtNamen, t.Geschlecht);
    case 20: return Named(LehrerkategorieNamen, t.Kategorie);
    default: return {};
  }
}

std::string RaumFeld(TRaum& r, int f) {
  switch (f) {
    case 1: return IdText(r.ID);
    case 2: return r.Kuerzel;
    case 4: return r.Langname;
    case 5: return NumberNo0(r.Kapazitaet);
    case 10: return Date(r.Geaendert);
    case 11: return Short(r.GetAbteilung());
    case 12: return Short(r.GetGebaeude());
    case 13: return Description(r.GetRaumart());
    case 14: return Short(r.GetBetreuer());
    default: return {};
  }
}

std::string FachFeld(TFach& s, int f) {
  switch (f) {
    case 1: return IdText(s.ID);
    case 2: return s.Kuerzel;
    case 5: return s.Langname;
    case 6: return s.Schluessel;
    case 11: return s.GetFachraeumeText();
    case 12: return Date(s.Geaendert);
    case 13: return Short(s.GetSollKonto());
    case 14: return Code(s.GetFachstatus());
    case 15: return Named(KategorieNamen, s.Kategorie);
    case 16: return Named(AufgabenbereichNamen, s.Aufgabenbereich);
    default: return {};
  }
}

std::string StundentafelFeld(TStundentafel& s, int f) {
  switch (f) {
    case 1: return IdText(s.ID);
    case 2: return s.Kuerzel;
    case 3: return s.Langname;
    case 4: return s.GetFaecherText();
    case 7: return NumberNo0(s.Stufe);
    case 8: return Description(s.GetBildungsgang());
    case 9: return Description(s.GetProfil());
    default: return {};
  }
}

// Id, short and long name: the fields every list starts with.
std::string Basis(TStammdatum& r, int f) {
  switch (f) {
    case 1: return IdText(r.ID);
    case 2: return r.Kuerzel;
    case 3: return r.Langname;
    default: return {};
  }
}

template <class T>
T* As(TStammdatum& r) {
  return dynamic_cast<T*>(&r);
}

}  // namespace

const char* StammdatenHeading(TStammdatenArt art) {
  static const char* const headings[] = {
      "Klassen",   "Lehrer",   "Räume",   "Fächer",      "Stundentafeln", "Aufsichtsbereiche",
      "Lehrer-Soll-Schlüssel", "Perioden", "Gebäude", "Abteilungen", "Fachkombinationen"};
  return headings[static_cast<int>(art)];
}

std::string StammdatenFeldText(TStammdatenArt art, TStammdatum& r, int f) {
  using A = TStammdatenArt;
  switch (art) {
    case A::Klassen:
      if (auto* k = As<TKlasse>(r)) return KlasseFeld(*k, f);
      break;
    case A::Lehrer:
      if (auto* t = As<TLehrer>(r)) return LehrerFeld(*t, f);
      break;
    case A::Raeume:
      if (auto* x = As<TRaum>(r)) return RaumFeld(*x, f);
      break;
    case A::Faecher:
      if (auto* s = As<TFach>(r)) return FachFeld(*s, f);
      break;
    case A::Stundentafeln:
      if (auto* s = As<TStundentafel>(r)) return StundentafelFeld(*s, f);
      break;
    case A::Bereiche:
      if (f == 4) {
        if (auto* b = As<TBereich>(r)) return b->GetRaeumeText();
        break;
      }
      return Basis(r, f);
    case A::LehrerSchluessel:
      if (f == 5) {
        if (auto* k = As<TLehrerSchluessel>(r)) return k->GetTypKuerzel();
        break;
      }
      return Basis(r, f);
    case A::Perioden:
      if (auto* p = As<TPeriode>(r)) {
        switch (f) {
          case 2: return p->Kuerzel;
          case 3: return p->Langname;
          case 4: return Fraction(p->Faktor);
          case 5: return Fraction(p->Faktor2);
          case 6: return p->GetWochenText();
          default: return {};
        }
      }
      break;
    case A::Gebaeude:
      if (f == 4) {
        if (auto* g = As<TGebaeude>(r)) return NumberNo0(g->Wegzeit);
        break;
      }
      return Basis(r, f);
    case A::Abteilungen:
      return Basis(r, f);
    case A::Fachkombinationen:
      if (f == 4) {
        if (auto* c = As<TFachkombination>(r)) return c->GetFaecherText(true);
        break;
      }
      return Basis(r, f);
  }
  return {};
}

TStammdatenDruckenModul::TStammdatenDruckenModul(const TListeDruckformat& format,
                                                 const std::string& planFileName)
    : TListenDruckModul(format, planFileName) {
  Output.PreviewTitle = "Vorschau \"Stammdatenlisten\"";
  Output.Title = "Tessera - Stammdatenlisten";
  TableOutput.AutoWidthCol = -1;
}

void TStammdatenDruckenModul::BuildDocument(TStammdatenArt art, TStammdaten& list,
                                            const std::vector<TStammdatenSpalte>& columns,
                                            const std::string& remark) {
  TableOutput.Columns.Clear();
  fields_.clear();
  for (const TStammdatenSpalte& c : columns) {
    const bool colour = c.FieldName == "Farbe" || c.FieldName == "Hintergrund";
    AddColumn(colour ? std::string() : c.Caption);
    fields_.push_back(c.FieldIndex);
  }
  TableOutput.OnGetItemCount = [&list](TlumenTable&, int& count) { count = list.Count(); };
  TableOutput.OnGetItem = [this, art, &list](TlumenTable&, int col, int row, std::string& text) {
    text = StammdatenFeldText(art, *list.Items(row), fields_.at(std::size_t(col)));
  };
  ApplyFormat(0);
  Heading = StammdatenHeading(art);
  Remark = remark;
  Output.BeginDoc();
  TableOutput.Print();
  Output.EndDoc();
}

}  // namespace tessera
