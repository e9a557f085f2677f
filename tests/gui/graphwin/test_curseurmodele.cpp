// The marker table of the graph window: values typed and computed on the data curve or on the
// fitted models, the markers they make, the reset buttons, the line settings and the comments.
#include "../quand_modal.h"
#include "souris_essai.h"

#include "graph/equivalence.h"
#include "platform/boitecouleur.h"
#include "graphwin/curseurmodele.h"
#include "graphwin/graphvar_courbes.h"
#include "graphwin/savepositiondlg.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/inifile.h"
#include "util/tavutil_nombres.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

#include <cmath>

namespace {

class TableMarqueurs : public SourisEssai {
protected:
    void TearDown() override
    {
        delete CurseurModeleDlg;
        ligneRappelCourante = lrEquivalence;
        SourisEssai::TearDown();
    }
    TlisteEquivalence& Marqueurs() const { return G1().Equivalences[1]; }
    void Redessine(TmodifGraphe m = gmXY)
    {
        G1().modif.fixe(m, true);
        fenetre->RepaintGraphe(1);
        QTRY_VERIFY(G1().modif.vide());
    }
    // The data curve drawn as a line under the fit crosshairs, which keep the pixels of its
    // path, and the table open in the mode "values".
    void OuvreTable()
    {
        Enfant<QAction>(QStringLiteral("CurReticuleDataNewItem"))->trigger();
        for (int k = 0; k < G1().courbes.Count(); ++k)
            G1().courbes[k]->trace.fixe(trLigne, true);
        Redessine(gmOptions);
        ASSERT_GT(G1().courbes[0]->finE, 0);
        fenetre->AfficheCurseurModele();
        ASSERT_NE(CurseurModeleDlg, nullptr);
    }
    template <typename W> W* C(const char* nom) const
    {
        W* controle = CurseurModeleDlg->findChild<W*>(QString::fromLatin1(nom));
        EXPECT_NE(controle, nullptr) << nom;
        return controle;
    }
    QTableWidget& T() const { return *C<QTableWidget>("Tableau"); }
    QString Cellule(int c, int r) const { return T().item(r, c) != nullptr ? T().item(r, c)->text() : QString(); }
    // Types the text in the cell through its editor and presses Enter.
    void Tape(int c, int r, const QString& texte)
    {
        T().setCurrentCell(r, c);
        T().editItem(T().item(r, c));
        // The editor of a previous entry is hidden until it goes.
        QLineEdit* editeur = nullptr;
        for (QLineEdit* e : T().viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                editeur = e;
        ASSERT_NE(editeur, nullptr);
        QTest::keyClick(editeur, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editeur, texte);
        QTest::keyClick(editeur, Qt::Key_Return);
    }
    void AjouteMarqueur(TligneRappel genre, double ve, double phe)
    {
        auto e = std::make_unique<Tequivalence>(0, 0, 0, 0, ve, phe, 1, &G1());
        e->ligneRappel = genre;
        Marqueurs().Add(std::move(e));
    }
};

// Two pages of the same straight line.
class TableMarqueursPages : public TableMarqueurs {
protected:
    void Document() override
    {
        Pages(2, 20);
        Droite(*tabPages[1], 3, 1);
        Droite(*tabPages[2], 3, 1);
    }
};

TEST(SaisieMarqueur, CommasBetweenDigitsAreDecimalPointsAndBadTextIsNaN)
{
    InitialisationCompile();
    RazDocument();
    const struct {
        const char* texte;
        double valeur;
    } cas[] = {{"2,5", 2.5}, {"1+1,5", 2.5}, {"3*2", 6}, {"2, 5", NAN}, {"a,5", NAN}, {"", NAN}, {"2*(", NAN}};
    for (const auto& c : cas) {
        const double v = EvalueSaisie(QString::fromUtf8(c.texte));
        if (std::isnan(c.valeur))
            EXPECT_TRUE(std::isnan(v)) << c.texte;
        else
            EXPECT_DOUBLE_EQ(v, c.valeur) << c.texte;
    }
    RazDocument();
}

TEST_F(TableMarqueurs, AnAbscissaTypedAfterTheLastMarkerMakesAMarkerOnTheDataCurveAndAFreshRow)
{
    OuvreTable();
    EXPECT_EQ(CurseurModeleDlg->windowTitle(), QStringLiteral("Values of crosshairs"));
    EXPECT_EQ(Cellule(0, 0), QStringLiteral("t"));
    const int lignes = T().rowCount();
    ASSERT_EQ(lignes, 3);
    Tape(0, 2, QStringLiteral("2,1"));
    ASSERT_EQ(Marqueurs().Count(), 1);
    const Tequivalence& e = *Marqueurs()[0];
    EXPECT_EQ(e.ligneRappel, lrXdeY);
    EXPECT_DOUBLE_EQ(e.ve, 2.1);
    // The ordinate of the drawn line at that abscissa, read at pixel resolution.
    EXPECT_NEAR(e.phe, 7.1 + 0.1 * 2.8, 0.3);
    EXPECT_EQ(T().rowCount(), lignes + 1);
    EXPECT_EQ(T().currentRow(), 3);
    EXPECT_TRUE(Cellule(0, 3).isEmpty());

    // An ordinate typed over the marker's row moves it.
    Tape(1, 2, QStringLiteral("16,1"));
    ASSERT_EQ(Marqueurs().Count(), 1);
    EXPECT_NEAR(Marqueurs()[0]->ve, 5, 0.1);
    EXPECT_DOUBLE_EQ(Marqueurs()[0]->phe, 16.1);
    EXPECT_EQ(Cellule(0, 2), FormatReelPrecision(Marqueurs()[0]->ve));
}

TEST_F(TableMarqueurs, TypingOverAMarkerRowMovesItAndMakesItAComputedValue)
{
    AjouteMarqueur(lrReticule, 1, 4);
    OuvreTable();
    ASSERT_EQ(T().rowCount(), 4);
    Tape(0, 2, QStringLiteral("4"));
    ASSERT_EQ(Marqueurs().Count(), 1);
    EXPECT_EQ(Marqueurs()[0]->ligneRappel, lrXdeY);
    EXPECT_DOUBLE_EQ(Marqueurs()[0]->ve, 4);
    EXPECT_NEAR(Marqueurs()[0]->phe, 13.1, 0.2);
    EXPECT_EQ(T().rowCount(), 4);
}

TEST_F(TableMarqueurs, EnterDoesNothingInTheCommentColumnNorInTheModesThatDoNotCompute)
{
    OuvreTable();
    Tape(2, 2, QStringLiteral("4"));
    EXPECT_EQ(Marqueurs().Count(), 0);
    for (TligneRappel mode : {lrTangente, lrReticule, lrEquivalenceManuelle, lrX, lrY, lrPente}) {
        ligneRappelCourante = mode;
        Tape(0, 2, QStringLiteral("4"));
        EXPECT_EQ(Marqueurs().Count(), 0) << int(mode);
    }
}

TEST_F(TableMarqueurs, BadEntriesAndValuesFarFromTheCurveMakeNoMarker)
{
    OuvreTable();
    // Text that does not compile: no marker, whichever coordinate.
    Tape(0, 2, QStringLiteral("zz+"));
    Tape(1, 2, QStringLiteral("zz+"));
    EXPECT_EQ(Marqueurs().Count(), 0);
    EXPECT_EQ(Cellule(0, 2), QStringLiteral("zz+"));
    // No drawn point within reach: the coordinate is unknown, no marker is made.
    Tape(0, 2, QStringLiteral("1000"));
    EXPECT_EQ(Cellule(1, 2), QStringLiteral("?"));
    Tape(1, 2, QStringLiteral("-500"));
    EXPECT_EQ(Cellule(0, 2), QStringLiteral("?"));
    EXPECT_EQ(Marqueurs().Count(), 0);
    // A curve not drawn yet has no point to read.
    G1().courbes[0]->finE = 0;
    Tape(1, 2, QStringLiteral("4"));
    EXPECT_EQ(Cellule(0, 2), QStringLiteral("?"));
    EXPECT_EQ(Marqueurs().Count(), 0);
}

TEST_F(TableMarqueurs, OnAFittedModelTheValuesComeFromTheModel)
{
    OuvreTable();
    CurseurModeleDlg->hide();
    FenetreModele::Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    fenetre->EffectueAjustement(true);
    ASSERT_TRUE(Page().ModeleCalcule);
    Redessine(gmModele);
    ASSERT_GE(indexCourbeModele, 0);
    const double a = Valeur(Param(QStringLiteral("a")));
    const double b = Valeur(Param(QStringLiteral("b")));
    fenetre->AfficheCurseurModele();
    EXPECT_EQ(CurseurModeleDlg->windowTitle(), QStringLiteral("Fitted values"));
    Tape(0, 2, QStringLiteral("4,5"));
    ASSERT_EQ(Marqueurs().Count(), 1);
    EXPECT_NEAR(Marqueurs()[0]->phe, a * 4.5 + b, 1e-9);
    // An ordinate is found between the two nearest points of the model curve.
    Tape(1, 3, QStringLiteral("10"));
    ASSERT_EQ(Marqueurs().Count(), 2);
    EXPECT_NEAR(Marqueurs()[1]->ve, (10 - b) / a, 0.05);
}

// An ordinate is read between the two points of the model curve that hold it: the chord beyond
// the nearest point missed a curved stretch, and a flat one gave an endless abscissa.
TEST_F(TableMarqueurs, AnOrdinateOnAModelCurveIsReadBetweenThePointsThatHoldIt)
{
    // x = t² / 3 on the page, fitted by x = a·t², then x = a·min(t, 10) on a ramp with a plateau.
    struct Cas {
        const char* modele;
        const char* ordonnee;
        double abscisse; // NaN: the curve never reaches that ordinate
        double ecart;
    };
    const Cas cas[] = {
        {"x=a*t^2", "1", std::sqrt(3.0), 0.004},
        {"x=a*t^2", "100", std::sqrt(300.0), 0.004},
        {"x=a*if(t<10,t,10)", "4.5", 4.5, 1e-9},
        // The plateau is reached at its start, within the curve's sampling step.
        {"x=a*if(t<10,t,10)", "10", 10, 0.1},
        {"x=a*if(t<10,t,10)", "10.5", NAN, 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.modele + std::string(" at ") + c.ordonnee);
        Tpage& page = Page();
        const bool parabole = QString::fromLatin1(c.modele).contains('^');
        for (int i = 0; i < page.nmes(); ++i)
            page.ValeurVar[x->indexG][i] = parabole ? i * i / 3.0 : std::min(i, 10);
        Marqueurs().Clear();
        FenetreModele::Ouvre();
        Texte(QString::fromLatin1(c.modele));
        fenetre->EffectueAjustement(true);
        ASSERT_TRUE(Page().ModeleCalcule);
        Redessine(gmModele);
        ASSERT_GE(indexCourbeModele, 0);
        fenetre->AfficheCurseurModele();
        Tape(1, 2, QString::fromLatin1(c.ordonnee));
        if (std::isnan(c.abscisse)) {
            EXPECT_EQ(Marqueurs().Count(), 0);
            continue;
        }
        ASSERT_EQ(Marqueurs().Count(), 1);
        EXPECT_NEAR(Marqueurs()[0]->ve, c.abscisse, c.ecart);
        EXPECT_DOUBLE_EQ(Marqueurs()[0]->phe, QString::fromLatin1(c.ordonnee).toDouble());
        // An abscissa that does not read leaves the row as it stands.
        const QString ordonnee = Cellule(1, 2);
        Tape(0, 2, QStringLiteral("zz+"));
        EXPECT_EQ(Cellule(1, 2), ordonnee);
        EXPECT_EQ(Marqueurs().Count(), 1);
    }
}

TEST_F(TableMarqueurs, AnAbscissaInTheSecondModelsRangeIsComputedWithModelTwo)
{
    // Two lines on the two halves of the page.
    Tpage& page = Page();
    for (int i = 0; i < page.nmes(); ++i)
        page.ValeurVar[x->indexG][i] = i < 10 ? 2.0 * i : 30.0 - i;
    FenetreModele::Ouvre();
    Texte(QStringLiteral("x=a*t+b\nx=c*t+d"));
    fenetre->CompileModeles();
    page.Debut[1] = 0;
    page.Fin[1] = 9;
    page.Debut[2] = 10;
    page.Fin[2] = 19;
    fenetre->EffectueAjustement(true);
    ASSERT_TRUE(page.ModeleCalcule);
    ASSERT_EQ(NbreModeles, 2);
    Redessine(gmModele);
    fenetre->AfficheCurseurModele();
    Tape(0, 2, QStringLiteral("15"));
    ASSERT_EQ(Marqueurs().Count(), 1);
    EXPECT_NEAR(Marqueurs()[0]->phe, 15, 1e-6);
    ASSERT_GE(indexCourbeModele, 0);
    EXPECT_EQ(G1().courbes[indexCourbeModele]->IndexModele, 2);
    Tape(0, 3, QStringLiteral("4"));
    EXPECT_NEAR(Marqueurs()[1]->phe, 8, 1e-6);
    EXPECT_EQ(G1().courbes[indexCourbeModele]->IndexModele, 1);
}

TEST_F(TableMarqueurs, EachResetButtonKeepsTheOtherGroupOfMarkers)
{
    AjouteMarqueur(lrEquivalence, 1, 1);
    AjouteMarqueur(lrXdeY, 2, 2);
    AjouteMarqueur(lrTangente, 3, 3);
    AjouteMarqueur(lrReticule, 4, 4);
    AjouteMarqueur(lrEquivalenceManuelle, 5, 5);
    AjouteMarqueur(lrPente, 6, 6);
    OuvreTable();
    C<QPushButton>("RaztangenteBtn")->click();
    ASSERT_EQ(Marqueurs().Count(), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Marqueurs()[k]->ve, 2.0 * (k + 1)) << k;
    EXPECT_EQ(T().rowCount(), 6);

    Marqueurs().Clear();
    AjouteMarqueur(lrEquivalence, 1, 1);
    AjouteMarqueur(lrX, 2, 2);
    AjouteMarqueur(lrTangente, 3, 3);
    AjouteMarqueur(lrY, 4, 4);
    C<QPushButton>("RazBtn")->click();
    ASSERT_EQ(Marqueurs().Count(), 2);
    EXPECT_EQ(Marqueurs()[0]->ligneRappel, lrEquivalence);
    EXPECT_EQ(Marqueurs()[1]->ligneRappel, lrTangente);
}

TEST_F(TableMarqueurs, TheLineSettingsFollowTheModeAndCloseWritesThemToTheSettingsFile)
{
    styleTangente = psDot;
    styleReticule = psDash;
    OuvreTable();
    EXPECT_EQ(C<QComboBox>("LigneCombo")->currentIndex(), int(psDash));
    CurseurModeleDlg->hide();
    ligneRappelCourante = lrEquivalenceManuelle;
    CurseurModeleDlg->show();
    EXPECT_EQ(CurseurModeleDlg->windowTitle(), QStringLiteral("Equivalence"));
    EXPECT_EQ(C<QComboBox>("LigneCombo")->currentIndex(), int(psDot));
    C<QComboBox>("LigneCombo")->setCurrentIndex(psDashDot);
    Q_EMIT C<QComboBox>("LigneCombo")->activated(psDashDot);
    EXPECT_EQ(styleTangente, psDashDot);
    EXPECT_EQ(styleReticule, psDash);
    C<BoiteCouleur>("ColorBox1")->setCouleur(clRed);
    Q_EMIT C<BoiteCouleur>("ColorBox1")->couleurChoisie(clRed);
    EXPECT_EQ(couleurTangente, clRed);

    QTemporaryDir dossier;
    const QString ancien = fichierIni;
    fichierIni = dossier.filePath(QStringLiteral("tav.ini"));
    C<QPushButton>("FermeBtn")->click();
    EXPECT_FALSE(CurseurModeleDlg->isVisible());
    const TfichierIni ini(fichierIni);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PenStyle"), QStringLiteral("Tangente"), -1), int(psDashDot));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Color"), QStringLiteral("Tangente"), -1), int(clRed));
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("PenStyle"), QStringLiteral("Reticule"), -1), int(psDash));
    // A settings file that cannot be written is passed over.
    fichierIni = dossier.filePath(QStringLiteral("absent/tav.ini"));
    CurseurModeleDlg->show();
    C<QPushButton>("FermeBtn")->click();
    EXPECT_FALSE(QFile::exists(fichierIni));
    fichierIni = ancien;
}

