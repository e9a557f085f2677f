/*
 * Drives the options dialog by clicking controls found by object name, then checks the global
 * settings, the ini file and the messages received by the other windows. CreeCadre comes before
 * any use of OptionsDlg, and an administrator file has to exist before it. Two families of
 * settings behave differently: derivative points and folders act at once and survive Cancel, while
 * uncertainties and ellipse size wait for OK. Where the dialog runs modally, the clicks are handed
 * to QuandModal before the call that opens it, since that call returns only once the dialog is
 * closed.
 */
#include "dialogues_test.h"

#include "graphwin/dialoguesgraphe.h"
#include "graphwin/optioncouleur.h"
#include "model/compile_grandeur.h"
#include "shell/tavmain_formats.h"
#include "util/inifile.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using Options = Dialogues;

// A window of the document that writes down what it hears: (message, code).
class Journal : public TrecepteurMaj {
public:
    // Messages are noted on delivery and in order, so comparing the whole list also reveals
    // duplicates and unexpected messages.
    void WMTavMaj(TWMTavMessage& message) override { recu << qMakePair(message.Msg, message.code()); }
    QList<QPair<std::uint32_t, int>> recu;
    bool aRecu(std::uint32_t msg, int code) const { return recu.contains(qMakePair(msg, code)); }
};

// Opens the file anew at each call, so the answer is what was written and not what the program
// holds in memory. -1 means that the key is absent, which works because the settings read here are
// positive.
int LuDansLeFichier(const char* section, const char* cle)
{
    return TfichierIni(fichierIni).ReadInteger(section, cle, -1);
}

TEST_F(Options, LesPointsDeLaDeriveeAgissentMemeSurAnnulation)
{
    CreeCadre();
    TOptionsDlg& d = *OptionsDlg;
    // The counts that follow start from this default, hence an assertion that stops the test.
    ASSERT_EQ(nbrePointsDerivee, 5);
    d.show();
    EXPECT_EQ(Controle<QLineEdit>(&d, "derivativePoints")->text(), "5");
    EXPECT_FALSE(d.modifDerivee);

    // More clicks than needed: 5 goes down to 3 and the remaining clicks must leave it there. The
    // nine clicks up likewise end on the upper limit, 15.
    for (int k = 0; k < 4; ++k)
        Clic(&d, "derivativePointsDown");
    EXPECT_EQ(nbrePointsDerivee, 3);
    EXPECT_EQ(Controle<QLineEdit>(&d, "derivativePoints")->text(), "3");
    EXPECT_TRUE(d.modifDerivee);
    for (int k = 0; k < 9; ++k)
        Clic(&d, "derivativePointsUp");
    EXPECT_EQ(nbrePointsDerivee, 15);

    // A cubic smoothing needs five points at least.
    while (nbrePointsDerivee > 3)
        Clic(&d, "derivativePointsDown");
    Clic(&d, "cubic");
    EXPECT_EQ(degreDerivee, 3);
    EXPECT_EQ(nbrePointsDerivee, 5);
    // The minimum of five is applied when "cubic" is clicked; the down button still goes to 3 with
    // degree 3.
    Clic(&d, "derivativePointsDown");
    Clic(&d, "derivativePointsDown");

    Clic(&d, "CancelBtn");
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(nbrePointsDerivee, 3);
    EXPECT_EQ(degreDerivee, 3);
    // Cancel keeps the new values in memory but writes nothing, so the key is still absent.
    EXPECT_EQ(LuDansLeFichier("Derivee", "Nombre"), -1);
    EXPECT_FALSE(modifConfig);

    // The next accepted showing writes them.
    d.show();
    EXPECT_EQ(Controle<QLineEdit>(&d, "derivativePoints")->text(), "3");
    EXPECT_TRUE(Controle<QRadioButton>(&d, "cubic")->isChecked());
    Clic(&d, "OKBtn");
    EXPECT_TRUE(modifConfig);
    EXPECT_EQ(LuDansLeFichier("Derivee", "Nombre"), 3);
    EXPECT_EQ(LuDansLeFichier("Derivee", "Degre"), 3);
}

