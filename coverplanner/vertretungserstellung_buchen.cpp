// The booking actions of the substitution-creation window: each asks first, then writes every
// record, hour account and partner link of the action, or on a failure leaves all as it was.
#include <algorithm>
#include <set>

#include "coverplanner/vertretungserstellung.h"
#include "foundation/core/dates.h"
#include "foundation/core/userservices.h"
#include "model/covermodel/stundenkonten.h"
#include "model/covermodel/velisten.h"
#include "model/covermodel/verfuegbarkeit.h"
#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// Offers Yes, No and Cancel. The callers test for idYes and idNo alone, so Cancel or any other
// answer ends their action before something is written.
int buFrage(const std::string& text, TMessageBoxIcon icon) {
  MessageBoxRequest box;
  box.caption = "Tessera";
  box.buttons = mbbYesNoCancel;
  box.icon = icon;
  box.defaultButton = 1;
  return ShowMessageText(box, text);
}

// A release that nobody has filled yet: mark Entfall and no substitute set. UpdateAktionen treats
// such a row as still open, and LoeschenVertretung brings a release back to exactly this state.
// Null gives false.
bool buBareFreistellung(const TLehrerVE* r) {
  return r && r->Typ == vetyp::Freistellung && r->Merkmal == vemerkmal::Entfall &&
         !r->GetVLehrerGesetzt();
}

}  // namespace

// What a writing step touched, to put back on failure; the records it frees go last, once
// nothing can fail any more.
class TVertretungserstellung::Journal {
 public:
  // The state of one record before the step changed it. Only these fields are put back, so a step
  // that starts changing another field of an existing record needs it added here, in merke and in
  // zurueck together.
  struct Stand {
    TLehrerVE* Record;
    uint8_t Typ, Merkmal;
    int32_t Stunden, Verrechnet, Position, Position2;
    TDateTime Datum2;
    TLehrer* VLehrer;
    TRaum* VRaum;
    TFach* VFach;
    TTermin* Termin2;
    TLehrerVE* Partner;
    TKlassenVE* KlassenVE;
    std::string Info, Bemerkung;
  };
  std::vector<Stand> records;
  // For each teacher the thirteen Vertretungsstunden first and the thirteen Ausfallstunden second;
  // zurueck relies on that order.
  std::vector<std::pair<TLehrer*, std::pair<std::array<int32_t, 13>, std::array<int32_t, 13>>>>
      konten;
  std::set<TLehrerVE*> vorher;  // the records before a step that adds records itself
  // Records created during the step. They are entered here before they are added to the list, so
  // zurueck finds them even if a later call throws.
  std::vector<TLehrerVE*> neu;
  // Records to be deleted, held back until the step has returned. Until then they stay in the
  // list, and pointers to them remain usable.
  std::vector<TLehrerVE*> entfernen;

  // Has to run before the first change to the record. A second call for the same record is
  // ignored, because by then its fields may already hold values written by this step.
  void merke(TLehrerVE* r) {
    for (const Stand& s : records)
      if (s.Record == r) return;
    records.push_back({r, r->Typ, r->Merkmal, r->Stunden, r->Verrechnet, r->Position,
                       r->Position2, r->Datum2, r->GetVLehrerGesetzt(), r->GetVRaumGesetzt(),
                       r->GetVFachGesetzt(), r->GetTermin2(), r->GetPartner(), r->GetKlassenVE(),
                       r->Info, r->Bemerkung});
  }
  // Copies both accounts whole. The first copy counts here too: a teacher who is booked and also
  // loses old hours in one step goes back to the state before both.
  void merke(TLehrer* l) {
    for (const auto& k : konten)
      if (k.first == l) return;
    konten.push_back({l, {l->Vertretungsstunden, l->Ausfallstunden}});
  }
  // Puts the fields back first and takes out the new records last, so that a partner link to a new
  // record is already replaced when that record leaves the list. The IndexOf test skips a record
  // that never got into the list.
  void zurueck(TLehrerVEListe& list) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      TLehrerVE* r = it->Record;
      r->Typ = it->Typ;
      r->Merkmal = it->Merkmal;
      r->Stunden = it->Stunden;
      r->Verrechnet = it->Verrechnet;
      r->Position = it->Position;
      r->Position2 = it->Position2;
      r->Datum2 = it->Datum2;
      r->SetVLehrer(it->VLehrer);
      r->SetVRaum(it->VRaum);
      r->SetVFach(it->VFach);
      r->SetTermin2(it->Termin2);
      r->SetPartner(it->Partner);
      r->SetKlassenVE(it->KlassenVE);
      r->Info = it->Info;
      r->Bemerkung = it->Bemerkung;
    }
    for (auto& k : konten) {
      k.first->Vertretungsstunden = k.second.first;
      k.first->Ausfallstunden = k.second.second;
    }
    for (TLehrerVE* r : neu)
      if (list.IndexOf(r) >= 0) list.Remove(r);
  }
  // A record can be queued twice, once as a partner and once for its own row. The IndexOf test
  // lets the second entry pass without effect.
  void abschliessen(TLehrerVEListe& list) {
    for (TLehrerVE* r : entfernen)
      if (list.IndexOf(r) >= 0) list.Remove(r);
  }
};

