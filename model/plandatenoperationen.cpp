/*
 * Carries out changes that touch many plan objects at once: copying courses, refiling a class's
 * blocks, freeing a record's elements, clearing references and copying record details. Where
 * freeing or copying could change the set being read, the elements are first gathered into a
 * vector, so that positions cannot shift under the loop. CopyKlassenVeranstaltungen chooses the
 * block for each course and leaves the copying to CopyVeranstaltung, which hands the new element
 * to the plan's element list. The two Delete functions share freeElemente and differ only in how
 * far into the record's set they reach.
 */
#include "model/plandatenoperationen.h"

#include <array>
#include <unordered_set>
#include <vector>

#include "model/plan.h"
#include "model/plandaten.h"

namespace tessera {

namespace {

// Null when the node at i is missing or is no course, so callers must test the result.
TVeranstaltung* kursAt(TPlanStammdatum& record, int32_t i) {
  return dynamic_cast<TVeranstaltung*>(record.Elemente.GetNode(i));
}

// A snapshot of the courses among the record's first VeranstaltungCount() elements; later inserts
// or deletes in the set do not disturb it.
std::vector<TVeranstaltung*> kurseOf(TPlanStammdatum& record) {
  std::vector<TVeranstaltung*> out;
  const int32_t n = record.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i)
    if (TVeranstaltung* v = kursAt(record, i)) out.push_back(v);
  return out;
}

// Frees the first `count` elements of the record's set through the element list.
void freeElemente(TPlanStammdatum& record, int32_t count) {
  std::vector<TElement*> elemente;
  // A record may link an element twice; the set lets each pointer into the vector once.
  std::unordered_set<TElement*> seen;
  for (int32_t i = 0; i < count; ++i)
    if (auto* e = dynamic_cast<TElement*>(record.Elemente.GetNode(i)); e && seen.insert(e).second)
      elemente.push_back(e);
  // The index is looked up anew for each element because every Delete shifts the ones behind it.
  // Elements the list does not hold are passed over.
  TElementliste& list = record.GetPlan().Elementliste();
  for (TElement* e : elemente)
    if (int index = list.IndexOf(e); index >= 0) list.Delete(index);
}

TBlock* blockAt(const TLinkSetOf<TBlock>& set, int32_t index) {
  return index >= 0 && index < set.Count() ? set.Get(index) : nullptr;
}

TBlock* blockAt(const TBlockliste& list, int32_t index) {
  return index >= 0 && index < list.Count() ? list.Items(index) : nullptr;
}

// The target is emptied before the source is read, so the two must be different sets. Links that
// resolve to no node are left out.
template <class T>
void replaceLinks(TLinkSetOf<T>& target, const TLinkSetOf<T>& source) {
  target.Clear();
  for (int32_t i = 0; i < source.Count(); ++i)
    if (T* node = source.Get(i)) target.Add(node);
}

}  // namespace

// With "a;b;c" and n = 2, the first pass finds the separator at 1 and sets start to 2; the second
// finds the next one at 3 and returns one character, "b". With n = 4 the third part has no
// separator after it, so the result is empty.
std::string GetTextTeil(const std::string& text, int32_t n, char separator) {
  if (n <= 0) return {};
  size_t start = 0;
  for (int32_t part = 1;; ++part) {
    const size_t end = text.find(separator, start);
    // The last part runs to the end of the text. After a trailing separator start equals the
    // text's length, which substr accepts and answers with an empty string.
    if (part == n) return text.substr(start, end == std::string::npos ? end : end - start);
    if (end == std::string::npos) return {};
    start = end + 1;
  }
}

bool IsVerknuepfteKlasse(Plan& plan, const TStammdatum* record) {
  // Without this test a null record would match any class whose GetIntegrKlasse() is null.
  if (!record) return false;
  for (TKlasse* k : plan.Klassen())
    if (k->GetIntegrKlasse() == record) return true;
  return false;
}

int32_t CountAlleSchueler(Plan& plan) {
  int32_t count = 0;
  for (TKlasse* k : plan.Klassen()) count += k->Schueler.Count();
  return count;
}

TLehrerSchluessel* FindLehrerSchluessel(Plan& plan, const std::string& text) {
  for (TLehrerSchluessel* k : plan.LehrerSchluessel())
    if (k->GetTypKuerzel() == text) return k;
  return nullptr;
}

