/*
 * Answers questions about courses, students' choices and blocks directly on the model. Matching
 * rules on class, subject, kind and number feed the tests for collisions in block and time; these
 * feed trial assignments of a choice, and the trials feed the strict test whether a course may go
 * into a block. A trial writes into the real choice and puts it back, so even a question touches
 * the model for a moment. The counts for a class or plan read courses and choices once into
 * short-lived copies that follow the same rules and must not outlive a change of the model.
 * SetKursnummerInWahlen, in contrast, changes choices for good.
 */
#include "courseplanning/kursanalyse.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/bloecke.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"

namespace tessera {

namespace {

// Calls f for the class's courses in list order until f returns true; elements of another type are
// skipped by the cast.
template <class F>
void forKurseDerKlasse(TKlasse& klasse, F f) {
  // The length is read once, so f must not add or remove elements of the class.
  const int32_t n = klasse.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i)
    if (auto* v = dynamic_cast<TVeranstaltung*>(klasse.Elemente.GetNode(i)))
      if (f(*v)) return;
}

// Stops at the first course for which f is true and returns that answer.
template <class F>
bool anyKursDerKlasse(TKlasse& klasse, F f) {
  // The assignment inside the callback serves twice: its value stops the walk and stays behind as
  // the answer. A class without courses gives false.
  bool hit = false;
  forKurseDerKlasse(klasse, [&](TVeranstaltung& v) { return hit = f(v); });
  return hit;
}

// Members that are locks or gone are no courses.
template <class F>
bool anyKursImBlock(TBlock& block, F f) {
  const int32_t n = block.VeranstaltungCount();
  for (int32_t i = 0; i < n; ++i)
    if (TVeranstaltung* v = block.GetVeranstaltung(i); v && f(*v)) return true;
  return false;
}

// Each class once, in order of first appearance. Callers walk the students of these classes, so a
// class listed twice would otherwise have its students counted twice.
std::vector<TKlasse*> klassenOf(TElement& e) {
  std::vector<TKlasse*> out;
  for (int32_t i = 0; i < e.GetKlassenCount(); ++i)
    if (TKlasse* k = e.GetKlasse(i); k && std::find(out.begin(), out.end(), k) == out.end())
      out.push_back(k);
  return out;
}

// A course that IsAufgestockt serves choices of whatever kind; otherwise the codes must be equal.
bool sameKind(TVeranstaltung& kurs, int kind) {
  return kurs.GetUnterrichtsartCode() == kind || kurs.IsAufgestockt();
}

// Goes by the course's own kind code exactly, without the exception for IsAufgestockt that
// sameKind makes.
bool attends(TSchueler* s, TVeranstaltung& v) {
  return HatSchuelerKurs(s, v.GetFach(), v.GetUnterrichtsartCode(), v.Kursnummer);
}

// The choice's open state of a course's subject: his first choice of it, open and of its kind.
TKurswahl* offeneWahlFuer(TSchueler& s, TVeranstaltung& kurs) {
  TFach* fach = kurs.GetFach();
  if (!fach) return nullptr;
  TKurswahl* w = s.Kurswahlen.FindByFach(fach);
  if (!w || w->Kursnummer != -1 || w->GetKursart() != kurs.GetUnterrichtsartCode()) return nullptr;
  return fach->ElementCount() > 0 ? w : nullptr;
}

template <class F>
int countSchueler(TKlasse& klasse, F f) {
  int n = 0;
  for (TSchueler* s : klasse.Schueler)
    if (f(*s)) ++n;
  return n;
}

template <class F>
int countAlle(Plan& plan, F perClass) {
  int n = 0;
  for (TKlasse* k : plan.Klassen()) n += perClass(*k);
  return n;
}

// With a class, the courses that include it; with nullptr, those for which HasOberstufenKlasse
// holds. The walk goes over the plan's elements and not over the classes, so a course shared by
// two classes is not counted once for each.
template <class F>
int countKurse(Plan& plan, TKlasse* klasse, F f) {
  int n = 0;
  for (TElement* e : plan.Elementliste()) {
    auto* v = dynamic_cast<TVeranstaltung*>(e);
    if (!v) continue;
    if (klasse ? !UmfasstKlasse(*v, klasse) : !v->HasOberstufenKlasse()) continue;
    if (f(*v)) ++n;
  }
  return n;
}

}  // namespace