// Runs a step with a journal of its own and hands on the step's result. An exception is rethrown
// after the rollback, so the caller still learns of it. Steps must not be nested: the inner call
// would set journal_ to null and leave the rest of the outer step unrecorded.
template <class F>
bool TVertretungserstellung::schreiben(F step) {
  Journal journal;
  journal_ = &journal;
  TLehrerVEListe& list = plan_->LehrerVEListe();
  try {
    const bool changed = step();
    // Cleared before the local journal goes out of scope, as the member would otherwise point to a
    // dead object. The catch branch does the same.
    journal_ = nullptr;
    journal.abschliessen(list);
    return changed;
  } catch (...) {
    journal_ = nullptr;
    journal.zurueck(list);
    // Fields such as Typ and Position were written straight into the records, so the order of the
    // list is established again before the exception goes on.
    list.SortVE();
    throw;
  }
}

// The hook is optional and can run several times within one step, since merke calls it for each
// record or account about to change.
void TVertretungserstellung::vorSchreiben() const {
  if (VorSchreiben) VorSchreiben();
}

// The hook runs even if the record is null or no step is active; in those cases nothing is
// recorded.
void TVertretungserstellung::merke(TLehrerVE* record) {
  vorSchreiben();
  if (journal_ && record) journal_->merke(record);
}

void TVertretungserstellung::merke(TLehrer* teacher) {
  vorSchreiben();
  if (journal_ && teacher) journal_->merke(teacher);
}

// Finds the rows of TermineListe that are handled together with the chosen one: same date, period
// and block. If rows 3, 4 and 5 share a block and only row 4 has a record, blockItems(3, false)
// gives 3, 4, 5 and blockItems(3, true) gives 4. Without a block, or with TermineUnabhaengig set,
// only the chosen row can appear. The index is not checked, so callers pass a valid one.
std::vector<int> TVertretungserstellung::blockItems(int index, bool mitRecord) const {
  std::vector<int> out;
  const TXTermin& item = TermineListe[size_t(index)];
  TBlock* block = item.Termin ? item.Termin->GetBlock() : nullptr;
  if (Zustand.TermineUnabhaengig || !block) {
    if (!mitRecord || item.Aenderung) out.push_back(index);
    return out;
  }
  for (size_t i = 0; i < TermineListe.size(); ++i) {
    const TXTermin& x = TermineListe[i];
    if (int(i) != index && (x.Datum != item.Datum || x.Position != item.Position ||
                            !x.Termin || x.Termin->GetBlock() != block))
      continue;
    if (!mitRecord || x.Aenderung) out.push_back(int(i));
  }
  return out;
}

