// The LaTeX export of the graphs from the main frame, compiled by pdflatex: a graph with a
// right-hand axis and its annotations, a polar graph, and the spectrum and statistics windows
// of a document just opened.
#include "rapport_essai.h"

#include "../analysis/fenetre_fourier.h"
#include "analysis/graphfft.h"
#include "analysis/statisti.h"
#include "analysis/statopt.h"
#include "graph/dessin.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/curseurmodele.h"
#include "io/formdde.h"
#include "io/latexdlg.h"
#include "io/tw3_ecriture.h"
#include "reglages/tavmain_etat.h"

#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace {

class LatexGraphesCadre : public RapportCadre {
protected:
    void SetUp() override
    {
        RapportCadre::SetUp();
        tex = dossier.filePath(QStringLiteral("report.tex"));
    }
    void TearDown() override
    {
        EnregistreBlocFenetre(blocStatistique, {});
        RapportCadre::TearDown();
    }
    // File/Export Latex with the boxes `coches` ticked, saved as report.tex; its text.
    QString Exporte(std::initializer_list<const char*> coches = {})
    {
        return ExporteLatexVers(tex, [coches](TLatexDlg* d) {
            for (const char* nom : coches)
                Dans<QCheckBox>(d, nom)->setChecked(true);
        });
    }
    // pdflatex compiles the file without an error.
    void Compile() const
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdflatex")).isEmpty())
            GTEST_SKIP() << "pdflatex is not installed";
        Outil(QStringLiteral("pdflatex"),
              {QStringLiteral("-interaction=nonstopmode"), QStringLiteral("-halt-on-error"), tex},
              dossier.path());
        EXPECT_TRUE(QFile::exists(dossier.filePath(QStringLiteral("report.pdf"))));
    }
    // The lines of the text that hold that piece.
    static QStringList LignesAvec(const QString& texte, const QString& morceau)
    {
        QStringList lignes;
        for (const QString& l : texte.split(u'\n'))
            if (l.contains(morceau))
                lignes << l;
        return lignes;
    }
    // The axis environments of the text, in order.
    static QStringList Blocs(const QString& texte)
    {
        QStringList blocs;
        qsizetype debut = texte.indexOf(QStringLiteral("axis}["));
        while (debut >= 0) {
            const qsizetype fin = texte.indexOf(QStringLiteral("axis}"), debut + 6);
            blocs << texte.mid(debut, fin - debut);
            debut = texte.indexOf(QStringLiteral("axis}["), fin);
        }
        return blocs;
    }

    QString tex;
};

TEST_F(LatexGraphesCadre, ARightAxisWritesEachAnnotationOnceWhereItWasDrawn)
{
    Ouvre();
    Active(FgrapheVariab);
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    // t joins x as an ordinate on the right-hand axis, through its quick button.
    auto* boutonT = Dans<QToolButton>(FgrapheVariab, "ToolButton1");
    ASSERT_EQ(boutonT->text(), QStringLiteral("t"));
    QTest::mouseClick(boutonT, Qt::RightButton);
    ASSERT_EQ(G.coordonnee[2].iMondeC, 2);
    QTRY_VERIFY(G.grapheOK && G.courbes.Count() == 2 && G.modif.vide());
    // A tangent at t = 5 on x, a note on x's axis, a line on t's axis.
    auto tangente = std::make_unique<Tequivalence>(5, 16, 5, 16, 5, 16, 3, &G);
    tangente->ligneRappel = lrTangente;
    tangente->mondepH = mondeY;
    G.Equivalences[1].Add(std::move(tangente));
    auto note = std::make_unique<Tdessin>(&G);
    note->Texte = {QStringLiteral("the note")};
    note->x1 = note->x2 = 2;
    note->y1 = note->y2 = 40;
    G.Dessins.Add(std::move(note));
    LigneGraphe(1, 2, 3, 4, 2);

    const QString texte = Exporte();
    const QStringList blocs = Blocs(texte);
    ASSERT_EQ(blocs.size(), 2) << texte.toStdString();
    ASSERT_EQ(G.monde[1].Fexposant, 1);
    ASSERT_EQ(G.monde[2].Fexposant, 1);
    // Each once, in the block of its own axis, at the values it was drawn at.
    struct Cas {
        const char* morceau;
        int bloc;
    };
    const Cas cas[] = {{"(axis cs:5,16) node[above right]", 0},
                       {"(axis cs:2,40) node[align=center] {the note}", 0},
                       {"(axis cs:1,2) -- (axis cs:3,4);", 1}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.morceau);
        const QString morceau = QString::fromLatin1(c.morceau);
        EXPECT_EQ(LignesAvec(texte, morceau).size(), 1) << texte.toStdString();
        EXPECT_TRUE(blocs[c.bloc].contains(morceau)) << texte.toStdString();
    }
    // The tangent's line itself, once.
    EXPECT_EQ(LignesAvec(texte, QStringLiteral(",thick] (axis cs:")).size(), 1) << texte.toStdString();
    Compile();
}