bool UmfasstKlasse(TVeranstaltung& kurs, TKlasse* klasse) {
  return klasse && kurs.IndexOfKlasse(klasse) >= 0;
}

// Only the one choice that FindByFachKursart returns is looked at. With BeliebigeKursnummer it is
// enough that such a choice exists, even one still open with -1.
bool HatSchuelerKurs(TSchueler* schueler, TFach* fach, int kind, int32_t nummer) {
  if (!schueler) return false;
  TKurswahl* w = schueler->Kurswahlen.FindByFachKursart(fach, kind);
  return w && (nummer == BeliebigeKursnummer || w->Kursnummer == nummer);
}

// The subject is tested first because a choice and a course that both lack one would otherwise
// compare equal.
bool PasstZuWahl(TVeranstaltung& kurs, TKurswahl& wahl) {
  return wahl.GetFach() && UmfasstKlasse(kurs, wahl.GetKlasse()) &&
         kurs.GetFach() == wahl.GetFach() && sameKind(kurs, wahl.GetKursart());
}

// Numbers are compared as they stand, so an open choice (-1) also matches a course whose number is
// -1; a caller that wants assigned choices only must rule that out itself.
bool PasstZuWahlMitNummer(TVeranstaltung& kurs, TKurswahl& wahl) {
  return PasstZuWahl(kurs, wahl) && kurs.Kursnummer == wahl.Kursnummer;
}

// The two courses are not interchangeable: `anderer` supplies subject and kind like a choice, and
// only `kurs` may match through IsAufgestockt.
bool PasstZuKurs(TVeranstaltung& kurs, TVeranstaltung& anderer, TKlasse* klasse) {
  return anderer.GetFach() && UmfasstKlasse(kurs, klasse) && kurs.GetFach() == anderer.GetFach() &&
         sameKind(kurs, anderer.GetUnterrichtsartCode());
}

bool HasGeblocktenKurs(TKlasse* klasse, TFach* fach, int kind) {
  if (!klasse || !fach) return false;
  TVeranstaltung* v =
      klasse->GetPlan().Elementliste().FindKursVeranstaltung(klasse, *fach, true, -1, kind);
  return v && v->HasBlock();
}

// Kinds other than 1 and 2 take KursMin; GetKursMaximum chooses in the same way.
int32_t GetKursMinimum(const Plan& plan, int kind) {
  const TEigenschaft& e = plan.Eigenschaft();
  return kind == 2 ? e.LKMin : kind == 1 ? e.GKMin : e.KursMin;
}

int32_t GetKursMaximum(const Plan& plan, int kind) {
  const TEigenschaft& e = plan.Eigenschaft();
  return kind == 2 ? e.LKMax : kind == 1 ? e.GKMax : e.KursMax;
}

bool IsSchuelerzahlImRahmen(TVeranstaltung& kurs) { return SchuelerAusserhalbRahmen(kurs) == 0; }

namespace {

// SchuelerAusserhalbRahmen with the course's count of choices from `kurswahlen`.
template <class Kurswahlen>
int32_t ausserhalbRahmen(TVeranstaltung& kurs, Kurswahlen kurswahlen) {
  // Without a class or with a negative number a course counts as within its limits. This comes
  // before the count, which is passed as a callable so that it runs only when needed.
  if (kurs.GetKlassenCount() == 0 || kurs.Kursnummer < 0) return 0;
  const int32_t wahlen = kurswahlen();
  // GetSchuelerAnzahl: the planned number while no one chose the course.
  const int32_t n = wahlen != 0 ? wahlen : kurs.SchuelerVorgabe;
  const int kind = kurs.GetUnterrichtsartCode();
  // 0 means "not set" for each limit alone, as in HasKursPlatz.
  const int32_t min = kurs.SchuelerMin != 0 ? kurs.SchuelerMin : GetKursMinimum(kurs.GetPlan(), kind);
  const int32_t max = kurs.SchuelerMax != 0 ? kurs.SchuelerMax : GetKursMaximum(kurs.GetPlan(), kind);
  // The distance is positive on both sides: with limits 10 and 25, 7 students give 3 and 28 also
  // give 3. The sign does not tell too few from too many.
  return n < min ? min - n : n > max ? n - max : 0;
}

}  // namespace