// Works in two ways. A row that has a record keeps it, and only substitute, hours and mark are
// replaced; typ, klassenVE, partner and vraum are then ignored. A row without one gets a new
// record from all arguments, and item.Aenderung points to it afterwards.
void TVertretungserstellung::SetVertretung(TXTermin& item, uint8_t typ, int32_t verrechnet,
                                           int32_t stunden, uint8_t merkmal,
                                           TKlassenVE* klassenVE, TLehrerVE* partner,
                                           TRaum* vraum, TLehrer* vlehrer) {
  TLehrerVEListe& records = plan_->LehrerVEListe();
  if (TLehrerVE* r = item.Aenderung) {
    merke(r);
    // A record written over gives its hours back first, so no substitute keeps an hour that
    // no record holds.
    if (TLehrer* old = r->GetVLehrerGesetzt(); old && (r->Stunden > 0 || r->Verrechnet > 0)) {
      merke(old);
      // Uses the hours still stored in the record, so it has to come before they are overwritten
      // below.
      RemoveVertretungsstunden(*old, r->Stunden, r->Verrechnet, r->Datum);
    }
    r->SetVLehrer(vlehrer);
    r->Stunden = stunden;
    r->Verrechnet = verrechnet;
    r->Merkmal = merkmal;
    return;
  }
  vorSchreiben();
  auto made = records.NewVE();
  made->Typ = typ;
  made->SetGrund(item.Grund);
  made->SetTermin(item.Termin);
  made->Datum = item.Datum;
  made->Position = item.Position;
  made->SetVLehrer(vlehrer);
  made->SetVRaum(vraum);
  made->Stunden = stunden;
  made->Verrechnet = verrechnet;
  made->Merkmal = merkmal;
  made->SetKlassenVE(klassenVE);
  made->SetPartner(partner);
  // The plain pointer is taken now because made is empty after the move into the list.
  TLehrerVE* r = made.get();
  // The link runs both ways. If several rows of a block share one partner, each of their records
  // points to it, while the partner ends up pointing to the record written last.
  if (partner) {
    merke(partner);
    partner->SetPartner(r);
  }
  if (journal_) journal_->neu.push_back(r);
  records.Add(std::move(made));
  item.Aenderung = r;
}

// Only the chosen row carries the hours. One hour booked for a block of three rows is stored as 1,
// 0, 0, so resetting all three later gives back one hour and not three.
void TVertretungserstellung::SetVertretungVerbunden(int index, uint8_t typ, int32_t verrechnet,
                                                    int32_t stunden, uint8_t merkmal,
                                                    TKlassenVE* klassenVE, TLehrerVE* partner,
                                                    TRaum* vraum, TLehrer* vlehrer) {
  for (int i : blockItems(index, false)) {
    const bool selected = i == index;
    SetVertretung(TermineListe[size_t(i)], typ, selected ? verrechnet : 0, selected ? stunden : 0,
                  merkmal, klassenVE, partner, vraum, vlehrer);
  }
}

// Asks UpdateAktionen again instead of relying on the state of the buttons. A supervision row is
// handled first, whatever lower tab is open. False means that nothing was written.
bool TVertretungserstellung::einsetzen() {
  const TXTermin* item = GetTermin();
  if (!item || !UpdateAktionen().Einsetzen) return false;
  if (item->IsAufsicht()) return SetAufsichtVertretung();
  switch (Zustand.Unten) {
    case TUntenTab::Lehrer: return EinsetzenVertreter();
    case TUntenTab::Raeume: return EinsetzenRaum();
    case TUntenTab::Faecher: return EinsetzenFach();
    case TUntenTab::Aufsicht: return SetAufsichtVertretung();
  }
  return false;
}

// A supervision is booked without hours, and other rows of a block are not touched.
bool TVertretungserstellung::SetAufsichtVertretung() {
  const TXTermin* found = GetTermin();
  TLehrer* teacher = Zustand.Aufsichtslehrer;
  if (!found || !found->IsAufsicht() || !teacher) return false;
  const int index = Zustand.Termin;
  return schreiben([&] {
    TXTermin& item = TermineListe[size_t(index)];
    TLehrerVEListe& records = plan_->LehrerVEListe();
    // One record per supervision and date: a second choice replaces the substitute.
    if (TLehrerVE* r = item.Aenderung; r && r->Typ == vetyp::Aufsicht) {
      merke(r);
      r->SetVLehrer(teacher);
      return true;
    }
    vorSchreiben();
    auto made = records.NewVE();
    made->Typ = vetyp::Aufsicht;
    made->SetGrund(item.Grund);
    made->SetTermin(item.Termin);
    made->Position = item.Position;
    made->Datum = item.Datum;
    made->SetVLehrer(teacher);
    TLehrerVE* r = made.get();
    journal_->neu.push_back(r);
    records.Add(std::move(made));
    item.Aenderung = r;
    return true;
  });
}

// Answer 0 gives stunden 1 and verrechnet 1, answer 1 gives 1 and 0, answer 2 gives 0 and 0. Any
// other answer, or no question handler, returns false with both values at zero, and the caller
// stops.
bool TVertretungserstellung::bucheStunden(TLehrer* teacher, TDateTime date, int32_t& verrechnet,
                                          int32_t& stunden) {
  const int choice = Fragen.Verbuchen ? Fragen.Verbuchen(teacher, zeitlib::GetMonat(date)) : -1;
  verrechnet = stunden = 0;
  if (choice < 0 || choice > 2) return false;
  // The account is written later, inside the action's step; here only the answer counts.
  stunden = choice == 2 ? 0 : 1;
  verrechnet = choice == 0 ? 1 : 0;
  return true;
}

