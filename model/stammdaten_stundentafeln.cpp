#include "model/stammdaten_stundentafeln.h"

#include "model/plan.h"
#include "model/zeitlib.h"

namespace tessera {

TStundentafelEintrag::TStundentafelEintrag(ObjectNet& net)
    : fach_(net),
      unterrichtsart_(net),
      unterrichtsform_(net),
      unterrichtskategorie_(net),
      lehrbereich_(net),
      stundentafelfach_(net),
      verweis1_(net),
      verweis2_(net) {}

void TStundentafelEintraege::DeleteFach(const TNode* fach) {
  if (!fach) return;
  for (int i = Count() - 1; i >= 0; --i)
    if (Items(i)->fach_.ID() == fach->ID()) Delete(i);
}

TStundentafel::TStundentafel(ObjectNet& net)
    : TStammdatum(net), bildungsgang_(net), profil_(net) {}

TStundentafelEintrag* TStundentafel::AddEintrag(std::unique_ptr<TStundentafelEintrag> entry) {
  TStundentafelEintrag* p = entry.get();
  Eintraege.Add(std::move(entry));
  return p;
}

TStundentafelEintrag* TStundentafel::AddEintragWerte(TFach* fach,
                                                     TSchluesselEintrag* unterrichtsart,
                                                     double soll, double differenz,
                                                     double wertfaktor, const std::string& text) {
  auto e = std::make_unique<TStundentafelEintrag>(Net());
  e->SetFach(fach);
  e->SetUnterrichtsart(unterrichtsart);
  e->Soll = soll;
  e->Differenz = differenz;
  e->Wertfaktor = wertfaktor;
  e->Bemerkung = text;
  return AddEintrag(std::move(e));
}

std::string TStundentafel::GetFaecherText() const {
  std::string out;
  for (int i = 0; i < EintragCount(); ++i) {
    if (i) out += ", ";
    const TStundentafelEintrag* e = GetEintrag(i);
    out += GetFachKuerzelFuerKursart(e->GetFach(), e->GetUnterrichtsart());
  }
  return out;
}

bool TStundentafel::HasFach(const TFach* fach) const {
  for (const TStundentafelEintrag* e : Eintraege)
    if (e->GetFach() == fach) return true;
  return false;
}

int TStundentafel::IndexOfFach(const TFach* fach, const TSchluesselEintrag* unterrichtsart) const {
  const TSchluesselEintrag* plain = GetPlan().SchluesselVerzeichnisse().GetUnterrichtsartKurs();
  for (int i = 0; i < EintragCount(); ++i) {
    const TStundentafelEintrag* e = GetEintrag(i);
    if (e->GetFach() != fach) continue;
    if (e->GetUnterrichtsart() == unterrichtsart || e->GetUnterrichtsart() == plain) return i;
  }
  return -1;
}

TStundentafelEintrag* TStundentafel::GetEintragByFach(
    const TFach* fach, const TSchluesselEintrag* unterrichtsart) const {
  int i = IndexOfFach(fach, unterrichtsart);
  return i < 0 ? nullptr : GetEintrag(i);
}

TStundentafelEintrag* TStundentafel::FindEintrag(const TFach* fach,
                                                 const std::string& kuerzel) const {
  for (TStundentafelEintrag* e : Eintraege) {
    if (e->GetFach() != fach) continue;
    if (kuerzel.empty() || GetEintragKuerzel(e->GetUnterrichtsart()) == kuerzel) return e;
  }
  return nullptr;
}

void TStundentafel::CalcSummen(const TFach* fach, const std::string& kuerzel, double& soll,
                               double& differenz) const {
  soll = differenz = 0;
  for (const TStundentafelEintrag* e : Eintraege) {
    if (fach && e->GetFach() != fach) continue;
    if (!kuerzel.empty() && GetEintragKuerzel(e->GetUnterrichtsart()) != kuerzel) continue;
    soll += e->Soll;
    differenz += e->Differenz;
  }
}

double TStundentafel::GetSollSumme() const {
  double sum = 0;
  for (const TStundentafelEintrag* e : Eintraege) sum += e->Soll;
  return zeitlib::PositionenToStunden(GetPlan().Eigenschaft(), sum);
}

}  // namespace tessera