int32_t SchuelerAusserhalbRahmen(TVeranstaltung& kurs) {
  return ausserhalbRahmen(kurs, [&] { return kurs.CountKurswahlen(); });
}

bool HasKursPlatz(TKlasse* klasse, TFach* fach, int kind, int32_t nummer) {
  // Without a class or subject there is no limit to check, so the answer is yes.
  if (!klasse || !fach) return true;
  // The one added stands for the student who is to join, so he must not hold the number yet. With
  // a maximum of 20, 19 students leave room (20 >= 20) and 20 do not (20 < 21).
  const int32_t n = CountKursSchueler(*klasse, fach, kind, nummer) + 1;
  TVeranstaltung* v = FindKursVeranstaltung(*klasse, klasse, fach, kind, nummer);
  const int32_t max = v && v->SchuelerMax != 0 ? v->SchuelerMax : GetKursMaximum(klasse->GetPlan(), kind);
  return max >= n;
}

bool TerminUeberschneidetElement(TTermin& termin, TElement& element) {
  for (TTermin* t : element.Termine)
    if (termin.Overlaps(*t)) return true;
  return false;
}

// Only a's appointments are asked whether they are placed; those of b go to Overlaps as they are.
// Swapping the arguments therefore need not give the same answer.
bool ElementeUeberschneiden(TElement& a, TElement& b) {
  for (TTermin* t : a.Termine)
    if (t->IsPlaced() && TerminUeberschneidetElement(*t, b)) return true;
  return false;
}

namespace {

// Whether the course of one of a student's choices meets, in time, the course of another of
// them: kursVon(i) is the course of his i-th choice, `eigene` the place of the tested one.
template <class KursVon>
bool ueberschneidetAndere(TVeranstaltung& p, int eigene, int wahlen, KursVon kursVon) {
  // Choices without a course are passed over, and so is a second choice served by the same course,
  // which would otherwise collide with itself.
  for (int j = 0; j < wahlen; ++j) {
    if (j == eigene) continue;
    TVeranstaltung* q = kursVon(j);
    if (q && q != &p && ElementeUeberschneiden(*q, p)) return true;
  }
  return false;
}

}  // namespace

bool HasTerminKonflikt(TSchueler& schueler, TKurswahl& wahl) {
  TKlasse* klasse = schueler.GetKlasse();
  if (!klasse) return false;
  TVeranstaltung* p = FindKurswahlVeranstaltung(*klasse, &wahl);
  if (!p) return false;
  const TKurswahlen& wahlen = schueler.Kurswahlen;
  return ueberschneidetAndere(*p, wahlen.IndexOf(&wahl), wahlen.Count(), [&](int j) {
    return FindKurswahlVeranstaltung(*klasse, wahlen.Items(j));
  });
}

// A conflict is another course of the block that the student attends through one of his choices.
// The courses of the tested choice are left out, so the test also works once the choice has its
// number and its course already sits in the block.
bool HasBlockKonflikt(TSchueler& schueler, TBlock& block, TKurswahl& wahl) {
  TKlasse* klasse = schueler.GetKlasse();
  return anyKursImBlock(block, [&](TVeranstaltung& v) {
    return UmfasstKlasse(v, klasse) && !IsKurswahlVeranstaltung(v, wahl) && attends(&schueler, v);
  });
}

namespace {

// Several courses may share subject, kind and number and yet be in different blocks, so the block
// of each course that fits the choice is tested and not just that of the first.
bool hatBlockKonfliktDerWahl(TKlasse& klasse, TSchueler& schueler, TKurswahl& wahl) {
  return anyKursDerKlasse(klasse, [&](TVeranstaltung& v) {
    TBlock* b = v.GetBlock();
    return b && IsKurswahlVeranstaltung(v, wahl) && HasBlockKonflikt(schueler, *b, wahl);
  });
}

}  // namespace

bool HasWahlKonflikt(TSchueler& schueler, TKurswahl& wahl) {
  TKlasse* klasse = schueler.GetKlasse();
  if (!klasse) return false;
  return hatBlockKonfliktDerWahl(*klasse, schueler, wahl) || HasTerminKonflikt(schueler, wahl);
}