TEST_F(Options, LeBoutonDesCouleursOuvreLesCouleursParDefaut)
{
    CreeCadre();
    TOptionsDlg& d = *OptionsDlg;
    d.show();
    // Disabled while no graph window provides the dialog.
    EXPECT_FALSE(Controle<QPushButton>(&d, "colorsPatternsOfCurves")->isEnabled());
    // The dialog is closed and shown again around the wiring, because the button's state is
    // checked on a fresh showing.
    d.close();
    CableDialoguesGraphe(nullptr, &d);
    d.show();
    ASSERT_TRUE(Controle<QPushButton>(&d, "colorsPatternsOfCurves")->isEnabled());
    bool vu = false;
    // The click below blocks while the colour dialog is open, so a timer set up beforehand looks
    // for it from the nested event loop. It ignores other modal windows and stops itself before
    // rejecting the dialog.
    QTimer attente;
    QObject::connect(&attente, &QTimer::timeout, [&vu, &attente] {
        if (auto* c = qobject_cast<TOptionCouleurDlg*>(QApplication::activeModalWidget())) {
            attente.stop();
            vu = c->DlgGraphique == nullptr;
            c->reject();
        }
    });
    attente.start(5);
    Clic(&d, "colorsPatternsOfCurves");
    EXPECT_TRUE(vu);
    EXPECT_TRUE(d.modifGraphe);
}

TEST_F(Options, IncertitudesEtChi2SeSuivent)
{
    CreeCadre();
    TOptionsDlg& d = *OptionsDlg;
    d.show();
    Clic(&d, "useUncertainties");
    EXPECT_TRUE(Controle<QCheckBox>(&d, "plottingUncertainties")->isChecked());
    EXPECT_TRUE(d.modifGraphe);
    // The link works both ways: ticking the use of uncertainties ticks their drawing, and
    // unticking the drawing unticks their use.
    Clic(&d, "plottingUncertainties");
    EXPECT_FALSE(Controle<QCheckBox>(&d, "useUncertainties")->isChecked());
    Clic(&d, "CancelBtn");
    EXPECT_FALSE(avecChi2);

    // Settings that disagree are shown as they are; accepting χ² draws the uncertainties.
    avecChi2 = true;
    avecEllipse = false;
    d.show();
    EXPECT_TRUE(Controle<QCheckBox>(&d, "useUncertainties")->isChecked());
    EXPECT_FALSE(Controle<QCheckBox>(&d, "plottingUncertainties")->isChecked());
    Clic(&d, "OKBtn");
    EXPECT_TRUE(avecChi2);
    EXPECT_TRUE(avecEllipse);
}

// The size of the ellipses is a setting like the others: Cancel leaves it, OK takes it ("3.u" is
// three standard uncertainties) and the graph is drawn again with it.
TEST_F(Options, LaTailleDesEllipsesNeChangeQuAuAccord)
{
    CreeCadre();
    QAction* commande = cadre->findChild<QAction*>("OptionsItem");
    ASSERT_NE(commande, nullptr);
    // Known starting point for the table. The rows build on one another: the coefficient goes 1,
    // 1, 1, 3, 3, 2, a cancelled row keeping the value left by the row before.
    coeffElargissement = 1;
    const struct {
        const char* bouton;
        const char* reponse;
        double coeff;
    } cas[] = {{"size3U", "CancelBtn", 1},
               {"size2U", "CancelBtn", 1},
               {"size3U", "OKBtn", 3},
               {"sizeU", "CancelBtn", 3},
               {"size2U", "OKBtn", 2}};
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.bouton) + " " + c.reponse);
        const double avant = coeffElargissement;
        bool montre = false;
        // The action must be registered before the command is triggered. The local variables
        // captured by reference are still alive when it runs, since trigger returns after the
        // dialog has closed.
        QuandModal(OptionsDlg, [&c, &montre, avant] {
            // Shown as it stands.
            const char* item = avant < 1.5 ? "sizeU" : avant < 2.5 ? "size2U" : "size3U";
            montre = Controle<QRadioButton>(OptionsDlg, item)->isChecked();
            Clic(OptionsDlg, c.bouton);
            Clic(OptionsDlg, c.reponse);
        });
        commande->trigger();
        EXPECT_TRUE(montre);
        EXPECT_DOUBLE_EQ(coeffElargissement, c.coeff);
    }
}