TEST_F(TableMarqueurs, EscapeClosesLikeTheCloseButtonAndTheGraphShortcutsWorkFromTheTable)
{
    OuvreTable();
    const bool ouvert = fenetre->PanelModeleOuvert();
    QTest::keyClick(&T(), Qt::Key_F9);
    EXPECT_NE(fenetre->PanelModeleOuvert(), ouvert);

    QTemporaryDir dossier;
    const QString ancien = fichierIni;
    fichierIni = dossier.filePath(QStringLiteral("tav.ini"));
    QTest::keyClick(CurseurModeleDlg, Qt::Key_Escape);
    EXPECT_FALSE(CurseurModeleDlg->isVisible());
    EXPECT_TRUE(QFile::exists(fichierIni));
    fichierIni = ancien;
}

// A value typed in the table, then F10 there: the Save position box comes up above every window
// of the program, none of which is kept above all others.
TEST_F(TableMarqueurs, SavePositionFromTheTableIsNeverUnderIt)
{
    OuvreTable();
    Tape(0, 2, QStringLiteral("0,5"));
    ASSERT_EQ(Marqueurs().Count(), 1);
    QStringList dessus;
    bool ouverte = false;
    QuandModal<TSavePositionDlg>([&](TSavePositionDlg* d) {
        ouverte = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != d && w->isVisible() && w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
                dessus << w->windowTitle();
        d->reject();
    });
    QTest::keyClick(&T(), Qt::Key_F10);
    EXPECT_TRUE(ouverte);
    EXPECT_TRUE(dessus.isEmpty()) << dessus.join(", ").toStdString();
}