bool IsKursZuweisbar(TKlasse* klasse, TSchueler& schueler, TKurswahl& wahl, int32_t nummer,
                     bool mitPlatz) {
  // Room is checked before the number is set, because HasKursPlatz adds the newcomer itself;
  // afterwards he could be counted twice.
  if (mitPlatz && !HasKursPlatz(klasse, wahl.GetFach(), wahl.GetKursart(), nummer)) return false;
  // The choice gets its number and link back on every way out, exceptions included.
  struct Restore {
    TKurswahl& w;
    int32_t nummer;
    TNode* link;
    ~Restore() {
      // The number goes straight into the field, and the link is set only if the trial changed it.
      w.Kursnummer = nummer;
      if (w.GetVeranstaltungNode() != link) w.SetVeranstaltungNode(link);
    }
  } restore{wahl, wahl.Kursnummer, wahl.GetVeranstaltungNode()};
  wahl.SetKursnummer(nummer);
  // The result is worked out while the trial number still stands; the destructor of `restore` runs
  // after that.
  return !HasWahlKonflikt(schueler, wahl);
}

std::string GetBlockKonfliktText(TKurswahl& wahl) {
  TVeranstaltung* kurs = wahl.FindVeranstaltung();
  TBlock* block = kurs ? kurs->GetBlock() : nullptr;
  TSchueler* s = wahl.GetSchueler();
  if (!block || !s) return {};
  std::string text;
  // Same condition as in HasBlockKonflikt, but the callback answers false each time so that the
  // walk goes on and gathers every colliding course.
  anyKursImBlock(*block, [&](TVeranstaltung& v) {
    if (UmfasstKlasse(v, s->GetKlasse()) && !IsKurswahlVeranstaltung(v, wahl) && attends(s, v)) {
      if (!text.empty()) text += ", ";
      text += v.GetKursKuerzel();
    }
    return false;
  });
  return text;
}

// Two courses of one teacher with the same GetKursKuerzel do not collide. Without a teacher or a
// block there is no conflict.
bool HasLehrerBlockKonflikt(TLehrer* lehrer, TVeranstaltung& kurs, TBlock* block) {
  if (!lehrer || !block) return false;
  return anyKursImBlock(*block, [&](TVeranstaltung& v) {
    return &v != &kurs && v.GetLehrer() == lehrer && v.GetKursKuerzel() != kurs.GetKursKuerzel();
  });
}

// Whether the student's open choice for the course could be served elsewhere. Courses in the
// target block and in the course's present block do not count, while those without a block do:
// with the course in A and tried in B, a fitting course in C or in no block may help. Without an
// open choice the answer is false.
bool HasAusweichkurs(TSchueler& schueler, TVeranstaltung& kurs, TBlock* block) {
  TKurswahl* w = offeneWahlFuer(schueler, kurs);
  TKlasse* klasse = schueler.GetKlasse();
  if (!w || !klasse) return false;
  TBlock* eigener = kurs.GetBlock();
  return anyKursDerKlasse(*klasse, [&](TVeranstaltung& v) {
    if (&v == &kurs) return false;
    TBlock* b = v.GetBlock();
    if (b && (b == block || b == eigener)) return false;
    return PasstZuWahl(v, *w) && IsKursZuweisbar(klasse, schueler, *w, v.Kursnummer);
  });
}

// Whether the student's open choice has no assignable course with another number. `kurs` itself is
// not tried, and a second course with the same number is no alternative. A student without an open
// choice for it gives false.
bool IsEinzigerKurs(TSchueler& schueler, TVeranstaltung& kurs) {
  TKurswahl* w = offeneWahlFuer(schueler, kurs);
  TKlasse* klasse = schueler.GetKlasse();
  if (!w || !klasse) return false;
  return !anyKursDerKlasse(*klasse, [&](TVeranstaltung& v) {
    return v.Kursnummer != kurs.Kursnummer && PasstZuWahl(v, *w) &&
           IsKursZuweisbar(klasse, schueler, *w, v.Kursnummer);
  });
}