TEST_F(Options, LesReglagesAcceptesResistentAuFichierAdministrateur)
{
    ecritAdministrateur("[Format]\nChiffres=7\n");
    CreeCadre();
    EXPECT_EQ(precisionGlobale, 7);
    EXPECT_TRUE(!Controle(OptionsDlg, "administrateurLabel1")->isHidden());

    TOptionsDlg& d = *OptionsDlg;
    d.show();
    Controle<QSpinBox>(&d, "defaultNumberOfSignificantDigits")->setValue(5);
    Clic(&d, "cascade");
    Clic(&d, "OKBtn");
    EXPECT_EQ(precisionGlobale, 5);
    EXPECT_EQ(dispositionFenetres, 1);
    EXPECT_EQ(LuDansLeFichier("Format", "Chiffres"), 5);

    const QString document = ecrit("donnees.tw3", "document");
    EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [](const QString&, bool) { return true; });
    EXPECT_TRUE(cadre->LitFichier(document, false, false));
    EXPECT_EQ(precisionGlobale, 5);
    // Puts the default readers back, so that the one registered above does not serve later tests.
    LecteursParDefaut();
}

TEST_F(Options, LaCommandeOptionsOuvreLaBonnePage)
{
    CreeCadre();
    QAction* commande = cadre->findChild<QAction*>("OptionsItem");
    ASSERT_TRUE(commande->isEnabled());
    QString page;
    // The page is noted while the dialog is open, then the dialog is rejected so that the command
    // can return.
    QuandModal(OptionsDlg, [&] {
        page = Controle<QTabWidget>(OptionsDlg, "PageControl")->currentWidget()->objectName();
        OptionsDlg->reject();
    });
    commande->trigger();
    EXPECT_EQ(page, "calculation");
    // Two modal dialogs are nested here, so the answer for the constants is registered inside the
    // first action, just before the click that opens them.
    QuandModal(OptionsDlg, [&] {
        page = Controle<QTabWidget>(OptionsDlg, "PageControl")->currentWidget()->objectName();
        // The table of constants is one click away.
        QuandModal(ConstanteUnivDlg, [] { ConstanteUnivDlg->reject(); });
        Clic(OptionsDlg, "manageUniversalConstants");
        OptionsDlg->reject();
    });
    cadre->OuvreOptions(true);
    EXPECT_EQ(page, "directories");
}

TEST_F(Options, SansDocumentAccepterNeNotifieRien)
{
    CreeCadre();
    Journal graphe;
    FixeFenetreGrapheVariab(&graphe);
    QuandModal(OptionsDlg, [] {
        // "OKBtn" comes last because it closes the dialog; the clicks before it change settings
        // that would notify windows if a document were open.
        for (const char* nom : {"defaultGridLayout", "derivativePointsUp", "fontSizeForCalculationAreas14",
                                "mathPlayer", "OKBtn"})
            Clic(OptionsDlg, nom);
    });
    OptionsItemClick(*cadre, false);
    // Delivers posted messages too; without it an empty journal would prove nothing about them.
    QCoreApplication::processEvents();
    EXPECT_TRUE(graphe.recu.isEmpty());
    EXPECT_EQ(tailleFonteMemo, 14);
}

TEST_F(Options, ApresAccordLesFenetresConcerneesSontPrevenues)
{
    CreeCadre();
    // One click per row, with the exact messages expected by the quantities window and by the
    // graph. The last row accepts without changing anything and expects none.
    const struct Cas {
        const char* clic; // nothing when null
        QList<QPair<std::uint32_t, int>> grandeurs, graphe;
    } cas[] = {
        {"calculateWhileAccountingForUnitPrefixes", {{WM_TAV_CALCUL, 1}}, {}},
        {"derivativePointsUp", {{WM_TAV_MAJ, MajValeur}}, {{WM_TAV_MAJ, MajDerivee}}},
        {"fontSizeForCalculationAreas10", {{WM_TAV_MAJ, MajPolice}}, {}},
        {"defaultGridLayout", {}, {{WM_TAV_MAJ, MajOptionsGraphe}}},
        {"size3U", {}, {{WM_TAV_MAJ, MajOptionsGraphe}}},
        {nullptr, {}, {}},
    };
    Tgrandeur* x = AjouteGrandeurExp("x", Variable) == 0 ? tabGrandeurs[0] : nullptr;
    ASSERT_NE(x, nullptr);
    int majGrille = 0;
    FixeMajGridVariab = [&] { ++majGrille; };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.clic ? c.clic : "nothing");
        // New journals for each row, registered again, so that messages from one row cannot count
        // in the next.
        Journal grandeurs, graphe;
        FixeFenetreGrandeurs(&grandeurs);
        FixeFenetreGrapheVariab(&graphe);
        // A number of digits set on the quantity itself, to show that accepting other options does
        // not overwrite it.
        x->PrecisionU = 9;
        QuandModal(OptionsDlg, [&c] {
            if (c.clic)
                Clic(OptionsDlg, c.clic);
            Clic(OptionsDlg, "OKBtn");
        });
        OptionsItemClick(*cadre, false);
        // The digits are the document's own until the user chooses others.
        EXPECT_EQ(x->PrecisionU, 9);
        // The recompilation is posted, the rest is sent.
        EXPECT_FALSE(grandeurs.aRecu(WM_TAV_CALCUL, 1));
        QCoreApplication::processEvents();
        EXPECT_EQ(grandeurs.recu, c.grandeurs);
        EXPECT_EQ(graphe.recu, c.graphe);
    }
    // Six rows, six refreshes: the grid is updated at each acceptance, even when nothing was
    // changed.
    EXPECT_EQ(majGrille, 6);

    // Other digits chosen: every quantity shown with the default format takes them.
    const int chiffres = precisionGlobale == 7 ? 6 : 7;
    QuandModal(OptionsDlg, [chiffres] {
        auto* spin = OptionsDlg->findChild<QSpinBox*>(QStringLiteral("defaultNumberOfSignificantDigits"));
        spin->setValue(chiffres);
        Clic(OptionsDlg, "OKBtn");
    });
    OptionsItemClick(*cadre, false);
    EXPECT_EQ(precisionGlobale, chiffres);
    EXPECT_EQ(x->PrecisionU, chiffres);
}