// All questions are asked before schreiben starts, so a cancelled dialog needs no rollback. The
// answers lead to a direct booking, a booking with a release as partner, or a bring-forward.
bool TVertretungserstellung::EinsetzenVertreter() {
  const TXTermin* found = GetTermin();
  const TVertreter* chosen = GetVertreter();
  if (!found || !chosen) return false;
  // A copy, so that the lambdas and the dialogs do not depend on the entry in the list of
  // candidates.
  const TVertreter c = *chosen;
  const int index = Zustand.Termin;
  const TDateTime date = found->Datum;
  const int32_t period = found->Position;
  auto direkt = [&](uint8_t merkmal) {
    int32_t verrechnet = 0, stunden = 0;
    if (!bucheStunden(c.Lehrer, date, verrechnet, stunden)) return false;
    return schreiben([&] {
      if (stunden > 0) {
        merke(c.Lehrer);
        // The returned value replaces verrechnet and goes into the record. SetVertretung later
        // hands that stored value to RemoveVertretungsstunden when the record is written over.
        verrechnet = AddVertretungsstunden(*c.Lehrer, stunden, verrechnet, date);
      }
      SetVertretungVerbunden(index, vetyp::Lehrer, verrechnet, stunden, merkmal, c.KlassenVE,
                             nullptr, nullptr, c.Lehrer);
      return true;
    });
  };
  // Yes creates a release and links it, No books directly with the mark Indirekt, and Cancel
  // stops. A candidate of kind Zusaetzlich skips the question. EinsetzenVorziehen further down is
  // therefore reached only with Zustand.Direkt set.
  if (!Zustand.Direkt && c.Art != vertreterart::Zusaetzlich) {
    const int answer = buFrage(FormatTemplate(LehrerFreistellen, c.Lehrer->Kuerzel),
                                            mbiQuestion);
    if (answer == idNo) return direkt(vemerkmal::Indirekt);
    if (answer != idYes) return false;
    return schreiben([&] {
      TLehrerVEListe& records = plan_->LehrerVEListe();
      vorSchreiben();
      // CreateFreistellung adds its records to the list itself, so the journal learns of them by
      // comparing the list before and after the call.
      journal_->vorher = std::set<TLehrerVE*>(records.begin(), records.end());
      TLehrerVE* release = CreateFreistellung(c.Lehrer, period, c.KlassenVE, date);
      for (TLehrerVE* r : records)
        if (!journal_->vorher.count(r)) journal_->neu.push_back(r);
      // The release is the common partner of all rows written here, and no hours are booked.
      // LoeschenVertretung counts these links to decide when the release may go.
      SetVertretungVerbunden(index, vetyp::Lehrer, 0, 0, vemerkmal::IndirektFrei, c.KlassenVE,
                             release, nullptr, c.Lehrer);
      return true;
    });
  }
  if (c.Art == vertreterart::Vorziehen) return EinsetzenVorziehen(c);
  return direkt(vemerkmal::Vertretung);
}