bool HasSchuelerBlockKonflikt(TVeranstaltung& kurs, TSchueler* schueler, TBlock* block,
                              bool strict) {
  if (!schueler || !block) return false;
  TKlasse* klasse = schueler->GetKlasse();
  // Asked only once a course of the block needs it: it runs trial assignments.
  int ausweich = -1;
  // The answer is kept in `ausweich`: -1 not asked, 0 no alternative, 1 an alternative. A student
  // whose choice is already assigned also gets 0, since HasAusweichkurs looks at open choices
  // only, and so counts as bound to the course.
  auto geschuetzt = [&] {
    if (!strict) return false;
    if (ausweich < 0) ausweich = HasAusweichkurs(*schueler, kurs, block) ? 1 : 0;
    return ausweich == 0;
  };
  return anyKursImBlock(*block, [&](TVeranstaltung& v) {
    if (&v == &kurs || !UmfasstKlasse(v, klasse)) return false;
    // The cheap test comes first. In strict mode two courses also collide when nothing is assigned
    // yet: if a student has open choices of two subjects with one course each, both courses cannot
    // share a block.
    return attends(schueler, v) || (geschuetzt() && IsEinzigerKurs(*schueler, v));
  });
}

bool HasBlockSchuelerKonflikt(TVeranstaltung& kurs, TBlock* block, bool strict) {
  TFach* fach = kurs.GetFach();
  const int kind = kurs.GetUnterrichtsartCode();
  for (TKlasse* k : klassenOf(kurs))
    for (TSchueler* s : k->Schueler) {
      bool counted = HatSchuelerKurs(s, fach, kind, kurs.Kursnummer);
      // An open choice holds -1 and so fails the comparison with the course's number. Strict mode
      // adds these students, who may still end up in the course; those assigned to another number
      // stay out.
      if (!counted && strict) {
        TKurswahl* w = s->Kurswahlen.FindByFachKursart(fach, kind);
        counted = w && w->Kursnummer == -1;
      }
      if (counted && HasSchuelerBlockKonflikt(kurs, s, block, strict)) return true;
    }
  return false;
}

// A missing course or block is not admissible. The teacher is tested first because the strict
// student part runs trial assignments.
bool IsKursBlockZulaessig(TVeranstaltung* kurs, TBlock* block, bool strict) {
  if (!kurs || !block) return false;
  if (HasLehrerBlockKonflikt(kurs->GetLehrer(), *kurs, block)) return false;
  return !HasBlockSchuelerKonflikt(*kurs, block, strict);
}

bool IsLehrerZulaessig(TVeranstaltung* kurs, TLehrer* lehrer) {
  if (!kurs || !lehrer) return false;
  if (TBlock* b = kurs->GetBlock(); b && HasLehrerBlockKonflikt(lehrer, *kurs, b)) return false;
  // A course without a block needs only the subject among the teacher's; one without a subject
  // admits no teacher.
  return kurs->GetFach() && lehrer->FindFach(kurs->GetFach());
}

// A number alone is not enough: a choice with number 3 counts as open while its class has no
// course 3 that fits it.
bool IsWahlVerteilt(TKurswahl& wahl) {
  TKlasse* klasse = wahl.GetKlasse();
  return wahl.Kursnummer >= 0 && klasse && FindKurswahlVeranstaltung(*klasse, &wahl);
}

bool HasOffeneWahl(TSchueler& schueler) {
  for (TKurswahl* w : schueler.Kurswahlen)
    if (!IsWahlVerteilt(*w)) return true;
  return false;
}

bool HasWahlOhneKurs(TSchueler& schueler) {
  TKlasse* klasse = schueler.GetKlasse();
  if (!klasse) return false;
  TElementliste& elemente = klasse->GetPlan().Elementliste();
  for (TKurswahl* w : schueler.Kurswahlen)
    if (!w->GetFach() ||
        !elemente.FindKursVeranstaltung(klasse, *w->GetFach(), false, -1, w->GetKursart()))
      return true;
  return false;
}

namespace {

// A course as the counts compare it, read once: every read of a link is a cast.
struct KursDaten {
  TVeranstaltung* v;
  TFach* fach;
  int32_t art;
  int32_t nummer;
  bool aufgestockt;
  // Relative to the class given to kursDaten, so a copy made for one class must not be used for
  // another.
  bool inKlasse;
  TBlock* block;
};

struct WahlDaten {
  TFach* fach;
  int32_t art;
  int32_t nummer;
};

KursDaten kursDaten(TVeranstaltung& v, TKlasse& klasse) {
  return {&v, v.GetFach(), v.GetUnterrichtsartCode(), v.Kursnummer, v.IsAufgestockt(),
          v.IndexOfKlasse(&klasse) >= 0, v.GetBlock()};
}

// IsKurswahlVeranstaltung for a choice of a student of the class.
bool istKursDerWahl(const KursDaten& k, const WahlDaten& w) {
  // The choice's own class is not compared, so the caller must make sure that the student belongs
  // to the class of the copy.
  return k.inKlasse && k.fach == w.fach && (k.art == w.art || k.aufgestockt) && k.nummer == w.nummer;
}

// The class's courses read once for every student of a count; the status window counts all
// of them after each run.
class KlassenKurse {
 public:
  // Keeps the class order, on which kursDerWahl relies to find the same first course as the model
  // does.
  explicit KlassenKurse(TKlasse& klasse) : klasse_(klasse) {
    forKurseDerKlasse(klasse, [&](TVeranstaltung& v) {
      kurse_.push_back(kursDaten(v, klasse));
      return false;
    });
  }

