/*
 * Builds a plan file in memory as an older format version laid it out. PlanFileOfVersion writes
 * the head, the password part and the time stamp, then sections walks the plan in file order and
 * hands the version to each table's writer. The version tests here decide whether a whole section
 * exists, while the tables decide which fields a record has. The order of the calls is the file
 * layout and must match what the reader expects.
 */
#include "fuzz/oldplans.h"

#include "foundation/io/fieldtable.h"
#include "foundation/io/filer.h"
#include "foundation/io/securefilestream.h"
#include "foundation/io/stream.h"
#include "model/bloecke.h"
#include "model/covermodel/velemente.h"
#include "model/covermodel/velisten.h"
#include "model/eigenschaften.h"
#include "model/kalender.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/plandatei.h"
#include "model/schluessel.h"
#include "model/schluesselestat.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/stammdaten_lehrer.h"
#include "model/stammdaten_perioden.h"
#include "model/stammdaten_raeume.h"
#include "model/stammdaten_stundentafeln.h"
#include "model/voptionen.h"

namespace tessera::fuzz {

namespace {

// A counted list, each item laid out by the table of its type T.
template <class T, class List>
void records(TWriter& w, const List& list, int v) {
  // The count goes first, so an empty list is a single 0. The cast to T has to name the items'
  // real type, since nothing checks it.
  w.WriteInteger(list.Count());
  for (int i = 0; i < list.Count(); ++i)
    T::Fields().WriteVersion(w, static_cast<const T&>(*list[i]), v);
}

void estat(TWriter& w, TESTATSchluessel& s, int v) {
  s.Faecherschluessel.SaveToWriter(w, v);
  records<TBS_Bildungsgang>(w, s.Bildungsgaenge, v);
  records<TBS_Jahrgangsstufe>(w, s.Jahrgangsstufen, v);
  records<TBS_Unterrichtskategorie>(w, s.Kategorien, v);
  records<TBS_Unterrichtsfach>(w, s.Faecher, v);
  if (v >= 80) {
    records<TDienststellenReduktion>(w, s.Reduktionen, v);
    s.Schultypen.SaveToWriter(w, v);
  }
}

void elemente(TWriter& w, TElementliste& list, int v) {
  w.WriteInteger(list.Count());
  for (TElement* e : list) {
    const bool sperrung = e->IstSperrung;
    // The mark comes before the record because it tells the reader which of the two tables laid it
    // out: 1 for a TSperrung record, 0 for a TVeranstaltung.
    w.WriteInteger(sperrung ? 1 : 0);
    if (sperrung)
      TElement::Fields().WriteVersion(w, *e, v);
    else
      TVeranstaltung::Fields().WriteVersion(w, static_cast<TVeranstaltung&>(*e), v);
  }
}

void vertretungsdaten(TWriter& w, Plan& p, int v) {
  // Versions up to 25 end before this part. Version 46, for example, has the options and four
  // lists, while the AnrechenStunden list is added only from 75 on.
  if (v <= 25) return;
  p.VOptionen().SaveToWriter(w, v);
  records<TKlassenVE>(w, p.KlassenVEListe(), v);
  records<TLehrerVE>(w, p.LehrerVEListe(), v);
  records<TRaumVE>(w, p.RaumVEListe(), v);
  if (v > 44) records<TZurueckVE>(w, p.ZurueckVEListe(), v);
  if (v > 74) records<TAnrechenStd>(w, p.AnrechenStunden(), v);
}

// The sections in the order of the file layout.
void sections(TWriter& w, Plan& p, int v) {
  // Version 29 alone has an extra string ahead of the properties; without it everything after
  // would be read out of step.
  if (v == 29) w.WriteString("");
  TEigenschaft::Fields().WriteVersion(w, p.Eigenschaft(), v);
  if (v > 100) {
    p.SchluesselVerzeichnisse().SaveToWriter(w, v);
    estat(w, p.ESTATSchluessel(), v);
  }
  // The calendar is written without a version, unlike the sections around it.
  p.Kalender().SaveToWriter(w);
  records<TKlasse>(w, p.Klassen(), v);
  records<TLehrer>(w, p.Lehrer(), v);
  records<TRaum>(w, p.Raeume(), v);
  records<TFach>(w, p.Faecher(), v);
  records<TBlock>(w, p.Blockliste(), v);
  records<TAbteilung>(w, p.Abteilungen(), v);
  records<TGebaeude>(w, p.Gebaeude(), v);
  records<TBereich>(w, p.Bereiche(), v);
  records<TLehrerSchluessel>(w, p.LehrerSchluessel(), v);
  records<TPeriode>(w, p.Perioden(), v);
  records<TStundentafel>(w, p.Stundentafeln(), v);
  elemente(w, p.Elementliste(), v);
  if (v > 4) records<TFachkombination>(w, p.Fachkombinationen(), v);
  vertretungsdaten(w, p, v);
}

void append(std::vector<uint8_t>& out, const void* data, size_t n) {
  auto* b = static_cast<const uint8_t*>(data);
  out.insert(out.end(), b, b + n);
}

}  // namespace

std::vector<uint8_t> PlanFileOfVersion(Plan& plan, int version) {
  // A copy of the current head in which only the version number differs, so the shared
  // VersionsInfo stays as it is.
  TVersionsInfo kopf = VersionsInfo;
  kopf.Version = static_cast<uint16_t>(version);
  std::vector<uint8_t> out;
  auto head = kopf.Pack();
  append(out, head.data(), head.size());
  if (version > 23) {
    // From version 24 on, a 0 byte for "no password" and the check block stand between the head
    // and the time stamp.
    out.push_back(0);
    append(out, TSecureFileStream::PasswordCheckBlock.data(),
           TSecureFileStream::PasswordCheckBlock.size());
  }
  // Fixed times keep the bytes the same from run to run.
  TZeitstempel stamp{45000.25, 45100.75, 0};
  auto z = stamp.Pack();
  if (version >= 12) append(out, z.data(), z.size());
  TMemoryStream data;
  {
    // The writer ends with this block, before the bytes are taken, so nothing it writes on closing
    // is lost. Before version 12 the time stamp goes through it as the first part of the data;
    // from 12 on the stamp has been appended above.
    TWriter w(data);
    if (version < 12) w.Write(z.data(), z.size());
    sections(w, plan, version);
  }
  append(out, data.Bytes().data(), data.Bytes().size());
  return out;
}

}  // namespace tessera::fuzz