TVeranstaltung* CopyVeranstaltung(TVeranstaltung& source, TBlock* block, bool withPlacement,
                                  bool noRoom, bool noTeacher, bool noClasses) {
  Plan& plan = source.GetPlan();
  // The copy is held here until it is complete, so an exception on the way frees it.
  auto owned = std::make_unique<TVeranstaltung>(plan.Net());
  TVeranstaltung& copy = *owned;
  // Right after the block's courses, once per record even where a class is listed twice.
  auto place = [&](TPlanStammdatum* record) {
    if (!record || record->IndexOfElement(&copy) >= 0) return;
    record->InsertElement(record->IndexOfBlockElement(block, &source) + 1, &copy);
  };
  // The records' sets take the copy first, at a position worked out from the block and the source
  // course. The copy's own links to class, teacher and subject are set only afterwards.
  const int32_t klassen = source.GetKlassenCount();
  if (!noClasses)
    for (int32_t i = 0; i < klassen; ++i) place(source.GetKlasse(i));
  if (!noTeacher) place(source.GetLehrer());
  place(source.GetFach());
  if (block) block->AddVeranstaltung(&copy);
  if (!noClasses)
    for (int32_t i = 0; i < klassen; ++i) copy.AddKlasse(source.GetKlasse(i));
  if (!noRoom) copy.SetRaum(source.GetRaum());
  if (!noTeacher) copy.SetLehrer(source.GetLehrer());

  copy.SetFach(source.GetFach());
  copy.SetFachstatus(source.GetFachstatus());
  copy.SetUnterrichtsart(source.GetUnterrichtsart());
  copy.Kursnummer = source.Kursnummer;
  copy.Bemerkung = source.Bemerkung;
  copy.SchuelerVorgabe = source.SchuelerVorgabe;
  copy.KlassenFaktor = source.GetKlassenFaktor();
  copy.LehrerFaktor = source.GetLehrerFaktor();
  copy.VFlags = source.VFlags;
  copy.Status = source.Status;
  copy.Reserviert1 = source.Reserviert1;
  copy.Reserviert2 = source.Reserviert2;
  copy.Reserviert3 = source.Reserviert3;
  copy.Zusatzwert1 = source.Zusatzwert1;
  copy.Zusatzwert2 = source.Zusatzwert2;
  copy.SetPeriode(source.GetPeriode());
  copy.Wochenmaske = source.Wochenmaske;
  copy.SetWochenTyp(source.WochenTyp);
  copy.Zusatztext = source.Zusatztext;
  copy.NummerText = source.NummerText;
  copy.SetUnterrichtsform(source.GetUnterrichtsform());
  copy.SetUnterrichtskategorie(source.GetUnterrichtskategorie());
  copy.SetSchulform(source.GetSchulform());
  copy.SetUnterrichtsmerkmal(source.GetUnterrichtsmerkmal());
  copy.Lehrerrolle = source.Lehrerrolle;
  copy.DifferenzierungsKuerzel = source.DifferenzierungsKuerzel;
  copy.Merkmale = source.Merkmale;
  for (int32_t i = 0; i < source.GetMoeglicheRaeumeCount(); ++i)
    copy.AddMoeglicherRaum(source.GetMoeglicherRaum(i));
  // The appointments come last, after the copy's own fields. Note the argument order: noTeacher
  // stands before noRoom here, the other way round from this function's parameters.
  copy.CopyTermine(source, withPlacement, noTeacher, noRoom);

  // Ownership passes to the element list, while the object stays where it is, so the reference is
  // still good for the return value.
  plan.Elementliste().Add(std::move(owned));
  return &copy;
}