  // HasSchuelerKonflikt of a student of the class.
  bool hatKonflikt(TSchueler& schueler) {
    const std::vector<WahlDaten> wahlen = wahlDaten(schueler);
    // Runs parallel to `wahlen`, with nullptr for a choice without a course, so that an index
    // names the same choice in both.
    std::vector<TVeranstaltung*> kurse;
    for (const WahlDaten& w : wahlen) {
      const KursDaten* k = kursDerWahl(w);
      kurse.push_back(k ? k->v : nullptr);
    }
    // HatSchuelerKurs: his first choice of the subject and kind names the course's number.
    auto besucht = [&](const KursDaten& v) {
      // The first match decides even when its number differs: with two choices of one subject and
      // kind, numbered 1 and 2, course 1 is attended and course 2 is not.
      for (const WahlDaten& w : wahlen)
        if (w.fach == v.fach && w.art == v.art)
          return v.nummer == BeliebigeKursnummer || w.nummer == v.nummer;
      return false;
    };
    for (size_t i = 0; i < wahlen.size(); ++i) {
      const WahlDaten& w = wahlen[i];
      // HasBlockKonflikt in the block of each of the choice's courses.
      for (const KursDaten& g : kurse_) {
        if (!g.block || !istKursDerWahl(g, w)) continue;
        for (const KursDaten& v : imBlock(*g.block))
          if (!istKursDerWahl(v, w) && besucht(v)) return true;
      }
      auto kursVon = [&](int j) { return kurse[size_t(j)]; };
      // As i moves on, each pair of courses is tested in both orders, which matters because
      // ElementeUeberschneiden treats its arguments differently.
      if (kurse[i] && ueberschneidetAndere(*kurse[i], int(i), int(kurse.size()), kursVon)) return true;
    }
    return false;
  }

  // HasOffeneWahl of a student of the class.
  bool hatOffeneWahl(TSchueler& schueler) const {
    for (const WahlDaten& w : wahlDaten(schueler))
      if (w.nummer < 0 || !kursDerWahl(w)) return true;
    return false;
  }

 private:
  static std::vector<WahlDaten> wahlDaten(TSchueler& schueler) {
    std::vector<WahlDaten> out;
    for (TKurswahl* w : schueler.Kurswahlen)
      out.push_back({w->GetFach(), w->GetKursart(), w->Kursnummer});
    return out;
  }

  // FindKurswahlVeranstaltung: the first of the class's courses that is the choice's.
  const KursDaten* kursDerWahl(const WahlDaten& w) const {
    for (const KursDaten& k : kurse_)
      if (istKursDerWahl(k, w)) return &k;
    return nullptr;
  }

  // The block's courses of the class, read once per block.
  const std::vector<KursDaten>& imBlock(TBlock& block) {
    for (const auto& [b, kurse] : bloecke_)
      if (b == &block) return kurse;
    std::vector<KursDaten> kurse;
    anyKursImBlock(block, [&](TVeranstaltung& v) {
      if (UmfasstKlasse(v, &klasse_)) kurse.push_back(kursDaten(v, klasse_));
      return false;
    });
    // Adding a block may move the entries of `bloecke_`, so the returned reference holds only
    // until the next new block. hatKonflikt is done with one block before it asks for another.
    return bloecke_.emplace_back(&block, std::move(kurse)).second;
  }