// x = 3·t² over t = 1..100 s on logarithmic axes chosen with the Coord. button, a tangent at
// t = 10 s: the picture draws it where the screen does, along the straight line the power law
// makes on these axes, and compiles.
TEST_F(LatexGraphesCadre, ATangentOnLogarithmicAxesIsExportedWhereTheScreenDrawsIt)
{
    OuvreDocument(QStringLiteral("puissance.tw3"), [] {
        for (auto [nom, unite] : {std::pair{"t", "s"}, {"x", "m"}}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), Variable);
            AjouteGrandeur(g);
        }
        MajListesGrandeurs();
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(100);
        for (int i = 0; i < 100; ++i) {
            tabPages[1]->ValeurVar[0][i] = i + 1;
            tabPages[1]->ValeurVar[1][i] = 3.0 * (i + 1) * (i + 1);
        }
        NbrePages = 1;
        pageCourante = 1;
        return true;
    });
    Active(FgrapheVariab);
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    QuandModal<QDialog>([](QDialog* d) {
        for (const char* nom : {"GraduationX", "GraduationY"}) {
            auto* liste = Dans<QComboBox>(d, nom);
            liste->setCurrentIndex(liste->findText(QStringLiteral("log.")));
            Q_EMIT liste->activated(liste->currentIndex());
        }
        Dans<QPushButton>(d, "OKBtn")->click();
    });
    Dans<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
    QTRY_VERIFY(G.monde[mondeX].Graduation == gLog && G.monde[mondeY].Graduation == gLog && G.modif.vide());
    auto tangente = std::make_unique<Tequivalence>(10, 300, 10, 300, 10, 300, 60, &G);
    tangente->ligneRappel = lrTangente;
    tangente->mondepH = mondeY;
    G.Equivalences[1].Add(std::move(tangente));
    FgrapheVariab->RepaintGraphe(1);
    QTRY_VERIFY(G.modif.vide());

    const QString texte = Exporte();
    EXPECT_EQ(LignesAvec(texte, QStringLiteral("\\begin{loglogaxis}")).size(), 1) << texte.toStdString();
    const QStringList lignes = LignesAvec(texte, QStringLiteral(",thick] (axis cs:"));
    ASSERT_EQ(lignes.size(), 1) << texte.toStdString();
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\(axis cs:([^,]+),([^)]+)\\) -- \\(axis cs:([^,]+),([^)]+)\\);$"))
            .match(lignes[0]);
    ASSERT_TRUE(m.hasMatch()) << lignes[0].toStdString();
    for (int k : {1, 3}) {
        const double t = m.captured(k).toDouble();
        const double x = m.captured(k + 1).toDouble();
        // Over a good part of a decade around 10 s, on the line of the data.
        EXPECT_TRUE(k == 1 ? t < 8 : t > 12) << lignes[0].toStdString();
        EXPECT_NEAR(x, 3 * t * t, 2e-3 * x) << lignes[0].toStdString();
    }
    // The slope is written beside the point of contact in the units of the axes: the power 2.
    const QStringList pente = LignesAvec(texte, QStringLiteral("\\draw (axis cs:10,300) node[above"));
    ASSERT_EQ(pente.size(), 1) << texte.toStdString();
    EXPECT_TRUE(pente[0].contains(QStringLiteral("dlog(x)/dlog(t)")) &&
                pente[0].contains(QStringLiteral("{2.00}")))
        << pente[0].toStdString();
    Compile();
}

