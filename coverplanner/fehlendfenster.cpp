/*
 * Holds the state of an absence screen and carries out its commands on the plan. The state is a
 * page, a selected item and a grid cell; ZellDatum turns the cell into a date, and the record
 * lookups build on it. Entering and changing run a form through the Fragen callbacks, write the
 * accepted values into the record and, for teachers and classes, adjust hour accounts and change
 * records. The old period has to be read before the form is applied, because the hours to take
 * back and the slots that fall away are worked out from it.
 */
#include "coverplanner/fehlendfenster.h"

#include <algorithm>
#include <cmath>

#include "foundation/core/userservices.h"
#include "gridcontrols/xplanner_core.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/stundenkonten.h"
#include "model/fehlzeiten.h"
#include "model/plan.h"
#include "model/schluessel.h"
#include "model/voptionen.h"
#include "model/zeitlib.h"
#include "coverplanner/vertretungsrahmen.h"

namespace tessera::coverdesk {

namespace {

// Never below 1, so the clamps to 1..u and the day wrap in vorheriger have a valid upper end.
int einheitenTag(const TEigenschaft& e) { return std::max(1, zeitlib::EinheitenProTag(e)); }

// A slot of the day grid, ordered by date, then period.
struct Slot {
  TDateTime Datum;
  int Position;
  auto operator<=>(const Slot&) const = default;
};

// With 8 units a day, the slot after day 5, unit 8 is day 6, unit 1.
Slot naechster(const Slot& s, int u) {
  return s.Position < u ? Slot{s.Datum, s.Position + 1} : Slot{s.Datum + 1, 1};
}
// The reverse step: before day 5, unit 1 comes day 4, unit 8.
Slot vorheriger(const Slot& s, int u) {
  return s.Position > 1 ? Slot{s.Datum, s.Position - 1} : Slot{s.Datum - 1, u};
}

void zeigeInfo(const char* text) {
  MessageBoxRequest box;
  box.caption = "Tessera";
  box.icon = mbiInformation;
  ShowMessageText(box, text);
}

TVEZeitraum zeitraumVon(const TFehlzeit& f) {
  return {f.VonDatum, f.VonPosition, f.BisDatum, f.BisPosition};
}
template <class R>
TVEZeitraum zeitraumVon(const R& r) {
  return {r.VonDatum, r.VonPosition, r.BisDatum, r.BisPosition};
}

// Every teacher's lessons with the class in the absence's period, by month.
std::vector<TMonatsStunden> klassenStunden(Plan& plan, const TKlassenVE& absence) {
  // Indexed like plan.Lehrer(), so two results can only be compared while the teacher list stays
  // unchanged.
  std::vector<TMonatsStunden> out(size_t(plan.Lehrer().Count()));
  for (int i = 0; i < plan.Lehrer().Count(); ++i)
    CalcFehlstunden(plan.Lehrer()[i], absence.VonPosition, absence.BisPosition,
                    absence.VonDatum, absence.BisDatum, absence.GetKlasse(), out[size_t(i)]);
  return out;
}

// The changes of one teacher record's range: old parts cleared, one box for them all.
bool loescheTeile(const std::vector<TVEZeitraum>& teile,
                  const std::function<bool(const TVEZeitraum&)>& loesche) {
  bool any = false;
  // The |= still calls loesche after a hit; a short-circuiting || would skip the remaining parts.
  for (const TVEZeitraum& z : teile) any |= loesche(z);
  return any;
}

}  // namespace

// Cuts the old range at both ends of the new one. With 8 units a day, day 10 unit 1 to day 12 unit
// 8, changed to day 11 units 3 to 5, leaves day 10 unit 1 to day 11 unit 2, and day 11 unit 6 to
// day 12 unit 8.
std::vector<TVEZeitraum> BerechneWegfallendeZeitraeume(const TEigenschaft& e,
                                                       const TVEZeitraum& alt,
                                                       const TVEZeitraum& neu) {
  const int u = einheitenTag(e);
  // Times of day are cut off and units above u are pulled back to u, so that slots compare by
  // whole days and valid units.
  auto start = [&](TDateTime d, int p) { return Slot{std::floor(d), p <= 0 ? 1 : std::min(p, u)}; };
  auto ende = [&](TDateTime d, int p) { return Slot{std::floor(d), p <= 0 ? u : std::min(p, u)}; };
  const Slot a = start(alt.VonDatum, alt.VonPosition), b = ende(alt.BisDatum, alt.BisPosition);
  const Slot c = start(neu.VonDatum, neu.VonPosition), d = ende(neu.BisDatum, neu.BisPosition);
  std::vector<TVEZeitraum> teile;
  if (a > b) return teile;
  if (a < c) {
    // The minimum matters when the new range starts after the old one has ended: the part then
    // stops at the old end instead of running on to the new start.
    const Slot bis = std::min(b, vorheriger(c, u));
    teile.push_back({a.Datum, a.Position, bis.Datum, bis.Position});
  }
  if (b > d) {
    // Likewise, a new range that ends before the old one begins must not pull the part ahead of
    // the old start.
    const Slot von = std::max(a, naechster(d, u));
    // An empty new range must not hand out the old slots twice.
    if (teile.empty() || von > Slot{teile.back().BisDatum, teile.back().BisPosition})
      teile.push_back({von.Datum, von.Position, b.Datum, b.Position});
  }
  return teile;
}

TVEZeitraum DefaultZeitraum(const TEigenschaft& e, TDateTime auswahlVon, TDateTime auswahlBis,
                            TDateTime zellDatum, int zeile) {
  const int u = einheitenTag(e);
  // A selection of one day, or a reversed one, falls through to the cell. Row 2 with 8 units a day
  // gives units 3 to 8, and a row past the end of the day gives the last unit alone.
  if (std::floor(auswahlBis) > std::floor(auswahlVon))
    return {std::floor(auswahlVon), 1, std::floor(auswahlBis), u};
  return {std::floor(zellDatum), std::clamp(zeile + 1, 1, u), std::floor(zellDatum), u};
}

// A width of 700 over 14 days gives 50; over 30 days it gives 23, which a minimum of 40 raises to
// 40. Zero days skip the division.
int PlanerTagesbreite(int breite, int tage, int minimum) {
  return tage > 0 ? std::max(minimum, breite / tage) : minimum;
}

// Rebuilds the bars from nothing. A bar's row is the item's index in the plan's own list, so the
// planner's rows must stand in that same order.
void FillPlaner(XPlannerCore& planner, Plan& plan, TFehlendSeite seite) {
  const double first = planner.StartDate(), last = planner.StopDate();
  TXPlannerElements& el = planner.Elements();
  el.BeginUpdate();
  el.Clear();
  auto bar = [&](int row, TDateTime von, TDateTime bis, const std::string& text, TColor c) {
    // On a planner showing days 10 to 40, an absence from day 5 to day 900 becomes a bar from 10
    // to 40. One wholly outside ends up with a > b and gets no bar.
    const double a = std::max(std::floor(von), first), b = std::min(std::floor(bis), last);
    if (a > b) return;
    TXPlannerElement& e = el.Add();
    e.SetRow(row);
    e.SetStartDate(a);
    e.SetStopDate(b);
    e.SetText(text);
    e.SetColor(c);
  };
  if (seite == TFehlendSeite::Lehrer) {
    for (int i = 0; i < plan.Lehrer().Count(); ++i)
      for (TFehlzeit* f : plan.Lehrer()[i]->Fehlzeiten) {
        // The cast gives null both for an absence without a reason and for a reason entry of
        // another type; either way the bar has no text and the default colour.
        auto* g = dynamic_cast<TFarbSchluesselEintrag*>(f->GetGrund());
        bar(i, f->VonDatum, f->BisDatum, g ? g->Bezeichnung : std::string(),
            g ? g->Farbe : TFarbSchluesselEintrag::DefaultFarbe);
      }
  } else if (seite == TFehlendSeite::Klassen) {
    for (TKlassenVE* k : plan.KlassenVEListe()) {
      const int row = plan.Klassen().IndexOf(k->GetKlasse());
      // A record whose class is not in the plan's list has no row to stand in and is left out.
      if (row >= 0) bar(row, k->VonDatum, k->BisDatum, k->Info, plan.VOptionen().KlassenFarbe);
    }
  } else {
    for (TRaumVE* r : plan.RaumVEListe()) {
      const int row = plan.Raeume().IndexOf(r->GetRaum());
      if (row >= 0) bar(row, r->VonDatum, r->BisDatum, r->Info, plan.VOptionen().RaumFarbe);
    }
  }
  el.EndUpdate();
}

// The record is removed last, because the period for the change records and the hours to take back
// are both read from it. A null pointer, or a record that is not this teacher's, changes nothing.
void LoescheFehlzeit(TLehrer& teacher, TFehlzeit* absence) {
  if (!absence || teacher.Fehlzeiten.IndexOf(absence) < 0) return;
  Plan& plan = teacher.GetPlan();
  if (plan.LehrerVEListe().DeleteLehrerImZeitraum(&teacher, zeitraumVon(*absence)))
    zeigeInfo(TextElementeEntfernt);
  // Mirrors the booking in lehrerEintragen, which adds hours only when Verrechnen is set; without
  // the test, hours never booked would be taken off.
  if (absence->Verrechnen) SubtractFehlstunden(&teacher, *absence);
  teacher.Fehlzeiten.Remove(absence);
}

// Marks the conflicting change records and restores the reset ones while the record is still
// listed, then takes back its hours. The record is destroyed on return, so callers must not use
// their pointer afterwards.
void LoescheKlassenVE(Plan& plan, TKlassenVE* absence) {
  TKlassenVEListe& list = plan.KlassenVEListe();
  const int index = list.IndexOf(absence);
  if (index < 0) return;
  if (list.MarkWiderspruch(absence, zeitraumVon(*absence))) zeigeInfo(TextWiderspruecheMarkiert);
  list.RestoreZurueckgesetzte(absence);
  // Out of the list first: while it stands there, the class's lessons count as dropped.
  std::unique_ptr<TKlassenVE> own = list.Extract(index);
  SubtractKlassenVEStunden(*own);
}

// The room and period are read from the record to find the change elements, so its removal has to
// come last. No hour accounts are involved here.
void LoescheRaumVE(Plan& plan, TRaumVE* absence) {
  TRaumVEListe& list = plan.RaumVEListe();
  if (!absence || list.IndexOf(absence) < 0) return;
  if (plan.LehrerVEListe().DeleteRaumImZeitraum(absence->GetRaum(), zeitraumVon(*absence)))
    zeigeInfo(TextElementeEntfernt);
  list.Remove(absence);
}

// The plan is held by reference and must outlive the model. Datum is set before WocheVonDatum,
// which derives the week from it.
TFehlendModell::TFehlendModell(Plan& plan) : plan_(plan) {
  Datum = std::floor(zeitlib::Today());
  AuswahlVon = AuswahlBis = Datum;
  WocheVonDatum();
}

void TFehlendModell::WocheVonDatum() {
  Woche = std::clamp(zeitlib::GetPlanWocheVonDatum(plan_.Eigenschaft(), Datum), 0,
                     WochenAnzahl);
}

// Week 1, column 0 is the start of the plan's first week; week 3, column 2 lies 7 * 2 + 2 = 16
// days later.
TDateTime TFehlendModell::ZellDatum() const {
  const TEigenschaft& e = plan_.Eigenschaft();
  // Week 0 is the week before the plan's first, as the plan week of a date counts it.
  return zeitlib::GetWochenbeginn(e, e.ZeitraumVon) + 7.0 * (Woche - 1) + Spalte;
}

// Both the page and the item's type must fit, so an item left over from another page finds
// nothing. Grid rows count from 0 and periods from 1, hence Zeile + 1.
TFehlzeit* TFehlendModell::LehrerRecord() const {
  auto* t = dynamic_cast<TLehrer*>(Item);
  return Seite == TFehlendSeite::Lehrer && t ? t->Fehlzeiten.FindFehlzeit(Zeile + 1, ZellDatum())
                                             : nullptr;
}

TKlassenVE* TFehlendModell::KlassenRecord() const {
  auto* k = dynamic_cast<TKlasse*>(Item);
  return Seite == TFehlendSeite::Klassen && k
             ? plan_.KlassenVEListe().FindKlasseAbwesend(k, Zeile + 1, ZellDatum())
             : nullptr;
}

TRaumVE* TFehlendModell::RaumRecord() const {
  auto* r = dynamic_cast<TRaum*>(Item);
  return Seite == TFehlendSeite::Raeume && r
             ? plan_.RaumVEListe().FindRaumAbwesend(r, Zeile + 1, ZellDatum())
             : nullptr;
}

// At most one of the three can be non-null, since each lookup requires a different page.
bool TFehlendModell::HasRecord() const {
  return LehrerRecord() || KlassenRecord() || RaumRecord();
}

const std::vector<TFehlendModell::Regel>& TFehlendModell::BefehlsRegeln() {
  // The order is fixed: UpdateZeitraumBefehle pairs rules with flags by index, not by name. A
  // further rule also needs another entry in its ziel array.
  static const std::vector<Regel> regeln = {
      {"cmdAbwesenheitPlan", [](bool item, bool, bool) { return item; }},
      {"cmdAbwesenheitEintragen", [](bool item, bool record, bool) { return item && !record; }},
      {"cmdAbwesenheitAendern", [](bool item, bool record, bool) { return item && record; }},
      {"cmdAbwesenheitLoeschen", [](bool item, bool record, bool) { return item && record; }},
      {"cmdAbwesenheitAnrechenstunde", [](bool item, bool, bool lehrer) { return item && lehrer; }},
  };
  return regeln;
}

TZeitraumBefehle TFehlendModell::UpdateZeitraumBefehle() const {
  // Without an item the record lookup is skipped and all the rules answer false.
  const bool item = Item != nullptr, record = item && HasRecord();
  const bool lehrer = Seite == TFehlendSeite::Lehrer && dynamic_cast<TLehrer*>(Item);
  bool* ziel[] = {nullptr, nullptr, nullptr, nullptr, nullptr};
  TZeitraumBefehle b;
  ziel[0] = &b.PlanAnzeigen;
  ziel[1] = &b.Eintragen;
  ziel[2] = &b.Aendern;
  ziel[3] = &b.Loeschen;
  ziel[4] = &b.Anrechenstunde;
  const auto& regeln = BefehlsRegeln();
  for (size_t i = 0; i < regeln.size(); ++i) *ziel[i] = regeln[i].Frei(item, record, lehrer);
  return b;
}

int TFehlendModell::LehrerZeileAm(TDateTime d) const {
  auto* t = dynamic_cast<TLehrer*>(Item);
  if (!t) return -1;
  const TDateTime tag = std::floor(d);
  for (TFehlzeit* f : t->Fehlzeiten) {
    if (!(std::floor(f->VonDatum) <= tag && tag <= std::floor(f->BisDatum))) continue;
    // An absence starting in period 3 gives row 2; a stored period 0 would give -1 and is lifted
    // to row 0.
    return std::floor(f->VonDatum) == tag ? std::max(0, f->VonPosition - 1) : -1;
  }
  return -1;
}

// Keeps only the days, not the periods. If they span more than one day, the next new record is
// offered the same days by DefaultZeitraum.
void TFehlendModell::selectZeitraum(const TVEZeitraum& z) {
  AuswahlVon = std::floor(z.VonDatum);
  AuswahlBis = std::floor(z.BisDatum);
}

// Refuses a cell that already has a record, as the rule for the enter command does. An item whose
// type does not fit the page also ends in false.
bool TFehlendModell::ZeitraumEintragen() {
  if (!Item || HasRecord()) return false;
  switch (Seite) {
    case TFehlendSeite::Lehrer:
      if (auto* t = dynamic_cast<TLehrer*>(Item)) return lehrerEintragen(*t);
      break;
    case TFehlendSeite::Klassen:
      if (auto* k = dynamic_cast<TKlasse*>(Item)) return klasseEintragen(*k);
      break;
    case TFehlendSeite::Raeume:
      if (auto* r = dynamic_cast<TRaum*>(Item)) return raumEintragen(*r);
      break;
  }
  return false;
}

// The new record belongs to the local pointer until the dialog is accepted, so a cancel destroys
// it with the plan untouched.
bool TFehlendModell::lehrerEintragen(TLehrer& teacher) {
  const TVEZeitraum z =
      DefaultZeitraum(plan_.Eigenschaft(), AuswahlVon, AuswahlBis, ZellDatum(), Zeile);
  auto absence = std::make_unique<TFehlzeit>(plan_.Net());
  absence->VonDatum = z.VonDatum;
  absence->BisDatum = z.BisDatum;
  absence->VonPosition = z.VonPosition;
  absence->BisPosition = z.BisPosition;
  absence->SetGrund(Fehlgrund);
  absence->Verrechnen = Verrechnen;
  // The null argument marks the period as new: the form then has no existing record of its own to
  // pass to the overlap check.
  TFehlzeitForm form = TFehlzeitForm::FuerLehrer(plan_, &teacher, *absence, nullptr);
  if (!frage(form)) return false;
  form.Anwenden(*absence);
  // Tested after Anwenden, because the user may have changed both the flag and the period in the
  // dialog.
  if (absence->Verrechnen) AddFehlstunden(&teacher, nullptr, *absence);
  // Copied now, since absence is empty once it has been moved into the list.
  const TVEZeitraum neu = zeitraumVon(*absence);
  selectZeitraum(neu);
  // The qualified name calls the container's own Add, whatever Add the list type itself may
  // declare.
  teacher.Fehlzeiten.TObjectContainer<TFehlzeit>::Add(std::move(absence));
  if (plan_.LehrerVEListe().MarkWiderspruchLehrer(&teacher, neu))
    zeigeInfo(TextWiderspruecheMarkiert);
  return true;
}

// Only sets what the dialog shows at first; Anwenden later overwrites the period and both texts.
// Works for any record type with these field names.
template <class R>
void TFehlendModell::vorbelegen(R& record, const std::string& info,
                                const std::string& bemerkung) const {
  const TVEZeitraum z =
      DefaultZeitraum(plan_.Eigenschaft(), AuswahlVon, AuswahlBis, ZellDatum(), Zeile);
  record.VonDatum = z.VonDatum;
  record.BisDatum = z.BisDatum;
  record.VonPosition = z.VonPosition;
  record.BisPosition = z.BisPosition;
  record.Info = info;
  record.Bemerkung = bemerkung;
}

bool TFehlendModell::klasseEintragen(TKlasse& klasse) {
  TKlassenVEListe& list = plan_.KlassenVEListe();
  std::unique_ptr<TKlassenVE> absence = list.NewVE();
  // The class must be set before the form is built, because FuerKlasse takes the form's item from
  // the record and the overlap check runs on that item.
  absence->SetKlasse(&klasse);
  vorbelegen(*absence, KlassenInfo, KlassenBemerkung);
  TFehlzeitForm form = TFehlzeitForm::FuerKlasse(plan_, *absence, nullptr);
  if (!frage(form)) return false;
  form.Anwenden(*absence);
  KlassenBemerkung.clear();
  // The hours are booked by the accounting dialog, before the absence drops the lessons.
  if (!Fragen.Verrechnen || !Fragen.Verrechnen(&klasse, absence.get())) return false;
  // Read after the form was applied and before the move, so it holds the accepted period.
  const TVEZeitraum neu = zeitraumVon(*absence);
  list.Add(std::move(absence));
  list.SortVE();
  if (plan_.LehrerVEListe().DeleteKlasseImZeitraum(&klasse, neu)) zeigeInfo(TextElementeEntfernt);
  return true;
}

bool TFehlendModell::raumEintragen(TRaum& room) {
  std::unique_ptr<TRaumVE> absence = plan_.RaumVEListe().NewVE();
  absence->SetRaum(&room);
  vorbelegen(*absence, RaumInfo, RaumBemerkung);
  TFehlzeitForm form = TFehlzeitForm::FuerRaum(plan_, *absence, nullptr);
  if (!frage(form)) return false;
  form.Anwenden(*absence);
  plan_.RaumVEListe().Add(std::move(absence));
  return true;
}

bool TFehlendModell::ZeitraumAendern() {
  if (!Item) return false;
  // The cast cannot fail here: LehrerRecord returns a record only when Item is a TLehrer.
  if (TFehlzeit* f = LehrerRecord()) return lehrerAendern(*dynamic_cast<TLehrer*>(Item), *f);
  if (TKlassenVE* k = KlassenRecord()) return klasseAendern(*k);
  if (TRaumVE* r = RaumRecord()) return raumAendern(*r);
  return false;
}

// Hours are taken off with the old period and flag, then added with the new ones. Switching
// Verrechnen off therefore only takes hours back, and switching it on only adds them.
bool TFehlendModell::lehrerAendern(TLehrer& teacher, TFehlzeit& absence) {
  TFehlzeitForm form = TFehlzeitForm::FuerLehrer(plan_, &teacher, absence, &absence);
  if (!frage(form)) return false;
  const TVEZeitraum alt = zeitraumVon(absence);
  if (absence.Verrechnen) SubtractFehlstunden(&teacher, absence);
  form.Anwenden(absence);
  if (absence.Verrechnen) AddFehlstunden(&teacher, nullptr, absence);
  const TVEZeitraum neu = zeitraumVon(absence);
  selectZeitraum(neu);
  TLehrerVEListe& records = plan_.LehrerVEListe();
  if (records.MarkWiderspruchLehrer(&teacher, neu)) zeigeInfo(TextWiderspruecheMarkiert);
  // Only slots the new period no longer covers lose their change elements: days 10 to 12 shortened
  // to 11 to 12 clears day 10 alone.
  if (loescheTeile(BerechneWegfallendeZeitraeume(plan_.Eigenschaft(), alt, neu),
                   [&](const TVEZeitraum& z) { return records.DeleteLehrerImZeitraum(&teacher, z); }))
    zeigeInfo(TextElementeEntfernt);
  return true;
}

bool TFehlendModell::klasseAendern(TKlassenVE& absence) {
  TFehlzeitForm form = TFehlzeitForm::FuerKlasse(plan_, absence, &absence);
  if (!frage(form)) return false;
  TKlassenVEListe& list = plan_.KlassenVEListe();
  const TVEZeitraum alt = zeitraumVon(absence);
  // The accounts follow the new period: the old lessons off, the new ones on, counted with the
  // absence out of the list so that its lessons are not taken as dropped.
  std::unique_ptr<TKlassenVE> own = list.Extract(list.IndexOf(&absence));
  const std::vector<TMonatsStunden> vorher = klassenStunden(plan_, *own);
  form.Anwenden(*own);
  const std::vector<TMonatsStunden> nachher = klassenStunden(plan_, *own);
  for (int i = 0; i < plan_.Lehrer().Count(); ++i)
    for (size_t m = 1; m <= 12; ++m) {
      // The account is indexed by month from 1, the counted hours from 0. An account of 3 with 5
      // old and 1 new hours would come to -1 and is held at 0.
      int32_t& konto = plan_.Lehrer()[i]->Ausfallstunden[m];
      konto = std::max(0, konto + nachher[size_t(i)][m - 1] - vorher[size_t(i)][m - 1]);
    }
  // Taken before the move, after which own is null.
  TKlasse* klasse = own->GetKlasse();
  list.Add(std::move(own));
  list.SortVE();
  KlassenBemerkung.clear();
  // This reads the new period through the original reference, which relies on the list passing the
  // same object through Extract and Add.
  const TVEZeitraum neu = zeitraumVon(absence);
  TLehrerVEListe& records = plan_.LehrerVEListe();
  if (records.DeleteKlasseImZeitraum(klasse, neu)) zeigeInfo(TextElementeEntfernt);
  if (loescheTeile(BerechneWegfallendeZeitraeume(plan_.Eigenschaft(), alt, neu),
                   [&](const TVEZeitraum& z) { return records.DeleteKlasseImZeitraum(klasse, z); }))
    zeigeInfo(TextElementeEntfernt);
  return true;
}

bool TFehlendModell::raumAendern(TRaumVE& absence) {
  TFehlzeitForm form = TFehlzeitForm::FuerRaum(plan_, absence, &absence);
  if (!frage(form)) return false;
  form.Anwenden(absence);
  return true;
}

bool TFehlendModell::ZeitraumLoeschen() {
  if (!Item) return false;
  if (TFehlzeit* f = LehrerRecord()) {
    LoescheFehlzeit(*dynamic_cast<TLehrer*>(Item), f);
    return true;
  }
  if (TKlassenVE* k = KlassenRecord()) {
    LoescheKlassenVE(plan_, k);
    return true;
  }
  if (TRaumVE* r = RaumRecord()) {
    LoescheRaumVE(plan_, r);
    return true;
  }
  return false;
}

// Needs a teacher on the teachers' page and a connected dialog. The dialog's answer is passed on
// as the result, and nothing is booked here.
bool TFehlendModell::AnrechenstundeEintragen() {
  auto* t = dynamic_cast<TLehrer*>(Item);
  if (!t || Seite != TFehlendSeite::Lehrer || !Fragen.Anrechenstunde) return false;
  return Fragen.Anrechenstunde(t, Zeile + 1, ZellDatum());
}

}  // namespace tessera::coverdesk
