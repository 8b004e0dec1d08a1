<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AutoSteerViewer</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Auto Steering Disengaged</source>
        <translation>Autolenkung deaktiviert</translation>
    </message>
</context>
<context>
    <name>CPopupMessage</name>
    <message>
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
</context>
<context>
    <name>CPopupQuery</name>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
<context>
    <name>CSplashScreenOverlay</name>
    <message>
        <source>v</source>
        <translation>v</translation>
    </message>
</context>
<context>
    <name>CTouchScreenCalibration</name>
    <message>
        <source>The touch screen calibration could not be saved.</source>
        <translation>Die Touchscreen-Kalibrierung konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>CalculatorWidget</name>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Clear All</source>
        <translation>Alles löschen</translation>
    </message>
    <message>
        <source>MC</source>
        <comment>Abbr for Memory Clear, on a calculator</comment>
        <translation>MC</translation>
    </message>
    <message>
        <source>MR</source>
        <comment>Abbr for Memory Read, on a calculator</comment>
        <translation>MR</translation>
    </message>
    <message>
        <source>MS</source>
        <comment>Abbr for Memory Set, on a calculator</comment>
        <translation>MS</translation>
    </message>
    <message>
        <source>M+</source>
        <comment>Abbr for Memory Add, on a calculator</comment>
        <translation>M+</translation>
    </message>
    <message>
        <source>.</source>
        <translation>,</translation>
    </message>
    <message>
        <source>/</source>
        <translation>/</translation>
    </message>
    <message>
        <source>*</source>
        <translation>*</translation>
    </message>
    <message>
        <source>-</source>
        <translation>-</translation>
    </message>
    <message>
        <source>+</source>
        <translation>+</translation>
    </message>
    <message>
        <source>1/x</source>
        <translation>1/x</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
</context>
<context>
    <name>CameraButtonPanel</name>
    <message>
        <source>Please wait, saving data to USB drive.
Do not remove USB drive.</source>
        <translation>Daten werden auf USB-Stick gespeichert.
USB-Stick nicht entfernen.</translation>
    </message>
    <message>
        <source>Camera image saved to USB drive.</source>
        <translation>Kamerabild auf USB-Stick gespeichert.</translation>
    </message>
    <message>
        <source>Unexpected camera error, image was not saved.</source>
        <translation>Unerwarteter Kamerafehler, Bild nicht gespeichert.</translation>
    </message>
</context>
<context>
    <name>DataManagement::DataManagerObject</name>
    <message>
        <source>Deleting data, please wait.</source>
        <translation>Daten werden gelöscht, bitte warten.</translation>
    </message>
    <message>
        <source>Moving data, please wait.</source>
        <translation>Daten werden verschoben, bitte warten.</translation>
    </message>
</context>
<context>
    <name>GuidanceBar</name>
    <message>
        <source>Slow GPS</source>
        <comment>very limited space - no more than 8 characters</comment>
        <translation>GPS träg</translation>
    </message>
    <message>
        <source>No GPS</source>
        <comment>very limited space - no more than 8 characters</comment>
        <translation>Kein GPS</translation>
    </message>
    <message>
        <source>Mark A</source>
        <comment>very limited space - no more than 8 characters</comment>
        <translation>Punkt A</translation>
    </message>
    <message>
        <source>Mark B</source>
        <comment>very limited space - no more than 8 characters</comment>
        <translation>Punkt B</translation>
    </message>
    <message>
        <source>Turn Now</source>
        <comment>very limited space - no more than 8 characters</comment>
        <translation>Wenden!</translation>
    </message>
    <message>
        <source>End Row</source>
        <comment>very limited space - no more than 8 characters</comment>
        <translation>Spurende</translation>
    </message>
    <message>
        <source>?</source>
        <comment>Note, this means that the Return To Point guidance cannot currently be calculated.</comment>
        <translation>?</translation>
    </message>
    <message>
        <source>m</source>
        <comment>Abbr for meters</comment>
        <translation>m</translation>
    </message>
    <message>
        <source>ft</source>
        <comment>Abbr for feet</comment>
        <translation>ft</translation>
    </message>
    <message>
        <source>km</source>
        <comment>Abbr for kilometers</comment>
        <translation>km</translation>
    </message>
    <message>
        <source>mi</source>
        <comment>Abbr for miles</comment>
        <translation>mi</translation>
    </message>
</context>
<context>
    <name>GuidanceBarWidgets::GuidanceBarInfoChoiceWidget</name>
    <message>
        <source>Speed</source>
        <comment>button</comment>
        <translation>Geschwindigkeit</translation>
    </message>
    <message>
        <source>Total Applied Area</source>
        <comment>button</comment>
        <translation>Behandelte Fläche</translation>
    </message>
    <message>
        <source>Application Time</source>
        <comment>button</comment>
        <translation>Ausbringzeit</translation>
    </message>
    <message>
        <source>Time</source>
        <comment>button</comment>
        <translation>Uhrzeit</translation>
    </message>
    <message>
        <source>Swath Number</source>
        <comment>button</comment>
        <translation>Spurnummer</translation>
    </message>
    <message>
        <source>Heading</source>
        <comment>button</comment>
        <translation>Kurs</translation>
    </message>
    <message>
        <source>System Pressure</source>
        <comment>button</comment>
        <translation>Systemdruck</translation>
    </message>
    <message>
        <source>Droplet Size</source>
        <comment>button</comment>
        <translation>Tropfengröße</translation>
    </message>
</context>
<context>
    <name>GuidanceButtonPanel</name>
    <message>
        <source>deg</source>
        <comment>Abbr for Degrees</comment>
        <translation>Grad</translation>
    </message>
    <message>
        <source>Enter Azimuth (deg)</source>
        <comment>keyboard header. Deg is the abbr for Degrees.</comment>
        <translation>Azimut eingeben (Grad)</translation>
    </message>
    <message>
        <source>Would you like to name this guideline?</source>
        <translation>Möchten Sie diese Leitlinie benennen?</translation>
    </message>
    <message>
        <source>Enter Name</source>
        <comment>keyboard header</comment>
        <translation>Name eingeben</translation>
    </message>
</context>
<context>
    <name>HomeView</name>
    <message>
        <source>Client</source>
        <translation>Kunde</translation>
    </message>
    <message>
        <source>Farm</source>
        <translation>Betrieb</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>Auftrag</translation>
    </message>
    <message>
        <source>Bounded Area</source>
        <translation>Umgrenzte Fläche</translation>
    </message>
    <message>
        <source>Single Coverage</source>
        <translation>Einfach behandelt</translation>
    </message>
    <message>
        <source>Double Coverage</source>
        <translation>Doppelt behandelt</translation>
    </message>
    <message>
        <source>Total Coverage</source>
        <translation>Gesamt behandelt</translation>
    </message>
    <message>
        <source>Application Time</source>
        <translation>Ausbringzeit</translation>
    </message>
    <message>
        <source>Close Job</source>
        <comment>button</comment>
        <translation>Auftrag schließen</translation>
    </message>
    <message>
        <source>%1: </source>
        <translation>%1: </translation>
    </message>
    <message>
        <source>ha</source>
        <comment>Abbr for hectares</comment>
        <translation>ha</translation>
    </message>
    <message>
        <source>ac</source>
        <comment>Abbr for acres</comment>
        <translation>ac</translation>
    </message>
    <message>
        <source>%L1 %2</source>
        <comment>%L1 is the value, %2 is the units</comment>
        <translation>%L1 %2</translation>
    </message>
</context>
<context>
    <name>JobView_MultiJob</name>
    <message>
        <source>Must have valid GPS signal before starting job.
Please wait.</source>
        <translation>Vor dem Auftragsstart ist ein gültiges GPS-Signal nötig.
Bitte warten.</translation>
    </message>
    <message>
        <source>Job</source>
        <translation>Auftrag</translation>
    </message>
    <message>
        <source>%1:</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Kunde</translation>
    </message>
    <message>
        <source>Farm</source>
        <translation>Betrieb</translation>
    </message>
    <message>
        <source>Field</source>
        <translation>Feld</translation>
    </message>
    <message>
        <source>Distance</source>
        <translation>Entfernung</translation>
    </message>
    <message>
        <source>New Job</source>
        <translation>Neuer Auftrag</translation>
    </message>
    <message>
        <source>Start Job</source>
        <translation>Auftrag starten</translation>
    </message>
    <message>
        <source>No GPS</source>
        <comment>The unit hasn&apos;t received any GPS positions, yet.</comment>
        <translation>Kein GPS</translation>
    </message>
    <message>
        <source>%L1 km</source>
        <comment>%L1 is the distance to the job, followed by the abbreviation for kilometers</comment>
        <translation>%L1 km</translation>
    </message>
    <message>
        <source>%L1 mi</source>
        <comment>%L1 is the distance to the job, followed by the abbreviation for miles</comment>
        <translation>%L1 mi</translation>
    </message>
    <message>
        <source>Out of Range</source>
        <comment>The distance to this job is out of range.</comment>
        <translation>Außer Reichweite</translation>
    </message>
    <message>
        <source>No Data</source>
        <comment>This job does not have any position data associated with it.</comment>
        <translation>Keine Daten</translation>
    </message>
    <message>
        <source>Do you want to automatically generate the job name?</source>
        <translation>Soll der Auftragsname automatisch erzeugt werden?</translation>
    </message>
    <message>
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message>
        <source>Job with same name already exists!</source>
        <translation>Ein Auftrag mit diesem Namen existiert bereits!</translation>
    </message>
</context>
<context>
    <name>JobView_Single</name>
    <message>
        <source>Must have valid GPS signal before starting job.
Please wait.</source>
        <translation>Vor dem Auftragsstart ist ein gültiges GPS-Signal nötig.
Bitte warten.</translation>
    </message>
    <message>
        <source>Do you want to start a new job data or continue last job?

Starting a new job will clear the previous job data.</source>
        <translation>Neuen Auftrag beginnen oder letzten Auftrag fortsetzen?

Ein neuer Auftrag löscht die bisherigen Auftragsdaten.</translation>
    </message>
    <message>
        <source>New Job</source>
        <comment>button</comment>
        <translation>Neuer Auftrag</translation>
    </message>
    <message>
        <source>Continue</source>
        <comment>button</comment>
        <translation>Fortsetzen</translation>
    </message>
    <message>
        <source>Starting a new job will delete the previous job.</source>
        <translation>Ein neuer Auftrag löscht den vorherigen Auftrag.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>The previous job could not be deleted. No new job was started.</source>
        <translation>Der vorherige Auftrag konnte nicht gelöscht werden. Es wurde kein neuer Auftrag begonnen.</translation>
    </message>
</context>
<context>
    <name>LanguageManager</name>
    <message>
        <source>English-US</source>
        <extracomment>This is the name of the current language in the current translation. - i.e. spanish translation would be Espanol.</extracomment>
        <translation>Deutsch</translation>
    </message>
    <message>
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
</context>
<context>
    <name>LibPlatformHardware::BacklightArbitrator</name>
    <message>
        <source>Overheat Protection</source>
        <translation>Überhitzungsschutz</translation>
    </message>
    <message>
        <source>Dimming backlight brightness to reduce heat.  Previous backlight brightness will be restored when unit reaches a safe temperature.</source>
        <translation>Die Helligkeit wird zur Wärmeminderung gedimmt.  Die vorherige Helligkeit kehrt zurück, sobald das Terminal eine sichere Temperatur erreicht.</translation>
    </message>
</context>
<context>
    <name>LibPlatformHardware::PowerNotifier</name>
    <message>
        <source>Overheat Protection</source>
        <translation>Überhitzungsschutz</translation>
    </message>
    <message>
        <source>Unit has reached exceeded critical temperature.  Powering off now!</source>
        <translation>Das Terminal hat die kritische Temperatur überschritten.  Es schaltet sich jetzt aus!</translation>
    </message>
    <message>
        <source>Please Wait</source>
        <translation>Bitte warten</translation>
    </message>
    <message>
        <source>Saving data and powering down.  Unit will turn off automatically.</source>
        <translation>Daten werden gespeichert, das Terminal fährt herunter.  Es schaltet sich selbst aus.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>Power Off Device</source>
        <translation>Terminal ausschalten</translation>
    </message>
    <message>
        <source>Screenshot saved as %1.</source>
        <translation>Bildschirmfoto als %1 gespeichert.</translation>
    </message>
    <message>
        <source>The screenshot could not be saved.</source>
        <translation>Das Bildschirmfoto konnte nicht gespeichert werden.</translation>
    </message>
</context>
<context>
    <name>NumericKeypadWidget</name>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>.</source>
        <translation>,</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Invalid value!</source>
        <translation>Ungültiger Wert!</translation>
    </message>
    <message>
        <source>Invalid value!  Value must be between %L1 and %L2 %3.</source>
        <comment>%L1 is the minimum value, %L2 is the maximum value, %3 is the units</comment>
        <translation>Ungültiger Wert!  Der Wert muss zwischen %L1 und %L2 %3 liegen.</translation>
    </message>
</context>
<context>
    <name>QMBoundaryArbitrator::BoundaryArbitrator</name>
    <message>
        <source>ha</source>
        <comment>Abbr for hectares</comment>
        <translation>ha</translation>
    </message>
    <message>
        <source>ac</source>
        <comment>Abbr for acres</comment>
        <translation>ac</translation>
    </message>
    <message>
        <source>Area bounded = %L1 %2</source>
        <comment>%L1 is the value, %2 is the units</comment>
        <translation>Umgrenzte Fläche = %L1 %2</translation>
    </message>
    <message>
        <source>This will permanently delete all acquired boundaries.  Do you want to proceed?</source>
        <translation>Alle erfassten Feldgrenzen werden endgültig gelöscht.  Fortfahren?</translation>
    </message>
    <message>
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message>
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message>
        <source>Would you like to save the marked boundary?</source>
        <translation>Soll die markierte Feldgrenze gespeichert werden?</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>Invalid region was marked.  Boundary not added.</source>
        <translation>Ungültiger Bereich markiert.  Feldgrenze nicht hinzugefügt.</translation>
    </message>
</context>
<context>
    <name>QMGuidanceArbitrator::GuidanceArbitrator</name>
    <message>
        <source>Low memory detected, auto-finishing current AB guideline.</source>
        <translation>Wenig Speicher frei, aktuelle AB-Leitlinie wird automatisch abgeschlossen.</translation>
    </message>
</context>
<context>
    <name>QMJobManager::JobManager</name>
    <message>
        <source>Reading internal job data, please wait.</source>
        <translation>Interne Auftragsdaten werden gelesen, bitte warten.</translation>
    </message>
    <message>
        <source>Reading external job data, please wait.</source>
        <translation>Externe Auftragsdaten werden gelesen, bitte warten.</translation>
    </message>
    <message>
        <source>Loading exported job data, please wait.</source>
        <extracomment>Message displayed when system is loading data from Wi-Fi staging area</extracomment>
        <translation>Exportierte Auftragsdaten werden geladen, bitte warten.</translation>
    </message>
    <message>
        <source>Refreshing exported job data, please wait.</source>
        <extracomment>Message displayed when system is reloading data from Wi-Fi staging area</extracomment>
        <translation>Exportierte Auftragsdaten werden aktualisiert, bitte warten.</translation>
    </message>
    <message>
        <source>Deleting job data, please wait.</source>
        <translation>Auftragsdaten werden gelöscht, bitte warten.</translation>
    </message>
    <message>
        <source>Loading job data, please wait.</source>
        <translation>Auftragsdaten werden geladen, bitte warten.</translation>
    </message>
    <message>
        <source>Do you want to create a report?</source>
        <translation>Möchten Sie einen Bericht erstellen?</translation>
    </message>
    <message>
        <source>Saving job data, please wait.</source>
        <translation>Auftragsdaten werden gespeichert, bitte warten.</translation>
    </message>
    <message>
        <source>Select type of report to create:</source>
        <translation>Art des Berichts wählen:</translation>
    </message>
    <message>
        <source>PDF</source>
        <translation>PDF</translation>
    </message>
    <message>
        <source>SHP</source>
        <translation>SHP</translation>
    </message>
    <message>
        <source>KML</source>
        <translation>KML</translation>
    </message>
    <message>
        <source>ALL</source>
        <translation>ALLE</translation>
    </message>
    <message>
        <source>Failed to save data to USB drive.
Must have USB drive to create report.</source>
        <translation>Speichern auf USB-Stick fehlgeschlagen.
Für den Bericht ist ein USB-Stick nötig.</translation>
    </message>
    <message>
        <source>Please wait, saving data to USB drive.
Do not remove USB drive.</source>
        <translation>Daten werden auf USB-Stick gespeichert.
USB-Stick nicht entfernen.</translation>
    </message>
    <message>
        <source>Saved data to USB drive.</source>
        <translation>Daten auf USB-Stick gespeichert.</translation>
    </message>
    <message>
        <source>Failed to generate report due to low system memory.  Try restarting console and generating report through the Data-&gt;Reports tool.</source>
        <translation>Bericht wegen zu wenig Arbeitsspeicher nicht erstellt.  Terminal neu starten und den Bericht über Daten-&gt;Berichte erstellen.</translation>
    </message>
    <message>
        <source>Failed to save data to USB drive.</source>
        <translation>Speichern auf USB-Stick fehlgeschlagen.</translation>
    </message>