  TKlasse& klasse_;
  std::vector<KursDaten> kurse_;
  std::vector<std::pair<TBlock*, std::vector<KursDaten>>> bloecke_;
};

// The students whose choices fit a course (TVeranstaltung::CountKurswahlen) for every course
// of a count, from one pass over each class's choices in place of one per course.
class KurswahlZaehler {
 public:
  int32_t zahl(TVeranstaltung& kurs) {
    int32_t n = 0;
    for (TKlasse* k : klassenOf(kurs)) n += wahlenDer(*k).zahl(kurs);
    return n;
  }

 private:
  // A choice fits the course it is assigned to or, without an assignment, the course of its
  // subject, kind and number: the students (by place in the class) under each, ascending.
  struct Wahlen {
    std::unordered_map<const TNode*, std::vector<int>> zugewiesen;
    std::map<std::tuple<const TFach*, int, int32_t>, std::vector<int>> nachNummer;

    explicit Wahlen(TKlasse& klasse) {
      int i = 0;
      for (TSchueler* s : klasse.Schueler) {
        for (TKurswahl* w : s->Kurswahlen) {
          // The two entries are independent of each other: a choice with an ID but no node goes
          // into neither list, and one that meets both conditions goes into both, which zahl evens
          // out.
          if (const TNode* node = w->GetVeranstaltungNode()) eintragen(zugewiesen[node], i);
          if (w->GetVeranstaltungID() == NoNodeID)
            eintragen(nachNummer[{w->GetFach(), w->GetKursart(), w->Kursnummer}], i);
        }
        ++i;
      }
    }
    static void eintragen(std::vector<int>& schueler, int i) {
      // Students arrive in ascending order, so a look at the last entry is enough to keep each
      // list sorted and free of duplicates. The merge in zahl depends on both.
      if (schueler.empty() || schueler.back() != i) schueler.push_back(i);
    }
    int32_t zahl(TVeranstaltung& kurs) const {
      static const std::vector<int> keine;
      auto a = zugewiesen.find(&kurs);
      auto b = nachNummer.find({kurs.GetFach(), kurs.GetUnterrichtsartCode(), kurs.Kursnummer});
      const std::vector<int>& x = a != zugewiesen.end() ? a->second : keine;
      const std::vector<int>& y = b != nachNummer.end() ? b->second : keine;
      // Each student once, though both ways may name him.
      int32_t n = 0;
      size_t i = 0, j = 0;
      // Merges two ascending lists and counts equal entries once: {1, 4} and {4, 7} give 1, 4, 7
      // and so 3.
      while (i < x.size() || j < y.size()) {
        if (j == y.size() || (i < x.size() && x[i] < y[j])) ++i;
        else if (i == x.size() || y[j] < x[i]) ++j;
        else ++i, ++j;
        ++n;
      }
      return n;
    }
  };

  // A class's choices are read at the first question about it and kept, so later changes to them
  // do not show. References into the map stay valid when further classes are added.
  Wahlen& wahlenDer(TKlasse& klasse) {
    auto it = klassen_.find(&klasse);
    if (it == klassen_.end()) it = klassen_.emplace(&klasse, Wahlen(klasse)).first;
    return it->second;
  }

  std::unordered_map<const TKlasse*, Wahlen> klassen_;
};

}  // namespace

bool HasSchuelerKonflikt(TSchueler& schueler) {
  TKlasse* klasse = schueler.GetKlasse();
  if (!klasse) return false;
  // Reads all courses of the class for a single student; counts over many students share one
  // KlassenKurse instead.
  return KlassenKurse(*klasse).hatKonflikt(schueler);
}

int CountNichtVerteilt(TKlasse& klasse) {
  if (klasse.Schueler.Empty()) return 0;
  const KlassenKurse kurse(klasse);
  return countSchueler(klasse, [&](TSchueler& s) {
    // The copy holds only for students whose GetKlasse is this class; one who is listed here but
    // names another class takes the slower way through the model.
    return s.GetKlasse() == &klasse ? kurse.hatOffeneWahl(s) : HasOffeneWahl(s);
  });
}

int CountZuVieleWahlen(TKlasse& klasse) {
  // Each choice needs a block of its own, so as many choices as blocks still fit and one more is
  // too many.
  const int bloecke = klasse.BlockCount();
  return countSchueler(klasse, [&](TSchueler& s) { return s.Kurswahlen.Count() > bloecke; });
}

int CountWahlOhneKurs(TKlasse& klasse) { return countSchueler(klasse, HasWahlOhneKurs); }