// Copy gives the rows of the table as the other copies give a table: tab-separated text and the
// same rows as rich text.
TEST_F(TableMarqueurs, CopyGivesTheTableAsTextAndAsRichText)
{
    OuvreTable();
    Tape(0, 2, QStringLiteral("2,1"));
    const QString valeur = Cellule(1, 2);
    ASSERT_FALSE(valeur.isEmpty());
    C<QPushButton>("CopyBtn")->click();
    const QMimeData* donnees = QApplication::clipboard()->mimeData();
    ASSERT_NE(donnees, nullptr);
    const QStringList lignes = donnees->text().split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lignes.size(), 3) << donnees->text().toStdString();
    EXPECT_TRUE(lignes[0].startsWith(QStringLiteral("t\tx\t")));
    EXPECT_TRUE(lignes[2].startsWith(Cellule(0, 2) + u'\t' + valeur + u'\t'));
    ASSERT_TRUE(donnees->hasFormat(QStringLiteral("text/rtf")));
    const QByteArray rtf = donnees->data(QStringLiteral("text/rtf"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains(("t\\tab x\\tab ")));
    EXPECT_TRUE(rtf.contains(valeur.toLatin1())) << rtf.toStdString();
}

TEST_F(TableMarqueurs, ACommentIsKeptForAReadValueAndLostForATangent)
{
    AjouteMarqueur(lrReticule, 1, 4);
    AjouteMarqueur(lrTangente, 2, 7);
    OuvreTable();
    T().item(2, 2)->setText(QStringLiteral("first"));
    T().item(3, 2)->setText(QStringLiteral("second"));
    CurseurModeleDlg->close();
    EXPECT_EQ(Marqueurs()[0]->commentaire, QStringLiteral("first"));
    EXPECT_TRUE(Marqueurs()[1]->commentaire.isEmpty());

    // The tangent typed over becomes a read value: its slope does not become its comment.
    CurseurModeleDlg->show();
    ASSERT_FALSE(Cellule(2, 3).isEmpty());
    Tape(0, 3, QStringLiteral("4"));
    ASSERT_EQ(Marqueurs()[1]->ligneRappel, lrXdeY);
    EXPECT_TRUE(Cellule(2, 3).isEmpty());
    CurseurModeleDlg->close();
    EXPECT_TRUE(Marqueurs()[1]->commentaire.isEmpty());
}