</context>
<context>
    <name>QMPopupListener::PopupListener</name>
    <message>
        <source>Maximum speed exceeded activated disengage.</source>
        <translation>Höchstgeschwindigkeit überschritten: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Maximum speed exceeded prevented engage attempt.</source>
        <translation>Höchstgeschwindigkeit überschritten: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>Below minimum speed activated disengage.</source>
        <translation>Mindestgeschwindigkeit unterschritten: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Below minimum speed prevented engage attempt.</source>
        <translation>Mindestgeschwindigkeit unterschritten: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>Seat switch or transport switch activated disengage.</source>
        <translation>Sitz- oder Transportschalter: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Seat switch or transport switch prevented engage attempt.</source>
        <translation>Sitz- oder Transportschalter: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>Steering wheel activated disengage.</source>
        <translation>Lenkrad betätigt: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Steering wheel turning prevented engage attempt.</source>
        <translation>Lenkraddrehung: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>Reverse activated disengage.</source>
        <translation>Rückwärtsfahrt: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Reverse prevented engage attempt.</source>
        <translation>Rückwärtsfahrt: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>Auto Steering not receiving valid navigation information.</source>
        <translation>Autolenkung erhält keine gültigen Navigationsdaten.</translation>
    </message>
    <message>
        <source>Auto Steering test mode activated disengage.</source>
        <translation>Testmodus der Autolenkung: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Auto Steering test mode prevented engage attempt.</source>
        <translation>Testmodus der Autolenkung: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>Turn rate error activated disengage.</source>
        <translation>Drehratenfehler: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Turn rate error prevented engage attempt.</source>
        <translation>Drehratenfehler: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>Steering Angle Sensor error activated disengage.</source>
        <translation>Fehler Lenkwinkelsensor: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Steering Angle Sensor error prevented engage attempt.</source>
        <translation>Fehler Lenkwinkelsensor: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>Steering wheel error activated disengage.</source>
        <translation>Lenkradfehler: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Steering wheel error prevented engage attempt.</source>
        <translation>Lenkradfehler: Aktivierung verhindert.</translation>
    </message>
    <message>
        <source>GPS quality changed</source>
        <translation>GPS-Qualität geändert</translation>
    </message>
    <message>
        <source>to</source>
        <translation>auf</translation>
    </message>
    <message>
        <source>Auto Steering Disengage</source>
        <translation>Autolenkung deaktiviert</translation>
    </message>
    <message>
        <source>Foot switch activated disengage.</source>
        <translation>Fußschalter: Autolenkung deaktiviert.</translation>
    </message>
    <message>
        <source>Auto Steering Engage Attempt Failed</source>
        <translation>Aktivierung der Autolenkung fehlgeschlagen</translation>
    </message>
    <message>
        <source>NextRow guidance has ended for the current row.</source>
        <translation>NextRow-Führung für die aktuelle Reihe beendet.</translation>
    </message>
</context>
<context>
    <name>QObject</name>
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
        <source>Latitude: %1</source>
        <translation>Breitengrad: %1</translation>
    </message>
    <message>
        <source>Longitude: %1</source>
        <translation>Längengrad: %1</translation>
    </message>
    <message>
        <source>Implement Width: %1</source>
        <translation>Arbeitsbreite: %1</translation>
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
    <message>
        <source>No GPS</source>
        <translation>Kein GPS</translation>
    </message>
    <message>
        <source>GPS</source>
        <translation>GPS</translation>
    </message>
    <message>
        <source>DGPS</source>
        <translation>DGPS</translation>
    </message>
    <message>
        <source>PPS</source>
        <translation>PPS</translation>
    </message>
    <message>
        <source>RTK</source>
        <translation>RTK</translation>
    </message>
    <message>
        <source>Float RTK</source>
        <translation>Float-RTK</translation>
    </message>
    <message>
        <source>DR</source>
        <translation>DR</translation>
    </message>
    <message>
        <source>Hz</source>
        <comment>Abbr for Hertz</comment>
        <translation>Hz</translation>
    </message>
    <message>
        <source>GGA Rate: %L1 %2</source>
        <extracomment>%L1 is the value, %2 is the units</extracomment>
        <translation>GGA-Rate: %L1 %2</translation>
    </message>
    <message>
        <source>GGA Rate: Invalid</source>
        <translation>GGA-Rate: ungültig</translation>
    </message>
    <message>
        <source>VTG Rate: %L1 %2</source>
        <extracomment>%L1 is the value, %2 is the units</extracomment>
        <translation>VTG-Rate: %L1 %2</translation>
    </message>
    <message>
        <source>VTG Rate: Invalid</source>
        <translation>VTG-Rate: ungültig</translation>
    </message>
    <message>
        <source>Number of Satellites: %L1</source>
        <translation>Anzahl Satelliten: %L1</translation>
    </message>
    <message>
        <source>Number of Satellites: Invalid</source>
        <translation>Anzahl Satelliten: ungültig</translation>
    </message>
    <message>
        <source>HDOP: %L1</source>
        <translation>HDOP: %L1</translation>
    </message>
    <message>
        <source>HDOP: Invalid</source>
        <translation>HDOP: ungültig</translation>
    </message>
    <message>
        <source>PRN: %L1</source>
        <translation>PRN: %L1</translation>
    </message>
    <message>
        <source>PRN: Invalid</source>
        <translation>PRN: ungültig</translation>
    </message>
    <message>
        <source>GGA Quality: %L1</source>
        <translation>GGA-Qualität: %L1</translation>
    </message>
    <message>
        <source>GGA Quality: Invalid</source>
        <translation>GGA-Qualität: ungültig</translation>
    </message>
    <message>
        <source>Receiver: %1</source>
        <translation>Empfänger: %1</translation>
    </message>
    <message>
        <source>Receiver Version: %L1</source>
        <translation>Empfängerversion: %L1</translation>
    </message>
    <message>
        <source>UTM Zone: %L1</source>
        <translation>UTM-Zone: %L1</translation>
    </message>
    <message>
        <source>Extremely Fine</source>
        <comment>description of droplet size</comment>
        <translation>Extrem fein</translation>
    </message>
    <message>
        <source>Very Fine</source>
        <comment>description of droplet size</comment>
        <translation>Sehr fein</translation>
    </message>
    <message>
        <source>Fine</source>
        <comment>description of droplet size</comment>
        <translation>Fein</translation>
    </message>
    <message>
        <source>Medium</source>
        <comment>description of droplet size</comment>
        <translation>Mittel</translation>
    </message>
    <message>
        <source>Coarse</source>
        <comment>description of droplet size</comment>
        <translation>Grob</translation>
    </message>
    <message>
        <source>Very Coarse</source>
        <comment>description of droplet size</comment>
        <translation>Sehr grob</translation>
    </message>
    <message>
        <source>Extremely Coarse</source>
        <comment>description of droplet size</comment>
        <translation>Extrem grob</translation>
    </message>
    <message>
        <source>Ultra Coarse</source>
        <comment>description of droplet size</comment>
        <translation>Ultra grob</translation>
    </message>
    <message>
        <source>Demonstration Mode!</source>
        <translation>Vorführmodus!</translation>
    </message>
    <message>
        <source>App</source>
        <comment>Abbreviation for Software Application</comment>
        <translation>App</translation>
    </message>
    <message>
        <source>Pro</source>
        <comment>Abbreviation for Software Protocol</comment>
        <translation>Prot</translation>
    </message>
    <message>
        <source>Incompatible Device!</source>
        <translation>Inkompatibles Gerät!</translation>
    </message>
    <message>
        <source>Failed to save %1 data.  Selected job currently contains no data.</source>
        <comment>%1 will be format of the data.</comment>
        <translation>%1-Daten nicht gespeichert.  Der gewählte Auftrag enthält keine Daten.</translation>
    </message>
    <message>
        <source>Failed to save %1 data.  Currently no data has been collected.</source>
        <comment>%1 will be format of the data.</comment>
        <translation>%1-Daten nicht gespeichert.  Bisher wurden keine Daten erfasst.</translation>
    </message>
    <message>
        <source>Please wait, saving %1 data to USB drive.
Do not remove USB drive.</source>
        <comment>%1 will be format of the data.</comment>
        <translation>%1-Daten werden auf USB-Stick gespeichert.
USB-Stick nicht entfernen.</translation>
    </message>
    <message>
        <source>Saved %1 data to USB drive.</source>
        <comment>%1 will be format of the data.</comment>
        <translation>%1-Daten auf USB-Stick gespeichert.</translation>
    </message>
    <message>
        <source>Failed to generate %1 data due to low system memory.  Try restarting console and generating report through the Data-&gt;Reports tool.</source>
        <comment>%1 will be the format of the data.</comment>
        <translation>%1-Daten wegen zu wenig Arbeitsspeicher nicht erstellt.  Terminal neu starten und den Bericht über Daten-&gt;Berichte erstellen.</translation>
    </message>
    <message>
        <source>Failed to save %1 data to USB drive.</source>
        <comment>%1 will be format of the data.</comment>
        <translation>Speichern der %1-Daten auf USB-Stick fehlgeschlagen.</translation>
    </message>
    <message>
        <source>PDF</source>
        <comment>PDF report type name</comment>
        <translation>PDF</translation>
    </message>
    <message>
        <source>KML</source>
        <comment>KML (Google) report type name</comment>
        <translation>KML</translation>
    </message>
    <message>
        <source>ESRI</source>
        <comment>ESRI (Shape) report type name</comment>
        <translation>ESRI</translation>
    </message>
    <message>
        <source>PDF, Google, and ESRI</source>
        <comment>All report type names</comment>
        <translation>PDF, Google und ESRI</translation>
    </message>
    <message>
        <source>%L1</source>
        <translation>%L1</translation>
    </message>
    <message>
        <source>%L1:%L2</source>
        <comment>Display of time duration.  %L1 is hours, %L2 is minutes (HHH:MM).  Please modify to your locale&apos;s customary format.</comment>
        <translation>%L1:%L2</translation>
    </message>
    <message>
        <source>km/h</source>
        <comment>Abbr for kilometers per hour</comment>
        <translation>km/h</translation>
    </message>
    <message>
        <source>mph</source>
        <comment>Abbr for miles per hour</comment>
        <translation>mph</translation>
    </message>
    <message>
        <source>ha</source>
        <comment>Abbr for hectares</comment>
        <translation>ha</translation>
    </message>
    <message>
        <source>ac</source>
        <comment>Abbr for acres</comment>
        <translation>ac</translation>
    </message>
    <message>
        <source>bar</source>
        <comment>Metric unit of pressure</comment>
        <translation>bar</translation>
    </message>
    <message>
        <source>psi</source>
        <comment>Abbr for US unit of pressure, pounds per square inch</comment>
        <translation>psi</translation>
    </message>
    <message>
        <source>gal/ac</source>
        <comment>Abbr for gallons/acre</comment>
        <translation>gal/ac</translation>
    </message>
    <message>
        <source>deg</source>
        <comment>deg is the Abbr for degrees (as in heading)</comment>
        <translation>Grad</translation>
    </message>
    <message>
        <source>kg/ha</source>
        <comment>Abbr for kilograms/hectare</comment>
        <translation>kg/ha</translation>
    </message>
    <message>
        <source>L/ha</source>
        <comment>Abbr for liters/hectare</comment>
        <translation>l/ha</translation>
    </message>
    <message>
        <source>lb/ac</source>
        <comment>Abbr for pounds/acre</comment>
        <translation>lb/ac</translation>
    </message>
</context>
<context>
    <name>QtDropSizeWidget</name>
    <message>
        <source>bar</source>
        <comment>Abbr for the pressure unit bar</comment>
        <translation>bar</translation>
    </message>
    <message>
        <source>psi</source>
        <comment>Abbr for the pressure unit pounds per square inch.</comment>
        <translation>psi</translation>
    </message>
    <message>
        <source>km/h</source>
        <comment>Abbr for kilometers per hour</comment>
        <translation>km/h</translation>
    </message>
    <message>
        <source>mph</source>
        <comment>Abbr for miles per hour</comment>
        <translation>mph</translation>
    </message>
</context>
<context>
    <name>Quenmark::Common</name>
    <message>
        <source>Reports</source>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Generating report...</source>
        <translation>Bericht wird erstellt...</translation>
    </message>
</context>
<context>
    <name>RateControlDashView</name>
    <message>
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>%L1</source>
        <translation>%L1</translation>
    </message>
    <message>
        <source>Actual/Target Rate</source>
        <translation>Ist-/Sollmenge</translation>
    </message>
    <message>
        <source>Remaining Volume</source>
        <translation>Restmenge</translation>
    </message>
    <message>
        <source>Pressure
%1</source>
        <translation>Druck
%1</translation>
    </message>
    <message>
        <source>Actual Rate
%1 %2</source>
        <translation>Istmenge
%1 %2</translation>
    </message>
    <message>
        <source>Target Rate
%1 %2</source>
        <translation>Sollmenge
%1 %2</translation>
    </message>
    <message>
        <source>Rate Controller: %1 %2
Job: %3 %2</source>
        <translation>Mengenregler: %1 %2
Auftrag: %3 %2</translation>
    </message>
</context>
<context>
    <name>SettingController</name>
    <message>
        <source>Initializing GPS receiver, please wait...</source>
        <translation>GPS-Empfänger wird initialisiert, bitte warten...</translation>
    </message>
</context>
<context>
    <name>StatusBarWidgets::AutoSteerStatusInfoWidget</name>
    <message>
        <source>TR: </source>
        <extracomment>Abbreviation for Turn Rate, keep as short as possible</extracomment>
        <translation>DR: </translation>
    </message>
    <message>
        <source>%L1 deg/sec</source>
        <extracomment>%L1 is the value, deg/sec is the abbreviations for degrees per second, the unit of turn rate. Keep short.</extracomment>
        <translation>%L1 °/s</translation>
    </message>
    <message>
        <source>Tilt Corrections Disabled</source>
        <translation>Neigungskorrektur aus</translation>
    </message>
    <message>
        <source>Tilt X: </source>
        <extracomment>X is abbreviation for X-Axis</extracomment>
        <translation>Neigung X: </translation>
    </message>
    <message>
        <source>%L1 deg</source>
        <extracomment>%L1 is the value, deg is the abbreviation for degrees, the unit of angle. Keep short</extracomment>
        <translation>%L1°</translation>
    </message>
    <message>
        <source>Tilt Y: </source>
        <extracomment>Y is abbreviation for Y-Axis</extracomment>
        <translation>Neigung Y: </translation>
    </message>
    <message>
        <source>Over Maximum Speed</source>
        <translation>Über Höchstgeschwindigkeit</translation>
    </message>
    <message>
        <source>Under Minimum Speed</source>
        <translation>Unter Mindestgeschwindigkeit</translation>
    </message>
    <message>
        <source>Seat Unoccupied</source>
        <translation>Sitz nicht besetzt</translation>
    </message>
    <message>
        <source>Steering Wheel Turning</source>
        <translation>Lenkrad wird gedreht</translation>
    </message>
    <message>
        <source>Reverse Active</source>
        <translation>Rückwärtsfahrt aktiv</translation>
    </message>
    <message>
        <source>Lost Communication with Console</source>
        <translation>Keine Verbindung zum Terminal</translation>
    </message>
    <message>
        <source>Auto Steering in Test Mode</source>
        <translation>Autolenkung im Testmodus</translation>
    </message>
    <message>
        <source>Turn Rate Error</source>
        <translation>Drehratenfehler</translation>
    </message>
    <message>
        <source>Steering Angle Sensor Error</source>
        <translation>Fehler Lenkwinkelsensor</translation>
    </message>
    <message>
        <source>Steering Wheel Sensor Error</source>
        <translation>Fehler Lenkradsensor</translation>
    </message>
    <message>
        <source>Assisted/Auto Steering Status:</source>
        <translation>Status Lenksystem:</translation>
    </message>
    <message>
        <source>Engaged</source>
        <translation>Aktiviert</translation>
    </message>
    <message>
        <source>Disengaged</source>
        <translation>Deaktiviert</translation>
    </message>
</context>
<context>
    <name>StatusBarWidgets::BoundaryStatusInfoWidget</name>
    <message>
        <source>ha</source>
        <comment>Abbr for hectares</comment>
        <translation>ha</translation>
    </message>
    <message>
        <source>ac</source>
        <comment>Abbr for acres</comment>
        <translation>ac</translation>
    </message>
    <message>
        <source>Working Area: %L1 %2</source>
        <comment>%L1 is the value, %2 is the units</comment>
        <translation>Arbeitsfläche: %L1 %2</translation>
    </message>
    <message>
        <source>Field Area: %L1 %2</source>
        <comment>%L1 is the value, %2 is the units</comment>
        <translation>Feldfläche: %L1 %2</translation>
    </message>
    <message>
        <source>Internal Area: %L1 %2</source>
        <comment>%L1 is the value, %2 is the units</comment>
        <translation>Innenfläche: %L1 %2</translation>
    </message>