// In block mode 2 a block that belongs to a class is matched by its position in the source's set
// of the same kind, while a block without a class gets one new counterpart, found again through
// Nummer. That needs Nummer to be 0 in such blocks on entry; the last loop sets it back to 0.
bool CopyKlassenVeranstaltungen(TKlasse& source, TKlasse& target, bool noRoom, bool noTeacher,
                                uint8_t blockMode) {
  TBlockliste& bloecke = source.GetPlan().Blockliste();
  std::array<int32_t, 3> vorher{};
  if (blockMode == 2) {
    for (int kind = 0; kind < 3; ++kind) {
      // The target may already have blocks, so its counts are kept as offsets. With 2 blocks there
      // before, the source's block at position 1 corresponds to the target's block at position 3.
      vorher[size_t(kind)] = target.GetBloecke(kind).Count();
      const int32_t n = source.GetBloecke(kind).Count();
      for (int32_t i = 0; i < n; ++i) bloecke.AddNew(&target, static_cast<uint8_t>(kind));
    }
  }
  // Taken after the class's own blocks were added, so that the counterparts of class-less blocks
  // start at index l.
  const int32_t l = bloecke.Count();
  int32_t c = 0;
  bool result = true;
  const std::vector<TVeranstaltung*> kurse = kurseOf(source);
  for (TVeranstaltung* e : kurse) {
    TBlock* b = e->GetBlock();
    TBlock* ziel = nullptr;
    if (blockMode == 2 && b) {
      if (b->GetKlasse()) {
        // A block of another class has no place in the source's sets: the copy gets none.
        const int kind = b->Blockart;
        if (kind <= 2) {
          const int32_t pos = source.GetBloecke(kind).IndexOfNode(b);
          if (pos >= 0) ziel = blockAt(target.GetBloecke(kind), pos + vorher[size_t(kind)]);
        }
      } else if (b->Nummer > 0) {
        // Nummer counts from 1. With l = 10, the first class-less block gets Nummer 1 and its
        // counterpart index 10; the next course in that block finds it again as 1 + 10 - 1.
        ziel = blockAt(bloecke, b->Nummer + l - 1);
      } else {
        ziel = bloecke.AddNew(nullptr, b->Blockart);
        b->Nummer = ++c;
      }
    } else if (blockMode == 1 && b) {
      // Mode 1 puts the copy into the very same block, not a duplicate. If the block is already
      // placed, the course is still copied, but without a block, and the result turns false.
      if (b->IsUngesetzt())
        ziel = b;
      else
        result = false;
    }
    // Called with noClasses, so that a course shared by several classes is not entered in them
    // again; the copy belongs to the target class alone.
    TVeranstaltung* copy = CopyVeranstaltung(*e, ziel, false, noRoom, noTeacher, true);
    copy->AddKlasse(&target);
  }
  for (TVeranstaltung* e : kurse)
    if (TBlock* b = e->GetBlock()) b->Nummer = 0;
  return result;
}

// Mode 0 leaves all three sets empty, mode 1 files every block in set 0, and any other mode sorts
// the blocks into sets 1 and 2.
void ResetKlassenBlockung(TKlasse& klasse, int oldMode, int newMode) {
  (void)oldMode;
  const int32_t n = klasse.VeranstaltungCount();
  std::vector<TVeranstaltung*> kurse;
  for (int32_t i = 0; i < n; ++i)
    if (TVeranstaltung* v = kursAt(klasse, i)) kurse.push_back(v);
  if (newMode == 0) {
    for (TVeranstaltung* v : kurse)
      if (TBlock* b = v->GetBlock()) b->Blockart = 0;
    for (int kind = 0; kind < 3; ++kind) klasse.GetBloecke(kind).Clear();
    return;
  }
  for (int kind = 0; kind < 3; ++kind) klasse.GetBloecke(kind).Clear();
  auto file = [&](TBlock* b, int kind) {
    TLinkSetOf<TBlock>& set = klasse.GetBloecke(kind);
    // Several courses of the class can share a block, which is filed at the first of them.
    if (set.IndexOfNode(b) >= 0) return;
    b->Blockart = static_cast<uint8_t>(kind);
    set.Add(b);
  };
  for (TVeranstaltung* v : kurse) {
    TBlock* b = v->GetBlock();
    if (!b) continue;
    if (newMode == 1) {
      file(b, 0);
      continue;
    }
    // The block's first course decides the kind, even if it belongs to another class: code 2 gives
    // kind 2, everything else kind 1.
    TVeranstaltung* first = b->VeranstaltungCount() > 0 ? b->GetVeranstaltung(0) : nullptr;
    int kind = first && first->GetUnterrichtsartCode() == 2 ? 2 : 1;
    file(b, kind);
    // Only code 0 is replaced; a course with code 1 in a kind 2 block keeps its own.
    if (v->GetUnterrichtsartCode() == 0) v->SetUnterrichtsartCode(kind);
  }
}

void KonvertiereAlteKursmodi(Plan& plan) {
  for (TKlasse* k : plan.Klassen()) k->KonvertiereKursmodus();
}

void DeleteStammdatumElemente(TPlanStammdatum& record) {
  freeElemente(record, record.VeranstaltungCount());
}

void DeleteAlleStammdatumElemente(TPlanStammdatum& record) {
  freeElemente(record, record.ElementCount());
}

