// The report in German: the report program's own catalogue, built beside the program, puts German
// on the PDF form, its numbers with the decimal comma, as poppler reads it back. The first page is saved for a look.
#include "Reports/CPDFReport.h"
#include "PdfProbe.h"
#include "ShotDir.h"
#include "TestEnv.h"

#include <QApplication>
#include <QLocale>
#include <QTranslator>
#include <gtest/gtest.h>

#include <string>

namespace
{
TEST(GermanReport, TheFormSpeaksGerman)
{
    // These locals are declared before the application because it keeps references to them for its
    // whole life.
    int argc = 1;
    char arg0[8] = "test";
    char* argv[2] = {arg0, nullptr};
    QApplication app(argc, argv);
    // The locale and the translator work separately: this one turns the decimal point into a
    // comma, the catalogue below supplies the words. Both must be in place before the report is
    // written.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QTranslator german;
    // The program's folder is known only once the application object exists. Stopping here on
    // failure keeps a missing catalogue from showing up as a long list of missing captions.
    ASSERT_TRUE(german.load("dravel_de.qm", QCoreApplication::applicationDirPath()));
    QCoreApplication::installTranslator(&german);

    TalvikReports::CPDFReport report(true);
    report.vSetCompany("Acme Sprayers", "www.acme.example", QString());
    report.vSetJobInfo("Jones", "North Farm", "Field 7", "Oats");
    // 18.288 m is exactly 60 ft, hence 60,00.
    report.vSetImplementWidth(18.288);
    // At 4046.86 square metres to the acre this is 51.7 acres, and the boundary's 123456 is 30.5.
    report.vSetAppliedArea(209222.0);
    report.vSetBoundaryArea(123456.0);
    report.vSetPosition(38.401376, -98.6012345);
    const std::string path = TestEnv::root() + "/bericht.pdf";
    ASSERT_TRUE(report.bOutput(QString::fromStdString(path), TalvikReports::A4));

    const std::string text = PdfProbe::text(path);
    for (const char* caption : {"Ausbringungs-", "bericht",          "Bericht erstellt:",
                                "Kunde",         "Anwender",         "Verantwortlicher",
                                "Kunde: Jones",  "Breitengrad:",     "Betrieb: North Farm",
                                "Feld: Field 7", "Auftrag: Oats",    "Ausbringungsstatistik",
                                "Produktname",   "Sollmenge",        "Beh. Fläche",
                                "Gesamtmenge",   "Strecke",          "Wetter",
                                "Kultur",        "Bodenzustand",     "Windgeschw.:",
                                "Bodenbearb.:",  "Weitere Hinweise", "Anzahl Produkte:"})
        EXPECT_NE(text.find(caption), std::string::npos) << caption << "\n" << text;
    // Absent English captions show that the German replaced them and was not merely added.
    for (const char* english : {"Customer", "Application Statistics", "Soil Conditions", "Additional Notes"})
        EXPECT_EQ(text.find(english), std::string::npos) << english;
    // Its numbers take the decimal comma, as the console's German screens write them.
    for (const char* number : {"Arbeitsbreite: 60,00 ft", "Breitengrad: 38,4014", "Längengrad: -98,6012",
                               "Umgrenzte Fläche: 30,5 (ac)", "51,7 (ac)"})
        EXPECT_NE(text.find(number), std::string::npos) << number << "\n" << text;
    // The same values with a decimal point would mean that a number had been formatted without
    // regard to the locale.
    for (const char* pointed : {"60.00", "38.4014", "51.7"})
        EXPECT_EQ(text.find(pointed), std::string::npos) << pointed;

    // At 60 dpi an A4 page is about 496 x 702 pixels. Only the rendering is checked; the
    // appearance is left to whoever opens the saved image.
    const QImage first = PdfProbe::page(path, 1, 60, TestEnv::root() + "/page");
    ASSERT_FALSE(first.isNull());
    first.save(TestShots::dir("Reports") + "/report_form_de.png");
}
} // namespace