</context>
<context>
    <name>StatusBarWidgets::GuidePatternStatusInfoWidget</name>
    <message>
        <source>Straight AB Guidance</source>
        <comment>Guidance Pattern option</comment>
        <translation>Gerade AB-Führung</translation>
    </message>
    <message>
        <source>Last Pass Guidance</source>
        <comment>Guidance Pattern option</comment>
        <translation>Letzte-Spur-Führung</translation>
    </message>
    <message>
        <source>Circle Pivot Guidance</source>
        <comment>Guidance Pattern option</comment>
        <translation>Kreisberegner-Führung</translation>
    </message>
    <message>
        <source>Curved AB Guidance</source>
        <comment>Guidance Pattern option</comment>
        <translation>Kurven-AB-Führung</translation>
    </message>
    <message>
        <source>NextRow Guidance</source>
        <comment>Guidance Pattern option</comment>
        <translation>NextRow-Führung</translation>
    </message>
    <message>
        <source>Guidance Pattern: %1</source>
        <translation>Führungsmuster: %1</translation>
    </message>
    <message>
        <source>Guideline Name: %1</source>
        <translation>Name der Leitlinie: %1</translation>
    </message>
    <message>
        <source>Total Number of Guidelines: %1</source>
        <translation>Anzahl Leitlinien: %1</translation>
    </message>
</context>
<context>
    <name>StatusBarWidgets::PvaStatusInfoWidget</name>
    <message>
        <source>Number of Sections: %L1</source>
        <translation>Anzahl Teilbreiten: %L1</translation>
    </message>
</context>
<context>
    <name>SystemPressure::SystemPressureViewer</name>
    <message>
        <source>Pressure is above the allowed range!</source>
        <translation>Druck über dem zulässigen Bereich!</translation>
    </message>
    <message>
        <source>Pressure is below the allowed range!</source>
        <translation>Druck unter dem zulässigen Bereich!</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::DisplayUnits</name>
    <message>
        <source>m</source>
        <comment>units abbreviation</comment>
        <translation>m</translation>
    </message>
    <message>
        <source>meters</source>
        <comment>units</comment>
        <translation>Meter</translation>
    </message>
    <message>
        <source>ft</source>
        <comment>units abbreviation</comment>
        <translation>ft</translation>
    </message>
    <message>
        <source>feet</source>
        <comment>units</comment>
        <translation>Fuß</translation>
    </message>
    <message>
        <source>in</source>
        <comment>units abbreviation</comment>
        <translation>in</translation>
    </message>
    <message>
        <source>inches</source>
        <comment>units</comment>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>bar</source>
        <comment>units abbreviation</comment>
        <translation>bar</translation>
    </message>
    <message>
        <source>bar</source>
        <comment>units</comment>
        <translation>bar</translation>
    </message>
    <message>
        <source>psi</source>
        <comment>units abbreviation</comment>
        <translation>psi</translation>
    </message>
    <message>
        <source>psi</source>
        <comment>units</comment>
        <translation>psi</translation>
    </message>
    <message>
        <source>sec</source>
        <comment>units abbreviation</comment>
        <translation>s</translation>
    </message>
    <message>
        <source>seconds</source>
        <comment>units</comment>
        <translation>Sekunden</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::JobLock</name>
    <message>
        <source>Job Running</source>
        <comment>title of the message shown when a locked setting is touched</comment>
        <translation>Auftrag läuft</translation>
    </message>
    <message>
        <source>This setting cannot be changed while a job is running.
Close the job first.</source>
        <translation>Diese Einstellung kann nicht geändert werden, solange ein Auftrag läuft.
Bitte zuerst den Auftrag schließen.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_AngleSensor</name>
    <message>
        <source>Steering Angle Sensor</source>
        <comment>pathway text</comment>
        <translation>Lenkwinkelsensor</translation>
    </message>
    <message>
        <source>Steering Angle Sensor</source>
        <comment>setting label</comment>
        <translation>Lenkwinkelsensor</translation>
    </message>
    <message>
        <source>Steering Angle Sensor Calibration</source>
        <comment>button text</comment>
        <translation>Lenkwinkelsensor kalibrieren</translation>
    </message>
    <message>
        <source>On Line Calibration</source>
        <comment>button text</comment>
        <translation>Online-Kalibrierung</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>setting choice</comment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>setting choice</comment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Steering Angle Sensor</source>
        <comment>definition header</comment>
        <translation>Lenkwinkelsensor</translation>
    </message>
    <message>
        <source>When a Steering Angle Sensor is present, Angle Sensor can be enabled/disabled. When &quot;Enabled&quot; is selected, calibration options will be available.</source>
        <comment>definition</comment>
        <translation>Ist ein Lenkwinkelsensor vorhanden, kann er ein- oder ausgeschaltet werden. Bei „Ein“ stehen die Kalibrieroptionen zur Verfügung.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_AngleSensorCalibration</name>
    <message>
        <source>Steering Angle Sensor Calibration</source>
        <comment>pathway text</comment>
        <translation>Lenkwinkelsensor kalibrieren</translation>
    </message>
    <message>
        <source>Steering Angle Sensor Calibration</source>
        <comment>setting label</comment>
        <translation>Lenkwinkelsensor kalibrieren</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>button text</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>calibration point</comment>
        <translation>Links</translation>
    </message>
    <message>
        <source>Straight</source>
        <comment>calibration point</comment>
        <translation>Geradeaus</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>calibration point</comment>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Steering Angle Sensor Calibration</source>
        <comment>definition header</comment>
        <translation>Lenkwinkelsensor kalibrieren</translation>
    </message>
    <message>
        <source>Sensor calibration sets the turn rate when steering the vehicle left and right. Calibration is required after the SAS is installed.</source>
        <comment>definition</comment>
        <translation>Die Sensorkalibrierung legt die Drehrate beim Lenken nach links und rechts fest. Nach dem Einbau des Lenkwinkelsensors ist eine Kalibrierung nötig.</translation>
    </message>
    <message>
        <source>Calibration Not Started</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung nicht gestartet</translation>
    </message>
    <message>
        <source>Calibration In Progress</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung läuft</translation>
    </message>
    <message>
        <source>Calibration Successful</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung erfolgreich</translation>
    </message>
    <message>
        <source>Calibration Failed -- No Sensor</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung fehlgeschlagen -- kein Sensor</translation>
    </message>
    <message>
        <source>Calibration Terminated</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung abgebrochen</translation>
    </message>
    <message>
        <source>Calibration Good</source>
        <comment>calibration quality</comment>
        <translation>Kalibrierung gut</translation>
    </message>
    <message>
        <source>Calibration Needed</source>
        <comment>calibration quality</comment>
        <translation>Kalibrierung nötig</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>button text</comment>
        <translation>Stopp</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_AngleSensorOffsetAdjust</name>
    <message>
        <source>On Line Calibration</source>
        <comment>pathway text</comment>
        <translation>Online-Kalibrierung</translation>
    </message>
    <message>
        <source>On Line Calibration</source>
        <comment>setting label</comment>
        <translation>Online-Kalibrierung</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>button text</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>On Line Calibration</source>
        <comment>definition header</comment>
        <translation>Online-Kalibrierung</translation>
    </message>
    <message>
        <source>On Line Calibration adjusts the path of travel to the established guideline when auto steering is tuned well and the vehicle maintains a straight line, but the vehicle hangs off the guideline to one side or another.</source>
        <comment>definition</comment>
        <translation>Die Online-Kalibrierung richtet die Fahrspur auf die Leitlinie aus, wenn die Autolenkung gut eingestellt ist und das Fahrzeug gerade fährt, aber seitlich neben der Leitlinie läuft.</translation>
    </message>
    <message>
        <source>Calibration Not Started</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung nicht gestartet</translation>
    </message>
    <message>
        <source>Calibration In Progress</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung läuft</translation>
    </message>
    <message>
        <source>Calibration Successful</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung erfolgreich</translation>
    </message>
    <message>
        <source>Calibration Stopped - Not Engaged</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung gestoppt - Lenkung nicht aktiviert</translation>
    </message>
    <message>
        <source>Calibration Stopped - Bad Value</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung gestoppt - ungültiger Wert</translation>
    </message>
    <message>
        <source>Calibration Terminated</source>
        <comment>calibration status</comment>
        <translation>Kalibrierung abgebrochen</translation>
    </message>
    <message>
        <source>Stop</source>
        <comment>button text</comment>
        <translation>Stopp</translation>
    </message>
    <message>
        <source>Time Remaining: %L1 sec</source>
        <comment>calibration progress</comment>
        <translation>Restzeit: %L1 s</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_Calibration</name>
    <message>
        <source> sec</source>
        <comment>spin box suffix</comment>
        <translation> s</translation>
    </message>
    <message>
        <source>Steering Settings</source>
        <comment>pathway text</comment>
        <translation>Lenkeinstellungen</translation>
    </message>
    <message>
        <source>Coarse Steering Adjustment</source>
        <comment>setting label</comment>
        <translation>Lenkung grob</translation>
    </message>
    <message>
        <source>Fine Steering Adjustment</source>
        <comment>setting label</comment>
        <translation>Lenkung fein</translation>
    </message>
    <message>
        <source>Deadband</source>
        <comment>setting label</comment>
        <translation>Totband</translation>
    </message>
    <message>
        <source>Lookahead</source>
        <comment>setting label</comment>
        <translation>Vorausschau</translation>
    </message>
    <message>
        <source>Fine Steering Adjustment</source>
        <comment>definition header</comment>
        <translation>Lenkung fein</translation>
    </message>
    <message>
        <source>This value is typically adjusted while in curved mode.  If the vehicle cuts corners, decrease this value in increments of one.  If the vehicle drives outside of corners, increase this value.  Range is %L1 through %L2.</source>
        <comment>definition</comment>
        <translation>Dieser Wert wird meist im Kurvenmodus eingestellt.  Schneidet das Fahrzeug Kurven, den Wert in Einerschritten senken.  Fährt es außen um die Kurven, den Wert erhöhen.  Bereich: %L1 bis %L2.</translation>
    </message>
    <message>
        <source>Deadband</source>
        <comment>definition header</comment>
        <translation>Totband</translation>
    </message>
    <message>
        <source>Increase this value if the steering is too choppy or too responsive.  Decrease the value if the vehicle remains consistently off the guideline.  As the value is increased, stability will increase but so will steady state error.  Range is %L1 through %L2.</source>
        <comment>definition</comment>
        <translation>Den Wert erhöhen, wenn die Lenkung zu unruhig oder zu empfindlich ist.  Den Wert senken, wenn das Fahrzeug ständig neben der Leitlinie fährt.  Ein höherer Wert bringt mehr Stabilität, aber auch mehr bleibende Abweichung.  Bereich: %L1 bis %L2.</translation>
    </message>
    <message>
        <source>Lookahead</source>
        <comment>definition header</comment>
        <translation>Vorausschau</translation>
    </message>
    <message>
        <source>In straight mode, fine tune the Look Ahead by conducting several approaches to the guideline.  If the vehicle is overshooting the guideline when approaching, increase the value.  If the vehicle does not overshoot the guideline but instead takes too long to get to the guideline, decrease the value.  Range is %L1 through %L2 seconds.</source>
        <comment>definition</comment>
        <translation>Im Geradeausmodus die Vorausschau durch mehrere Anfahrten an die Leitlinie feinjustieren.  Schießt das Fahrzeug beim Anfahren über die Leitlinie hinaus, den Wert erhöhen.  Schießt es nicht hinaus, braucht aber zu lange bis zur Leitlinie, den Wert senken.  Bereich: %L1 bis %L2 Sekunden.</translation>
    </message>
    <message>
        <source>Coarse Steering Adjustment</source>
        <comment>definition header</comment>
        <translation>Lenkung grob</translation>
    </message>
    <message>
        <source>If the vehicle is drifting away from the line or not approaching it fast enough, increase the value in increments of one.  Decrease the value if the vehicle is oscillating rapidly or overshooting the guideline.  Range is %L1 through %L2.</source>
        <comment>definition</comment>
        <translation>Driftet das Fahrzeug von der Linie weg oder nähert es sich ihr nicht schnell genug, den Wert in Einerschritten erhöhen.  Den Wert senken, wenn das Fahrzeug schnell pendelt oder über die Leitlinie hinausschießt.  Bereich: %L1 bis %L2.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_MainPage</name>
    <message>
        <source>Assisted/Auto Steering</source>
        <comment>pathway text</comment>
        <translation>Lenksystem</translation>
    </message>
    <message>
        <source>Assisted/Auto Steering</source>
        <comment>setting label</comment>
        <translation>Lenksystem</translation>
    </message>
    <message>
        <source>Valve Setup</source>
        <comment>button text</comment>
        <translation>Ventil einrichten</translation>
    </message>
    <message>
        <source>Valve Test</source>
        <comment>button text</comment>
        <translation>Ventiltest</translation>
    </message>
    <message>
        <source>Steering Settings</source>
        <comment>button text</comment>
        <translation>Lenkeinstellungen</translation>
    </message>
    <message>
        <source>Valve Diagnostics</source>
        <comment>button text</comment>
        <translation>Ventildiagnose</translation>
    </message>
    <message>
        <source>Options</source>
        <comment>button text</comment>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Steering Angle Sensor</source>
        <comment>button text</comment>
        <translation>Lenkwinkelsensor</translation>
    </message>
    <message>
        <source>Assisted/Auto Steering</source>
        <comment>definition header</comment>
        <translation>Lenksystem</translation>
    </message>
    <message>
        <source>When a Steering Control Module is present, Assisted/Auto Steering can be enabled/disabled.  When &quot;Enabled&quot; is selected, calibration and setup options will be available.</source>
        <comment>definition</comment>
        <translation>Ist ein Lenkmodul vorhanden, kann das Lenksystem (Lenkassistent oder Autolenkung) ein- oder ausgeschaltet werden.  Bei „Ein“ stehen Kalibrier- und Einrichtoptionen zur Verfügung.</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>setting choice</comment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>setting choice</comment>
        <translation>Aus</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_MaxDuty</name>
    <message>
        <source>Maximum Duty Cycle</source>
        <comment>pathway text</comment>
        <translation>Maximaler Tastgrad</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_MinDuty</name>
    <message>
        <source>Minimum Duty Cycle</source>
        <comment>pathway text</comment>
        <translation>Minimaler Tastgrad</translation>
    </message>
    <message>
        <source>Test Left</source>
        <comment>button text</comment>
        <translation>Test links</translation>
    </message>
    <message>
        <source>Test Right</source>
        <comment>button text</comment>
        <translation>Test rechts</translation>
    </message>
    <message>
        <source>Note: Press engage/disengage switch to activate valve test.</source>
        <comment>note</comment>
        <translation>Hinweis: Zum Ventiltest den Aktivierungsschalter der Lenkung drücken.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_Options</name>
    <message>
        <source>Options</source>
        <comment>pathway text</comment>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Steering Wheel Sensor</source>
        <comment>setting label</comment>
        <translation>Lenkradsensor</translation>
    </message>
    <message>
        <source>Magnetic</source>
        <comment>steering wheel sensor</comment>
        <translation>Magnetisch</translation>
    </message>
    <message>
        <source>Pressure Sensor</source>
        <comment>steering wheel sensor</comment>
        <translation>Drucksensor</translation>
    </message>
    <message>
        <source>Steering Wheel Sensor</source>
        <comment>definition header</comment>
        <translation>Lenkradsensor</translation>
    </message>
    <message>
        <source>Selects the type of sensor being used to monitor the steering wheel.</source>
        <comment>definition</comment>
        <translation>Wählt die Art des Sensors, der das Lenkrad überwacht.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_ValveDiagnostics</name>
    <message>
        <source>Valve Diagnostics</source>
        <comment>pathway text</comment>
        <translation>Ventildiagnose</translation>
    </message>
    <message>
        <source>Note: Press and hold engage/disengage switch to activate valve tests.</source>
        <comment>note</comment>
        <translation>Hinweis: Zum Ventiltest den Aktivierungsschalter der Lenkung gedrückt halten.</translation>
    </message>
    <message>
        <source>Master Valve</source>
        <comment>setting label</comment>
        <translation>Hauptventil</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_ValveSetup</name>
    <message>
        <source>Valve Setup</source>
        <comment>pathway text</comment>
        <translation>Ventil einrichten</translation>
    </message>
    <message>
        <source>Valve Type</source>
        <comment>setting label</comment>
        <translation>Ventiltyp</translation>
    </message>
    <message>
        <source>Valve Frequency</source>
        <comment>setting label</comment>
        <translation>Ventilfrequenz</translation>
    </message>
    <message>
        <source>Minimum Left Duty Cycle</source>
        <comment>setting label</comment>
        <translation>Min. Tastgrad links</translation>
    </message>
    <message>
        <source>Minimum Right Duty Cycle</source>
        <comment>setting label</comment>
        <translation>Min. Tastgrad rechts</translation>
    </message>
    <message>
        <source>Maximum Duty Cycle</source>
        <comment>setting label</comment>
        <translation>Max. Tastgrad</translation>
    </message>
    <message>
        <source>Standard/PWM</source>
        <comment>valve type</comment>
        <translation>Standard/PWM</translation>
    </message>
    <message>
        <source>Standard Voltage</source>
        <comment>valve type</comment>
        <translation>Standardspannung</translation>
    </message>
    <message>
        <source>Reversed Voltage</source>
        <comment>valve type</comment>
        <translation>Umgekehrte Spannung</translation>
    </message>
    <message>
        <source>One-Wire PWM</source>
        <comment>valve type</comment>
        <translation>Eindraht-PWM</translation>
    </message>
    <message>
        <source>OxenVale</source>
        <comment>valve type</comment>
        <translation>OxenVale</translation>
    </message>
    <message>
        <source>Hertz</source>
        <comment>units</comment>
        <translation>Hertz</translation>
    </message>
    <message>
        <source>Valve Frequency (Hz)</source>
        <comment>keyboard header</comment>
        <translation>Ventilfrequenz (Hz)</translation>
    </message>
    <message>
        <source>%L1 Hz</source>
        <comment>valve frequency</comment>
        <translation>%L1 Hz</translation>
    </message>
    <message>
        <source>Valve Type</source>
        <comment>definition header</comment>
        <translation>Ventiltyp</translation>
    </message>
    <message>
        <source>Selects the type of AutoSteer steering valve or actuator that is being used.