int CountSchuelerKonflikte(TKlasse& klasse) {
  if (klasse.Schueler.Empty()) return 0;
  KlassenKurse kurse(klasse);
  return countSchueler(klasse, [&](TSchueler& s) {
    return s.GetKlasse() == &klasse ? kurse.hatKonflikt(s) : HasSchuelerKonflikt(s);
  });
}

int CountKonflikteDerSchueler(TKlasse& klasse, std::span<TSchueler* const> schueler,
                              const std::function<void()>& zwischendurch) {
  KlassenKurse kurse(klasse);
  int n = 0, i = 0;
  for (TSchueler* s : schueler) {
    n += (s->GetKlasse() == &klasse ? kurse.hatKonflikt(*s) : HasSchuelerKonflikt(*s)) ? 1 : 0;
    // Called after every 16th student, so twice for 40. The callback must not be empty once 16
    // students are given, and it must not change courses, blocks or their members, because `kurse`
    // keeps what it has read.
    if (++i % 16 == 0) zwischendurch();
  }
  return n;
}

int CountNichtVerteiltAlle(Plan& plan) { return countAlle(plan, CountNichtVerteilt); }
int CountZuVieleWahlenAlle(Plan& plan) { return countAlle(plan, CountZuVieleWahlen); }
int CountWahlOhneKursAlle(Plan& plan) { return countAlle(plan, CountWahlOhneKurs); }
int CountSchuelerKonflikteAlle(Plan& plan) { return countAlle(plan, CountSchuelerKonflikte); }

int CountUngeblockteKurse(Plan& plan, TKlasse* klasse) {
  return countKurse(plan, klasse, [](TVeranstaltung& v) { return !v.HasBlock(); });
}

int CountKurseAusserhalbRahmen(Plan& plan, TKlasse* klasse) {
  // Lives for this one count only, so its copies of the choices cannot go stale between calls.
  KurswahlZaehler zaehler;
  return countKurse(plan, klasse, [&](TVeranstaltung& v) {
    return ausserhalbRahmen(v, [&] { return zaehler.zahl(v); }) != 0;
  });
}

bool HasUngepruefteWahlen(TKlasse& klasse) {
  // Most students share their subjects: each subject and kind is counted once.
  std::vector<std::pair<TFach*, int32_t>> mitKurs;
  for (TSchueler* s : klasse.Schueler)
    for (TKurswahl* w : s->Kurswahlen) {
      TFach* fach = w->GetFach();
      if (!fach) return true;
      const std::pair<TFach*, int32_t> key{fach, w->GetKursart()};
      // The list holds only pairs already known to have a course, since a pair without one ends
      // the search at once.
      if (std::find(mitKurs.begin(), mitKurs.end(), key) != mitKurs.end()) continue;
      if (fach->CountKurse(&klasse, key.second) == 0) return true;
      mitKurs.push_back(key);
    }
  return false;
}

// The course itself is told apart by address, so it may already be among the record's elements or
// not.
bool HasDoppeltesKurselement(TPlanStammdatum& record, TVeranstaltung& kurs) {
  for (int32_t i = 0; i < record.ElementCount(); ++i) {
    auto* v = dynamic_cast<TVeranstaltung*>(record.Elemente.GetNode(i));
    if (v && v != &kurs && v->GetFach() == kurs.GetFach() &&
        v->GetUnterrichtsart() == kurs.GetUnterrichtsart() && v->Kursnummer == kurs.Kursnummer)
      return true;
  }
  return false;
}

void SetKursnummerInWahlen(TVeranstaltung& kurs, int32_t nummer) {
  // Choices are found by the course's present number, so this must run before the course takes the
  // new one; afterwards the old choices would no longer match.
  for (TKlasse* k : klassenOf(kurs))
    for (TSchueler* s : k->Schueler)
      for (TKurswahl* w : s->Kurswahlen) {
        // Open choices are skipped explicitly: a course numbered -1 would otherwise match them and
        // assign them all.
        if (w->Kursnummer == -1 || !PasstZuWahlMitNummer(kurs, *w)) continue;
        // A link to this course stays: the course takes the number right after.
        if (w->GetVeranstaltungNode() == &kurs)
          w->Kursnummer = nummer;
        else
          w->SetKursnummer(nummer);
      }
}

}  // namespace tessera
