-- Fachwahlprüfung der Oberstufe des Beispielplans, für die Jahrgangsstufen 11 bis 13.
-- Modus 0 fragt nach der Zahl der Leistungskurse, Modus 1 prüft die gewählten Kurse.
-- GetKurs(i) liefert für i = 0 .. KurseAnzahl - 1 die Felder Unterrichtsart ("Kurs", "GK",
-- "LK"), Fachstatus, Fachkategorie und Aufgabenbereich (1 sprachlich-literarisch-
-- künstlerisch, 2 gesellschaftswissenschaftlich, 3 mathematisch-naturwissenschaftlich,
-- 4 Religion, 5 Sport). Die Antwort steht in ResultSchluessel und ResultString; leer heißt:
-- alles erfüllt.

-- Die Regeln je Jahrgangsstufe: Zahl der Leistungskurse, Mindestzahl der Kurse.
local regeln = {
  [11] = {leistungskurse = 0, mindestkurse = 10},  -- Einführungsphase
  [12] = {leistungskurse = 2, mindestkurse = 10},  -- Qualifikationsphase 1
  [13] = {leistungskurse = 2, mindestkurse = 10},  -- Qualifikationsphase 2
}
local regel = regeln[Jahrgangsstufe] or regeln[12]

if Modus == 0 then
  LKAnzahl = regel.leistungskurse
  return
end

local lk, kurse = 0, 0
local felder = {0, 0, 0, 0, 0}
for i = 0, KurseAnzahl - 1 do
  local kurs = GetKurs(i)
  kurse = kurse + 1
  if kurs.Unterrichtsart == "LK" then lk = lk + 1 end
  local feld = kurs.Aufgabenbereich
  if felder[feld] then felder[feld] = felder[feld] + 1 end
end

local fehler = {}
local function melde(text, ...)
  fehler[#fehler + 1] = string.format(text, ...)
end

if lk ~= regel.leistungskurse then
  melde("%d statt %d Leistungskurse gewählt.", lk, regel.leistungskurse)
end
if kurse < regel.mindestkurse then
  melde("Nur %d Kurse gewählt, mindestens %d sind nötig.", kurse, regel.mindestkurse)
end
local namen = {"sprachlich-literarisch-künstlerischen", "gesellschaftswissenschaftlichen",
               "mathematisch-naturwissenschaftlichen"}
for feld, name in ipairs(namen) do
  if felder[feld] == 0 then melde("Kein Kurs aus dem %s Aufgabenfeld.", name) end
end
if felder[5] == 0 then melde("Sport fehlt.") end

if #fehler == 0 then
  ResultSchluessel = ""
  ResultString = ""
else
  ResultSchluessel = "F" .. #fehler
  ResultString = table.concat(fehler, " ")
end