Refer to valve or actuator installation manual for details.</source>
        <comment>definition</comment>
        <translation>Wählt den verwendeten Lenkventil- oder Stellantriebstyp der Autolenkung.

Einzelheiten in der Einbauanleitung des Ventils oder Stellantriebs.</translation>
    </message>
    <message>
        <source>Valve Frequency</source>
        <comment>definition header</comment>
        <translation>Ventilfrequenz</translation>
    </message>
    <message>
        <source>Adjusts the frequency of the AutoSteer steering valve or actuator. Range is %L1 through %L2 Hertz.

Non-Proportional 1-15 Hz: Typical 2 Hz.
Proportional: Refer to valve or actuator installation manual.
OxenVale: 100 Hz.</source>
        <comment>definition</comment>
        <translation>Stellt die Frequenz des Lenkventils oder Stellantriebs ein. Bereich: %L1 bis %L2 Hertz.

Nicht proportional 1-15 Hz: üblich 2 Hz.
Proportional: siehe Einbauanleitung des Ventils oder Stellantriebs.
OxenVale: 100 Hz.</translation>
    </message>
    <message>
        <source>Minimum Left Duty Cycle</source>
        <comment>definition header</comment>
        <translation>Minimaler Tastgrad links</translation>
    </message>
    <message>
        <source>This value adjusts the minimum amount of drive required to steer the vehicle to the left.</source>
        <comment>definition</comment>
        <translation>Dieser Wert legt die kleinste Ansteuerung fest, die das Fahrzeug nach links lenkt.</translation>
    </message>
    <message>
        <source>Minimum Right Duty Cycle</source>
        <comment>definition header</comment>
        <translation>Minimaler Tastgrad rechts</translation>
    </message>
    <message>
        <source>This value adjusts the minimum amount of drive required to steer the vehicle to the right.</source>
        <comment>definition</comment>
        <translation>Dieser Wert legt die kleinste Ansteuerung fest, die das Fahrzeug nach rechts lenkt.</translation>
    </message>
    <message>
        <source>Maximum Duty Cycle</source>
        <comment>definition header</comment>
        <translation>Maximaler Tastgrad</translation>
    </message>
    <message>
        <source>This value adjusts the maximum amount of drive required to steer the vehicle.</source>
        <comment>definition</comment>
        <translation>Dieser Wert legt die größte Ansteuerung zum Lenken des Fahrzeugs fest.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigAutoSteer_ValveTest</name>
    <message>
        <source>Valve Test</source>
        <comment>pathway text</comment>
        <translation>Ventiltest</translation>
    </message>
    <message>
        <source>0 sec</source>
        <comment>elapsed time</comment>
        <translation>0 s</translation>
    </message>
    <message>
        <source>Note: Press engage/disengage switch to activate valve test.
Vehicle speed must be between %L1 and %L2 km/h.</source>
        <comment>note</comment>
        <translation>Hinweis: Zum Ventiltest den Aktivierungsschalter der Lenkung drücken.
Die Geschwindigkeit muss zwischen %L1 und %L2 km/h liegen.</translation>
    </message>
    <message>
        <source>Note: Press engage/disengage switch to activate valve test.
Vehicle speed must be between %L1 and %L2 mph.</source>
        <comment>note</comment>
        <translation>Hinweis: Zum Ventiltest den Aktivierungsschalter der Lenkung drücken.