void ClearStammdatumReferenzen(TStammdatum& record) {
  auto* klasse = dynamic_cast<TKlasse*>(&record);
  auto* lehrer = dynamic_cast<TLehrer*>(&record);
  auto* raum = dynamic_cast<TRaum*>(&record);
  auto* fach = dynamic_cast<TFach*>(&record);
  for (TElement* element : record.GetPlan().Elementliste()) {
    auto* v = dynamic_cast<TVeranstaltung*>(element);
    if (!v) continue;
    if (klasse) {
      // Runs backwards so that a deletion does not shift entries still to be checked; a class
      // listed twice is removed twice.
      for (int32_t i = v->GetKlassenCount() - 1; i >= 0; --i)
        if (v->GetKlasse(i) == klasse) v->DeleteKlasse(i);
    } else if (lehrer) {
      // The links alone: the appointment setters would also change the element's teacher.
      for (TTermin* t : v->Termine)
        if (t->GetLehrer() == lehrer) t->LehrerLink().SetNode(nullptr);
      // Only a text equal to the whole Kuerzel is cleared; a longer text containing it stays.
      if (v->LehrerText == record.Kuerzel) v->LehrerText.clear();
    } else if (raum) {
      for (TTermin* t : v->Termine)
        if (t->GetRaum() == raum) t->RaumLink().SetNode(nullptr);
      if (v->RaumText == record.Kuerzel) v->RaumText.clear();
    } else if (fach) {
      if (v->GetFach() == fach) v->SetFach(nullptr);
    }
  }
}

// The source's type picks the branch, and a target of another type is left untouched. Copying onto
// itself must stop early, since the target's lists are emptied before the source's are read.
void CopyStammdatumDetails(TStammdatum& source, TStammdatum& target) {
  if (&source == &target) return;
  if (auto* s = dynamic_cast<TStundentafel*>(&source)) {
    auto* t = dynamic_cast<TStundentafel*>(&target);
    if (!t) return;
    t->ClearEintraege();
    for (const TStundentafelEintrag* e : s->Eintraege) {
      // Entries are duplicated because each table owns its own; the subject and the key entries
      // they point to are shared.
      auto neu = std::make_unique<TStundentafelEintrag>(t->Net());
      neu->SetFach(e->GetFach());
      neu->SetUnterrichtsart(e->GetUnterrichtsart());
      neu->Soll = e->Soll;
      neu->Differenz = e->Differenz;
      neu->Wertfaktor = e->Wertfaktor;
      neu->Bemerkung = e->Bemerkung;
      neu->SetUnterrichtsform(e->GetUnterrichtsform());
      neu->SetUnterrichtskategorie(e->GetUnterrichtskategorie());
      neu->SetLehrbereich(e->GetLehrbereich());
      neu->SetStundentafelfach(e->GetStundentafelfach());
      t->AddEintrag(std::move(neu));
    }
  } else if (auto* s = dynamic_cast<TLehrer*>(&source)) {
    auto* t = dynamic_cast<TLehrer*>(&target);
    if (!t) return;
    t->ClearFaecher();
    for (int i = 0; i < s->FachCount(); ++i)
      if (TFach* f = s->GetFach(i)) t->AddFach(f);
    t->ClearAbteilungen();
    for (int i = 0; i < s->AbteilungCount(); ++i)
      if (TAbteilung* a = s->GetAbteilung(i)) t->AddAbteilung(a);
  } else if (auto* s = dynamic_cast<TFach*>(&source)) {
    if (auto* t = dynamic_cast<TFach*>(&target)) replaceLinks(t->Fachraeume, s->Fachraeume);
  } else if (auto* s = dynamic_cast<TBereich*>(&source)) {
    if (auto* t = dynamic_cast<TBereich*>(&target)) replaceLinks(t->Raeume, s->Raeume);
  } else if (auto* s = dynamic_cast<TPeriode*>(&source)) {
    if (auto* t = dynamic_cast<TPeriode*>(&target)) t->Wochen = s->Wochen;
  }
}

void ClearLehrerAufsichten(Plan& plan) {
  for (TLehrer* t : plan.Lehrer()) t->Termine.FreeAll();
}

void DeleteAllFachwahlen(Plan& plan) {
  for (TKlasse* k : plan.Klassen())
    for (TSchueler* s : k->Schueler) s->Kurswahlen.FreeAll();
}

}  // namespace tessera
