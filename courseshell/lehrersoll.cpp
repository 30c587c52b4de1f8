/*
 * Computes a teacher's target-hours account on a working list that owns its entries apart from the
 * teacher's. KopiereSollEintraege fills that list, BerechneSoll walks it from top to bottom and
 * puts in the computed rows, and SchreibeSollEintraege stores the rest back. The type of an
 * entry's key decides what the entry does to the running sum, so the order of the list is part of
 * the calculation.
 */
#include "courseshell/lehrersoll.h"

#include <algorithm>
#include <string>

#include "foundation/io/filer.h"
#include "foundation/io/stream.h"
#include "model/plan.h"
#include "model/stammdaten_lehrer.h"
#include "model/stundenstatistik.h"

namespace tessera {

namespace {

std::string Typ(const TLehrerSollEintrag& e) {
  return e.GetSchluessel() ? e.GetSchluessel()->GetTypKuerzel() : std::string();
}

// A "K" key with a factor counts that share of the account's first "P" entry.
double SollStunden(TLehrer& lehrer, const TSollListe& list, const TLehrerSollEintrag& e) {
  const TLehrerSchluessel* key = e.GetSchluessel();
  if (key && key->GetTypKuerzel() == "K" && key->Faktor > 0) {
    // A factor of 0.5 and a first "P" entry of 25 hours give 12.5. Without a "P" entry the loop
    // finds nothing and CalcSollStunden decides below.
    for (const auto& p : list)
      if (Typ(*p) == "P") return key->Faktor * p->Stunden;
  }
  return lehrer.CalcSollStunden(&e);
}

}  // namespace

bool IstBerechneterSchluessel(const TLehrerSchluessel* key) {
  if (!key) return false;
  const std::string t = key->GetTypKuerzel();
  return t == "S" || t == "I" || t == "=";
}

bool IstBerechnet(const TLehrerSollEintrag& entry) {
  return IstBerechneterSchluessel(entry.GetSchluessel());
}

std::unique_ptr<TLehrerSollEintrag> KopiereSollEintrag(ObjectNet& net, const TLehrerSollEintrag& entry) {
  // Through the entry's own stream form, so that every field and link comes along.
  TMemoryStream stream;
  {
    TWriter writer(stream);
    entry.SaveToWriter(writer);
  }
  // The inner block ends the writer before reading starts; the position goes back to 0 because
  // writing left it behind the data.
  stream.SetPosition(0);
  auto copy = std::make_unique<TLehrerSollEintrag>(net);
  TReader reader(stream);
  copy->LoadFromReader(reader, PlanFileVersion);
  return copy;
}

TSollListe KopiereSollEintraege(const TLehrer& lehrer) {
  TSollListe list;
  for (const TLehrerSollEintrag* e : lehrer.SollEintraege)
    if (!IstBerechnet(*e)) list.push_back(KopiereSollEintrag(lehrer.Net(), *e));
  return list;
}

// Stores copies, so the list keeps its own entries and can be worked on after the write.
void SchreibeSollEintraege(TLehrer& lehrer, const TSollListe& list) {
  lehrer.ClearSollEintraege();
  for (const auto& e : list)
    if (!IstBerechnet(*e)) lehrer.AddSollEintrag(KopiereSollEintrag(lehrer.Net(), *e));
}

// k must lie between 0 and the list's size. It moves on with each row: k = 2 and keys for all
// three types give rows at 2, 3 and 4, and a type without a key leaves no gap. Hours are not set
// here; BerechneSoll fills them when it reaches the rows.
void FuegeBerechneteEin(const TLehrer& lehrer, TSollListe& list, int k) {
  for (const char* typ : {"S", "I", "="}) {
    TLehrerSchluessel* key = lehrer.FindSchluesselByTyp(typ);
    if (!key) continue;
    auto row = std::make_unique<TLehrerSollEintrag>(key->Net());
    row->SetSchluessel(key);
    list.insert(list.begin() + k, std::move(row));
    ++k;
  }
}

void EntferneBerechnete(TSollListe& list) {
  list.erase(std::remove_if(list.begin(), list.end(), [](const auto& e) { return IstBerechnet(*e); }),
             list.end());
}

void BerechneSoll(TLehrer& lehrer, TSollListe& list) {
  double sum = -1.0;  // no account open yet
  bool done = false;
  const TLehrerSollEintrag* basis = nullptr;
  auto ist = [&lehrer, &basis] { return lehrer.CalcIst(basis); };
  for (size_t i = 0; i < list.size(); ++i) {
    std::string typ = Typ(*list[i]);
    // The next account begins while the last one has no computed rows yet, so they go in before
    // it. After "P" with 25 and "-" with 2, a following "K" gets "S" = 23 in front of it. Position
    // i then holds another entry, which is why the type is read again below.
    if (!typ.empty() && !done && sum > -1.0 && (typ == "P" || typ == "K" || typ == "A")) {
      FuegeBerechneteEin(lehrer, list, static_cast<int>(i));
      done = true;
    }
    TLehrerSollEintrag& e = *list[i];
    typ = Typ(e);
    if (typ.empty()) continue;
    if (typ == "-") {
      sum -= e.Stunden;
    } else if (typ == "+") {
      sum += e.Stunden;
    } else if (typ == "S") {
      e.Stunden = sum;
      done = true;
    } else if (typ == "I") {
      e.Stunden = ist();
      done = true;
    } else if (typ == "=") {
      e.Stunden = sum - ist();
      done = true;
    } else if (typ == "A") {
      // Information only: the hours of years 11 to 13 do not enter the sum.
      e.Stunden = CalcStundenJahrgaenge(lehrer, 11, 13);
    } else if (typ == "P" || typ == "K") {
      sum = SollStunden(lehrer, list, e);
      e.Stunden = sum;
      done = false;
      // The pointer survives later insertions, since these move the unique_ptrs in the list and
      // not the entries.
      basis = &e;
    }
    // Closes an account that runs to the end of the list. The loop reads list.size() anew each
    // turn, so it goes on into the appended rows and fills them.
    if (!done && i + 1 == list.size()) {
      FuegeBerechneteEin(lehrer, list, static_cast<int>(i) + 1);
      done = true;
    }
  }
}

}  // namespace tessera