Die Geschwindigkeit muss zwischen %L1 und %L2 mph liegen.</translation>
    </message>
    <message>
        <source>%L1 sec</source>
        <comment>elapsed time</comment>
        <translation>%L1 s</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigGps_MainPage</name>
    <message>
        <source>GPS</source>
        <comment>pathway text</comment>
        <translation>GPS</translation>
    </message>
    <message>
        <source>GPS Type</source>
        <comment>setting label</comment>
        <translation>GPS-Art</translation>
    </message>
    <message>
        <source>GPS Port</source>
        <comment>setting label</comment>
        <translation>GPS-Anschluss</translation>
    </message>
    <message>
        <source>Internal</source>
        <comment>setting choice</comment>
        <translation>Intern</translation>
    </message>
    <message>
        <source>External</source>
        <comment>setting choice</comment>
        <translation>Extern</translation>
    </message>
    <message>
        <source>GPS Status Information</source>
        <comment>setting label</comment>
        <translation>GPS-Statusinformation</translation>
    </message>
    <message>
        <source>View Status</source>
        <comment>button text</comment>
        <translation>Status zeigen</translation>
    </message>
    <message>
        <source>Programming Receiver</source>
        <comment>setting label</comment>
        <translation>Empfänger programmieren</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>button text</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>PRN</source>
        <comment>setting label</comment>
        <translation>PRN</translation>
    </message>
    <message>
        <source>Alternate PRN</source>
        <comment>setting label</comment>
        <translation>Ersatz-PRN</translation>
    </message>
    <message>
        <source>GPS only</source>
        <comment>setting choice</comment>
        <translation>Nur GPS</translation>
    </message>
    <message>
        <source>GPS + GLONASS</source>
        <comment>setting choice</comment>
        <translation>GPS + GLONASS</translation>
    </message>
    <message>
        <source>GPS/DGPS</source>
        <comment>setting choice</comment>
        <translation>GPS/DGPS</translation>
    </message>
    <message>
        <source>DGPS only</source>
        <comment>setting choice</comment>
        <translation>Nur DGPS</translation>
    </message>
    <message>
        <source>Automatic</source>
        <comment>setting choice</comment>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>None</source>
        <comment>setting choice</comment>
        <translation>Keine</translation>
    </message>
    <message>
        <source>Initializing GPS receiver, please wait...</source>
        <comment>wait message</comment>
        <translation>GPS-Empfänger wird initialisiert, bitte warten...</translation>
    </message>
    <message>
        <source>GPS Type</source>
        <comment>definition header</comment>
        <translation>GPS-Art</translation>
    </message>
    <message>
        <source>GPS type can be customized to accept GPS source transmissions (only uncorrected signals), DGPS source transmissions (only differentially corrected signals) or both types of signals.</source>
        <comment>definition</comment>
        <translation>Die GPS-Art legt fest, ob GPS-Signale (nur unkorrigiert), DGPS-Signale (nur differenziell korrigiert) oder beide Arten angenommen werden.</translation>
    </message>
    <message>
        <source>GPS Port</source>
        <comment>definition header</comment>
        <translation>GPS-Anschluss</translation>
    </message>
    <message>
        <source>The COM port can be set to &quot;Internal&quot; to use the internal (D)GPS (if equipped) and transmit out, or &quot;External&quot; to receive external (D)GPS data.</source>
        <comment>definition</comment>
        <translation>Mit „Intern“ nutzt der COM-Anschluss das eingebaute (D)GPS (falls vorhanden) und gibt dessen Daten aus, mit „Extern“ empfängt er (D)GPS-Daten von außen.</translation>
    </message>
    <message>
        <source>GPS Status Information</source>
        <comment>definition header</comment>
        <translation>GPS-Statusinformation</translation>
    </message>
    <message>
        <source>Displays a snapshot of the current GPS status information.</source>
        <comment>definition</comment>
        <translation>Zeigt eine Momentaufnahme des aktuellen GPS-Status.</translation>
    </message>
    <message>
        <source>Programming Receiver</source>
        <comment>definition header</comment>
        <translation>Empfänger programmieren</translation>
    </message>
    <message>
        <source>This tool allows direct programming of the GPS receiver through a command line interface.  Only Vaxmor support technicians should use this feature.  Use at your own risk!</source>
        <comment>definition</comment>
        <translation>Mit diesem Werkzeug wird der GPS-Empfänger direkt über eine Befehlszeile programmiert.  Nur für Vaxmor-Servicetechniker.  Benutzung auf eigene Gefahr!</translation>
    </message>
    <message>
        <source>PRN</source>
        <comment>definition header</comment>
        <translation>PRN</translation>
    </message>
    <message>
        <source>Select the SBAS PRN that will provide GNSS differential correction data.  Set to &quot;Automatic&quot; for automatic PRN selection.</source>
        <comment>definition</comment>
        <translation>Wählt die SBAS-PRN, die GNSS-Differenzialkorrekturdaten liefert.  „Automatisch“ wählt die PRN selbst.</translation>
    </message>
    <message>
        <source>Select the alternate SBAS PRN that will provide GNSS differential correction data.</source>
        <comment>definition</comment>
        <translation>Wählt die Ersatz-SBAS-PRN, die GNSS-Differenzialkorrekturdaten liefert.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigGps_ProgramGps</name>
    <message>
        <source>Programming Receiver</source>
        <comment>pathway text</comment>
        <translation>Empfänger programmieren</translation>
    </message>
    <message>
        <source>Cmd:</source>
        <comment>label</comment>
        <translation>Befehl:</translation>
    </message>
    <message>
        <source>Send</source>
        <comment>button text</comment>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <comment>button text</comment>
        <translation>Trennen</translation>
    </message>
    <message>
        <source>Connect</source>
        <comment>button text</comment>
        <translation>Verbinden</translation>
    </message>
    <message>
        <source>This tool allows direct programming of the GPS receiver through a command line interface.  Only Vaxmor support technicians should use this feature.  Use at your own risk!</source>
        <comment>warning</comment>
        <translation>Mit diesem Werkzeug wird der GPS-Empfänger direkt über eine Befehlszeile programmiert.  Nur für Vaxmor-Servicetechniker.  Benutzung auf eigene Gefahr!</translation>
    </message>
    <message>
        <source>Enter command</source>
        <comment>keyboard header</comment>
        <translation>Befehl eingeben</translation>
    </message>
    <message>
        <source>The command is too long: at most %1 characters can be sent.</source>
        <comment>error message</comment>
        <translation>Der Befehl ist zu lang: höchstens %1 Zeichen können gesendet werden.</translation>
    </message>
    <message>
        <source>Initializing GPS receiver, please wait...</source>
        <comment>wait message</comment>
        <translation>GPS-Empfänger wird initialisiert, bitte warten...</translation>
    </message>
    <message>
        <source>The GPS receiver port could not be opened.</source>
        <comment>error message</comment>
        <translation>Der Anschluss des GPS-Empfängers konnte nicht geöffnet werden.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_LinearBoom</name>
    <message>
        <source>0%</source>
        <comment>overlap option</comment>
        <translation>0 %</translation>
    </message>
    <message>
        <source>50%</source>
        <comment>overlap option</comment>
        <translation>50 %</translation>
    </message>
    <message>
        <source>100%</source>
        <comment>overlap option</comment>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Overlap</source>
        <comment>setting label</comment>
        <translation>Überlappung</translation>
    </message>
    <message>
        <source>Delay On Time</source>
        <comment>setting label</comment>
        <translation>Einschaltverzögerung</translation>
    </message>
    <message>
        <source>Delay On Time (%1)</source>
        <comment>keyboard header</comment>
        <translation>Einschaltverzögerung (%1)</translation>
    </message>
    <message>
        <source>Delay Off Time</source>
        <comment>setting label</comment>
        <translation>Ausschaltverzögerung</translation>
    </message>
    <message>
        <source>Delay Off Time (%1)</source>
        <comment>keyboard header</comment>
        <translation>Ausschaltverzögerung (%1)</translation>
    </message>
    <message>
        <source>Backward</source>
        <comment>boom direction</comment>
        <translation>Rückwärts</translation>
    </message>
    <message>
        <source>Forward</source>
        <comment>boom direction</comment>
        <translation>Vorwärts</translation>
    </message>
    <message>
        <source>Overlap</source>
        <comment>definition header</comment>
        <translation>Überlappung</translation>
    </message>
    <message>
        <source>Amount of overlap allowed when using automatic boom section control.</source>
        <comment>definition</comment>
        <translation>Zulässige Überlappung bei automatischer Teilbreitenschaltung.</translation>
    </message>
    <message>
        <source>Delay On Time</source>
        <comment>definition header</comment>
        <translation>Einschaltverzögerung</translation>
    </message>
    <message>
        <source>Sets the time when each section will switch on when entering an area that has not been applied. If the application turns on too soon when entering an unapplied area, decrease the Delay On time. If the application turns on too late, increase the Delay On time. Range is %L1 through %L2 seconds.</source>
        <comment>definition</comment>
        <translation>Legt fest, wann jede Teilbreite beim Einfahren in eine unbehandelte Fläche einschaltet. Schaltet die Ausbringung zu früh ein, die Einschaltverzögerung verringern. Schaltet sie zu spät ein, die Einschaltverzögerung erhöhen. Bereich: %L1 bis %L2 Sekunden.</translation>
    </message>
    <message>
        <source>Delay Off Time</source>
        <comment>definition header</comment>
        <translation>Ausschaltverzögerung</translation>
    </message>
    <message>
        <source>Sets the time when each section will switch off when entering an area that has been applied. If the application turns off too soon when entering an applied area, decrease the Delay Off time. If the application turns off too late, increase the Delay Off time. Range is %L1 through %L2 seconds.</source>
        <comment>definition</comment>
        <translation>Legt fest, wann jede Teilbreite beim Einfahren in eine behandelte Fläche ausschaltet. Schaltet die Ausbringung zu früh aus, die Ausschaltverzögerung verringern. Schaltet sie zu spät aus, die Ausschaltverzögerung erhöhen. Bereich: %L1 bis %L2 Sekunden.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_SectionList</name>
    <message>
        <source>Section %L1: %L2 %3</source>
        <comment>list item. %1 is the section number, %2 its value, %3 the units</comment>
        <translation>Teilbreite %L1: %L2 %3</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_SectionWidths</name>
    <message>
        <source>Section Widths</source>
        <comment>pathway text</comment>
        <translation>Teilbreiten</translation>
    </message>
    <message>
        <source>Section %L1 Width (%2)</source>
        <comment>keyboard header. %2 will be the units</comment>
        <translation>Breite Teilbreite %L1 (%2)</translation>
    </message>
    <message>
        <source>Entered value would result in an invalid width.  Please enter valid value.</source>
        <comment>error message</comment>
        <translation>Der Wert ergäbe eine ungültige Breite.  Bitte einen gültigen Wert eingeben.</translation>
    </message>
    <message>
        <source>Working Width: %L1 %2</source>
        <comment>total width. %2 will be the units</comment>
        <translation>Arbeitsbreite: %L1 %2</translation>
    </message>
    <message>
        <source>Application Width: %L1 %2</source>
        <comment>total width. %2 will be the units</comment>
        <translation>Ausbringbreite: %L1 %2</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_Spreader</name>
    <message>
        <source>0%</source>
        <comment>overlap option</comment>
        <translation>0 %</translation>
    </message>
    <message>
        <source>50%</source>
        <comment>overlap option</comment>
        <translation>50 %</translation>
    </message>
    <message>
        <source>100%</source>
        <comment>overlap option</comment>
        <translation>100 %</translation>
    </message>
    <message>
        <source>Spreader</source>
        <comment>pathway text</comment>
        <translation>Streuer</translation>
    </message>
    <message>
        <source>Setup Type</source>
        <comment>setting label</comment>
        <translation>Einstellungsart</translation>
    </message>
    <message>
        <source>Antenna to Disks Distance</source>
        <comment>setting label</comment>
        <translation>Abstand Antenne–Scheiben</translation>
    </message>
    <message>
        <source>Antenna to Disks Distance (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Abstand Antenne–Scheiben (%1)</translation>
    </message>
    <message>
        <source>Start Distance</source>
        <comment>setting label</comment>
        <translation>Einschaltabstand</translation>
    </message>
    <message>
        <source>Start Distance (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Einschaltabstand (%1)</translation>
    </message>
    <message>
        <source>Stop Distance</source>
        <comment>setting label</comment>
        <translation>Ausschaltabstand</translation>
    </message>
    <message>
        <source>Stop Distance (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Ausschaltabstand (%1)</translation>
    </message>
    <message>
        <source>Section Start Offsets</source>
        <comment>setting label</comment>
        <translation>Einschaltversätze</translation>
    </message>
    <message>
        <source>Section Stop Offsets</source>
        <comment>setting label</comment>
        <translation>Ausschaltversätze</translation>
    </message>
    <message>
        <source>Overlap</source>
        <comment>setting label</comment>
        <translation>Überlappung</translation>
    </message>
    <message>
        <source>Delay On Time</source>
        <comment>setting label</comment>
        <translation>Einschaltverzögerung</translation>
    </message>
    <message>
        <source>Delay On Time (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Einschaltverzögerung (%1)</translation>
    </message>
    <message>
        <source>Delay Off Time</source>
        <comment>setting label</comment>
        <translation>Ausschaltverzögerung</translation>
    </message>
    <message>
        <source>Delay Off Time (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Ausschaltverzögerung (%1)</translation>
    </message>
    <message>
        <source>Spread Offset Distance</source>
        <comment>setting label</comment>
        <translation>Streuversatz</translation>
    </message>
    <message>
        <source>Spread Offset Distance (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Streuversatz (%1)</translation>
    </message>
    <message>
        <source>Section Offsets</source>
        <comment>setting label</comment>
        <translation>Teilbreitenversätze</translation>
    </message>
    <message>
        <source>Section Lengths</source>
        <comment>setting label</comment>
        <translation>Teilbreitenlängen</translation>
    </message>
    <message>
        <source>Spread Length</source>
        <comment>setting label</comment>
        <translation>Streulänge</translation>
    </message>
    <message>
        <source>Spread Length (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Streulänge (%1)</translation>
    </message>
    <message>
        <source>Vaxmor</source>
        <comment>spreader setup type</comment>
        <translation>Vaxmor</translation>
    </message>
    <message>
        <source>OEM</source>
        <comment>spreader setup type</comment>
        <translation>OEM</translation>
    </message>
    <message>
        <source>Setup Type</source>
        <comment>definition header</comment>
        <translation>Einstellungsart</translation>
    </message>
    <message>
        <source>Establishes the spreader setup structure. Vaxmor section settings are based from a Spread Offset and offer Overlap Percentage, Delay On Time and Delay Off Time options. OEM section settings are provided by the spreader manufacturer.</source>
        <comment>definition</comment>
        <translation>Legt den Aufbau der Streuereinstellungen fest. Vaxmor-Teilbreiten beruhen auf einem Streuversatz und bieten Überlappung, Einschalt- und Ausschaltverzögerung. OEM-Teilbreiten gibt der Streuerhersteller vor.</translation>
    </message>
    <message>
        <source>Antenna to Disks Distance</source>
        <comment>definition header</comment>
        <translation>Abstand Antenne–Scheiben</translation>
    </message>
    <message>
        <source>Defines the distance from the GPS antenna to the disks, or dispersal mechanism, in meters.  Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Abstand von der GPS-Antenne zu den Streuscheiben bzw. zum Verteilwerk in Metern fest.  Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Defines the distance from the GPS antenna to the disks, or dispersal mechanism, in feet and tenths of feet.  Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Abstand von der GPS-Antenne zu den Streuscheiben bzw. zum Verteilwerk in Fuß und Zehntelfuß fest.  Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Start Distance</source>
        <comment>definition header</comment>
        <translation>Einschaltabstand</translation>
    </message>
    <message>
        <source>Sets the start distance when exiting an applied area. Consult spreader manufacturer for value. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Einschaltabstand beim Verlassen einer behandelten Fläche fest. Wert beim Streuerhersteller erfragen. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the start distance when exiting an applied area. Consult spreader manufacturer for value. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Einschaltabstand beim Verlassen einer behandelten Fläche fest. Wert beim Streuerhersteller erfragen. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Stop Distance</source>
        <comment>definition header</comment>
        <translation>Ausschaltabstand</translation>
    </message>
    <message>
        <source>Sets the stop distance when entering an applied area. Consult spreader manufacturer for value. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Ausschaltabstand beim Einfahren in eine behandelte Fläche fest. Wert beim Streuerhersteller erfragen. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the stop distance when entering an applied area. Consult spreader manufacturer for value. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Ausschaltabstand beim Einfahren in eine behandelte Fläche fest. Wert beim Streuerhersteller erfragen. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Section Start Offset</source>
        <comment>definition header</comment>
        <translation>Einschaltversatz</translation>
    </message>
    <message>
        <source>Sets the offset distance from  Section 1 to the leading edge of each section. Section 1 is always 0 meters. All other sections can be a different distances. Consult spreader manufacturer for values. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Versatz von Teilbreite 1 zur Vorderkante jeder Teilbreite fest. Teilbreite 1 liegt immer bei 0 Metern. Alle anderen Teilbreiten können verschiedene Abstände haben. Werte beim Streuerhersteller erfragen. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the offset distance from  Section 1 to the leading edge of each section. Section 1 is always 0 feet. All other sections can be a different distances. Consult spreader manufacturer for values. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Versatz von Teilbreite 1 zur Vorderkante jeder Teilbreite fest. Teilbreite 1 liegt immer bei 0 Fuß. Alle anderen Teilbreiten können verschiedene Abstände haben. Werte beim Streuerhersteller erfragen. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Section Stop Offset</source>
        <comment>definition header</comment>
        <translation>Ausschaltversatz</translation>
    </message>
    <message>
        <source>Sets the offset distance from Section 1 to the trailing edge of each section. Each section can be a different distances. Consult spreader manufacturer for value. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Versatz von Teilbreite 1 zur Hinterkante jeder Teilbreite fest. Jede Teilbreite kann einen anderen Abstand haben. Wert beim Streuerhersteller erfragen. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the offset distance from Section 1 to the trailing edge of each section. Each section can be a different distances. Consult spreader manufacturer for value. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Versatz von Teilbreite 1 zur Hinterkante jeder Teilbreite fest. Jede Teilbreite kann einen anderen Abstand haben. Wert beim Streuerhersteller erfragen. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Overlap</source>
        <comment>definition header</comment>
        <translation>Überlappung</translation>
    </message>
    <message>
        <source>Amount of overlap allowed when using automatic boom section control.</source>
        <comment>definition</comment>
        <translation>Zulässige Überlappung bei automatischer Teilbreitenschaltung.</translation>
    </message>
    <message>
        <source>Delay On Time</source>
        <comment>definition header</comment>
        <translation>Einschaltverzögerung</translation>
    </message>
    <message>
        <source>Sets the time when each section will switch on when entering an area that has not been applied. If the application turns on too soon when entering an unapplied area, decrease the Delay On time. If the application turns on too late, increase the Delay On time. Range is %L1 through %L2 seconds.</source>
        <comment>definition</comment>
        <translation>Legt fest, wann jede Teilbreite beim Einfahren in eine unbehandelte Fläche einschaltet. Schaltet die Ausbringung zu früh ein, die Einschaltverzögerung verringern. Schaltet sie zu spät ein, die Einschaltverzögerung erhöhen. Bereich: %L1 bis %L2 Sekunden.</translation>
    </message>
    <message>
        <source>Delay Off Time</source>
        <comment>definition header</comment>
        <translation>Ausschaltverzögerung</translation>
    </message>
    <message>
        <source>Sets the time when each section will switch off when entering an area that has been applied. If the application turns off too soon when entering an applied area, decrease the Delay Off time. If the application turns off too late, increase the Delay Off time. Range is %L1 through %L2 seconds.</source>
        <comment>definition</comment>
        <translation>Legt fest, wann jede Teilbreite beim Einfahren in eine behandelte Fläche ausschaltet. Schaltet die Ausbringung zu früh aus, die Ausschaltverzögerung verringern. Schaltet sie zu spät aus, die Ausschaltverzögerung erhöhen. Bereich: %L1 bis %L2 Sekunden.</translation>
    </message>
    <message>
        <source>Spread Offset Distance</source>
        <comment>definition header</comment>
        <translation>Streuversatz</translation>
    </message>
    <message>
        <source>Sets the distance between the disks, or dispersal mechanism, and where product initially hits the ground on Section 1. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Abstand zwischen den Streuscheiben bzw. dem Verteilwerk und der Stelle fest, an der das Produkt bei Teilbreite 1 zuerst auf den Boden trifft. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the distance between the disks, or dispersal mechanism, and where product initially hits the ground on Section 1. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Abstand zwischen den Streuscheiben bzw. dem Verteilwerk und der Stelle fest, an der das Produkt bei Teilbreite 1 zuerst auf den Boden trifft. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Section Offsets</source>
        <comment>definition header</comment>
        <translation>Teilbreitenversätze</translation>
    </message>
    <message>
        <source>Sets the offset distance from Section 1 (the Spread Offset line) to the leading edge of each section. Section 1 is always 0 meters. All other sections can be a different distances. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Versatz von Teilbreite 1 (der Streuversatzlinie) zur Vorderkante jeder Teilbreite fest. Teilbreite 1 liegt immer bei 0 Metern. Alle anderen Teilbreiten können verschiedene Abstände haben. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the offset distance from Section 1 (the Spread Offset line) to the leading edge of each section. Section 1 is always 0 feet. All other sections can be a different distances. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Versatz von Teilbreite 1 (der Streuversatzlinie) zur Vorderkante jeder Teilbreite fest. Teilbreite 1 liegt immer bei 0 Fuß. Alle anderen Teilbreiten können verschiedene Abstände haben. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Section Lengths</source>
        <comment>definition header</comment>
        <translation>Teilbreitenlängen</translation>
    </message>
    <message>
        <source>Sets the length of application in each section. Each section can be a different length. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt die Ausbringlänge jeder Teilbreite fest. Jede Teilbreite kann eine andere Länge haben. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the length of application in each section. Each section can be a different length. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt die Ausbringlänge jeder Teilbreite fest. Jede Teilbreite kann eine andere Länge haben. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Spread Length</source>
        <comment>definition header</comment>
        <translation>Streulänge</translation>
    </message>
    <message>
        <source>Sets the length of application for the section. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt die Ausbringlänge der Teilbreite fest. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the length of application for the section. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt die Ausbringlänge der Teilbreite fest. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_SpreaderBacksets</name>
    <message>
        <source>Section Offsets</source>
        <comment>pathway text</comment>
        <translation>Teilbreitenversätze</translation>
    </message>
    <message>
        <source>Section %L1 Offset (%2)</source>
        <comment>keyboard header. %2 will be the units</comment>
        <translation>Versatz Teilbreite %L1 (%2)</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_SpreaderLengths</name>
    <message>
        <source>Section Lengths</source>
        <comment>pathway text</comment>
        <translation>Teilbreitenlängen</translation>
    </message>
    <message>
        <source>Section %L1 Length (%2)</source>
        <comment>keyboard header. %2 will be the units</comment>
        <translation>Länge Teilbreite %L1 (%2)</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_SpreaderStartOffsets</name>
    <message>
        <source>Section Start Offsets</source>
        <comment>pathway text</comment>
        <translation>Einschaltversätze</translation>
    </message>
    <message>
        <source>Section %L1 Start (%2)</source>
        <comment>keyboard header. %2 will be the units</comment>
        <translation>Start Teilbreite %L1 (%2)</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_SpreaderStopOffsets</name>
    <message>
        <source>Section Stop Offsets</source>
        <comment>pathway text</comment>
        <translation>Ausschaltversätze</translation>
    </message>
    <message>
        <source>Section %L1 Stop (%2)</source>
        <comment>keyboard header. %2 will be the units</comment>
        <translation>Stopp Teilbreite %L1 (%2)</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_Staggered</name>
    <message>
        <source>Staggered</source>
        <comment>pathway text</comment>
        <translation>Versetzt</translation>
    </message>
    <message>
        <source>Section Offsets</source>
        <comment>setting label</comment>
        <translation>Teilbreitenversätze</translation>
    </message>
    <message>
        <source>Section 1 Offset Direction</source>
        <comment>setting label</comment>
        <translation>Versatzrichtung Teilbreite 1</translation>
    </message>
    <message>
        <source>Antenna to Section 1 Distance</source>
        <comment>setting label</comment>
        <translation>Abstand Antenne–Teilbreite 1</translation>
    </message>
    <message>
        <source>Antenna to Section 1 Distance (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Abstand Antenne–Teilbreite 1 (%1)</translation>
    </message>
    <message>
        <source>Section 1 Offset Direction</source>
        <comment>definition header</comment>
        <translation>Versatzrichtung Teilbreite 1</translation>
    </message>
    <message>
        <source>As the vehicle moves in a forward direction, establishes if Section 1 (the zero-point of the Section Offsets) is located in front of or behind the GPS antenna.</source>
        <comment>definition</comment>
        <translation>Legt fest, ob Teilbreite 1 (der Nullpunkt der Teilbreitenversätze) bei Vorwärtsfahrt vor oder hinter der GPS-Antenne liegt.</translation>
    </message>
    <message>
        <source>Antenna to Section 1 Distance</source>
        <comment>definition header</comment>
        <translation>Abstand Antenne–Teilbreite 1</translation>
    </message>
    <message>
        <source>Defines the distance from the GPS antenna to Section 1 (the zero-point of the Section Offsets) in meters. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Abstand von der GPS-Antenne zu Teilbreite 1 (dem Nullpunkt der Teilbreitenversätze) in Metern fest. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Defines the distance from the GPS antenna to Section 1 (the zero-point of the Section Offsets) in feet and tenths of feet. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Abstand von der GPS-Antenne zu Teilbreite 1 (dem Nullpunkt der Teilbreitenversätze) in Fuß und Zehntelfuß fest. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Section Offsets</source>
        <comment>definition header</comment>
        <translation>Teilbreitenversätze</translation>
    </message>
    <message>
        <source>Sets the offset distance from Section 1 (the Antenna to Section 1 Distance line) to each section. Positive offset value will move the section behind Section 1. Negative offset value will move the section in front of Section 1.  Section 1 is always 0 meters. All other sections can be a different distances. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Versatz jeder Teilbreite zu Teilbreite 1 (der Linie „Abstand Antenne–Teilbreite 1“) fest. Ein positiver Versatz legt die Teilbreite hinter Teilbreite 1, ein negativer davor.  Teilbreite 1 liegt immer bei 0 Metern. Alle anderen Teilbreiten können verschiedene Abstände haben. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the offset distance from Section 1 (the Antenna to Section 1 Distance line) to each section. Positive offset value will move the section behind Section 1. Negative offset value will move the section in front of Section 1.  Section 1 is always 0 feet. All other sections can be a different distances. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Versatz jeder Teilbreite zu Teilbreite 1 (der Linie „Abstand Antenne–Teilbreite 1“) fest. Ein positiver Versatz legt die Teilbreite hinter Teilbreite 1, ein negativer davor.  Teilbreite 1 liegt immer bei 0 Fuß. Alle anderen Teilbreiten können verschiedene Abstände haben. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_StaggeredOffsets</name>
    <message>
        <source>Section Offsets</source>
        <comment>pathway text</comment>
        <translation>Teilbreitenversätze</translation>
    </message>
    <message>
        <source>Section %L1 (%2)</source>
        <comment>keyboard header. %2 will be the units</comment>
        <translation>Teilbreite %L1 (%2)</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_Standard</name>
    <message>
        <source>Implement</source>
        <comment>pathway text</comment>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Machine Type</source>
        <comment>setting label</comment>
        <translation>Maschinentyp</translation>
    </message>
    <message>
        <source>Implement Type</source>
        <comment>setting label</comment>
        <translation>Gerätetyp</translation>
    </message>
    <message>
        <source>Symmetric Implement Layout</source>
        <comment>setting label</comment>
        <translation>Symmetrie</translation>
    </message>
    <message>
        <source>Implement Offset Distance</source>
        <comment>setting label</comment>
        <translation>Geräteversatz</translation>
    </message>
    <message>
        <source>Implement Offset Distance (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Geräteversatz (%1)</translation>
    </message>
    <message>
        <source>Implement Offset Direction</source>
        <comment>setting label</comment>
        <translation>Versatzrichtung</translation>
    </message>
    <message>
        <source>GPS Antenna Height</source>
        <comment>setting label</comment>
        <translation>Höhe GPS-Antenne</translation>
    </message>
    <message>
        <source>GPS Antenna Height (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Höhe GPS-Antenne (%1)</translation>
    </message>
    <message>
        <source>Applied Alert</source>
        <comment>setting label</comment>
        <translation>Flächenalarm</translation>
    </message>
    <message>
        <source>Applied Alert Exit Time</source>
        <comment>setting label</comment>
        <translation>Alarmzeit Ausfahrt</translation>
    </message>
    <message>
        <source>Applied Alert Exit Time (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Alarmzeit Ausfahrt (%1)</translation>
    </message>
    <message>
        <source>Applied Alert Entry Time</source>
        <comment>setting label</comment>
        <translation>Alarmzeit Einfahrt</translation>
    </message>
    <message>
        <source>Applied Alert Entry Time (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Alarmzeit Einfahrt (%1)</translation>
    </message>
    <message>
        <source>Number of Implement Sections</source>
        <comment>setting label</comment>
        <translation>Anzahl Teilbreiten</translation>
    </message>
    <message>
        <source>Guidance Width</source>
        <comment>setting label</comment>
        <translation>Leitlinienabstand</translation>
    </message>
    <message>
        <source>Guidance Width (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Leitlinienabstand (%1)</translation>
    </message>
    <message>
        <source>Working Width</source>
        <comment>setting label</comment>
        <translation>Arbeitsbreite</translation>
    </message>
    <message>
        <source>Application Width</source>
        <comment>setting label</comment>
        <translation>Ausbringbreite</translation>
    </message>
    <message>
        <source>Straight</source>
        <comment>implement type</comment>
        <translation>Gerade</translation>
    </message>
    <message>
        <source>Spreader</source>
        <comment>implement type</comment>
        <translation>Streuer</translation>
    </message>
    <message>
        <source>Staggered</source>
        <comment>implement type</comment>
        <translation>Versetzt</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>symmetric layout</comment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>symmetric layout</comment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Current number of sections would result in an invalid total section width.  Please select valid number of sections.</source>
        <comment>error message</comment>
        <translation>Mit dieser Anzahl Teilbreiten wäre die Gesamtbreite ungültig.  Bitte eine gültige Anzahl wählen.</translation>
    </message>
    <message>
        <source>Working Width (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Arbeitsbreite (%1)</translation>
    </message>
    <message>
        <source>Application Width (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Ausbringbreite (%1)</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>applied alert</comment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>applied alert</comment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Left</source>
        <comment>offset direction</comment>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <comment>offset direction</comment>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Machine Type</source>
        <comment>definition header</comment>
        <translation>Maschinentyp</translation>
    </message>
    <message>
        <source>Select the type of machine that most closely represents your machine.  Options include Front Wheel, Articulated, and Tracked.</source>
        <comment>definition</comment>
        <translation>Den Typ wählen, der Ihrer Maschine am nächsten kommt.  Zur Wahl stehen Vorderradlenkung, Knicklenkung und Raupe.</translation>
    </message>
    <message>
        <source>Implement Type</source>
        <comment>definition header</comment>
        <translation>Gerätetyp</translation>
    </message>
    <message>
        <source>The layout of the sections for the applied product location. Straight - sections have no length and are on a line a fixed distance from antenna. Spreader - sections can vary in length and can be at different distances from antenna. Staggered - sections have no length and can be at different distances from antenna.</source>
        <comment>definition</comment>
        <translation>Die Anordnung der Teilbreiten für den Ort der Ausbringung. Gerade - Teilbreiten ohne Länge auf einer Linie in festem Abstand zur Antenne. Streuer - Teilbreiten mit unterschiedlicher Länge und unterschiedlichem Abstand zur Antenne. Versetzt - Teilbreiten ohne Länge mit unterschiedlichem Abstand zur Antenne.</translation>
    </message>
    <message>
        <source>Symmetric Implement Layout</source>
        <comment>definition header</comment>
        <translation>Symmetrische Anordnung</translation>
    </message>
    <message>
        <source>When enabled, sections are paired and share the same width, offset, and length values. For example, on a 6 section implement, sections 1 and 6, 2 and 5, 3 and 4 will share the same width, offset, and length values. Sections are numbered from left to right while facing in the machine&apos;s forward direction.</source>
        <comment>definition</comment>
        <translation>Wenn eingeschaltet, bilden die Teilbreiten Paare mit gleicher Breite, gleichem Versatz und gleicher Länge. Bei einem Gerät mit 6 Teilbreiten teilen sich z. B. die Teilbreiten 1 und 6, 2 und 5, 3 und 4 dieselben Werte. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert.</translation>
    </message>
    <message>
        <source>Implement Offset Distance</source>
        <comment>definition header</comment>
        <translation>Geräteversatz</translation>
    </message>
    <message>
        <source>The distance from the centerline of the machine to the center of the implement. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Der Abstand von der Mittellinie der Maschine zur Mitte des Geräts. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>The distance from the centerline of the machine to the center of the implement. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Der Abstand von der Mittellinie der Maschine zur Mitte des Geräts. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Implement Offset Direction</source>
        <comment>definition header</comment>
        <translation>Richtung Geräteversatz</translation>
    </message>
    <message>
        <source>The direction from the centerline of the machine to the center of the implement while facing in the machine&apos;s forward direction.</source>
        <comment>definition</comment>
        <translation>Die Richtung von der Mittellinie der Maschine zur Mitte des Geräts, in Fahrtrichtung gesehen.</translation>
    </message>
    <message>
        <source>GPS Antenna Height</source>
        <comment>definition header</comment>
        <translation>Höhe GPS-Antenne</translation>
    </message>
    <message>
        <source>Measure the height of the antenna from the ground.  Enter the antenna height in meters.  Range is %L1 through %L2 meters.

This setting is required for Assisted/Auto Steering and Tilt Correction operation.</source>
        <comment>definition</comment>
        <translation>Die Höhe der Antenne über dem Boden messen und in Metern eingeben.  Bereich: %L1 bis %L2 Meter.

Diese Einstellung ist für das Lenksystem und die Neigungskorrektur nötig.</translation>
    </message>
    <message>
        <source>Measure the height of the antenna from the ground.  Enter the antenna height in feet and tenths of feet.  Range is %L1 through %L2 feet.

This setting is required for Assisted/Auto Steering and Tilt Correction operation.</source>
        <comment>definition</comment>
        <translation>Die Höhe der Antenne über dem Boden messen und in Fuß und Zehntelfuß eingeben.  Bereich: %L1 bis %L2 Fuß.

Diese Einstellung ist für das Lenksystem und die Neigungskorrektur nötig.</translation>
    </message>
    <message>
        <source>Number of Implement Sections</source>
        <comment>definition header</comment>
        <translation>Anzahl Teilbreiten</translation>
    </message>
    <message>
        <source>Used to select the number of implement sections. The number of available sections is dependent upon which Tessavrine and/or SDM is detected.</source>
        <comment>definition</comment>
        <translation>Wählt die Anzahl der Teilbreiten des Geräts. Wie viele Teilbreiten verfügbar sind, hängt davon ab, welches Tessavrine und/oder SDM erkannt wurde.</translation>
    </message>
    <message>
        <source>Guidance Width</source>
        <comment>definition header</comment>
        <translation>Leitlinienabstand</translation>
    </message>
    <message>
        <source>The distance between guidelines. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Der Abstand zwischen den Leitlinien. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>The distance between guidelines. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Der Abstand zwischen den Leitlinien. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
    <message>
        <source>Working Width</source>
        <comment>definition header</comment>
        <translation>Arbeitsbreite</translation>
    </message>
    <message>
        <source>Application Width</source>
        <comment>definition header</comment>
        <translation>Ausbringbreite</translation>
    </message>
    <message>
        <source>The total width of all sections of the implement. Each section can be a different width. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range for each section is %L1 through %L2 meters. Total for all sections must be greater than %L3 meter.</source>
        <comment>definition</comment>
        <translation>Die Gesamtbreite aller Teilbreiten des Geräts. Jede Teilbreite kann verschieden breit sein. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich je Teilbreite: %L1 bis %L2 Meter. Die Summe aller Teilbreiten muss größer als %L3 Meter sein.</translation>
    </message>
    <message>
        <source>The total width of all sections of the implement. Each section can be a different width. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range for each section is %L1 through %L2 feet. Total for all sections must be greater than %L3 feet.</source>
        <comment>definition</comment>
        <translation>Die Gesamtbreite aller Teilbreiten des Geräts. Jede Teilbreite kann verschieden breit sein. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich je Teilbreite: %L1 bis %L2 Fuß. Die Summe aller Teilbreiten muss größer als %L3 Fuß sein.</translation>
    </message>
    <message>
        <source>The total width of all sections of the implement. Each section can be a different width. Sections are numbered from left to right while facing in the machine&apos;s forward direction. Range for each section is %L1 through %L2 inches. Total for all sections must be greater than %L3 inches.</source>
        <comment>definition</comment>
        <translation>Die Gesamtbreite aller Teilbreiten des Geräts. Jede Teilbreite kann verschieden breit sein. Die Teilbreiten sind in Fahrtrichtung von links nach rechts nummeriert. Bereich je Teilbreite: %L1 bis %L2 Zoll. Die Summe aller Teilbreiten muss größer als %L3 Zoll sein.</translation>
    </message>
    <message>
        <source>Applied Alert</source>
        <comment>definition header</comment>
        <translation>Flächenalarm</translation>
    </message>
    <message>
        <source>An alert to signal when exiting or entering an applied area.</source>
        <comment>definition</comment>
        <translation>Ein Alarm, bevor das Fahrzeug eine behandelte Fläche verlässt oder in sie einfährt.</translation>
    </message>
    <message>
        <source>Applied Alert Exit Time</source>
        <comment>definition header</comment>
        <translation>Alarmzeit Ausfahrt</translation>
    </message>
    <message>
        <source>Sets the amount of time before exiting an applied area at which the alarm will sound. Range is %L1 through %L2 seconds.</source>
        <comment>definition</comment>
        <translation>Legt fest, wie lange vor dem Verlassen einer behandelten Fläche der Alarm ertönt. Bereich: %L1 bis %L2 Sekunden.</translation>
    </message>
    <message>
        <source>Applied Alert Entry Time</source>
        <comment>definition header</comment>
        <translation>Alarmzeit Einfahrt</translation>
    </message>
    <message>
        <source>Sets the amount of time before entering an applied area at which the alarm will sound. Range is %L1 through %L2 seconds.</source>
        <comment>definition</comment>
        <translation>Legt fest, wie lange vor dem Einfahren in eine behandelte Fläche der Alarm ertönt. Bereich: %L1 bis %L2 Sekunden.</translation>
    </message>
    <message>
        <source>Front Wheel</source>
        <comment>machine type</comment>
        <translation>Vorderradlenkung</translation>
    </message>
    <message>
        <source>Articulated</source>
        <comment>machine type</comment>
        <translation>Knicklenkung</translation>
    </message>
    <message>
        <source>Tracked</source>
        <comment>machine type</comment>
        <translation>Raupe</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigImplement_Straight</name>
    <message>
        <source>Straight</source>
        <comment>pathway text</comment>
        <translation>Gerade</translation>
    </message>
    <message>
        <source>Boom Offset Direction</source>
        <comment>setting label</comment>
        <translation>Richtung Gestängeversatz</translation>
    </message>
    <message>
        <source>Antenna to Boom Distance</source>
        <comment>setting label</comment>
        <translation>Abstand Antenne–Gestänge</translation>
    </message>
    <message>
        <source>Antenna to Boom Distance (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Abstand Antenne–Gestänge (%1)</translation>
    </message>
    <message>
        <source>Boom Offset Direction</source>
        <comment>definition header</comment>
        <translation>Richtung Gestängeversatz</translation>
    </message>
    <message>
        <source>As the vehicle moves in a forward direction, establishes if the boom is located in front of or behind the GPS antenna.</source>
        <comment>definition</comment>
        <translation>Legt fest, ob das Gestänge bei Vorwärtsfahrt vor oder hinter der GPS-Antenne liegt.</translation>
    </message>
    <message>
        <source>Antenna to Boom Distance</source>
        <comment>definition header</comment>
        <translation>Abstand Antenne–Gestänge</translation>
    </message>
    <message>
        <source>Defines the distance from the GPS antenna to the boom in meters.  Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt den Abstand von der GPS-Antenne zum Gestänge in Metern fest.  Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Defines the distance from the GPS antenna to the boom in feet and tenths of feet.  Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt den Abstand von der GPS-Antenne zum Gestänge in Fuß und Zehntelfuß fest.  Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigLightbar_MainPage</name>
    <message>
        <source>Lightbar</source>
        <comment>pathway text</comment>
        <translation>Lichtbalken</translation>
    </message>
    <message>
        <source>LED Brightness</source>
        <comment>setting label</comment>
        <translation>LED-Helligkeit</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <comment>setting label</comment>
        <translation>Anzeigemodus</translation>
    </message>
    <message>
        <source>Swath</source>
        <comment>display mode</comment>
        <translation>Spur</translation>
    </message>
    <message>
        <source>Vehicle</source>
        <comment>display mode</comment>
        <translation>Fahrzeug</translation>
    </message>
    <message>
        <source>LED Spacing</source>
        <comment>setting label</comment>
        <translation>LED-Abstand</translation>
    </message>
    <message>
        <source>LED Spacing (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>LED-Abstand (%1)</translation>
    </message>
    <message>
        <source>LED Brightness</source>
        <comment>definition header</comment>
        <translation>LED-Helligkeit</translation>
    </message>
    <message>
        <source>Adjusts the brightness of the LEDs.</source>
        <comment>definition</comment>
        <translation>Stellt die Helligkeit der LEDs ein.</translation>
    </message>
    <message>
        <source>Display Mode</source>
        <comment>definition header</comment>
        <translation>Anzeigemodus</translation>
    </message>
    <message>
        <source>Determines whether the lightbar represents the swath or vehicle. When set to &quot;Swath&quot;, the LEDs represent guideline location and the moving LED represents the vehicle. When set to &quot;Vehicle&quot;, the center LED represents vehicle location and the moving LED represents the guideline.</source>
        <comment>definition</comment>
        <translation>Legt fest, ob der Lichtbalken die Spur oder das Fahrzeug darstellt. Bei „Spur“ zeigen die LEDs die Lage der Leitlinie und die wandernde LED das Fahrzeug. Bei „Fahrzeug“ zeigt die mittlere LED das Fahrzeug und die wandernde LED die Leitlinie.</translation>
    </message>
    <message>
        <source>LED Spacing</source>
        <comment>definition header</comment>
        <translation>LED-Abstand</translation>
    </message>
    <message>
        <source>Sets the distance away from the guideline or vehicle each illuminated LED represents. Range is %L1 through %L2 meters.</source>
        <comment>definition</comment>
        <translation>Legt fest, welchen Abstand zur Leitlinie oder zum Fahrzeug jede leuchtende LED darstellt. Bereich: %L1 bis %L2 Meter.</translation>
    </message>
    <message>
        <source>Sets the distance away from the guideline or vehicle each illuminated LED represents. Range is %L1 through %L2 feet.</source>
        <comment>definition</comment>
        <translation>Legt fest, welchen Abstand zur Leitlinie oder zum Fahrzeug jede leuchtende LED darstellt. Bereich: %L1 bis %L2 Fuß.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigRateControl</name>
    <message>
        <source>Config</source>
        <comment>pathway text</comment>
        <translation>Konfig.</translation>
    </message>
    <message>
        <source>Third-party Rate Control</source>
        <comment>pathway text</comment>
        <translation>Fremd-Mengenregler</translation>
    </message>
    <message>
        <source>Third-party Rate Control</source>
        <comment>setting label</comment>
        <translation>Fremd-Mengenregler</translation>
    </message>
    <message>
        <source>Disabled</source>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Enabled</source>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Hardware Interface</source>
        <comment>setting label</comment>
        <translation>Hardware-Schnittstelle</translation>
    </message>
    <message>
        <source>CAN</source>
        <translation>CAN</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Seriell</translation>
    </message>
    <message>
        <source>Communication Protocol</source>
        <comment>setting label</comment>
        <translation>Kommunikationsprotokoll</translation>
    </message>
    <message>
        <source>Rate Controller Status</source>
        <comment>setting label</comment>
        <translation>Status Mengenregler</translation>
    </message>
    <message>
        <source>View Status</source>
        <comment>button text</comment>
        <translation>Status zeigen</translation>
    </message>
    <message>
        <source>KV9100</source>
        <translation>KV9100</translation>
    </message>
    <message>
        <source>Varno</source>
        <translation>Varno</translation>
    </message>
    <message>
        <source>Rate Controller Status</source>
        <comment>message header</comment>
        <translation>Status Mengenregler</translation>
    </message>
    <message>
        <source>Controller Not Found</source>
        <translation>Regler nicht gefunden</translation>
    </message>
    <message>
        <source>Software Version:</source>
        <translation>Softwareversion:</translation>
    </message>
    <message>
        <source>Third-party Rate Control</source>
        <comment>definition header</comment>
        <translation>Fremd-Mengenregler</translation>
    </message>
    <message>
        <source>When a rate controller of another make is connected, its rate control can be enabled or disabled here. With &quot;Disabled&quot; selected, the setup options are available. With &quot;Enabled&quot; selected, the controller&apos;s status can be viewed.</source>
        <comment>definition</comment>
        <translation>Ist ein Mengenregler eines anderen Herstellers angeschlossen, lässt sich seine Mengenregelung hier ein- oder ausschalten. Bei „Aus“ stehen die Einrichtoptionen zur Verfügung, bei „Ein“ lässt sich der Status des Reglers anzeigen.</translation>
    </message>
    <message>
        <source>Hardware Interface</source>
        <comment>definition header</comment>
        <translation>Hardware-Schnittstelle</translation>
    </message>
    <message>
        <source>Select an interface for communication with a third-party rate controller.</source>
        <comment>definition</comment>
        <translation>Schnittstelle zur Verbindung mit einem Fremd-Mengenregler wählen.</translation>
    </message>
    <message>
        <source>Communication Protocol</source>
        <comment>definition header</comment>
        <translation>Kommunikationsprotokoll</translation>
    </message>
    <message>
        <source>Select a protocol for communication with a third-party rate controller.</source>
        <comment>definition</comment>
        <translation>Protokoll zur Verbindung mit einem Fremd-Mengenregler wählen.</translation>
    </message>
    <message>
        <source>Rate Controller Status</source>
        <comment>definition header</comment>
        <translation>Status Mengenregler</translation>
    </message>
    <message>
        <source>View the status of a connected third-party rate controller.</source>
        <comment>definition</comment>
        <translation>Zeigt den Status eines angeschlossenen Fremd-Mengenreglers.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigSensors_MainPage</name>
    <message>
        <source>Sensors</source>
        <comment>pathway text</comment>
        <translation>Sensoren</translation>
    </message>
    <message>
        <source>Pressure Sensor</source>
        <comment>button text</comment>
        <translation>Drucksensor</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigSensors_PressureSensor</name>
    <message>
        <source>Low Pressure Alarm value may not exceed the High Pressure Alarm value!</source>
        <comment>error message</comment>
        <translation>Der Niederdruckalarm darf den Hochdruckalarm nicht übersteigen!</translation>
    </message>
    <message>
        <source>High Pressure Alarm value may not be lower than the Low Pressure Alarm value!</source>
        <comment>error message</comment>
        <translation>Der Hochdruckalarm darf nicht unter dem Niederdruckalarm liegen!</translation>
    </message>
    <message>
        <source>Pressure Sensor</source>
        <comment>pathway text</comment>
        <translation>Drucksensor</translation>
    </message>
    <message>
        <source>Maximum Pressure Rating</source>
        <comment>setting label</comment>
        <translation>Max. Nenndruck</translation>
    </message>
    <message>
        <source>Maximum Pressure Rating (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Max. Nenndruck (%1)</translation>
    </message>
    <message>
        <source>Low Pressure Alarm</source>
        <comment>setting label</comment>
        <translation>Niederdruckalarm</translation>
    </message>
    <message>
        <source>Low Pressure Alarm (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Niederdruckalarm (%1)</translation>
    </message>
    <message>
        <source>High Pressure Alarm</source>
        <comment>setting label</comment>
        <translation>Hochdruckalarm</translation>
    </message>
    <message>
        <source>High Pressure Alarm (%1)</source>
        <comment>keyboard header. %1 will be the units</comment>
        <translation>Hochdruckalarm (%1)</translation>
    </message>
    <message>
        <source>Maximum Pressure Rating</source>
        <comment>definition header</comment>
        <translation>Maximaler Nenndruck</translation>
    </message>
    <message>
        <source>Sets the maximum pressure rating of the pressure sensor as recommended by the manufacturer.</source>
        <comment>definition</comment>
        <translation>Legt den vom Hersteller empfohlenen maximalen Nenndruck des Drucksensors fest.</translation>
    </message>
    <message>
        <source>Low Pressure Alarm</source>
        <comment>definition header</comment>
        <translation>Niederdruckalarm</translation>
    </message>
    <message>
        <source>Sets the low pressure point at which the alarm will sound. Range is %L1 through %L2 bar.</source>
        <comment>definition</comment>
        <translation>Legt den unteren Druck fest, bei dem der Alarm ertönt. Bereich: %L1 bis %L2 bar.</translation>
    </message>
    <message>
        <source>Sets the low pressure point at which the alarm will sound. Range is %L1 through %L2 psi.</source>
        <comment>definition</comment>
        <translation>Legt den unteren Druck fest, bei dem der Alarm ertönt. Bereich: %L1 bis %L2 psi.</translation>
    </message>
    <message>
        <source>High Pressure Alarm</source>
        <comment>definition header</comment>
        <translation>Hochdruckalarm</translation>
    </message>
    <message>
        <source>Sets the high pressure point at which the alarm will sound. Range is %L1 through %L2 bar.</source>
        <comment>definition</comment>
        <translation>Legt den oberen Druck fest, bei dem der Alarm ertönt. Bereich: %L1 bis %L2 bar.</translation>
    </message>
    <message>
        <source>Sets the high pressure point at which the alarm will sound. Range is %L1 through %L2 psi.</source>
        <comment>definition</comment>
        <translation>Legt den oberen Druck fest, bei dem der Alarm ertönt. Bereich: %L1 bis %L2 psi.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigTilt_MainPage</name>
    <message>
        <source>Tilt Correction</source>
        <comment>pathway text</comment>
        <translation>Neigungskorrektur</translation>
    </message>
    <message>
        <source>Field Level</source>
        <comment>button text</comment>
        <translation>Nullabgleich</translation>
    </message>
    <message>
        <source>Tilt Correction</source>
        <comment>setting label</comment>
        <translation>Neigungskorrektur</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>setting choice</comment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>setting choice</comment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Tilt Correction</source>
        <comment>definition header</comment>
        <translation>Neigungskorrektur</translation>
    </message>
    <message>
        <source>When a Steering Control Module or Tilt Gyro Module is present, tilt correction can be enabled/disabled. When &quot;Enabled&quot; is selected, tilt correction will be applied to the GPS antenna position to correct for ground slope.
Note: If Assisted/Auto Steering is being used, a Tilt Gyro Module is built into the system.</source>
        <comment>definition</comment>
        <translation>Ist ein Lenkmodul oder Neigungskreiselmodul vorhanden, kann die Neigungskorrektur ein- oder ausgeschaltet werden. Bei „Ein“ wird die Position der GPS-Antenne um die Hangneigung korrigiert.
Hinweis: Ein Lenksystem enthält bereits ein Neigungskreiselmodul.</translation>
    </message>
    <message>
        <source>OK</source>
        <comment>button text</comment>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <comment>button text</comment>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>Level Tilt Position One</source>
        <comment>query heading</comment>
        <translation>Nullabgleich Position 1</translation>
    </message>
    <message>
        <source>Position the vehicle on a level surface and press &quot;OK&quot; to advance to the next step, or &quot;Cancel&quot; to cancel.
Note: Antenna Height must be entered prior to Tilt Calibration.</source>
        <comment>query text</comment>
        <translation>Das Fahrzeug auf ebenen Boden stellen und „OK“ drücken, um zum nächsten Schritt zu gelangen, oder „Abbrechen“ zum Abbrechen.
Hinweis: Vor der Neigungskalibrierung muss die Antennenhöhe eingegeben sein.</translation>
    </message>
    <message>
        <source>Level Tilt Position Two</source>
        <comment>query heading</comment>
        <translation>Nullabgleich Position 2</translation>
    </message>
    <message>
        <source>Turn the vehicle 180 degrees and return to the same location.  Press &quot;OK&quot; to record the level position.</source>
        <comment>query text</comment>
        <translation>Das Fahrzeug um 180 Grad wenden und an dieselbe Stelle zurückfahren.  „OK“ drücken, um die ebene Lage zu speichern.</translation>
    </message>
    <message>
        <source>Tilt Calibration Completed</source>
        <comment>message</comment>
        <translation>Neigungskalibrierung abgeschlossen</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigTip_Capacity</name>
    <message>
        <source>Tip Capacity</source>
        <comment>pathway text</comment>
        <translation>Düsengröße</translation>
    </message>
    <message>
        <source>Select Tip Capacity:</source>
        <comment>prompt</comment>
        <translation>Düsengröße wählen:</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigTip_Presets</name>
    <message>
        <source>Droplet Size Monitor</source>
        <comment>pathway text</comment>
        <translation>Tropfengrößenmonitor</translation>
    </message>
    <message>
        <source>Droplet Size Monitor</source>
        <comment>setting label</comment>
        <translation>Tropfengrößenmonitor</translation>
    </message>
    <message>
        <source>Current Tip:</source>
        <comment>setting label</comment>
        <translation>Aktuelle Düse:</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <comment>setting label. %1 is Tip Preset, %2 its number</comment>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>Tip Preset</source>
        <comment>setting label</comment>
        <translation>Düsenvorwahl</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>setting choice</comment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>setting choice</comment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>The information presented herein is based upon our own research and general experience and is believed to be accurate and reliable.  Always double check all numbers and figures. Unless otherwise expressly stated, any technical advice provided by Kelderwick Company regarding the use of goods furnished shall be without charge. Kelderwick Company assumes no obligation or liability for any such advice, or for any results occurring as a result of the application of such advice and the User shall have sole responsibility for the selection and description of the goods appropriate for the end use of such goods.</source>
        <comment>agreement</comment>
        <translation>Die hier gemachten Angaben beruhen auf unseren eigenen Untersuchungen und allgemeinen Erfahrungen und gelten als genau und zuverlässig.  Alle Zahlen und Angaben stets nachprüfen. Sofern nicht ausdrücklich anders angegeben, ist jede technische Beratung der Kelderwick Company zur Verwendung der gelieferten Waren kostenlos. Die Kelderwick Company übernimmt keine Verpflichtung oder Haftung für eine solche Beratung oder für Ergebnisse aus deren Anwendung; der Benutzer trägt allein die Verantwortung für die Auswahl und Beschreibung der für den Endzweck geeigneten Waren.</translation>
    </message>
    <message>
        <source>Accept</source>
        <comment>button text</comment>
        <translation>Annehmen</translation>
    </message>
    <message>
        <source>Decline</source>
        <comment>button text</comment>
        <translation>Ablehnen</translation>
    </message>
    <message>
        <source>Droplet Size Monitor</source>
        <comment>definition header</comment>
        <translation>Tropfengrößenmonitor</translation>
    </message>
    <message>
        <source>When a Pressure Sensor is present, DSM can be enabled/disabled. When &quot;Enabled&quot; is selected, up to five tips can be preset, the current tip is displayed and the Droplet Size Monitor becomes available on the operation screens.</source>
        <comment>definition</comment>
        <translation>Ist ein Drucksensor vorhanden, kann der Tropfengrößenmonitor ein- oder ausgeschaltet werden. Bei „Ein“ lassen sich bis zu fünf Düsen vorwählen, die aktuelle Düse wird angezeigt und der Tropfengrößenmonitor steht auf den Arbeitsbildschirmen zur Verfügung.</translation>
    </message>
    <message>
        <source>Current Tip</source>
        <comment>definition header</comment>
        <translation>Aktuelle Düse</translation>
    </message>
    <message>
        <source>The tip currently selected for determining droplet size information.</source>
        <comment>definition</comment>
        <translation>Die Düse, die derzeit für die Tropfengrößenangaben gewählt ist.</translation>
    </message>
    <message>
        <source>Tip Presets</source>
        <comment>definition header</comment>
        <translation>Düsenvorwahlen</translation>
    </message>
    <message>
        <source>Tip presets allow saving of up to five tips for quick recall.</source>
        <comment>definition</comment>
        <translation>Mit Düsenvorwahlen lassen sich bis zu fünf Düsen zum schnellen Abruf speichern.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigTip_Series</name>
    <message>
        <source>Tip Series</source>
        <comment>pathway text</comment>
        <translation>Düsenserie</translation>
    </message>
    <message>
        <source>Select Tip Series:</source>
        <comment>prompt</comment>
        <translation>Düsenserie wählen:</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfigVideo_MainPage</name>
    <message>
        <source>Video</source>
        <comment>pathway text</comment>
        <translation>Video</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConfiguration</name>
    <message>
        <source>Config</source>
        <comment>pathway text</comment>
        <translation>Konfig.</translation>
    </message>
    <message>
        <source>Configuration</source>
        <comment>menu header</comment>
        <translation>Konfiguration</translation>
    </message>
    <message>
        <source>Implement</source>
        <comment>menu button</comment>
        <translation>Gerät</translation>
    </message>
    <message>
        <source>Assisted/Auto Steering</source>
        <comment>menu button</comment>
        <translation>Lenksystem</translation>
    </message>
    <message>
        <source>Tilt Correction</source>
        <comment>menu button</comment>
        <translation>Neigungskorrektur</translation>
    </message>
    <message>
        <source>Lightbar</source>
        <comment>menu button</comment>
        <translation>Lichtbalken</translation>
    </message>
    <message>
        <source>GPS</source>
        <comment>menu button</comment>
        <translation>GPS</translation>
    </message>
    <message>
        <source>Video</source>
        <comment>menu button</comment>
        <translation>Video</translation>
    </message>
    <message>
        <source>Third-party Rate Control</source>
        <comment>menu button</comment>
        <translation>Fremd-Mengenregler</translation>
    </message>
    <message>
        <source>Droplet Size Monitor</source>
        <comment>menu button</comment>
        <translation>Tropfengrößenmonitor</translation>
    </message>
    <message>
        <source>Sensors</source>
        <comment>menu button</comment>
        <translation>Sensoren</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsole</name>
    <message>
        <source>Console</source>
        <comment>pathway text</comment>
        <translation>Terminal</translation>
    </message>
    <message>
        <source>Console Settings</source>
        <comment>menu header</comment>
        <translation>Terminaleinstellungen</translation>
    </message>
    <message>
        <source>Display</source>
        <comment>menu button</comment>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>Cultural</source>
        <comment>menu button</comment>
        <translation>Region</translation>
    </message>
    <message>
        <source>Audio Volume</source>
        <comment>menu button</comment>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>About</source>
        <comment>menu button</comment>
        <translation>Info</translation>
    </message>
    <message>
        <source>WiFi</source>
        <comment>menu button</comment>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Demo Mode</source>
        <comment>menu button</comment>
        <translation>Vorführmodus</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsoleAbout_MainPage</name>
    <message>
        <source>About</source>
        <comment>pathway text</comment>
        <translation>Info</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>button</comment>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Failed to save version information.</source>
        <translation>Versionsinformation nicht gespeichert.</translation>
    </message>
    <message>
        <source>Saved version information to USB drive.</source>
        <translation>Versionsinformation auf USB-Stick gespeichert.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsoleCulture_MainPage</name>
    <message>
        <source>Cultural</source>
        <comment>Pathway text</comment>
        <translation>Region</translation>
    </message>
    <message>
        <source>Units</source>
        <comment>Setting label</comment>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>Setting label</comment>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <comment>Setting label</comment>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>Metric</source>
        <comment>Units option</comment>
        <translation>Metrisch</translation>
    </message>
    <message>
        <source>US</source>
        <comment>Units option</comment>
        <translation>US</translation>
    </message>
    <message>
        <source>Unit must be restarted for new language to appear correctly.</source>
        <translation>Terminal neu starten, damit die neue Sprache richtig erscheint.</translation>
    </message>
    <message>
        <source>Units</source>
        <comment>definition header</comment>
        <translation>Einheiten</translation>
    </message>
    <message>
        <source>Defines the system units (US or Metric).</source>
        <comment>Units definition</comment>
        <translation>Legt die Systemeinheiten fest (US oder metrisch).</translation>
    </message>
    <message>
        <source>Language</source>
        <comment>definition header</comment>
        <translation>Sprache</translation>
    </message>
    <message>
        <source>Defines the system language.</source>
        <comment>Language definition</comment>
        <translation>Legt die Systemsprache fest.</translation>
    </message>
    <message>
        <source>Time Zone</source>
        <comment>definition header</comment>
        <translation>Zeitzone</translation>
    </message>
    <message>
        <source>Establishes the local time zone.</source>
        <comment>Time Zone definition</comment>
        <translation>Legt die örtliche Zeitzone fest.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsoleDemo_MainPage</name>
    <message>
        <source>Demo Mode</source>
        <comment>Pathway text</comment>
        <translation>Vorführmodus</translation>
    </message>
    <message>
        <source>Demo Mode</source>
        <comment>Setting label</comment>
        <translation>Vorführmodus</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>Setting button</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Demo Mode</source>
        <comment>definition header</comment>
        <translation>Vorführmodus</translation>
    </message>
    <message>
        <source>Starts playback of simulated GPS data.</source>
        <comment>Demo Mode definition</comment>
        <translation>Startet die Wiedergabe simulierter GPS-Daten.</translation>
    </message>
    <message>
        <source>This tool will disable incoming GPS positions and begin playing back simulated data.  A console restart is necessary in order to restore real GPS.</source>
        <translation>Dieses Werkzeug schaltet eingehende GPS-Positionen ab und spielt simulierte Daten ab.  Erst ein Neustart des Terminals stellt echtes GPS wieder her.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsoleDisplay_MainPage</name>
    <message>
        <source>Display</source>
        <comment>Pathway text</comment>
        <translation>Anzeige</translation>
    </message>
    <message>
        <source>User Interface Color Scheme</source>
        <comment>setting label</comment>
        <translation>Farbschema der Oberfläche</translation>
    </message>
    <message>
        <source>LCD Brightness</source>
        <comment>setting label</comment>
        <translation>LCD-Helligkeit</translation>
    </message>
    <message>
        <source>Touch Screen Calibration</source>
        <comment>setting label</comment>
        <translation>Touchscreen kalibrieren</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <comment>setting label</comment>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Start</source>
        <comment>button</comment>
        <translation>Start</translation>
    </message>
    <message>
        <source>Style</source>
        <comment>User Interface Color Scheme option</comment>
        <translation>Stil</translation>
    </message>
    <message>
        <source>Enabled</source>
        <comment>Screeshot Enabled option</comment>
        <translation>Ein</translation>
    </message>
    <message>
        <source>Disabled</source>
        <comment>Screeshot Enabled option</comment>
        <translation>Aus</translation>
    </message>
    <message>
        <source>Changing color scheme, please wait...</source>
        <translation>Farbschema wird geändert, bitte warten...</translation>
    </message>
    <message>
        <source>Begin touch screen calibration?</source>
        <translation>Touchscreen-Kalibrierung beginnen?</translation>
    </message>
    <message>
        <source>During calibration, carefully touch each crosshair icon as it appears on the screen.</source>
        <translation>Während der Kalibrierung jedes Fadenkreuz genau antippen, sobald es erscheint.</translation>
    </message>
    <message>
        <source>Press OK to complete calibration.

This message will timeout after 10 seconds if you are unable to close it and will restart the touch screen calibration process.</source>
        <translation>OK drücken, um die Kalibrierung abzuschließen.

Lässt sich diese Meldung nicht schließen, verschwindet sie nach 10 Sekunden und die Touchscreen-Kalibrierung beginnt von vorn.</translation>
    </message>
    <message>
        <source>LCD Brightness</source>
        <comment>definition header</comment>
        <translation>LCD-Helligkeit</translation>
    </message>
    <message>
        <source>The brightness of the console display.</source>
        <comment>LCD Brightness definition</comment>
        <translation>Die Helligkeit der Terminalanzeige.</translation>
    </message>
    <message>
        <source>Touch Screen Calibration</source>
        <comment>definition header</comment>
        <translation>Touchscreen kalibrieren</translation>
    </message>
    <message>
        <source>This allows the touch screen to be properly calibrated.</source>
        <comment>Touch Screen Calibration definition</comment>
        <translation>Hiermit wird der Touchscreen richtig kalibriert.</translation>
    </message>
    <message>
        <source>Screenshot</source>
        <comment>definition header</comment>
        <translation>Bildschirmfoto</translation>
    </message>
    <message>
        <source>Screenshot mode can be enabled to allow captures of the screen to be saved to the USB drive.</source>
        <comment>Screenshot definition</comment>
        <translation>Im Bildschirmfotomodus lassen sich Aufnahmen des Bildschirms auf dem USB-Stick speichern.</translation>
    </message>
    <message>
        <source>User Interface Color Scheme</source>
        <comment>definition header</comment>
        <translation>Farbschema der Oberfläche</translation>
    </message>
    <message>
        <source>Choose the color scheme that is easiest to read.</source>
        <comment>User Interface Color Scheme definition</comment>
        <translation>Das am besten lesbare Farbschema wählen.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsoleSound_MainPage</name>
    <message>
        <source>Audio Volume</source>
        <comment>Pathway text</comment>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Audio Volume</source>
        <comment>button</comment>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>Audio Volume</source>
        <comment>Definition header</comment>
        <translation>Lautstärke</translation>
    </message>
    <message>
        <source>The volume level of the audio speaker.</source>
        <comment>Audio Volume definition</comment>
        <translation>Die Lautstärke des Lautsprechers.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsoleWifi_Connection</name>
    <message>
        <source>Network</source>
        <comment>setting label, the name of the wireless network being configured</comment>
        <translation>Netzwerk</translation>
    </message>
    <message>
        <source>Configure</source>
        <comment>Portion of the title for Console-&gt;WiFi-&gt;Configure.  (WiFi is wireless network)</comment>
        <translation>Einrichten</translation>
    </message>
    <message>
        <source>Key</source>
        <comment>setting label, Encryption key for the access point. (WPA based)</comment>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Name</source>
        <comment>setting label, Username for connecting to access point.</comment>
        <translation>Name</translation>
    </message>
    <message>
        <source>Password</source>
        <comment>setting label, User&apos;s Password for the access point.</comment>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>w Key</source>
        <comment>setting label, Encryption key for the access point. (WEP based)</comment>
        <translation>WEP-Schlüssel</translation>
    </message>
    <message>
        <source>Add</source>
        <comment>Label of button for adding a Wi-Fi network</comment>
        <translation>Hinzufügen</translation>
    </message>
    <message>
        <source>Key</source>
        <comment>Encryption key for access point</comment>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Key or passphrase for the access point</source>
        <comment>Encryption key for access point.</comment>
        <translation>Schlüssel oder Passphrase des Zugangspunkts</translation>
    </message>
    <message>
        <source>User Name</source>
        <comment>Title for help dialog for username text entry box</comment>
        <translation>Benutzername</translation>
    </message>
    <message>
        <source>Name used to connect to the wireless access point</source>
        <translation>Name für die Verbindung zum WLAN-Zugangspunkt</translation>
    </message>
    <message>
        <source>Password</source>
        <comment>title for help dialog for password text entry box</comment>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>Password used to connect with wireless access point</source>
        <translation>Passwort für die Verbindung zum WLAN-Zugangspunkt</translation>
    </message>
    <message>
        <source>Key</source>
        <comment>title for help dialog for encryption key text entry box</comment>
        <translation>Schlüssel</translation>
    </message>
    <message>
        <source>Key or passphrase for the access point</source>
        <translation>Schlüssel oder Passphrase des Zugangspunkts</translation>
    </message>
    <message>
        <source>WPA Key</source>
        <comment>WPA encryption key used for the wireless access point. (WPA is abbr. for Wi-Fi Protected Access)</comment>
        <translation>WPA-Schlüssel</translation>
    </message>
    <message>
        <source>User</source>
        <comment>user name</comment>
        <translation>Benutzer</translation>
    </message>
    <message>
        <source>Password</source>
        <comment>Password used for the wireless access point.</comment>
        <translation>Passwort</translation>
    </message>
    <message>
        <source>WEP Key</source>
        <comment>Encryption key used for the wireless access point.  (WEP is abbr. for Wired Equivalent Privacy)</comment>
        <translation>WEP-Schlüssel</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewConsoleWifi_Status</name>
    <message>
        <source>WiFi</source>
        <comment>Pathway text 
 Portion of the title for Console-&gt;WiFi.  (WiFi is wireless network</comment>
        <translation>WLAN</translation>
    </message>
    <message>
        <source>Access Points:</source>
        <comment>wireless access points</comment>
        <translation>Zugangspunkte:</translation>
    </message>
    <message>
        <source>Not connected</source>
        <comment>System is not connected to the wireless network.</comment>
        <translation>Nicht verbunden</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageJob_Data</name>
    <message>
        <source>Manage</source>
        <comment>Pathway text</comment>
        <translation>Verwalten</translation>
    </message>
    <message>
        <source>New</source>
        <comment>button</comment>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>button</comment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>button</comment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>New Job Name</source>
        <comment>keyboard header</comment>
        <translation>Name des neuen Auftrags</translation>
    </message>
    <message>
        <source>Do you want to delete the selected items?</source>
        <translation>Sollen die gewählten Einträge gelöscht werden?</translation>
    </message>
    <message>
        <source>Do you want to delete %1?</source>
        <comment>%1 is the item name</comment>
        <translation>Soll %1 gelöscht werden?</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageJob_DataCopy</name>
    <message>
        <source>Copy</source>
        <comment>Pathway text</comment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Guidelines</source>
        <comment>setting label</comment>
        <translation>Leitlinien</translation>
    </message>
    <message>
        <source>Boundaries</source>
        <comment>setting label</comment>
        <translation>Feldgrenzen</translation>
    </message>
    <message>
        <source>Applied Data</source>
        <comment>setting label</comment>
        <translation>Ausbringdaten</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>button</comment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>New Job Name</source>
        <comment>keyboard header</comment>
        <translation>Name des neuen Auftrags</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageJob_MainPage</name>
    <message>
        <source>Job Data</source>
        <comment>Pathway text</comment>
        <translation>Auftragsdaten</translation>
    </message>
    <message>
        <source>Transfer</source>
        <comment>button</comment>
        <translation>Übertragen</translation>
    </message>
    <message>
        <source>Manage</source>
        <comment>button</comment>
        <translation>Verwalten</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageJob_Transfer</name>
    <message>
        <source>Transfer</source>
        <comment>Pathway text</comment>
        <translation>Übertragen</translation>
    </message>
    <message>
        <source>Moving job data failed!</source>
        <translation>Verschieben der Auftragsdaten fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Internal memory may be full.</source>
        <translation>Der interne Speicher ist eventuell voll.</translation>
    </message>
    <message>
        <source>External memory may be full.</source>
        <translation>Der externe Speicher ist eventuell voll.</translation>
    </message>
    <message>
        <source>Internal Storage</source>
        <translation>Interner Speicher</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageOptions_Page1</name>
    <message>
        <source>Options</source>
        <comment>Pathway text</comment>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Not all job data could be deleted.  The job mode was not changed.</source>
        <translation>Nicht alle Auftragsdaten konnten gelöscht werden.  Der Auftragsmodus wurde nicht geändert.</translation>
    </message>
    <message>
        <source>Job Mode</source>
        <comment>Setting label</comment>
        <translation>Auftragsmodus</translation>
    </message>
    <message>
        <source>Simple</source>
        <comment>Job Mode option</comment>
        <translation>Einfach</translation>
    </message>
    <message>
        <source>Advanced</source>
        <comment>Job Mode option</comment>
        <translation>Erweitert</translation>
    </message>
    <message>
        <source>Changing job modes requires deleting all job data.

Do you wish to change modes?</source>
        <comment>Query to user that indicates that changing jobs will delete all the data.</comment>
        <translation>Ein Wechsel des Auftragsmodus löscht alle Auftragsdaten.

Modus wirklich wechseln?</translation>
    </message>
    <message>
        <source>Job Mode</source>
        <comment>definition header</comment>
        <translation>Auftragsmodus</translation>
    </message>
    <message>
        <source>Advanced job mode allows you to store multiple job sessions on the device.  Simple job mode does not.</source>
        <comment>Job Mode definition</comment>
        <translation>Im erweiterten Auftragsmodus lassen sich mehrere Aufträge auf dem Terminal speichern, im einfachen nicht.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageReports_MultiJob</name>
    <message>
        <source>Reports</source>
        <comment>Pathway text</comment>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Internal Storage</source>
        <comment>setting label</comment>
        <translation>Interner Speicher</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageReports_SingleJob</name>
    <message>
        <source>Reports</source>
        <comment>Pathway text</comment>
        <translation>Berichte</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageVehicle_Data</name>
    <message>
        <source>Manage</source>
        <comment>Pathway text</comment>
        <translation>Verwalten</translation>
    </message>
    <message>
        <source>Save</source>
        <comment>button</comment>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Load</source>
        <comment>button</comment>
        <translation>Laden</translation>
    </message>
    <message>
        <source>Copy</source>
        <comment>button</comment>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>New</source>
        <comment>button</comment>
        <translation>Neu</translation>
    </message>
    <message>
        <source>Delete</source>
        <comment>button</comment>
        <translation>Löschen</translation>
    </message>
    <message>
        <source>New Machine Settings Name</source>
        <comment>keyboard header</comment>
        <translation>Name des neuen Maschinenprofils</translation>
    </message>
    <message>
        <source>Do you want to save the current settings to %1?</source>
        <translation>Sollen die aktuellen Einstellungen in %1 gespeichert werden?</translation>
    </message>
    <message>
        <source>Do you want to load %1 into the current settings?</source>
        <translation>Soll %1 in die aktuellen Einstellungen geladen werden?</translation>
    </message>
    <message>
        <source>Do you want to delete %1?</source>
        <translation>Soll %1 gelöscht werden?</translation>
    </message>
    <message>
        <source>Machine settings named %1 already exist.  Do you want to create a duplicate?</source>
        <translation>Ein Maschinenprofil namens %1 existiert bereits.  Ein Duplikat anlegen?</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageVehicle_MainPage</name>
    <message>
        <source>Machine Settings</source>
        <comment>Pathway text</comment>
        <translation>Maschinenprofile</translation>
    </message>
    <message>
        <source>Transfer</source>
        <comment>button</comment>
        <translation>Übertragen</translation>
    </message>
    <message>
        <source>Manage</source>
        <comment>button</comment>
        <translation>Verwalten</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManageVehicle_Transfer</name>
    <message>
        <source>Transfer</source>
        <comment>Pathway text</comment>
        <translation>Übertragen</translation>
    </message>
    <message>
        <source>Internal Storage</source>
        <translation>Interner Speicher</translation>
    </message>
    <message>
        <source>Moving machine settings failed!</source>
        <translation>Verschieben der Maschinenprofile fehlgeschlagen!</translation>
    </message>
    <message>
        <source>Internal memory may be full.</source>
        <translation>Der interne Speicher ist eventuell voll.</translation>
    </message>
    <message>
        <source>External memory may be full.</source>
        <translation>Der externe Speicher ist eventuell voll.</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManage_TransferBase</name>
    <message>
        <source>Do you want to delete the selected items?</source>
        <translation>Sollen die gewählten Einträge gelöscht werden?</translation>
    </message>
    <message>
        <source>Do you want to delete %1?</source>
        <comment>%1 is the item name</comment>
        <translation>Soll %1 gelöscht werden?</translation>
    </message>
    <message>
        <source>USB Storage</source>
        <translation>USB-Speicher</translation>
    </message>
    <message>
        <source>WiFi</source>
        <comment>wireless network</comment>
        <translation>WLAN</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewManagement</name>
    <message>
        <source>Data</source>
        <comment>pathway text</comment>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Data</source>
        <comment>menu header</comment>
        <translation>Daten</translation>
    </message>
    <message>
        <source>Job Data</source>
        <comment>menu button</comment>
        <translation>Auftragsdaten</translation>
    </message>
    <message>
        <source>Reports</source>
        <comment>menu button</comment>
        <translation>Berichte</translation>
    </message>
    <message>
        <source>Options</source>
        <comment>menu button</comment>
        <translation>Optionen</translation>
    </message>
    <message>
        <source>Machine Settings</source>
        <comment>menu button</comment>
        <translation>Maschinenprofile</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewMisc</name>
    <message>
        <source>Tools</source>
        <comment>pathway text</comment>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Tools</source>
        <comment>menu header</comment>
        <translation>Werkzeuge</translation>
    </message>
    <message>
        <source>Extras</source>
        <comment>menu button</comment>
        <translation>Extras</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewMiscExtras_MainPage</name>
    <message>
        <source>Extras</source>
        <comment>Pathway text</comment>
        <translation>Extras</translation>
    </message>
    <message>
        <source>Calculator</source>
        <comment>button</comment>
        <translation>Rechner</translation>
    </message>
    <message>
        <source>Units Converter</source>
        <comment>button</comment>
        <translation>Einheitenrechner</translation>
    </message>
</context>
<context>
    <name>ToolsViewWidgets::ToolsViewMiscExtras_UnitsConverter</name>
    <message>
        <source>Units Converter</source>
        <comment>Pathway text</comment>
        <translation>Einheitenrechner</translation>
    </message>
    <message>
        <source>From:</source>
        <comment>setting label</comment>
        <translation>Von:</translation>
    </message>
    <message>
        <source>To:</source>
        <comment>setting label</comment>
        <translation>Nach:</translation>
    </message>
    <message>
        <source>Area</source>
        <translation>Fläche</translation>
    </message>
    <message>
        <source>Length</source>
        <translation>Länge</translation>
    </message>
    <message>
        <source>Volume</source>
        <translation>Volumen</translation>
    </message>
    <message>
        <source>acres</source>
        <translation>Acres</translation>
    </message>
    <message>
        <source>hectares</source>
        <translation>Hektar</translation>
    </message>
    <message>
        <source>square meters</source>
        <translation>Quadratmeter</translation>
    </message>
    <message>
        <source>feet</source>
        <translation>Fuß</translation>
    </message>
    <message>
        <source>inches</source>
        <translation>Zoll</translation>
    </message>
    <message>
        <source>miles</source>
        <translation>Meilen</translation>
    </message>
    <message>
        <source>meters</source>
        <translation>Meter</translation>
    </message>
    <message>
        <source>gallons (UK)</source>
        <translation>Gallonen (UK)</translation>
    </message>
    <message>
        <source>gallons (US)</source>
        <translation>Gallonen (US)</translation>
    </message>
    <message>
        <source>liters</source>
        <translation>Liter</translation>
    </message>
    <message>
        <source>ounce (UK)</source>
        <translation>Unzen (UK)</translation>
    </message>
    <message>
        <source>ounce (US)</source>
        <translation>Unzen (US)</translation>
    </message>
    <message>
        <source>pint (US)</source>
        <translation>Pint (US)</translation>
    </message>
    <message>
        <source>quart (UK)</source>
        <translation>Quart (UK)</translation>
    </message>
    <message>
        <source>quart (US)</source>
        <translation>Quart (US)</translation>
    </message>
</context>
<context>
    <name>VehicleManager::VehicleManager</name>
    <message>
        <source>Reading internal machine settings, please wait.</source>
        <translation>Interne Maschinenprofile werden gelesen, bitte warten.</translation>
    </message>
    <message>
        <source>Reading external machine settings, please wait.</source>
        <translation>Externe Maschinenprofile werden gelesen, bitte warten.</translation>
    </message>
    <message>
        <source>Loading exported machine settings, please wait.</source>
        <extracomment>Message displayed when system is loading data from Wi-Fi staging area</extracomment>
        <translation>Exportierte Maschinenprofile werden geladen, bitte warten.</translation>
    </message>
</context>
</TS>
