<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>QObject</name>
    <message>
        <source>External Boundary</source>
        <translation>Außengrenze</translation>
    </message>
    <message>
        <source>Internal Boundary</source>
        <translation>Innengrenze</translation>
    </message>
    <message>
        <source>Job Summary</source>
        <translation>Auftragsübersicht</translation>
    </message>
    <message>
        <source>Applied</source>
        <translation>Behandelt</translation>
    </message>
    <message>
        <source>Applied Data</source>
        <translation>Ausbringdaten</translation>
    </message>
    <message>
        <source>Boundaries</source>
        <translation>Feldgrenzen</translation>
    </message>
    <message>
        <source>Virtual Boundary</source>
        <translation>Virtuelle Grenze</translation>
    </message>
    <message>
        <source>Guidelines</source>
        <translation>Leitlinien</translation>
    </message>
    <message>
        <source>Client: %1</source>
        <translation>Kunde: %1</translation>
    </message>
    <message>
        <source>Farm: %1</source>
        <translation>Betrieb: %1</translation>
    </message>
    <message>
        <source>Field: %1</source>
        <translation>Feld: %1</translation>
    </message>
    <message>
        <source>Job: %1</source>
        <translation>Auftrag: %1</translation>
    </message>
    <message>
        <source>Start Date: %1</source>
        <translation>Startdatum: %1</translation>
    </message>
    <message>
        <source>Start Time: %1</source>
        <translation>Startzeit: %1</translation>
    </message>
    <message>
        <source>End Date: %1</source>
        <translation>Enddatum: %1</translation>
    </message>
    <message>
        <source>End Time: %1</source>
        <translation>Endzeit: %1</translation>
    </message>
    <message>
        <source>Total Run Time: %1</source>
        <translation>Gesamtlaufzeit: %1</translation>
    </message>
    <message>
        <source>Total App Time: %1</source>
        <translation>Gesamte Ausbringzeit: %1</translation>
    </message>
    <message>
        <source>Implement Width: %1</source>
        <translation>Arbeitsbreite: %1</translation>
    </message>
    <message>
        <source>Applied Area: %1</source>
        <translation>Behandelte Fläche: %1</translation>
    </message>
    <message>
        <source>Area/Hr: %1</source>
        <translation>Fläche/h: %1</translation>
    </message>
    <message>
        <source>Working Area: %1</source>
        <translation>Arbeitsfläche: %1</translation>
    </message>
    <message>
        <source>Field Area: %1</source>
        <translation>Feldfläche: %1</translation>
    </message>
    <message>
        <source>Internal Area: %1</source>
        <translation>Innenfläche: %1</translation>
    </message>
    <message>
        <source>Application
Report
</source>
        <translation>Ausbringungs-
bericht
</translation>
    </message>
    <message>
        <source>Report Created: %1 at %2</source>
        <translation>Bericht erstellt: %1 um %2</translation>
    </message>
    <message>
        <source>Customer</source>
        <translation>Kunde</translation>
    </message>
    <message>
        <source>Applicator</source>
        <translation>Anwender</translation>
    </message>
    <message>
        <source>Supervisor</source>
        <translation>Verantwortlicher</translation>
    </message>
    <message>
        <source>Client:</source>
        <translation>Kunde:</translation>
    </message>
    <message>
        <source>Farm:</source>
        <translation>Betrieb:</translation>
    </message>
    <message>
        <source>Field:</source>
        <translation>Feld:</translation>
    </message>
    <message>
        <source>Job:</source>
        <translation>Auftrag:</translation>
    </message>
    <message>
        <source>Application Statistics</source>
        <translation>Ausbringungsstatistik</translation>
    </message>
    <message>
        <source>Latitude: %1</source>
        <translation>Breitengrad: %1</translation>
    </message>
    <message>
        <source>Longitude: %1</source>
        <translation>Längengrad: %1</translation>
    </message>
    <message>
        <source>Area of Boundary: %1</source>
        <translation>Umgrenzte Fläche: %1</translation>
    </message>
    <message>
        <source>Applied Area / Hr: %1</source>
        <translation>Behandelte Fläche / h: %1</translation>
    </message>
    <message>
        <source>Num. Products:</source>
        <translation>Anzahl Produkte:</translation>
    </message>
    <message>
        <source>Product Name</source>
        <comment>Name of fertilizer/herbicide/pesticide/product</comment>
        <translation>Produktname</translation>
    </message>
    <message>
        <source>EPA Reg#</source>
        <comment>chemical registration number given by local regulatory agencies</comment>
        <translation>Zulassungsnr.</translation>
    </message>
    <message>
        <source>Target Rate</source>
        <comment>Amount per unit of time or distance that should have been applied</comment>
        <translation>Sollmenge</translation>
    </message>
    <message>
        <source>Area Applied</source>
        <comment>Area (acres/hectares) where product was applied</comment>
        <translation>Beh. Fläche</translation>
    </message>
    <message>
        <source>Total Amount</source>
        <comment>Amount of product used</comment>
        <translation>Gesamtmenge</translation>
    </message>
    <message>
        <source>Acc. Distance</source>
        <comment>Accumulated distance driven</comment>
        <translation>Strecke</translation>
    </message>
    <message>
        <source>Weather</source>
        <translation>Wetter</translation>
    </message>
    <message>
        <source>Crop</source>
        <translation>Kultur</translation>
    </message>
    <message>
        <source>Soil Conditions</source>
        <translation>Bodenzustand</translation>
    </message>
    <message>
        <source>Wind Speed:</source>
        <translation>Windgeschw.:</translation>
    </message>
    <message>
        <source>Wind Dir:</source>
        <translation>Windrichtung:</translation>
    </message>
    <message>
        <source>Temp/Humidity:</source>
        <translation>Temp./Feuchte:</translation>
    </message>
    <message>
        <source>Sky:</source>
        <translation>Himmel:</translation>
    </message>
    <message>
        <source>Name:</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>Growth:</source>
        <translation>Stadium:</translation>
    </message>
    <message>
        <source>Moisture:</source>
        <translation>Feuchte:</translation>
    </message>
    <message>
        <source>Texture:</source>
        <translation>Bodenart:</translation>
    </message>
    <message>
        <source>Tillage:</source>
        <translation>Bodenbearb.:</translation>
    </message>
    <message>
        <source>Condition:</source>
        <translation>Zustand:</translation>
    </message>
    <message>
        <source>Additional Notes</source>
        <translation>Weitere Hinweise</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>%1 is number of acres or hectares, %2 is the area units.  Both values are supplied by program
In English the final string could be something like &apos;45 acres&apos;.  
Please rearrange %1 and %2 if the your language places the units before the value</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>(ac)</source>
        <comment>abbreviation for acre</comment>
        <translation>(ac)</translation>
    </message>
    <message>
        <source>(ha)</source>
        <comment>abbreviation for hectare</comment>
        <translation>(ha)</translation>
    </message>
    <message>
        <source>ft</source>
        <comment>abbreviation for feet</comment>
        <translation>ft</translation>
    </message>
    <message>
        <source>m</source>
        <comment>abbreviation for meters</comment>
        <translation>m</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>(hours)</source>
        <translation>(Stunden)</translation>
    </message>
    <message>
        <source>(minutes)</source>
        <translation>(Minuten)</translation>
    </message>
</context>
</TS>
