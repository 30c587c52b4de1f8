// One plan: the model's global lists, each node of it registered in the plan's own id map.
// Plans are independent of each other, so that several can be read side by side.
#pragma once

#include <memory>

#include "model/bloecke.h"
#include "model/eigenschaften.h"
#include "model/kalender.h"
#include "model/modelloptionen.h"
#include "model/objectnet.h"
#include "model/plandaten.h"
#include "model/redolib.h"
#include "model/schluessel.h"
#include "model/schluesselestat.h"
#include "model/stammdaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/voptionen.h"

namespace tessera {

class TLehrerVEListe;
class TKlassenVEListe;
class TRaumVEListe;
class TZurueckVEListe;
class TAnrechenStunden;

class Plan {
 public:
  Plan();
  ~Plan();
  Plan(const Plan&) = delete;
  Plan& operator=(const Plan&) = delete;

  ObjectNet& Net() { return net_; }
  const ObjectNet& Net() const { return net_; }
  TEigenschaft& Eigenschaft() { return *eigenschaft_; }
  const TEigenschaft& Eigenschaft() const { return *eigenschaft_; }
  TActions& Actions() { return *actions_; }
  TRedoneActions& RedoneActions() { return *redone_; }
  TProtokolldatei& Protokoll() { return *protokoll_; }
  TSchluessel& SchluesselVerzeichnisse() { return *schluessel_; }
  const TSchluessel& SchluesselVerzeichnisse() const { return *schluessel_; }
  TKalender& Kalender() { return *kalender_; }
  const TKalender& Kalender() const { return *kalender_; }
  TVOptionen& VOptionen() { return *voptionen_; }
  const TVOptionen& VOptionen() const { return *voptionen_; }

  // The block list and the eleven master-data lists.
  TBlockliste& Blockliste() const { return *blockliste_; }
  TStammdatenListe<TKlasse>& Klassen() const { return *klassen_; }
  TStammdatenListe<TLehrer>& Lehrer() const { return *lehrer_; }
  TStammdatenListe<TFach>& Faecher() const { return *faecher_; }
  TStammdatenListe<TRaum>& Raeume() const { return *raeume_; }
  TStammdatenListe<TAbteilung>& Abteilungen() const { return *abteilungen_; }
  TStammdatenListe<TGebaeude>& Gebaeude() const { return *gebaeude_; }
  TStammdatenListe<TBereich>& Bereiche() const { return *bereiche_; }
  TStammdatenListe<TLehrerSchluessel>& LehrerSchluessel() const { return *lehrerSchluessel_; }
  TStammdatenListe<TPeriode>& Perioden() const { return *perioden_; }
  TStammdatenListe<TStundentafel>& Stundentafeln() const { return *stundentafeln_; }
  TStammdatenListe<TFachkombination>& Fachkombinationen() const { return *fachkombinationen_; }

  TESTATSchluessel& ESTATSchluessel() const { return *estat_; }

  // The plan elements, and the counter that numbers appointments of the oldest files: it
  // starts at 100000 and is used for nothing else.
  TElementliste& Elementliste() const { return *elementliste_; }
  int32_t NextTerminID() { return ++terminIDCounter_; }
  int32_t TerminIDCounter() const { return terminIDCounter_; }

  // The substitution records.
  TLehrerVEListe& LehrerVEListe() const { return *lehrerVE_; }
  TKlassenVEListe& KlassenVEListe() const { return *klassenVE_; }
  TRaumVEListe& RaumVEListe() const { return *raumVE_; }
  TZurueckVEListe& ZurueckVEListe() const { return *zurueckVE_; }
  TAnrechenStunden& AnrechenStunden() const { return *anrechenStunden_; }

  // The year group the course planner works on: the class named exactly as the option.
  TKlasse* GetJahrgang() const;

  // The per-user options the master data consult; the program sets them.
  TModellOptionen Optionen;

  // Frees every object in one mass free. The lists stay the same objects, emptied, so that
  // whoever holds one sees the plan after the reset; the key directories, properties,
  // calendar, options and undo records start anew. The id counter stays.
  void Clear();

 private:
  friend void ReplacePlan(std::unique_ptr<Plan>& current, std::unique_ptr<Plan> next);
  void freeAll();
  void createParts();

  ObjectNet net_;  // first in, last out: every list below holds nodes and links of it
  std::unique_ptr<TEigenschaft> eigenschaft_;
  std::unique_ptr<TActions> actions_;
  std::unique_ptr<TRedoneActions> redone_;
  std::unique_ptr<TProtokolldatei> protokoll_;
  std::unique_ptr<TSchluessel> schluessel_;
  std::unique_ptr<TKalender> kalender_;
  std::unique_ptr<TVOptionen> voptionen_;
  std::unique_ptr<TESTATSchluessel> estat_;
  std::unique_ptr<TBlockliste> blockliste_;
  std::unique_ptr<TStammdatenListe<TKlasse>> klassen_;
  std::unique_ptr<TStammdatenListe<TLehrer>> lehrer_;
  std::unique_ptr<TStammdatenListe<TFach>> faecher_;
  std::unique_ptr<TStammdatenListe<TRaum>> raeume_;
  std::unique_ptr<TStammdatenListe<TAbteilung>> abteilungen_;
  std::unique_ptr<TStammdatenListe<TGebaeude>> gebaeude_;
  std::unique_ptr<TStammdatenListe<TBereich>> bereiche_;
  std::unique_ptr<TStammdatenListe<TLehrerSchluessel>> lehrerSchluessel_;
  std::unique_ptr<TStammdatenListe<TPeriode>> perioden_;
  std::unique_ptr<TStammdatenListe<TStundentafel>> stundentafeln_;
  std::unique_ptr<TStammdatenListe<TFachkombination>> fachkombinationen_;
  std::unique_ptr<TElementliste> elementliste_;
  std::unique_ptr<TLehrerVEListe> lehrerVE_;
  std::unique_ptr<TKlassenVEListe> klassenVE_;
  std::unique_ptr<TZurueckVEListe> zurueckVE_;
  std::unique_ptr<TRaumVEListe> raumVE_;
  std::unique_ptr<TAnrechenStunden> anrechenStunden_;
  int32_t terminIDCounter_ = 100000;
};

// Makes `next` the program's plan. Its id counter continues above the old plan's, so that no
// id handed out in this program run is handed out again.
void ReplacePlan(std::unique_ptr<Plan>& current, std::unique_ptr<Plan> next);

}  // namespace tessera