// Needs a lesson on both sides and a question handler. From the question on, the date in tag is
// used and not c.Datum, both for Datum2 and for the info text.
bool TVertretungserstellung::EinsetzenVorziehen(const TVertreter& c) {
  const TXTermin* found = GetTermin();
  if (!found || !found->Termin || !c.Termin || !Fragen.Vorziehen) return false;
  const int index = Zustand.Termin;
  TDateTime tag = c.Datum;
  if (!Fragen.Vorziehen(c.Lehrer, found->Termin->GetElement(), c.Position, tag)) return false;
  TRaum* itemRaum = found->Termin->GetRaum();
  TRaum* cRaum = c.Termin->GetRaum();
  TRaum* neuerRaum = nullptr;
  // Asked only if both lessons have a room and the rooms differ. Yes sets the room of the chosen
  // row; No leaves neuerRaum null, so the record gets no room of its own; Cancel ends the action.
  if (itemRaum && cRaum && itemRaum != cRaum) {
    std::vector<TTermin*> list;
    TVerfuegbarkeit out;
    const bool belegt = GetVerfuegbarkeitAmDatum(cRaum, found->Position, nullptr, true,
                                                 found->Datum, list, out);
    const int answer =
        belegt ? buFrage(FormatTemplate(RaumErsetzen, cRaum->Kuerzel), mbiExclamation)
               : buFrage(
                     FormatTemplate(RaumBeibehalten, cRaum->Kuerzel, itemRaum->Kuerzel),
                     mbiExclamation);
    if (answer == idYes)
      neuerRaum = itemRaum;
    else if (answer != idNo)
      return false;
  }
  const TEigenschaft& e = plan_->Eigenschaft();
  const std::string info = "anstatt " + TagKurzname(tag) + " " + zeitlib::PositionToStr(e, c.Position) +
                           " [" + dates::DayMonthText(tag) + "]";
  return schreiben([&] {
    TXTermin& item = TermineListe[size_t(index)];
    TLehrerVEListe& records = plan_->LehrerVEListe();
    TLehrerVE* r = item.Aenderung;
    std::unique_ptr<TLehrerVE> made;
    // An existing record is reused and keeps its Typ; only a new one is set to vetyp::Lehrer.
    if (r) {
      merke(r);
    } else {
      vorSchreiben();
      made = records.NewVE();
      r = made.get();
      r->SetTermin(item.Termin);
      r->Position = item.Position;
      r->Datum = item.Datum;
      r->Typ = vetyp::Lehrer;
    }
    r->SetTermin2(c.Termin);
    r->Position2 = c.Position;
    r->Datum2 = tag;
    r->SetVLehrer(nullptr);
    r->SetVRaum(neuerRaum);
    r->SetKlassenVE(nullptr);
    r->SetPartner(nullptr);
    r->Merkmal = vemerkmal::Anstatt;
    r->Info = info;
    if (made) {
      // The list keeps its order on every addition, so the new record is sorted in.
      journal_->neu.push_back(r);
      records.Add(std::move(made));
      item.Aenderung = r;
    }
    return true;
  });
}

// With a record present, only that record gets the room, not the rest of its block. Without one, a
// room record is created for the whole block, but only from the upper rooms tab.
bool TVertretungserstellung::EinsetzenRaum() {
  const TXTermin* found = GetTermin();
  const int v = Zustand.VRaum;
  if (!found || v < 0 || v >= int(VRaeumeListe.size())) return false;
  const TVRaum room = VRaeumeListe[size_t(v)];
  const int index = Zustand.Termin;
  if (TLehrerVE* r = found->Aenderung)
    return schreiben([&] {
      merke(r);
      r->SetVRaum(room.Raum);
      return true;
    });
  if (Zustand.Oben != TObenTab::Raeume) return false;
  return schreiben([&] {
    SetVertretungVerbunden(index, vetyp::Raum, 0, 0, vemerkmal::Raumvertretung, room.KlassenVE,
                           nullptr, room.Raum, nullptr);
    return true;
  });
}

// A subject can only be set on an existing record, and only on that of the chosen row.
bool TVertretungserstellung::EinsetzenFach() {
  TLehrerVE* r = GetAenderung();
  const int f = Zustand.Fach;
  if (!r || f < 0 || f >= int(Faecher.size())) return false;
  TFach* fach = Faecher[size_t(f)];
  return schreiben([&] {
    merke(r);
    r->SetVFach(fach);
    return true;
  });
}

// Both actions differ only in the mark passed in. No substitute and no hours are set, and hours of
// a record written over go back through SetVertretung.
bool TVertretungserstellung::freiOderStillarbeit(uint8_t merkmal) {
  if (!GetTermin() || !UpdateAktionen().Frei) return false;
  const int index = Zustand.Termin;
  return schreiben([&] {
    SetVertretungVerbunden(index, vetyp::Lehrer, 0, 0, merkmal, nullptr, nullptr, nullptr,
                           nullptr);
    return true;
  });
}

// How much goes depends on the tabs. A supervision loses its record, the upper rooms tab and the
// lower teacher tab delete the whole substitution, and the lower room and subject tabs clear just
// that one field and keep the record.
bool TVertretungserstellung::loeschen() {
  const TXTermin* item = GetTermin();
  if (!item || !UpdateAktionen().Loeschen) return false;
  TLehrerVE* r = item->Aenderung;
  if (item->IsAufsicht()) {
    if (!r) return false;
    return schreiben([&] {
      vorSchreiben();
      journal_->entfernen.push_back(r);
      return true;
    });
  }
  if (Zustand.Oben == TObenTab::Raeume || Zustand.Unten == TUntenTab::Lehrer)
    return LoeschenVertretung();
  if (!r) return false;
  return schreiben([&] {
    merke(r);
    if (Zustand.Unten == TUntenTab::Raeume)
      r->SetVRaum(nullptr);
    else
      r->SetVFach(nullptr);
    return true;
  });
}

