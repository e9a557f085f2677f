/*
 * Feeds texts laid out like the exports of laboratory instruments to the CSV import and checks the
 * quantities, units, values and pages that come out. The texts are built in the tests and go
 * through Importe; the result is read back with Noms, Valeurs, Grandeur, tabPages and
 * erreurFichier. These look at one current document, so RazDocument comes between two independent
 * imports of a test, while Importe with false as its second argument adds a page to what is there.
 */
#include "csv_outils.h"

#include "util/enumerations.h"

#include <QStringEncoder>

namespace {

class ImportInstrument : public ImportCSV {
protected:
    // A memory-format waveform: n counts of 50 after its header.
    static QByteArray Memoire(int n)
    {
        QByteArray texte = "Memory Length,8192,\r\nSource,CH1,\r\nVertical Scale,0.5,V\r\n"
                           "Sample Period,1E-5,s\r\nVertical Position,0.25,\r\nWaveform Data,\r\n";
        // The empty line after every count belongs to this format: it must not end the data, as it
        // does in the infrared camera's file.
        for (int i = 0; i < n; ++i)
            texte += "50,\r\n\r\n";
        return texte;
    }
};

TEST_F(ImportInstrument, OscilloscopeFormatMemoire)
{
    // 129 samples pass and 128 are refused below: the pair fixes the limit.
    ASSERT_TRUE(Importe(Memoire(129)));
    EXPECT_EQ(Noms(), (QStringList{"t", "CH1"}));
    const std::vector<double> t = Valeurs("t");
    ASSERT_EQ(t.size(), 129u);
    EXPECT_DOUBLE_EQ(t[100], 100 * 1E-5);
    // 50 counts at a scale of 0.5 give 50 / 25 * 0.5 = 1 V, that is 25 counts per scale step; the
    // vertical position is added after scaling.
    EXPECT_DOUBLE_EQ(Valeurs("CH1")[7], 1 + 0.25);

    RazDocument();
    EXPECT_FALSE(Importe(Memoire(128)));
    EXPECT_EQ(erreurFichier, "Incorrect data in file");

    // A long waveform is read whole, its last sample at its time.
    RazDocument();
    ASSERT_TRUE(Importe(Memoire(10000)));
    ASSERT_EQ(Valeurs("t").size(), 10000u);
    EXPECT_DOUBLE_EQ(Valeurs("t")[9999], 9999 * 1E-5);
    EXPECT_DOUBLE_EQ(Valeurs("CH1")[9999], 1.25);

    RazDocument();
    // replace goes on after each match, so the counts are taken in pairs and the second of each
    // pair becomes a word. Header and row count stay acceptable, which leaves the unreadable
    // numbers as the reason to refuse.
    EXPECT_FALSE(Importe(Memoire(200).replace("50,\r\n\r\n50", "50,\r\n\r\ncinquante")));
    EXPECT_EQ(erreurFichier, "File read error");
}

TEST_F(ImportInstrument, OscilloscopeFormatDescription)
{
    QByteArray texte = "DESCRIPTION,scope\r\nMANUFACTURE,acme\r\nChannel,CH2\r\nVERTICAL SCALE,0.5\r\n"
                       "TIME BASE SCALE,0.001\r\nPOINT,VALUE\r\n";
    for (int i = 0; i < 200; ++i)
        texte += QByteArray::number(i) + ",-50\r\n";
    ASSERT_TRUE(Importe(texte));
    EXPECT_EQ(Noms(), (QStringList{"t", "CH2"}));
    // The time base covers 256 points: 0.001 / 256 = 1 / 256000 s per row.
    EXPECT_DOUBLE_EQ(Valeurs("t")[1], 1 / 256000.0);
    EXPECT_DOUBLE_EQ(Valeurs("CH2")[199], -1);
}

TEST_F(ImportInstrument, OscilloscopeFormatEnregistrement)
{
    const QByteArray entetes[] = {"Record Length,200", "Vertical Scale,0.5", "Horizontal Scale,250",
                                  "Vertical Offset,1", "Probe Atten,10", "Yzero,100"};
    QByteArray texte;
    // Header and samples share their lines: the first six rows carry an entry in fields 1 and 2,
    // which later rows leave empty.
    for (int i = 0; i < 200; ++i)
        texte += (i < 6 ? entetes[i] : QByteArray(",")) + ",,0.000" + QByteArray::number(i) + ",500\r\n";
    ASSERT_TRUE(Importe(texte));
    // The scale gives 250 * 1E-6 / 250 = 1E-6 s per row. Field 4 is not the source: row 10 holds
    // 0.00010 there, not 1E-5.
    EXPECT_DOUBLE_EQ(Valeurs("t")[10], 10 * 1E-6);
    // (500 - 100) counts of 0.5/2000 V, divided by the probe's 10, then the offset.
    EXPECT_DOUBLE_EQ(Valeurs("V")[10], 400 * 0.5 / 2000 / 10 + 1);
}

// Current instruments write each sample in seconds and volts beside the header, which names
// those units: the values stand as they are, the scales and the offset of the header only
// describe the screen.
TEST_F(ImportInstrument, OscilloscopeEnregistrementEnSecondesEtVolts)
{
    const QByteArray entetes[] = {"Record Length,2.000000e+02,",
                                  "Sample Interval,2.500000e-04,",
                                  "Trigger Point,1.000000000000e+02,",
                                  ",,",
                                  ",,",
                                  ",,",
                                  "Source,CH1,",
                                  "Vertical Units,V,",
                                  "Vertical Scale,2.000000e-01,",
                                  "Vertical Offset,-4.300000e-02,",
                                  "Horizontal Units,s,",
                                  "Horizontal Scale,5.000000e-03,",
                                  "Pt Fmt,Y,",
                                  "Yzero,0.000000e+00,",
                                  "Probe Atten,1.000000e+01,"};
    // The flag changes field 4 alone, a growing time or a constant 0, so the two imports below
    // differ in nothing else.
    const auto fichier = [&](bool tempsVarie) {
        QByteArray texte;
        for (int i = 0; i < 200; ++i) {
            const double t = tempsVarie ? -0.025 + i * 2.5e-4 : 0;
            texte += (i < 15 ? entetes[i] : QByteArray(",,")) + "," + QByteArray::number(t, 'f', 12) + "," +
                     QByteArray::number(0.004 * (i % 10), 'f', 5) + ",\r\n";
        }
        return texte;
    };
    ASSERT_TRUE(Importe(fichier(true)));
    EXPECT_EQ(Noms(), (QStringList{"t", "V"}));
    const std::vector<double> t = Valeurs("t"), v = Valeurs("V");
    ASSERT_EQ(t.size(), 200u);
    EXPECT_DOUBLE_EQ(t[0], -0.025);
    EXPECT_DOUBLE_EQ(t[199], 0.02475);
    EXPECT_DOUBLE_EQ(v[0], 0);
    EXPECT_DOUBLE_EQ(v[13], 0.012);

    // A field 4 that never changes holds no time: the last number is a count, scaled as before.
    RazDocument();
    ASSERT_TRUE(Importe(fichier(false)));
    // 5E-3 * 1E-6 / 250 is 2E-11 s per row, so row 10 stands at 2E-10 s, whatever sample interval
    // the header gives.
    EXPECT_DOUBLE_EQ(Valeurs("t")[10], 10 * 5E-3 * 1E-6 / 250);
    EXPECT_DOUBLE_EQ(Valeurs("V")[13], 0.012 * 0.2 / 2000 / 10 - 0.043);
}

TEST_F(ImportInstrument, CameraInfrarouge)
{
    ASSERT_TRUE(Importe("IR Camera logger v2\r\nIndex;Time;Temperature\r\n1;2024-03-05 10:00:01;-5,5\r\n"
                        "2;2024-03-05 10:00:03;21,25\r\n\r\n3;2024-03-05 10:00:05;22\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"index", "t", "T"}));
    EXPECT_EQ(Grandeur("t").FormatU, fTime);
    // Times become fractions of a day, without the date: 10:00:01 is 36001 s out of 86400. The
    // empty line ends the data, so row 3 is not expected.
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {36001 / 86400.0, 36003 / 86400.0}));
    EXPECT_TRUE(MemesValeurs(Valeurs("T"), {-5.5, 21.25}));
    EXPECT_EQ(tabPages[1]->CommentaireP, "IR Camera logger v2");
}

TEST_F(ImportInstrument, SpectrophotometreEnUtf16)
{
    const QString texte = QStringLiteral("Mode;Absorbance\r\nInstrument;UviLine 9400\r\n\r\n"
                                         "Wavelength  [nm]\tAbsorption [Abs]\r\n400\t0,5\r\n410\t0,625\r\nfin\r\n420\t0,75\r\n");
    QStringEncoder utf16(QStringConverter::Utf16LE);
    // By default the encoder writes no byte order mark, so the encoding has to be found from the
    // bytes themselves.
    ASSERT_TRUE(Importe(utf16(texte)));
    EXPECT_EQ(Noms(), (QStringList{"Wavelength", "Absorption"}));
    EXPECT_EQ(Grandeur("Wavelength").nomUnite(), "nm");
    EXPECT_EQ(Grandeur("Wavelength").fonct->expression, "Wavelength  [nm]");
    // The line "fin" is passed over, and the row at 420 behind it still counts.
    EXPECT_TRUE(MemesValeurs(Valeurs("Absorption"), {0.5, 0.625, 0.75}));
}

TEST_F(ImportInstrument, Conductimetre)
{
    // The C after the degree sign is written \x43 because a hex escape takes in every hex digit
    // that follows: \xB0C would be a single escape.
    const QByteArray debut = "SOMMAIRE\r\nBUTER;ARRET\r\nappareil\r\nENREGISTREMENT DES DONNEES\r\n"
                             "N,Heure,Conductivit\xC3\xA9 [\xC2\xB5S/cm],Temp\xC3\xA9rature [\xC2\xB0\x43]\r\n";
    ASSERT_TRUE(Importe(debut + "1,10:00:00,120.5,20\r\n2,10:00:30,121,20\r\n3,10:01:00,122.5,20\r\n"));
    EXPECT_EQ(Noms(), (QStringList{"t", "sigma"}));
    EXPECT_EQ(Grandeur("sigma").nomUnite(), QStringLiteral("\u00B5S/cm"));
    // Clock times turn into seconds since the first row. The temperature column yields no
    // quantity.
    EXPECT_TRUE(MemesValeurs(Valeurs("t"), {0, 30, 60}));
    EXPECT_TRUE(MemesValeurs(Valeurs("sigma"), {120.5, 121, 122.5}));

    RazDocument();
    EXPECT_FALSE(Importe(debut + "1,10:00:00,120.5,20\r\n"));
    EXPECT_EQ(erreurFichier, "Not enough data in file");
}

TEST_F(ImportInstrument, PageAjouteeAuxDeuxPremieresVariables)
{
    ASSERT_TRUE(Importe(Memoire(130)));
    ASSERT_TRUE(Importe(Memoire(140), false));
    EXPECT_EQ(Noms(), (QStringList{"t", "CH1"}));
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(tabPages[2]->nmes(), 140);

    // Into quantities of other units the values are converted (1.25 V are 1250 mV, row 7 at
    // 0.07 ms); a unit that does not convert leaves the document, and the user is told.
    Grandeur("t").AffecteNomUnite(QStringLiteral("ms"));
    Grandeur("CH1").AffecteNomUnite(QStringLiteral("mV"));
    ASSERT_TRUE(Importe(Memoire(150), false));
    ASSERT_EQ(NbrePages, 3);
    EXPECT_DOUBLE_EQ(Valeurs("t", 3)[7], 0.07);
    EXPECT_DOUBLE_EQ(Valeurs("CH1", 3)[7], 1250);
    Grandeur("CH1").AffecteNomUnite(QStringLiteral("K"));
    // Emptied so that the list compared below holds the next import's message alone. The same text
    // was accepted just before, so the unit K is what causes the refusal.
    utilisateur.erreurs.clear();
    EXPECT_FALSE(Importe(Memoire(150), false));
    EXPECT_EQ(NbrePages, 3);
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"The added V is in V, which does not convert to the unit of CH1 (K): nothing is added."});
}

} // namespace