// t kept in seconds and shown as a duration, a constant T shown the same way: the report writes
// T as the screen shows it, and the graph's time axis with the screen's hour labels under the
// screen's title, not the seconds the values are kept in.
TEST_F(LatexGraphesCadre, DurationsAreWrittenAsTheScreenShowsThem)
{
    OuvreDocument(QStringLiteral("durees.tw3"), [] {
        for (auto [nom, unite, genre] :
             {std::tuple{"t", "s", Variable}, {"x", "m", Variable}, {"T", "s", Constante}}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), genre);
            g->FormatU = g->nom == QStringLiteral("x") ? fDefaut : fLongueDuree;
            AjouteGrandeur(g);
        }
        MajListesGrandeurs();
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(10);
        for (int i = 0; i < 10; ++i) {
            tabPages[1]->ValeurVar[0][i] = 3725 * i;
            tabPages[1]->ValeurVar[1][i] = 3 * i + 1;
        }
        tabPages[1]->ValeurConst[2] = 93900;
        NbrePages = 1;
        pageCourante = 1;
        return true;
    });
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    const Tmonde& temps = G.monde[mondeX];
    ASSERT_EQ(temps.formatDuree, QStringLiteral("dd'd 'HH"));
    // What the screen shows: the constant, the labels of the time axis and its title.
    const QString constante = tabGrandeurs[2]->formatNomEtUnite(93900, false);
    ASSERT_EQ(constante, QStringLiteral("T=1d 02:05"));
    QStringList labels;
    for (double v = temps.pointDebut; v <= temps.maxi; v += temps.deltaAxe)
        if (v >= temps.mini)
            labels << temps.FormatMonde(v);
    ASSERT_GE(labels.size(), 4);
    ASSERT_EQ(labels[1], QStringLiteral("1h0"));

    const QString texte = Exporte({"TableauVariabCB"});
    EXPECT_EQ(LignesAvec(texte, QStringLiteral("$T=\\text{1d 02:05}$")).size(), 1) << texte.toStdString();
    EXPECT_EQ(LignesAvec(texte, QStringLiteral(",xtick={0,3600,")).size(), 1) << texte.toStdString();
    Compile();
    const QString pdf = Outil(QStringLiteral("pdftotext"),
                              {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                               dossier.filePath(QStringLiteral("report.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(pdf.contains(QStringLiteral("T = 1d 02:05"))) << pdf.toStdString();
    QStringList mots = pdf.simplified().split(u' ');
    for (const QString& label : labels) {
        EXPECT_TRUE(mots.contains(label)) << label.toStdString() << "\n" << pdf.toStdString();
    }
    // No label of seconds, no power of ten taken out of them.
    EXPECT_FALSE(mots.contains(QStringLiteral("3600"))) << pdf.toStdString();
    EXPECT_FALSE(pdf.contains(QStringLiteral("·10"))) << pdf.toStdString();
}

// Three days of readings every eight hours, kept as day counts near 46000: the picture keeps the
// points at their dates, graduates its axis at the screen's ticks with the screen's labels, and
// compiles.
TEST_F(LatexGraphesCadre, DatesKeepTheirPlacesInThePicture)
{
    OuvreDocument(QStringLiteral("dates.tw3"), [] {
        for (auto [nom, unite] : {std::pair{"t", ""}, {"x", "m"}}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), Variable);
            AjouteGrandeur(g);
        }
        tabGrandeurs[0]->FormatU = fDateTime;
        MajListesGrandeurs();
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->EcritNmes(10);
        for (int i = 0; i < 10; ++i) {
            tabPages[1]->ValeurVar[0][i] = 46000 + i / 3.0;
            tabPages[1]->ValeurVar[1][i] = 3 * i + 1;
        }
        NbrePages = 1;
        pageCourante = 1;
        return true;
    });
    const Tmonde& temps = FgrapheVariab->Graphes[1]->monde[mondeX];
    ASSERT_FALSE(temps.formatDuree.isEmpty());
    QStringList labels;
    for (double v = temps.pointDebut; v <= temps.maxi; v += temps.deltaAxe)
        if (v >= temps.mini)
            labels << temps.FormatMonde(v);
    ASSERT_GE(labels.size(), 3);

    const QString texte = Exporte();
    EXPECT_EQ(LignesAvec(texte, QStringLiteral("ticklabels={{") + TexteBrutVersLatex(labels[0])).size(), 1)
        << texte.toStdString();
    QFile donnees(dossier.filePath(QStringLiteral("report10.txt")));
    ASSERT_TRUE(donnees.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromLatin1(donnees.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 10);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        // To a hundredth of a graduation step: less than a point of the picture.
        EXPECT_NEAR(lignes[i].split(u'\t').value(0).toDouble(), 46000 + i / 3.0, temps.deltaAxe / 100)
            << lignes[i].toStdString();
    }
    Compile();
    const QStringList mots = Outil(QStringLiteral("pdftotext"),
                                   {QStringLiteral("-layout"), dossier.filePath(QStringLiteral("report.pdf")),
                                    QStringLiteral("-")})
                                 .simplified()
                                 .split(u' ');
    for (const QString& label : labels) {
        for (const QString& mot : label.split(u' ')) {
            EXPECT_TRUE(mots.contains(mot)) << mot.toStdString() << " of " << label.toStdString();
        }
    }
}

TEST_F(LatexGraphesCadre, APolarGraphWritesThePointsOfThePlaneAndCompiles)
{
    // An ephemeris listing opened as a file: the longitude and the distance, drawn as a polar
    // graph.
    VueProgrammeEssai vue;
    angleEnDegre = true;
    QByteArray listing =
        "Éphémérides du Corps du système solaire\nCorps : Mars\n"
        "Système de coordonnées : héliocentrique, Sphériques, Astrométrique\n"
        "Époque J2000\nColonnes :\n1 : Date\n2 : λ (deg)\n3 : β (deg)\n4 : Distance (au)\n$$SOE\n";
    for (int i = 0; i < 36; ++i)
        listing += QStringLiteral("2024-03-%1T00:00:00.000 %2 1.25 %3\n")
                       .arg(i / 2 + 1, 2, 10, QLatin1Char('0'))
                       .arg(10 * i)
                       .arg(1 + 0.02 * i)
                       .toUtf8();
    listing += "$$EOE\n";
    const QString nom = dossier.filePath(QStringLiteral("mars.txt"));
    {
        QFile f(nom);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(listing);
    }
    CableEchange(*cadre);
    ASSERT_TRUE(cadre->LitFichier(nom, false, false));
    ASSERT_NE(FgrapheVariab, nullptr);
    QTRY_VERIFY(FgrapheVariab->Graphes[1]->grapheOK && FgrapheVariab->Graphes[1]->courbes.Count() > 0);
    Active(FgrapheVariab);
    TgrapheTav& G = *FgrapheVariab->Graphes[1];
    ASSERT_TRUE(G.OptionGraphe.contient(OgPolaire));
    // The axes dialog accepted as it stands: the angle and the distance have no common unit,
    // so the orthonormal box is hidden and its option dropped; the screen still draws the plane
    // at equal scale.
    bool dialogue = false;
    QuandModal<TFcoordonneesPhys>([&dialogue](TFcoordonneesPhys* d) {
        dialogue = true;
        Dans<QPushButton>(d, "OKBtn")->click();
    });
    Dans<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
    ASSERT_TRUE(dialogue);
    QTRY_VERIFY(G.grapheOK && G.courbes.Count() > 0 && G.modif.vide());
    ASSERT_TRUE(G.OptionGraphe.contient(OgPolaire));
    ASSERT_FALSE(G.OptionGraphe.contient(OgOrthonorme));
    const QString texte = Exporte();
    // Axes through the centre at equal scale, the distance's title at the end of the horizontal
    // one as on the screen, no title for the angle.
    for (const char* option : {",axis x line=center,axis y line=center", ",axis equal=true",
                               ",xlabel={$r/\\si{\\astronomicalunit}$}"}) {
        SCOPED_TRACE(option);
        EXPECT_EQ(LignesAvec(texte, QString::fromLatin1(option)).size(), 1) << texte.toStdString();
    }
    EXPECT_TRUE(LignesAvec(texte, QStringLiteral("ylabel")).isEmpty()) << texte.toStdString();
    // The data file of the curve holds x = r·cos θ and y = r·sin θ.
    QFile donnees(dossier.filePath(QStringLiteral("report10.txt")));
    ASSERT_TRUE(donnees.open(QIODevice::ReadOnly));
    const QStringList lignes = QString::fromLatin1(donnees.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 36);
    for (int i : {0, 9, 20, 35}) {
        SCOPED_TRACE(i);
        const QStringList champs = lignes[i].split(u'\t');
        ASSERT_EQ(champs.size(), 2);
        const double r = 1 + 0.02 * i;
        const double teta = 10 * i * std::numbers::pi / 180;
        EXPECT_NEAR(champs[0].toDouble(), r * std::cos(teta), 2e-3 * r);
        EXPECT_NEAR(champs[1].toDouble(), r * std::sin(teta), 2e-3 * r);
    }
    Compile();
}

TEST_F(LatexGraphesCadre, TheSpectrumAndStatisticsWindowsOfADocumentJustOpenedAreExported)
{
    EnregistreFenetreFourier();
    EnregistreFenetreStatistique();
    // A sampled signal, its spectrum and statistics windows open, saved in a document.
    OuvreDocument(QStringLiteral("signal.tw3"), [] {
        DocumentSignal({"t", "y"}, 1024, {"s", "V"});
        return true;
    });
    cadre->UpdateMenuItems();
    Commande("FourierBtn")->trigger();
    ASSERT_NE(FGrapheFFT, nullptr);
    // Its quantity chosen by the user: the spectrum is the document's.
    FGrapheFFT->grandeursChoisies = true;
    Commande("StatistiqueBtn")->trigger();
    ASSERT_NE(Fstatistique, nullptr);
    Fstatistique->OptDlg->NomStat = QStringLiteral("y");
    // Chosen in its options: their OK makes the statistics the document's.
    statistiquesDuDocument = true;
    const QString nom = dossier.filePath(QStringLiteral("signal.tw3"));
    ASSERT_TRUE(EcritFichierTw3(nom));

    RouvreDansUnNouveauProgramme(nom);
    ASSERT_NE(FGrapheFFT, nullptr);
    ASSERT_NE(Fstatistique, nullptr);

    const QString texte = Exporte({"GrapheFourierCB", "GrapheStatCB"});
    EXPECT_EQ(texte.count(QStringLiteral("\\begin{tikzpicture}")), 3) << texte.toStdString();
    // The spectrum's abscissa is read in kilohertz.
    EXPECT_EQ(LignesAvec(texte, QStringLiteral("xlabel={$f/\\si{\\kilo Hz}$}")).size(), 1)
        << texte.toStdString();
    Compile();
}

// The parameter graph of a document of three pages, restored when it is opened and never shown,
// is exported with the points of the pages.
TEST_F(LatexGraphesCadre, AParameterGraphRestoredButNeverShownIsExported)
{
    EnregistreFenetreGrapheParam();
    OuvrePages(3, true);
    cadre->UpdateMenuItems();
    Commande("GrapheConstBtn")->trigger();
    ASSERT_NE(fgrapheParam, nullptr);
    const QString nom = dossier.filePath(QStringLiteral("series.tw3"));
    ASSERT_TRUE(EcritFichierTw3(nom));

    RouvreDansUnNouveauProgramme(nom);
    ASSERT_NE(fgrapheParam, nullptr);
    const QString texte = Exporte({"GrapheParamCB"});
    EXPECT_EQ(texte.count(QStringLiteral("\\begin{tikzpicture}")), 2) << texte.toStdString();
    QFile donnees(dossier.filePath(QStringLiteral("reportP0.txt")));
    ASSERT_TRUE(donnees.open(QIODevice::ReadOnly));
    EXPECT_EQ(donnees.readAll(), "10\t2.9\n20\t5.1\n30\t6.9\n");
    Compile();
}

// A fit of rows on a line to within a billionth shows its uncertainties as negligible ("± ?!"):
// the report writes the mark beside the number, pdflatex compiles it and the mark is read in
// the PDF.
TEST_F(LatexGraphesCadre, ANegligibleUncertaintyIsWrittenAsItsMarkAndCompiles)
{
    OuvreDocument(QStringLiteral("droite.tw3"), [] {
        for (const char* q : {"t", "x"}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromLatin1(q), QStringLiteral("s"), QString(), Variable);
            AjouteGrandeur(g);
        }
        MajListesGrandeurs();
        tabPages[1] = std::make_unique<Tpage>();
        tabPages[1]->Numero = 1;
        tabPages[1]->EcritNmes(10);
        for (int i = 0; i < 10; ++i) {
            tabPages[1]->ValeurVar[0][i] = i;
            tabPages[1]->ValeurVar[1][i] = 3 * i + 2 + (i % 2 == 0 ? 1e-9 : -1e-9);
        }
        NbrePages = 1;
        pageCourante = 1;
        return true;
    });
    Active(FgrapheVariab);
    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=a*t+b"));
    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);

    const QString texte = Exporte({"ModeleVariabCB"});
    EXPECT_TRUE(texte.contains(QStringLiteral("\\pm\\text{?!})"))) << texte.toStdString();
    EXPECT_FALSE(texte.contains(QStringLiteral("+- ?!"))) << texte.toStdString();
    Compile();
    const QString pdfTexte = Outil(QStringLiteral("pdftotext"),
                                   {dossier.filePath(QStringLiteral("report.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(pdfTexte.contains(QStringLiteral("?!"))) << pdfTexte.toStdString();
}

// The picture of the parameter graph draws the line of its own model, k = a·T + b with its
// fitted values, not the model of the variables graph.
TEST_F(LatexGraphesCadre, TheParameterGraphPictureDrawsItsOwnModel)
{
    OuvrePages(3, true);
    Active(FgrapheVariab);
    FgrapheVariab->AffichePanelModele(true);
    Dans<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(QStringLiteral("x=c*t+d"));
    Dans<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    GrapheParametresAjuste();
    double a = 0;
    double b = 0;
    for (int k = 1; k <= NbreParametres[ParamGlb]; ++k) {
        const Tgrandeur& p = *tabParametres[ParamGlb][k];
        (p.nom == QLatin1String("a") ? a : b) = p.valeurCourante;
    }
    ASSERT_NEAR(a, 0.2, 0.01);

    const QString texte = Exporte({"GrapheParamCB"});
    // The picture of the parameter graph comes after the variables graph's.
    const qsizetype debut = texte.indexOf(QStringLiteral("reportP0.txt"));
    ASSERT_GT(debut, 0) << texte.toStdString();
    const QStringList fonctions = LignesAvec(texte.mid(debut), QStringLiteral("\\addplot[domain="));
    ASSERT_EQ(fonctions.size(), 1) << texte.toStdString();
    // Each coefficient written as pgfmath reads it: "0.2" or "200*10^(-3)".
    const QString nombre = QStringLiteral("([-0-9.]+)(?:\\*10\\^\\((-?[0-9]+)\\))?");
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("\\]\\{") + nombre + QStringLiteral("\\*x\\+\\(?") + nombre +
                           QStringLiteral("\\)?\\};$"))
            .match(fonctions[0]);
    ASSERT_TRUE(m.hasMatch()) << fonctions[0].toStdString();
    const auto valeur = [&m](int i) {
        return m.captured(i).toDouble() *
               std::pow(10.0, m.captured(i + 1).isEmpty() ? 0 : m.captured(i + 1).toInt());
    };
    EXPECT_NEAR(valeur(1), a, 1e-2 * std::fabs(a));
    EXPECT_NEAR(valeur(3), b, 1e-2 * std::fabs(b));
    Compile();
}

// y: the 57 harmonics of 10 Hz, of amplitudes 1/h, sampled at 2048 Hz for 2 s; z: values
// around -0.164 without unit. Its spectrum window shows the time graph and five peak labels, its
// statistics window studies z, and a crosshair is read on the graph, the marker table never
// opened. Restored by the document and never shown, the windows are exported with every box
// ticked: the report compiles, shows the numbers the windows show, and the windows look
// afterwards as the screen makes them.
TEST_F(LatexGraphesCadre, WindowsRestoredButNeverShownAreExportedWholeAndLeftAsTheScreenMakesThem)
{
    EnregistreFenetreFourier();
    EnregistreFenetreStatistique();
    OuvreDocument(QStringLiteral("harmoniques.tw3"), [] {
        for (auto [nom, unite] : {std::pair{"t", "s"}, {"y", "V"}, {"z", ""}}) {
            auto g = std::make_unique<Tgrandeur>();
            g->init(QString::fromLatin1(nom), QString::fromLatin1(unite), QString(), Variable);
            AjouteGrandeur(g);
        }
        MajListesGrandeurs();
        tabPages[1] = std::make_unique<Tpage>();
        NbrePages = 1;
        pageCourante = 1;
        Tpage& p = *tabPages[1];
        constexpr int n = 4096;
        p.EcritNmes(n);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / 2048;
            double y = 0;
            for (int h = 1; h <= 57; ++h)
                y += std::sin(2 * std::numbers::pi * 10 * h * t) / h;
            p.ValeurVar[0][i] = t;
            p.ValeurVar[1][i] = y;
            p.ValeurVar[2][i] = -0.164 + 0.03 * std::sin(0.37 * static_cast<double>(i));
        }
        return true;
    });
    cadre->UpdateMenuItems();
    Commande("FourierBtn")->trigger();
    ASSERT_NE(FGrapheFFT, nullptr);
    Dans<QAction>(FGrapheFFT, "TempsBtn")->trigger();
    Dans<QSpinBox>(FGrapheFFT, "NbreHarmAffSpin")->setValue(5);
    // The peaks are labelled only with the harmonics shown (a setting of the program's own).
    afficheHarmoniques = true;
    Commande("StatistiqueBtn")->trigger();
    ASSERT_NE(Fstatistique, nullptr);
    Fstatistique->OptDlg->NomStat = QStringLiteral("z");
    // Chosen in its options: their OK makes the statistics the document's.
    statistiquesDuDocument = true;
    const QString nom = dossier.filePath(QStringLiteral("harmoniques.tw3"));
    ASSERT_TRUE(EcritFichierTw3(nom));

    RouvreDansUnNouveauProgramme(nom);
    ASSERT_NE(FGrapheFFT, nullptr);
    ASSERT_NE(Fstatistique, nullptr);
    ASSERT_TRUE(Dans<QAction>(FGrapheFFT, "TempsBtn")->isChecked());
    // The marker tool is the tangents' (as a program just started has it), for which the marker
    // table heads the slopes with the derivative of the curve: the document has none.
    ASSERT_EQ(ligneRappelCourante, lrEquivalence);
    auto repere = std::make_unique<Tequivalence>(0, 0, 0, 0, 0.25, 1.5, 0, FgrapheVariab->Graphes[1].get());
    repere->ligneRappel = lrReticule;
    repere->commentaire = QStringLiteral("peak_1 & 50 %");
    FgrapheVariab->Graphes[1]->Equivalences[1].Add(std::move(repere));
    const int grandeurs = NbreGrandeurs;

    const QString texte = Exporte({"TableauVariabCB", "TangenteCB", "TableauFourierCB", "TableauStatCB"});
    EXPECT_EQ(CurseurModeleDlg, nullptr);
    EXPECT_EQ(NbreGrandeurs, grandeurs);
    EXPECT_FALSE(modifDonnees);
    // The variables graph, the time graph, the spectrum and the histogram, drawn as bars.
    EXPECT_EQ(texte.count(QStringLiteral("\\begin{tikzpicture}")), 4) << texte.toStdString();
    EXPECT_TRUE(QFile::exists(dossier.filePath(QStringLiteral("reportT0.txt"))));
    EXPECT_EQ(LignesAvec(texte, QStringLiteral(",ybar interval,")).size(), 1) << texte.toStdString();

    // Shown now, the windows hold the texts of the screen, and the time graph is drawn.
    Active(FGrapheFFT);
    QWidget* boiteTemps = Dans<QWidget>(FGrapheFFT, "PaintBoxTemps");
    const QColor fond = FGrapheFFT->palette().color(QPalette::Window);
    QTRY_VERIFY([&] {
        const QImage image = boiteTemps->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != fond)
                    return true;
        return false;
    }());
    QStringList etiquettes;
    for (int i = 0; i < FGrapheFFT->GrapheFrequence->Dessins.Count(); ++i)
        etiquettes << FGrapheFFT->GrapheFrequence->Dessins[i]->Texte.join(u' ');
    EXPECT_EQ(etiquettes, (QStringList{"10 Hz", "20 Hz", "30 Hz", "40 Hz", "50 Hz"}));
    auto* valeurs = Dans<QTableWidget>(FGrapheFFT, "ValeursGrid");
    auto* caracteristiques = Dans<QTableWidget>(Fstatistique, "StatGrid");
    auto* classes = Dans<QTableWidget>(Fstatistique, "DistGrid");
    ASSERT_EQ(valeurs->rowCount(), 60);
    for (QTableWidget* grille :
         {Dans<QTableWidget>(FGrapheFFT, "CurseurGrid"), valeurs, caracteristiques, classes})
        for (int l = 0; l < grille->rowCount(); ++l)
            for (int c = 0; c < grille->columnCount(); ++c)
                if (const QTableWidgetItem* item = grille->item(l, c)) {
                    EXPECT_FALSE(item->text().contains(u'\\')) << item->text().toStdString();
                }

    // Every value of the tables stands in the printed report as the windows show it.
    Compile();
    const QString pdfTexte = Outil(QStringLiteral("pdftotext"),
                                   {dossier.filePath(QStringLiteral("report.pdf")), QStringLiteral("-")})
                                 .simplified();
    auto commeImprime = [](QString s) {
        const QString exposants = QStringLiteral("⁰¹²³⁴⁵⁶⁷⁸⁹");
        for (int k = 0; k < exposants.size(); ++k)
            s.replace(exposants[k], QChar(u'0' + k));
        // Negative numbers print with a minus sign.
        s.replace(QRegularExpression(QStringLiteral("(^|[^0-9A-Za-z])-(?=[0-9])")),
                  QStringLiteral("\\1\u2212"));
        return s.replace(u'⁻', u'\u2212').simplified();
    };
    QStringList cellules{QStringLiteral("peak_1 & 50 %"), QStringLiteral("Minimum"),
                         QStringLiteral("Maximum")};
    for (QTableWidget* grille : {valeurs, caracteristiques, classes})
        for (int l = 0; l < grille->rowCount(); ++l)
            for (int c = 0; c < grille->columnCount(); ++c)
                if (const QTableWidgetItem* item = grille->item(l, c);
                    item != nullptr && !item->text().isEmpty())
                    cellules << commeImprime(item->text());
    EXPECT_TRUE(cellules.contains(QStringLiteral("σ(m)")));
    EXPECT_TRUE(cellules.contains(QStringLiteral("0.5700")));
    for (const QString& cellule : cellules)
        EXPECT_TRUE(pdfTexte.contains(cellule)) << cellule.toStdString();
}

} // namespace
