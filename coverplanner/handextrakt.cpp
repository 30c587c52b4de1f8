/*
 * Turns a plan into text records, encodes them and swaps the result in as one file.
 * ExportPlanExtract runs TPTDExportModule::Export, which calls Zeilen and then Kodieren before the
 * disk is touched, so a line that is too long throws while the old extract still stands. Zeilen
 * emits the short names first, then one U0 record for the grid, then a U6 record for each placed
 * lesson.
 */
#include "coverplanner/handextrakt.h"

#include <cerrno>
#include <cstring>

#include <fmt/printf.h>

#include "foundation/core/errors.h"
#include "foundation/core/systemerror.h"
#include "foundation/core/userservices.h"
#include "foundation/io/atomicfile.h"
#include "foundation/system/toolbox.h"
#include "model/eigenschaften.h"
#include "model/plan.h"
#include "model/plandaten.h"
#include "model/stammdaten_faecher.h"
#include "model/stammdaten_klassen.h"
#include "model/zeitlib.h"

namespace tessera::coverdesk {

namespace {

// UTF-8 to UTF-16 code units; a byte that starts no valid sequence becomes U+FFFD.
std::u16string extraktUtf16(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    char32_t cp = 0xFFFD;
    // After a broken sequence only its first byte is skipped, so the rest is looked at afresh: C3
    // 41 gives U+FFFD and then "A".
    size_t n = 1;
    if (b < 0x80) {
      cp = b;
    } else if ((b >> 5) == 0x6 || (b >> 4) == 0xE || (b >> 3) == 0x1E) {
      const size_t len = (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
      char32_t v = b & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
      // Tested before the loop, so a sequence cut off at the end of the text is never read past
      // it.
      bool ok = i + len <= s.size();
      for (size_t k = 1; ok && k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        ok = (c >> 6) == 0x2;
        // Each continuation byte adds six bits: for C3 BC, v starts as 3 and becomes 3 * 64 + 60 =
        // 252, which is U+00FC.
        v = (v << 6) | (c & 0x3F);
      }
      if (ok) {
        cp = v;
        n = len;
      }
    }
    if (cp >= 0x10000) {
      // Surrogate pair: U+1F600 leaves 0xF600, whose upper part gives D83D and whose lower ten
      // bits give DE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
    i += n;
  }
  return out;
}

// An empty value still writes its ";", so the fields after it keep their place.
void extraktFeld(std::string& line, const std::string& value) {
  line += value;
  line += ';';
}

}  // namespace

std::vector<std::string> TPTDExportModule::Zeilen() {
  std::vector<std::string> z;
  for (TKlasse* k : plan_.Klassen()) z.push_back("K0;" + k->Kuerzel + ";");
  for (TLehrer* l : plan_.Lehrer()) z.push_back("L0;" + l->Kuerzel + ";");
  for (TRaum* r : plan_.Raeume()) z.push_back("R0;" + r->Kuerzel + ";");

  const TEigenschaft& e = plan_.Eigenschaft();
  std::string u0 = "U0;";
  extraktFeld(u0, zeitlib::DateToStrLeer(e.ZeitraumVon));
  extraktFeld(u0, e.MitWochenbezug ? "W" : "");
  extraktFeld(u0, "");
  extraktFeld(u0, std::to_string(e.StdProTag));
  extraktFeld(u0, std::to_string(e.EinheitenProStd));
  extraktFeld(u0, std::to_string(e.VonWochentag));
  extraktFeld(u0, std::to_string(e.BisWochentag));
  extraktFeld(u0, std::to_string(e.MinutenProStd));
  for (int p = 0; p < e.StdProTag; ++p) {
    const int start = e.GetPositionStart(p);
    // A start outside 0 to 1439 minutes becomes an empty field, so U0 still carries StdProTag
    // times.
    extraktFeld(u0, start >= 0 && start < 24 * 60 ? zeitlib::MinutenToZeitStr(start) : "");
  }
  z.push_back(std::move(u0));

  int nr = 0;
  for (TKlasse* k : plan_.Klassen()) {
    const int n = k->VeranstaltungCount();
    for (int i = 0; i < n; ++i) {
      // Nodes that are no TVeranstaltung give null here and are skipped.
      auto* v = dynamic_cast<TVeranstaltung*>(k->Elemente.GetNode(i));
      if (!v || v->GetTerminCount() == 0) continue;
      const std::string klassen = v->GetKlassenText();
      const std::string kurs = v->GetKursKuerzel();
      std::string farbe;
      if (TFach* f = v->GetFach(); f && f->Farbe != KeineFarbe && f->Hintergrund)
        farbe = fmt::sprintf("%02X", uint32_t(f->Farbe));
      for (int t = 0; t < v->GetTerminCount(); ++t) {
        TTermin* termin = v->GetTermin(t);
        if (!termin->IsPlaced()) continue;
        std::string u6 = "U6;";
        // Counted on across all classes and only after the IsPlaced test, so the numbers have no
        // gaps.
        extraktFeld(u6, std::to_string(++nr));
        extraktFeld(u6, std::to_string(termin->Tag));
        extraktFeld(u6, std::to_string(termin->Position));
        extraktFeld(u6, std::to_string(termin->Einheit));
        // The length in units: 2 positions of 2 units plus 1 single unit give 5.
        extraktFeld(u6, std::to_string(termin->Dauer.Positionen * e.EinheitenProStd +
                                     termin->Dauer.Einheiten));
        extraktFeld(u6, klassen);
        extraktFeld(u6, termin->GetLehrerKuerzel());
        extraktFeld(u6, kurs);
        extraktFeld(u6, termin->GetRaumKuerzel());
        extraktFeld(u6, "");
        // Without a colour the field is left out altogether, not written empty; as the last field
        // it shifts no other.
        if (!farbe.empty()) extraktFeld(u6, farbe);
        z.push_back(std::move(u6));
      }
    }
  }
  return z;
}

std::string TPTDExportModule::Kodieren(const std::vector<std::string>& zeilen,
                                       const std::string& datei) {
  std::string bytes;
  for (const std::string& z : zeilen) {
    const std::u16string u = extraktUtf16(z);
    // The zero unit takes one place of the buffer, so 4999 code units still pass and 5000 throw.
    // UTF-16 units count here, not the bytes of z.
    if (u.size() >= ExtraktZeilePuffer)
      throw EFCreateError(fmt::sprintf(msg::ExtraktZeileZuLang, z.substr(0, 20), u.size(),
                                       ExtraktZeilePuffer - 1, datei));
    for (char16_t c : u) {
      // Low byte first by arithmetic, whatever the byte order of the machine.
      bytes += char(c & 0xFF);
      bytes += char(c >> 8);
    }
    bytes += std::string(2, '\0');
  }
  return bytes;
}

void TPTDExportModule::Export(const std::string& folder) {
  BusyScope busy;
  const std::string datei = JoinPath(folder, ExtraktDatei);
  const std::string bytes = Kodieren(Zeilen(), datei);
  if (const int err = ReplaceFileContents(datei, bytes); err != 0)
    throw EFCreateError(fmt::sprintf(msg::ExtraktNichtGeschrieben, datei, SystemErrorText(err)));
}

int ExportPlanExtract(Plan& plan, const std::string& folder) {
  if (folder.empty()) return 0;
  TPTDExportModule(plan).Export(folder);
  return 0;
}

}  // namespace tessera::coverdesk