TEST_F(Options, DossiersChoisis)
{
    CreeCadre();
    TOptionsDlg& d = *OptionsDlg;
    const QString temp = repertoireTemp;
    QDir().mkpath(chemin("autre"));
    d.show();

    // A folder where nothing can be written is refused without a word.
    utilisateur.dossiersChoisis = {chemin("absent")};
    Clic(&d, "temporaryDirectoryBtn");
    EXPECT_EQ(repertoireTemp, temp);
    EXPECT_EQ(Controle<QLineEdit>(&d, "temporaryDirectory")->text(), temp);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_TRUE(utilisateur.messages.isEmpty());

    // Answers for the folder chooser, used in order: the first goes to the temporary folder, the
    // second to the images. The clicks must follow the same order.
    utilisateur.dossiersChoisis = {chemin("autre"), chemin("images")};
    Clic(&d, "temporaryDirectoryBtn");
    Clic(&d, "imagesDirectoryBtn");
    Clic(&d, "dataDirectoryReset");
    Clic(&d, "CancelBtn");
    // The choices hold in spite of Cancel. The two chosen folders are stored with a final slash,
    // whereas the data folder after its reset is expected without one.
    EXPECT_EQ(repertoireTemp, chemin("autre/"));
    EXPECT_EQ(repertoireImages, chemin("images/"));
    EXPECT_EQ(repertoireData, chemin("Documents/Tavinexo"));
}

TEST_F(Options, ProgrammesDAcquisition)
{
    CreeCadre();
    TOptionsDlg& d = *OptionsDlg;
    d.show();
    EXPECT_FALSE(Controle(&d, "deleteAcquisition")->isEnabled());
    d.AjouteAcquisition(programme("programmes/Sonde.exe"));
    ASSERT_EQ(Controle<QListWidget>(&d, "acquisitionList")->count(), 1);
    // The name shown comes from the file name, without folder or extension and in capitals.
    EXPECT_EQ(Controle<QListWidget>(&d, "acquisitionList")->item(0)->text(), "SONDE");
    EXPECT_TRUE(Controle(&d, "deleteAcquisition")->isEnabled());
    // Starts at 1 because one program is already listed, so the list ends exactly full and adding
    // is disabled.
    for (int k = 1; k < maxAcquisition; ++k)
        d.AjouteAcquisition(programme(QStringLiteral("programmes/p%1").arg(k)));
    EXPECT_FALSE(Controle(&d, "addAcquisition")->isEnabled());
    Controle<QListWidget>(&d, "acquisitionList")->setCurrentRow(0);
    Clic(&d, "deleteAcquisition");
    // The global list shrinks along with the widget, which frees a place and enables adding again.
    EXPECT_EQ(listeAcquisition.Count(), maxAcquisition - 1);
    EXPECT_TRUE(Controle(&d, "addAcquisition")->isEnabled());
}

} // namespace