// Deletes for all rows of the block that have a record, or for the chosen row alone if
// TermineUnabhaengig is set. Asking blockItems for rows with a record is what allows Aenderung to
// be used below without a test.
bool TVertretungserstellung::LoeschenVertretung() {
  const TXTermin* item = GetTermin();
  if (!item || !item->Aenderung) return false;
  const std::vector<int> items = blockItems(Zustand.Termin, true);
  TLehrerVEListe& records = plan_->LehrerVEListe();
  return schreiben([&] {
    for (int i : items) {
      TLehrerVE* r = TermineListe[size_t(i)].Aenderung;
      merke(r);
      // The reset below gives hours back, so the account has to be saved before it.
      if (TLehrer* l = r->GetVLehrer()) merke(l);
      if (r->Typ != vetyp::Freistellung) {
        // The partner goes with the last record that refers to it; records of this step
        // that go already count as gone.
        TLehrerVE* partner = r->GetPartner();
        const auto& going = journal_->entfernen;
        // The current record still counts, hence the limit of 1 below. With a release shared by
        // three rows the count is 3, then 2, then 1, and only the third row queues the release.
        const auto refs = std::count_if(records.begin(), records.end(), [&](TLehrerVE* x) {
          return x->Typ != vetyp::Aufsicht && x != partner && x->GetPartner() == partner &&
                 std::find(going.begin(), going.end(), x) == going.end();
        });
        if (partner && records.IndexOf(partner) >= 0 && refs <= 1)
          journal_->entfernen.push_back(partner);
      }
      // Comes after the partner has been read and the account saved, as both need the record in
      // its old state.
      records.ResetVE(r);
      if (r->Typ == vetyp::Freistellung) {
        r->Merkmal = vemerkmal::Entfall;
        r->SetVLehrer(nullptr);
        // The hours went back with the reset; a release that kept them would give them back
        // a second time when reset again.
        r->Stunden = 0;
        r->Verrechnet = 0;
      } else {
        journal_->entfernen.push_back(r);
      }
    }
    return true;
  });
}

// Works out the permitted actions from the current selection and changes nothing. Besides serving
// the window it guards einsetzen, loeschen and freiOderStillarbeit, so a changed condition here
// also changes what those methods accept.
TAktionen TVertretungserstellung::UpdateAktionen() const {
  TAktionen a;
  const TXTermin* item = GetTermin();
  a.Unabhaengig = item != nullptr;
  a.Modus = Zustand.Oben == TObenTab::Lehrer;
  if (!item) return a;
  const TLehrerVE* r = item->Aenderung;
  const bool raum = Zustand.VRaum >= 0 && Zustand.VRaum < int(VRaeumeListe.size());
  if (Zustand.Oben == TObenTab::Raeume) {
    a.Einsetzen = raum;
    a.Loeschen = r && r->GetVRaumGesetzt();
  } else if (item->IsAufsicht()) {
    a.Einsetzen = Zustand.Aufsichtslehrer != nullptr;
    a.Loeschen = r != nullptr;
  } else {
    switch (Zustand.Unten) {
      case TUntenTab::Lehrer: {
        // Open means no record, an unfilled release, or a room record without a substitute. In any
        // other case the existing substitution has to be deleted before a new one can be set.
        const bool offen = !r || buBareFreistellung(r) ||
                           (r->Typ == vetyp::Raum && !r->GetVLehrerGesetzt());
        a.Einsetzen = GetVertreter() && offen;
        a.Frei = offen;
        // An unfilled release is left out, since resetting it would only lead back to the same
        // state.
        a.Loeschen = r && !buBareFreistellung(r);
        break;
      }
      case TUntenTab::Raeume:
        // Requires a record, because EinsetzenRaum creates new ones only from the upper rooms tab.
        a.Einsetzen = raum && r;
        a.Loeschen = (r && r->GetVRaumGesetzt()) || item->RaumAenderung;
        break;
      case TUntenTab::Faecher:
        a.Einsetzen = Zustand.Fach >= 0 && Zustand.Fach < int(Faecher.size()) && r;
        a.Loeschen = r && r->GetVFachGesetzt();
        break;
      // A lesson row offers neither setting nor deleting while the supervision tab is open.
      case TUntenTab::Aufsicht:
        break;
    }
  }
  a.Stillarbeit = a.Frei;
  return a;
}

}  // namespace tessera::coverdesk