// Save keeps the markers and their comments: each change the table makes to them is one Exit
// asks about, and an entry that changes nothing is not.
TEST_F(TableMarqueurs, EveryChangeOfTheMarkersMadeInTheTableIsOneToSave)
{
    AjouteMarqueur(lrReticule, 1, 4);
    AjouteMarqueur(lrTangente, 2, 7);
    OuvreTable();
    const struct {
        const char* quoi;
        std::function<void()> action;
        bool change;
    } cas[] = {
        {"Enter in the comment column", [&] { Tape(2, 2, QStringLiteral("note")); }, false},
        {"comment kept at closing", [&] { CurseurModeleDlg->close(); }, true},
        {"closed again unchanged", [&] { CurseurModeleDlg->show(); CurseurModeleDlg->close(); }, false},
        {"marker moved", [&] { CurseurModeleDlg->show(); Tape(0, 2, QStringLiteral("4")); }, true},
        {"marker added", [&] { Tape(0, 4, QStringLiteral("2")); }, true},
        {"Reset tangents", [&] { C<QPushButton>("RaztangenteBtn")->click(); }, true},
        {"Reset markers", [&] { C<QPushButton>("RazBtn")->click(); }, true},
        {"Reset markers with none left", [&] { C<QPushButton>("RazBtn")->click(); }, false},
    };
    for (const auto& c : cas) {
        modifDonnees = false;
        c.action();
        EXPECT_EQ(bool(modifDonnees), c.change) << c.quoi;
    }
    EXPECT_EQ(Marqueurs().Count(), 0);
}

// The table left open while another page is shown shows that page's markers: a value typed over
// a row moves the marker the row shows, and a comment typed goes with the page it was typed on.
// A document that comes takes the table of the one before away.
TEST_F(TableMarqueursPages, TheOpenTableFollowsThePageShownAndGoesWithItsDocument)
{
    AjouteMarqueur(lrReticule, 1, 4);
    auto autre = std::make_unique<Tequivalence>(0, 0, 0, 0, 7, 22, 1, &G1());
    autre->ligneRappel = lrReticule;
    G1().Equivalences[2].Add(std::move(autre));
    OuvreTable();
    ASSERT_EQ(Cellule(0, 2), FormatReelPrecision(1));
    T().item(2, 2)->setText(QStringLiteral("first page"));

    ChangePageCourante(2);
    EXPECT_EQ(Marqueurs()[0]->commentaire, QStringLiteral("first page"));
    EXPECT_EQ(Cellule(0, 2), FormatReelPrecision(7));
    Tape(0, 2, QStringLiteral("4"));
    EXPECT_DOUBLE_EQ(G1().Equivalences[2][0]->ve, 4);
    EXPECT_DOUBLE_EQ(Marqueurs()[0]->ve, 1);

    ChangePageCourante(1);
    EXPECT_EQ(Cellule(0, 2), FormatReelPrecision(1));
    EXPECT_EQ(Cellule(2, 2), QStringLiteral("first page"));

    EnvoieMajDirect(fenetre.get(), MajDebutFichier);
    EXPECT_FALSE(CurseurModeleDlg->isVisible());
    EnvoieMajDirect(fenetre.get(), MajFinFichier);
}

TEST_F(TableMarqueurs, TheFitCrosshairsOpenTheTableWhenAModelCurveExists)
{
    FenetreModele::Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    fenetre->EffectueAjustement(true);
    Redessine(gmModele);
    ASSERT_GE(indexCourbeModele, 0);
    QAction* item = Enfant<QAction>(QStringLiteral("CurReticuleDataNewItem"));
    item->trigger();
    ASSERT_NE(CurseurModeleDlg, nullptr);
    EXPECT_TRUE(CurseurModeleDlg->isVisible());
    EXPECT_EQ(ligneRappelCourante, lrXdeY);
}

} // namespace
