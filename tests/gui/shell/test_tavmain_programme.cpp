// The document's roads in the program as it is made at start: a save never replaces another file
// without asking, an open leaves the document as it was saved, a merge or a replacement keeps
// every window drawing and loses no window's settings.
#include "programme_essai.h"

#include "analysis/graphfft.h"
#include "graph/graphetav.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/graphvar.h"
#include "graphwin/optioncouleur.h"
#include "io/latexdlg.h"
#include "io/selColonne.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_empreinte.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "platform/instance.h"
#include "shell/optionsdlg.h"
#include "shell/valeurs.h"
#include "util/inifile.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFileSystemWatcher>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUuid>

namespace {

class DocumentsProgramme : public Programme {
protected:
    // t and x = 3·t + 1 with a small deviation over 20 rows, written as the program writes it.
    QString Base()
    {
        RazDocument();
        for (const char* n : {"t", "x"}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QStringLiteral("s"), QString(), Variable);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        EXPECT_TRUE(NouvellePage());
        tabPages[1]->EcritNmes(20);
        for (int i = 0; i < 20; ++i) {
            tabPages[1]->ValeurVar[0][i] = i;
            tabPages[1]->ValeurVar[1][i] = 3 * i + 1 + (i % 2 == 0 ? 0.1 : -0.1);
        }
        const QString nom = Chemin("base.tw3");
        EXPECT_TRUE(EcritFichierTw3(nom));
        RazDocument();
        return nom;
    }

    // Waits for the variables graph to be drawn once the document is read.
    static void AttendGraphe()
    {
        ASSERT_NE(FgrapheVariab, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->grapheOK; }, 10000));
    }

    // The spectrum window made by its button, its peak count set in its spin box.
    static void Spectre(int pics)
    {
        Commande0("FourierBtn")->trigger();
        ASSERT_NE(FGrapheFFT, nullptr);
        FGrapheFFT->findChild<QSpinBox*>("NbreHarmAffSpin")->setValue(pics);
    }
    static QAction* Commande0(const char* nom)
    {
        return FTavinexoMain->findChild<QAction*>(QString::fromLatin1(nom));
    }

    // The key struck in the graph window, where the open left the user, as he strikes it.
    void Touche(Qt::Key touche) const
    {
        ASSERT_NE(FgrapheVariab, nullptr);
        QTRY_COMPARE(QApplication::activeWindow(), cadre.get());
        auto* sousFenetre = qobject_cast<QMdiSubWindow*>(FgrapheVariab->parentWidget());
        ASSERT_NE(sousFenetre, nullptr);
        cadre->ZoneClient()->setActiveSubWindow(sousFenetre);
        QTRY_COMPARE(cadre->ZoneClient()->activeSubWindow(), sousFenetre);
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : cadre.get(), touche);
    }

    // A picture that is not a plain fill: something was drawn on it.
    static bool Dessine(QWidget* boite)
    {
        const QImage image = boite->grab().toImage();
        const QRgb fond = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != fond)
                    return true;
        return false;
    }

    static QString Remplacer(const QString& nom)
    {
        return nom + " already exists. Do you want to replace it?";
    }
    QStringList Questions() const
    {
        QStringList textes;
        for (const auto& q : utilisateur.questions)
            textes << q.texte;
        return textes;
    }
};

TEST_F(DocumentsProgramme, SaveAsksBeforeReplacingAFileThatIsNotTheDocuments)
{
    const QString csv = Chemin("chute2.csv");
    const QString tw3 = Chemin("chute2.tw3");
    Ecrit(csv, "t;x\r\n0;1\r\n1;2\r\n2;4\r\n");
    Ecrit(tw3, "autre");
    Ouvre(csv);
    ASSERT_EQ(NomFichierData, csv);
    modifDonnees = true;

    // F2 writes beside the table under the native extension: that file is someone else's.
    utilisateur.reponses = {false};
    Touche(Qt::Key_F2);
    EXPECT_EQ(Questions(), QStringList{Remplacer(tw3)});
    EXPECT_EQ(Octets(tw3), "autre");
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(NomFichierData, csv);

    utilisateur.reponses = {true};
    Touche(Qt::Key_F2);
    EXPECT_TRUE(Octets(tw3).startsWith("QUORVANE TAVINEXO WINDOWS 1.0\r\n"));
    EXPECT_EQ(NomFichierData, tw3);
    EXPECT_FALSE(modifDonnees);
    // Its own file from now on: saved again without a question.
    modifDonnees = true;
    Touche(Qt::Key_F2);
    EXPECT_EQ(utilisateur.questions.size(), 2U);
    EXPECT_FALSE(modifDonnees);

    // Save as, native filter, a name typed with an extension the program does not write: the file
    // replaced is the ".tw3" one, asked about once.
    const QString victime = Chemin("victim2.tw3");
    Ecrit(victime, "autre");
    utilisateur.questions.clear();
    utilisateur.reponses = {false};
    modifDonnees = true;
    EnregistreSous(Chemin("victim2.dat"));
    EXPECT_EQ(Questions(), QStringList{Remplacer(victime)});
    EXPECT_EQ(Octets(victime), "autre");
    EXPECT_FALSE(QFile::exists(Chemin("victim2.dat")));
    EXPECT_TRUE(modifDonnees);
    EXPECT_EQ(NomFichierData, tw3);

    utilisateur.reponses = {true};
    EnregistreSous(Chemin("victim2.dat"));
    EXPECT_EQ(Octets(victime), Octets(tw3));
    EXPECT_EQ(NomFichierData, victime);
    EXPECT_FALSE(modifDonnees);
}

// Save as: an extension typed of a format the program writes decides the format, whatever the
// filter; any other extension takes the filter's.
TEST_F(DocumentsProgramme, SaveAsATypedExtensionDecidesTheFormat)
{
    Ouvre(Base());
    struct Cas {
        const char* filtre;
        const char* tape;
        const char* ecrit;
        bool csv;
    };
    const Cas cas[] = {{"CSV (*.csv)", "table.txt", "table.txt", false},
                       {"Tab-separated text (*.txt)", "texte.csv", "texte.csv", true},
                       {"CSV (*.csv)", "autre.dat", "autre.csv", true},
                       {"Tab-separated text (*.txt)", "autre.dat", "autre.TXT", false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.filtre) + " " + c.tape);
        QuandModal<TSelectColonneDlg>(
            [](TSelectColonneDlg* d) { d->findChild<QAbstractButton*>("OKBtn")->click(); });
        EnregistreSous(Chemin(c.tape), c.filtre);
        const QByteArray table = Octets(Chemin(c.ecrit));
        ASSERT_FALSE(table.isEmpty());
        EXPECT_EQ(table.contains('\t'), !c.csv) << table.left(40).constData();
    }
    EXPECT_FALSE(QFile::exists(Chemin("autre.dat")));
    EXPECT_TRUE(utilisateur.questions.empty());

    // The native filter and a name typed ".txml": the XML document, the same the XML filter
    // writes, and the document takes its name.
    EnregistreSous(Chemin("complet.txml"), "Tavinexo XML (*.txml)");
    EnregistreSous(Chemin("tape.txml"));
    EXPECT_FALSE(QFile::exists(Chemin("tape.tw3")));
    const auto sansDate = [](const QByteArray& octets) {
        return QString::fromUtf8(octets).remove(QRegularExpression("<Date>[^<]*</Date>")).toStdString();
    };
    EXPECT_EQ(sansDate(Octets(Chemin("tape.txml"))), sansDate(Octets(Chemin("complet.txml"))));
    EXPECT_EQ(NomFichierData, Chemin("tape.txml"));
}

TEST_F(DocumentsProgramme, OpeningAndSavingUnderAnotherNameKeepsEveryByte)
{
    // A document with a fit, a memo ending in two blank lines and the spectrum window open.
    Ouvre(Base());
    AttendGraphe();
    ASSERT_NE(FValeurs, nullptr);
    auto* memo = FValeurs->findChild<QTextEdit*>("Memo");
    memo->setPlainText("y=2*x");
    FValeurs->findChild<QAbstractButton*>("MajBtn")->click();
    FgrapheVariab->AffichePanelModele(true);
    FgrapheVariab->findChild<QTextEdit*>("memoModele")->setPlainText("x=a*t+b");
    FgrapheVariab->findChild<QAbstractButton*>("AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    ASSERT_TRUE(
        QTest::qWaitFor([] { return FgrapheVariab->Graphes[1]->coordonnee[1].Ligne == LiModele; }, 10000));
    Spectre(5);
    // The blank lines as a file gives them: typed, they would be tidied by the compilation a save
    // makes of expressions waiting for it.
    FValeurs->FixeLignesMemo({"y=2*x", "", "", ""});
    const QString document = Chemin("document.tw3");
    EnregistreSous(document);
    const QByteArray octets = Octets(document);
    ASSERT_TRUE(octets.contains("\r\ny=2*x\r\n\r\n\r\n"));
    ASSERT_TRUE(octets.contains("FOURIER"));
    ASSERT_TRUE(octets.contains("MODELECALC"));

    Redemarre();
    Ouvre(document);
    AttendGraphe();
    // The model shown again from the fit the document stored.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return FgrapheVariab->etatModele.contient(ModeleConstruit) &&
                   !FgrapheVariab->AjustementFenetreEnCours();
        },
        10000));
    ASSERT_NE(FGrapheFFT, nullptr);
    // Whatever the fit left posted has run.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(modifDonnees);
    // Only looking at its spectrum.
    Commande("FourierBtn")->trigger();
    QTRY_VERIFY(FGrapheFFT->GrapheFrequence->courbes.Count() > 0);
    EXPECT_FALSE(modifDonnees);

    const QString copie = Chemin("copie.tw3");
    EnregistreSous(copie);
    EXPECT_EQ(Octets(copie), octets);

    // Exit asks nothing: the frame closes at once.
    utilisateur.questions.clear();
    ASSERT_FALSE(modifDonnees);
    Commande("FileExitItem")->trigger();
    QTRY_VERIFY(!cadre->isVisible());
}

TEST_F(DocumentsProgramme, NoFileDialogOutlivesItsCommand)
{
    // A dialog kept after its command would go on watching its folder, and the idle program with it.
    const auto restes = [] {
        qsizetype n = 0;
        for (QWidget* w : QApplication::allWidgets())
            n += (qobject_cast<QFileDialog*>(w) != nullptr) + w->findChildren<QFileSystemModel*>().size() +
                 w->findChildren<QFileSystemWatcher*>().size();
        return n + qApp->findChildren<QFileSystemWatcher*>().size();
    };
    Ouvre(Base());
    AttendGraphe();
    ASSERT_EQ(restes(), 0);
    // Each command with its dialog answered as a user does: a name typed, or Cancel.
    const std::pair<const char*, QString> commandes[] = {{"FileSaveAsItem", Chemin("copie.tw3")},
                                                         {"ExporterPython", Chemin("copie.py")},
                                                         {"FileOpenItem", {}},
                                                         {"FileAddItem", {}},
                                                         {"FileCalcItem", {}}};
    for (const auto& [nom, chemin] : commandes) {
        ASSERT_TRUE(Commande(nom)->isEnabled()) << nom;
        RepondDialogue(chemin);
        Commande(nom)->trigger();
        EXPECT_EQ(restes(), 0) << nom;
    }
    EXPECT_TRUE(QFile::exists(Chemin("copie.py")));
    // The LaTeX export's own dialog, then its file dialog.
    QuandModal<TLatexDlg>([this](TLatexDlg* d) {
        RepondDialogue(Chemin("rapport.tex"));
        d->findChild<QPushButton*>("SaveBtn")->click();
    });
    Commande("ExporterLatexItem")->trigger();
    EXPECT_TRUE(QFile::exists(Chemin("rapport.tex")));
    EXPECT_EQ(restes(), 0);
}

TEST_F(DocumentsProgramme, OpeningWhileAnotherSpectrumWindowIsOpenBringsBackItsOwnSettings)
{
    // A peak count of its own for each, taken at once (not one step from the last): a count the
    // program already shows is no change the document keeps.
    struct Cas {
        const char* filtre;
        const char* extension;
        int pics;
    };
    const Cas cas[] = {{"Tavinexo (*.tw3)", ".tw3", 3}, {"Tavinexo XML (*.txml)", ".txml", 6}};
    // The FOURIER block of either format, as the file holds it.
    const auto bloc = [](const QByteArray& octets) {
        const auto debut = octets.indexOf("FOURIER");
        const auto fin = octets.indexOf(octets.startsWith("<") ? "</FOURIER>" : "GRAPHE VAR", debut);
        return debut < 0 || fin < 0 ? QByteArray() : octets.mid(debut, fin - debut);
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.filtre);
        const QString premier = Chemin(QStringLiteral("premier") + c.extension);
        Ouvre(Base());
        AttendGraphe();
        Spectre(c.pics);
        // Saved once the spectrum is shown, as the user sees it.
        QTRY_VERIFY(FGrapheFFT->GrapheFrequence->courbes.Count() > 0);
        EnregistreSous(premier, c.filtre);
        const QByteArray octets = Octets(premier);
        ASSERT_FALSE(bloc(octets).isEmpty());

        Redemarre();
        Ouvre(Base());
        AttendGraphe();
        Spectre(9);
        // The count typed is kept by Save: opening another document asks about it.
        ASSERT_TRUE(cadre->ChangementsNonSauves());
        NeSauvePas();
        Ouvre(premier);
        AttendGraphe();
        ASSERT_NE(FGrapheFFT, nullptr);
        EXPECT_EQ(FGrapheFFT->findChild<QSpinBox*>("NbreHarmAffSpin")->value(), c.pics);
        EXPECT_EQ(cadre->Fenetre(TfenetreCadre::fourier), FGrapheFFT);
        const QString copie = Chemin(QStringLiteral("copie") + c.extension);
        EnregistreSous(copie, c.filtre);
        EXPECT_EQ(bloc(Octets(copie)), bloc(octets));
        Redemarre();
    }
}

// Saved at once after the spectrum window opens, before it has built its first spectrum: the
// window's settings still go with the document, with the quantity it is about to show.
TEST_F(DocumentsProgramme, SpectrumSettingsAreSavedBeforeItsFirstSpectrumIsBuilt)
{
    struct Cas {
        const char* filtre;
        const char* extension;
        const char* ordonnees;
        int pics; // a count the program does not show already: the user's setting
    };
    const Cas cas[] = {{"Tavinexo (*.tw3)", ".tw3", "&1 Y", 3}, {"Tavinexo XML (*.txml)", ".txml", "<Y>", 6}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.filtre);
        Ouvre(Base());
        AttendGraphe();
        Spectre(c.pics);
        ASSERT_TRUE(FGrapheFFT->GrapheFrequence->courbes.Count() == 0);
        const QString fichier = Chemin(QStringLiteral("tot") + c.extension);
        EnregistreSous(fichier, c.filtre);
        const QByteArray octets = Octets(fichier);
        const auto debut = octets.indexOf("FOURIER");
        const auto fin = octets.indexOf(octets.startsWith("<") ? "</FOURIER>" : "GRAPHE VAR", debut);
        ASSERT_GE(debut, 0);
        ASSERT_GT(fin, debut);
        const QByteArray bloc = octets.mid(debut, fin - debut);
        EXPECT_TRUE(bloc.contains(c.ordonnees)) << bloc.left(200).toStdString();
        EXPECT_FALSE(bloc.contains("<Y></Y>"));

        Redemarre();
        Ouvre(fichier);
        AttendGraphe();
        ASSERT_NE(FGrapheFFT, nullptr);
        EXPECT_EQ(FGrapheFFT->findChild<QSpinBox*>("NbreHarmAffSpin")->value(), c.pics);
        Redemarre();
    }
}

TEST_F(DocumentsProgramme, MergeCancelledChangesNothingAndEveryWindowKeepsDrawing)
{
    Ouvre(Base());
    AttendGraphe();
    Spectre(5);
    QTRY_VERIFY(FGrapheFFT->GrapheFrequence->courbes.Count() > 0);
    // The count typed is a change Save keeps; the merge cancelled adds none.
    const bool modifie = modifDonnees;
    const QByteArray avant = SansDisposition(InstantaneTw3(Chemin(QStringLiteral("avant.tw3")))->octets);

    RepondDialogue({});
    Commande("FileAddItem")->trigger();
    EXPECT_EQ(bool(modifDonnees), modifie);
    EXPECT_TRUE(SansDisposition(InstantaneTw3(Chemin(QStringLiteral("apres.tw3")))->octets) == avant);
    EXPECT_EQ(NbrePages, 1);
    // A new size makes each window draw its picture again.
    cadre->resize(1000, 700);
    QTRY_VERIFY(Dessine(FGrapheFFT->findChild<QWidget*>("PaintBoxFrequence")));
    QTRY_VERIFY(Dessine(FgrapheVariab->PaintBox(1)));
}

TEST_F(DocumentsProgramme, MergedTableIsDrawnAtOnce)
{
    Ouvre(Base());
    AttendGraphe();
    const QString csv = Chemin("ajout.csv");
    Ecrit(csv, "t;x\r\n0;1\r\n1;2\r\n2;4\r\n3;9\r\n");
    RepondDialogue(csv);
    Commande("FileAddItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    EXPECT_TRUE(modifDonnees);
    // Page 2 on the graph: t goes to 3 there, to 19 on page 1.
    QTRY_VERIFY(Dessine(FgrapheVariab->PaintBox(1)));
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    EXPECT_TRUE(G.grapheOK);
    EXPECT_LT(G.monde[mondeX].maxi, 5);
}

// The autosave that follows a compilation holds the document: the windows opened after it, which
// would otherwise each store the document first, have nothing new to write. Nor has a document
// just read whose memo makes its calculated quantities (the XML document names only its data).
TEST_F(DocumentsProgramme, WindowsOpenedAfterACompilationWriteNoOtherAutosave)
{
    const std::pair<const char*, TfenetreCadre> fenetres[] = {{"FourierBtn", TfenetreCadre::fourier},
                                                              {"StatistiqueBtn", TfenetreCadre::statistique}};
    const auto ouvreFenetres = [&] {
        for (const auto& [bouton, fenetre] : fenetres) {
            SCOPED_TRACE(bouton);
            Commande0(bouton)->trigger();
            QTRY_VERIFY(cadre->Fenetre(fenetre) != nullptr);
            cadre->AttendSauvegarde();
            EXPECT_FALSE(QFile::exists(cadre->nomFichierSauvegarde));
        }
    };
    Ouvre(Base());
    AttendGraphe();
    ASSERT_FALSE(cadre->nomFichierSauvegarde.isEmpty());
    FValeurs->FixeLignesMemo({QStringLiteral("v=2*x")});
    FValeurs->CompileMemo();
    cadre->AttendSauvegarde();
    ASSERT_TRUE(QFile::exists(cadre->nomFichierSauvegarde)) << "the new quantity is written";
    QFile::remove(cadre->nomFichierSauvegarde);
    {
        SCOPED_TRACE("compiled");
        ouvreFenetres();
    }

    const QString xml = Chemin(QStringLiteral("memo.txml"));
    EnregistreSous(xml, QStringLiteral("Tavinexo XML (*.txml)"));
    Redemarre();
    QFile::remove(cadre->nomFichierSauvegarde);
    Ouvre(xml);
    AttendGraphe();
    ASSERT_NE(IndexNom(QStringLiteral("v")), grandeurInconnue);
    {
        SCOPED_TRACE("XML document read");
        ouvreFenetres();
    }
}

// The autosave after a compilation waits for the user's pause: the values come first, and the
// copy of the document is taken once, as it then stands. A close before the pause takes it.
TEST_F(DocumentsProgramme, TheAutosaveAfterACompilationWaitsForThePause)
{
    Ouvre(Base());
    AttendGraphe();
    const QString sauvegarde = cadre->nomFichierSauvegarde;
    ASSERT_FALSE(sauvegarde.isEmpty());
    QFile::remove(sauvegarde);
    FValeurs->FixeLignesMemo({QStringLiteral("v=2*x")});
    FValeurs->CompileMemo();
    ASSERT_TRUE(cadre->SauvegardeEnAttente());
    EXPECT_FALSE(QFile::exists(sauvegarde)) << "taken before the pause";
    // A second quantity before the pause: one autosave holds both.
    FValeurs->FixeLignesMemo({QStringLiteral("v=2*x"), QStringLiteral("u=x+1")});
    FValeurs->CompileMemo();
    QTRY_VERIFY_WITH_TIMEOUT(!cadre->SauvegardeEnAttente(), 60000);
    cadre->AttendSauvegarde();
    const QByteArray contenu = Octets(sauvegarde);
    EXPECT_TRUE(contenu.contains("v=2*x"));
    EXPECT_TRUE(contenu.contains("u=x+1"));
    EXPECT_TRUE(modifDonnees) << "the autosave is no save of the user's";

    QFile::remove(sauvegarde);
    FValeurs->FixeLignesMemo({QStringLiteral("v=2*x"), QStringLiteral("u=x+1"), QStringLiteral("w=3*x")});
    FValeurs->CompileMemo();
    ASSERT_TRUE(cadre->SauvegardeEnAttente());
    NeSauvePas();
    EXPECT_TRUE(cadre->close());
    EXPECT_FALSE(cadre->SauvegardeEnAttente()) << "the close takes it";
    cadre->AttendSauvegarde();
    EXPECT_TRUE(Octets(sauvegarde).contains("w=3*x"));
}

// A save of the whole document, native or XML, holds what the autosave waiting for the pause
// would copy: it writes nothing more. Without a save, the autosave still goes.
TEST_F(DocumentsProgramme, ASaveOfTheWholeDocumentLeavesTheWaitingAutosaveNothingToWrite)
{
    struct Cas {
        const char* nom;
        const char* fichier; // nullptr: File > Save, into the document's own file
        const char* filtre;  // nullptr: no save
    };
    const Cas cas[] = {{"no save", "", nullptr},
                       {"Save", nullptr, nullptr},
                       {"Save as native", "copie.tw3", "Tavinexo (*.tw3)"},
                       {"Save as XML", "copie.txml", "Tavinexo XML (*.txml)"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Redemarre();
        Ouvre(Base());
        AttendGraphe();
        const QString sauvegarde = cadre->nomFichierSauvegarde;
        ASSERT_FALSE(sauvegarde.isEmpty());
        QFile::remove(sauvegarde);
        FValeurs->FixeLignesMemo({QStringLiteral("v=2*x")});
        FValeurs->CompileMemo();
        ASSERT_TRUE(cadre->SauvegardeEnAttente());
        const bool sauve = c.fichier == nullptr || c.filtre != nullptr;
        if (c.fichier == nullptr)
            Commande0("FileSaveItem")->trigger();
        else if (sauve)
            EnregistreSous(Chemin(QString::fromLatin1(c.fichier)), QString::fromLatin1(c.filtre));
        if (sauve) {
            const QString ecrit = c.fichier ? Chemin(QString::fromLatin1(c.fichier)) : Chemin("base.tw3");
            EXPECT_TRUE(Octets(ecrit).contains("v=2*x")) << "the file holds the document as it stands";
        }
        cadre->AttendSauvegarde();
        EXPECT_EQ(QFile::exists(sauvegarde), !sauve);
        EXPECT_EQ(bool(modifDonnees), !sauve);
    }
}

// Only looked at (its formulas shown, its table copied, exported to Python), the document is as
// it was read: a new document from the clipboard replaces it without a question.
TEST_F(DocumentsProgramme, LookingAtADocumentMarksNothingModified)
{
    Ouvre(Base());
    AttendGraphe();
    ASSERT_NE(FValeurs, nullptr);
    ASSERT_FALSE(modifDonnees);
    auto* feuillets = FValeurs->findChild<QTabWidget*>("Feuillets");
    const std::pair<const char*, std::function<void()>> regards[] = {
        {"formulas", [&] { feuillets->setCurrentWidget(FValeurs->findChild<QWidget*>("MathSheet")); }},
        {"table copied",
         [&] {
             feuillets->setCurrentWidget(FValeurs->findChild<QWidget*>("VariabSheet"));
             FValeurs->findChild<QAbstractButton*>("CopyGridBtn")->click();
         }},
        {"Python", [&] {
             RepondDialogue(Chemin("regard.py"));
             Commande("ExporterPython")->trigger();
         }}};
    for (const auto& [regard, action] : regards) {
        SCOPED_TRACE(regard);
        action();
        QCoreApplication::processEvents();
        EXPECT_FALSE(modifDonnees);
    }
    EXPECT_TRUE(QFile::exists(Chemin("regard.py")));

    // Any box that comes up is answered Cancel, and noted.
    QStringList boites;
    QTimer attente;
    QObject::connect(&attente, &QTimer::timeout, [&boites] {
        if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            boite && boite->isVisible()) {
            boites << boite->text();
            boite->button(QMessageBox::Cancel)->click();
        }
    });
    attente.start(5);
    QApplication::clipboard()->setText("t\tv\n0\t1\n1\t3\n2\t5\n");
    Commande("FileNewClipItem")->trigger();
    EXPECT_EQ(boites, QStringList());
    EXPECT_EQ(NbrePages, 1);
    EXPECT_NE(IndexNom("v"), grandeurInconnue);
    // A document made from the clipboard has yet to be saved.
    EXPECT_TRUE(modifDonnees);
}

// Logger files whose calculated column is written between quotes as a whole: it is computed. When
// a calculated column does not compile, the graph's quantity buttons still name the quantities
// of the file opened, not those of the document before.
TEST_F(DocumentsProgramme, LoggerFormulasAndTheGraphsQuantityButtons)
{
    const auto boutons = [] {
        QStringList noms;
        for (const QToolButton* b :
             FgrapheVariab->findChild<QWidget*>("ToolBarGrandeurs")->findChildren<QToolButton*>())
            if (b->isVisibleTo(FgrapheVariab))
                noms << b->text();
        return noms;
    };
    const auto logger = [this](const char* nom, const char* formule) {
        const auto colonne = [](int id, const char* court, const char* nomLong, const char* cellules) {
            return "<DataColumn><ID>" + QByteArray::number(id) + "</ID><DataObjectName>" + nomLong +
                   "</DataObjectName><DataObjectShortName>" + court +
                   "</DataObjectShortName><ColumnCells>\n" + cellules + "\n</ColumnCells></DataColumn>";
        };
        const QString chemin = Chemin(QString::fromLatin1(nom));
        Ecrit(chemin, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Document><DataSet>" +
                          colonne(1, "temps", "Time", "0 1 2 3") + colonne(2, "haut", "Position", "0 1 4 9") +
                          colonne(3, "vit", "Velocity", "") +
                          "</DataSet><DataSourceServer><CalcColumnSource2><CalcEquation>" + formule +
                          "</CalcEquation><CalcOutColumnID>3</CalcOutColumnID></CalcColumnSource2>"
                          "</DataSourceServer></Document>");
        return chemin;
    };
    const QString base = Base();
    Ouvre(base);
    AttendGraphe();
    ASSERT_EQ(boutons(), QStringList({"t", "x"}));

    Ouvre(logger("guillemets.cmbl", "\"derivative(\"Position\",\"Time\")\""));
    AttendGraphe();
    EXPECT_TRUE(utilisateur.erreurs.empty()) << qPrintable(utilisateur.textesErreurs().join(u'/'));
    ASSERT_NE(IndexNom("vit"), grandeurInconnue);
    EXPECT_DOUBLE_EQ(tabPages[1]->ValeurVar[IndexNom("vit")][2], 4);
    EXPECT_EQ(boutons(), QStringList({"temps", "haut", "vit"}));

    Ouvre(base);
    AttendGraphe();
    ASSERT_EQ(boutons(), QStringList({"t", "x"}));
    Ouvre(logger("inconnue.cmbl", "\"inconnue(\"Position\")\""));
    EXPECT_FALSE(utilisateur.erreurs.empty());
    EXPECT_EQ(boutons().mid(0, 2), QStringList({"temps", "haut"}));
}

// The settings a document keeps, changed in Options, are asked about at Exit (its fit with
// uncertainties, its unit prefixes, the digits of its quantities, the order of its rows); one it
// does not keep, or one set back before OK, asks nothing. A document written with 4 digits keeps
// them when the user's settings hold 6 and he changes something else.
TEST_F(DocumentsProgramme, OptionsTheDocumentKeepsMakeExitAsk)
{
    const QString base = Base();
    const auto clic = [](const char* nom) {
        return [nom](TOptionsDlg* d) { d->findChild<QAbstractButton*>(QString::fromLatin1(nom))->click(); };
    };
    const std::tuple<const char*, std::function<void(TOptionsDlg*)>, bool, QByteArray> cas[] = {
        {"uncertainties", clic("useUncertainties"), true, {}},
        {"unit prefixes", clic("calculateWhileAccountingForUnitPrefixes"), true, {}},
        {"digits",
         [](TOptionsDlg* d) {
             d->findChild<QSpinBox*>(QStringLiteral("defaultNumberOfSignificantDigits"))->setValue(6);
         },
         true, {}},
        {"rows unsorted", clic("dontSortData"), true, {}},
        {"printer font", clic("fontSize12"), false, {}},
        {"uncertainties set back",
         [clic](TOptionsDlg* d) {
             clic("useUncertainties")(d);
             clic("useUncertainties")(d);
         },
         false, {}},
        {"printer font, 6 digits in the settings", clic("fontSize12"), false, "[Format]\nChiffres=6\n"},
    };
    for (const auto& [nom, change, demande, reglages] : cas) {
        SCOPED_TRACE(nom);
        // Each case starts from the settings it names, not from those the last one accepted.
        QFile::remove(fichierIni);
        if (!reglages.isEmpty())
            Ecrit(fichierIni, reglages);
        ReglagesEssai();
        Redemarre();
        Ouvre(base);
        AttendGraphe();
        ASSERT_FALSE(modifDonnees);
        QuandModal<TOptionsDlg>([&change = change](TOptionsDlg* d) {
            change(d);
            d->findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
        });
        Commande("OptionsItem")->trigger();
        QCoreApplication::processEvents();
        QStringList questions;
        QTimer reponse;
        QObject::connect(&reponse, &QTimer::timeout, [&questions] {
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boite && boite->isVisible()) {
                questions << boite->text();
                boite->button(QMessageBox::No)->click();
            }
        });
        reponse.start(5);
        Commande("FileExitItem")->trigger();
        QTRY_VERIFY(!cadre->isVisible());
        reponse.stop();
        EXPECT_EQ(questions, demande ? QStringList{"Save the changes to base.tw3?"} : QStringList{});
    }
    ReglagesEssai();
}

// The unit coefficients switched in Options are shown at once by the table of the quantities:
// its buttons tell the option in force, and its note that the calculations leave the units' prefixes
// aside is shown only while they do.
TEST_F(DocumentsProgramme, TheTableTellsTheUnitCoefficientsChosenInOptions)
{
    RazDocument();
    for (const char* n : {"t", "x"}) {
        auto q = std::make_unique<Tgrandeur>();
        q->init(QString::fromLatin1(n), QStringLiteral("ms"), QString(), Variable);
        AjouteGrandeur(q);
    }
    MajListesGrandeurs();
    ASSERT_TRUE(NouvellePage());
    tabPages[1]->EcritNmes(3);
    for (int i = 0; i < 3; ++i) {
        tabPages[1]->ValeurVar[0][i] = i;
        tabPages[1]->ValeurVar[1][i] = 2 * i;
    }
    const QString chemin = Chemin("prefixes.tw3");
    ASSERT_TRUE(EcritFichierTw3(chemin));
    RazDocument();
    Ouvre(chemin);
    AttendGraphe();
    Commande("GrandeursItem")->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(FValeurs, nullptr);
    const auto* note = FValeurs->findChild<QWidget*>(QStringLiteral("UniteSILabelVariab"));
    const auto* bouton = FValeurs->findChild<QToolButton*>(QStringLiteral("UniteSIBtnBis"));
    ASSERT_NE(note, nullptr);
    ASSERT_NE(bouton, nullptr);
    ASSERT_FALSE(uniteSIActive);
    EXPECT_FALSE(note->isHidden());
    for (const bool avec : {true, false}) {
        SCOPED_TRACE(avec);
        QuandModal<TOptionsDlg>([](TOptionsDlg* d) {
            d->findChild<QAbstractButton*>(QStringLiteral("calculateWhileAccountingForUnitPrefixes"))->click();
            d->findChild<QAbstractButton*>(QStringLiteral("OKBtn"))->click();
        });
        Commande("OptionsItem")->trigger();
        QCoreApplication::processEvents();
        ASSERT_EQ(uniteSIActive, avec);
        EXPECT_EQ(note->isHidden(), avec);
        EXPECT_EQ(bouton->toolTip().toStdString(), avec ? "Calculation WITH the unit coefficients"
                                                        : "Calculation WITHOUT the unit coefficients");
    }
}

// Edit > Automatic backup recovery replaces the document as an open does: with no autosave file
// the user is told and keeps what they typed; with one, the save question comes first, and Cancel
// keeps the document, its name and its change.
TEST_F(DocumentsProgramme, RecoveringTheAutosaveKeepsTheDocumentUnlessTheUserLetsItGo)
{
    const QString base = Base();
    Ouvre(base);
    AttendGraphe();
    auto* commentaire = cadre->findChild<QLineEdit*>(QStringLiteral("CommPageEdit"));
    ASSERT_NE(commentaire, nullptr);
    ASSERT_TRUE(commentaire->isVisible());
    QTest::keyClicks(commentaire, QStringLiteral("run 1"));
    ASSERT_EQ(tabPages[1]->CommentaireP, QStringLiteral("run 1"));
    const auto documentGarde = [&] {
        EXPECT_EQ(NbrePages, 1);
        ASSERT_GE(NbrePages, 1);
        EXPECT_EQ(tabPages[1]->nmes(), 20);
        EXPECT_EQ(tabPages[1]->CommentaireP, QStringLiteral("run 1"));
        EXPECT_EQ(QFileInfo(NomFichierData).fileName(), QStringLiteral("base.tw3"));
    };

    cadre->AttendSauvegarde();
    QFile::remove(cadre->nomFichierSauvegarde);
    Commande("RecupItem")->trigger();
    QCoreApplication::processEvents();
    documentGarde();
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);

    // An autosave file: the document as it was read, without the comment.
    QDir().mkpath(QFileInfo(cadre->nomFichierSauvegarde).absolutePath());
    ASSERT_TRUE(QFile::copy(base, cadre->nomFichierSauvegarde));
    QString question;
    QuandBoite([&question](QMessageBox* boite) {
        question = boite->text();
        boite->button(QMessageBox::Cancel)->click();
    });
    Commande("RecupItem")->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(question, QStringLiteral("Save the changes to base.tw3?"));
    documentGarde();
    EXPECT_TRUE(modifDonnees);

    // No: the autosave's document, without a name, to be saved.
    NeSauvePas();
    Commande("RecupItem")->trigger();
    AttendGraphe();
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->CommentaireP, QString());
    EXPECT_TRUE(NomFichierData.isEmpty());
    EXPECT_TRUE(modifDonnees);
}

// A copy started with "/N" beside a running one keeps its work apart: the running copy's
// autosave keeps its bytes and its unclean-exit flag through the second copy's autosave, its
// recovery and its normal close, so that a crash of the first copy is still offered at the next
// start. The second copy's recovery reads its own autosave, gone once it closes normally.
TEST_F(DocumentsProgramme, ACopyStartedBesideTheRunningOneLeavesItsAutosaveAndFlagAlone)
{
    const QString base = Base();
    auto commente = [&](const QString& texte) {
        Ouvre(base);
        AttendGraphe();
        auto* commentaire = cadre->findChild<QLineEdit*>(QStringLiteral("CommPageEdit"));
        ASSERT_NE(commentaire, nullptr);
        QTest::keyClicks(commentaire, texte);
        ASSERT_EQ(tabPages[1]->CommentaireP, texte);
        cadre->SauveEtatCourant();
        cadre->AttendSauvegarde();
    };
    const auto drapeau = [&] { return TfichierIni(fichierIni).ReadBool("Sauvegarde", "Arecuperer", false); };

    // The first copy, listening for the later starts, autosaves its work.
    plateforme::ServeurInstance premier;
    const QString nomServeur = "tavinexo-test-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    ASSERT_EQ(VerifInstanceUnique({}, nomServeur, premier), TissueInstance::premiere);
    commente(QStringLiteral("first copy"));
    const QString partagee = repertoireTemp + QStringLiteral("Tavinexo.tw3");
    ASSERT_EQ(cadre->nomFichierSauvegarde, partagee);
    const QByteArray octetsPremier = Octets(partagee);
    ASSERT_FALSE(octetsPremier.isEmpty());
    ASSERT_TRUE(drapeau());

    // The second copy, in a process of its own: it shares the settings and the temporary folder.
    plateforme::ServeurInstance second;
    ASSERT_EQ(VerifInstanceUnique({"/N"}, nomServeur, second), TissueInstance::seconde);
    cadre.reset();
    RazDocument();
    vue.vue.Vide();
    modifDonnees = false;
    Cree({"/N"});
    CableProgramme(*cadre);
    MontreActif();
    EXPECT_FALSE(cadre->MruList.contains(partagee)) << "the first copy's autosave is not offered";
    commente(QStringLiteral("second copy"));
    const QString propre = cadre->nomFichierSauvegarde;
    EXPECT_NE(propre, partagee);
    EXPECT_EQ(QFileInfo(propre).absolutePath() + u'/', repertoireTemp);
    EXPECT_EQ(Octets(partagee), octetsPremier);
    EXPECT_TRUE(drapeau());

    // Its recovery reads its own autosave.
    NeSauvePas();
    Commande("RecupItem")->trigger();
    AttendGraphe();
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->CommentaireP, QStringLiteral("second copy"));
    EXPECT_TRUE(NomFichierData.isEmpty());

    // Its normal close removes its own file and leaves the first copy's file and flag.
    NeSauvePas();
    EXPECT_TRUE(cadre->close());
    cadre.reset();
    EXPECT_FALSE(QFile::exists(propre));
    EXPECT_EQ(Octets(partagee), octetsPremier);
    EXPECT_TRUE(drapeau());

    // The first copy crashed: the next start offers its work, which reads back whole.
    recuperationAutorisee = true;
    Redemarre();
    ASSERT_FALSE(cadre->MruList.isEmpty());
    EXPECT_EQ(cadre->MruList.first(), partagee);
    Commande("RecupItem")->trigger();
    AttendGraphe();
    ASSERT_EQ(NbrePages, 1);
    EXPECT_EQ(tabPages[1]->CommentaireP, QStringLiteral("first copy"));
    EXPECT_EQ(tabPages[1]->nmes(), 20);
}

// A page comment typed in the panel is kept by Save: the close asks for it, with one page (its
// own comment field) as with several (the page panel's).
TEST_F(DocumentsProgramme, APageCommentTypedIsAChangeTheCloseAsksAbout)
{
    for (const int pages : {1, 2}) {
        SCOPED_TRACE(pages);
        RazDocument();
        for (const char* n : {"t", "x"}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QStringLiteral("s"), QString(), Variable);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        for (int p = 1; p <= pages; ++p) {
            ASSERT_TRUE(NouvellePage());
            tabPages[p]->EcritNmes(3);
            for (int i = 0; i < 3; ++i) {
                tabPages[p]->ValeurVar[0][i] = i;
                tabPages[p]->ValeurVar[1][i] = p * i;
            }
        }
        const QString nom = Chemin(QStringLiteral("pages%1.tw3").arg(pages));
        ASSERT_TRUE(EcritFichierTw3(nom));
        RazDocument();
        Ouvre(nom);
        AttendGraphe();
        ASSERT_EQ(NbrePages, pages);
        auto* champ = cadre->findChild<QLineEdit*>(pages == 1 ? QStringLiteral("CommPageEdit")
                                                              : QStringLiteral("CommentaireEdit"));
        ASSERT_NE(champ, nullptr);
        ASSERT_TRUE(champ->isVisible());
        QTest::keyClicks(champ, QStringLiteral("cold"));
        EXPECT_EQ(tabPages[1]->CommentaireP, QStringLiteral("cold"));
        QString question;
        QuandBoite([&question](QMessageBox* boite) {
            question = boite->text();
            boite->button(QMessageBox::Cancel)->click();
        });
        ASSERT_FALSE(cadre->close());
        EXPECT_EQ(question, QStringLiteral("Save the changes to pages%1.tw3?").arg(pages));
        EXPECT_EQ(tabPages[1]->CommentaireP, QStringLiteral("cold"));
    }
}

// The table's Uncertainties button shows them on the graph too, which Save keeps: shown, Exit
// asks; hidden again, the document is what was read and Exit asks nothing.
TEST_F(DocumentsProgramme, UncertaintiesShownInTheTableAreAskedAboutAtExit)
{
    const QString base = Base();
    for (const int clics : {1, 2}) {
        SCOPED_TRACE(clics);
        QFile::remove(fichierIni);
        ReglagesEssai();
        Redemarre();
        Ouvre(base);
        AttendGraphe();
        ASSERT_FALSE(avecEllipse);
        Commande0("GrandeursItem")->trigger();
        ASSERT_NE(FValeurs, nullptr);
        auto* bouton = FValeurs->findChild<QAbstractButton*>(QStringLiteral("DeltaBtn"));
        ASSERT_NE(bouton, nullptr);
        for (int i = 0; i < clics; ++i)
            bouton->click();
        EXPECT_EQ(avecEllipse, clics == 1);
        QStringList questions;
        QTimer reponse;
        QObject::connect(&reponse, &QTimer::timeout, [&questions] {
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boite && boite->isVisible()) {
                questions << boite->text();
                boite->button(QMessageBox::No)->click();
            }
        });
        reponse.start(5);
        Commande("FileExitItem")->trigger();
        QTRY_VERIFY(!cadre->isVisible());
        reponse.stop();
        EXPECT_EQ(questions, clics == 1 ? QStringList{"Save the changes to base.tw3?"} : QStringList{});
    }
    ReglagesEssai();
}

// The axes dialog is made by the first graph that asks for it, not by the program's start nor by
// an open, and comes with the dialogs it opens.
TEST_F(DocumentsProgramme, TheAxesDialogIsMadeWhenAGraphFirstAsksForItWithTheDialogsItOpens)
{
    EXPECT_TRUE(cadre->findChildren<TFcoordonneesPhys*>().isEmpty());
    Ouvre(Base());
    AttendGraphe();
    EXPECT_TRUE(cadre->findChildren<TFcoordonneesPhys*>().isEmpty());
    bool ouvert = false;
    bool couleurs = false;
    QuandModal<TFcoordonneesPhys>([&ouvert, &couleurs](TFcoordonneesPhys* d) {
        ouvert = true;
        QuandModal<TOptionCouleurDlg>([&couleurs](TOptionCouleurDlg* c) {
            couleurs = true;
            c->reject();
        });
        d->findChild<QAbstractButton*>(QStringLiteral("OptionsBtn"))->click();
        d->reject();
    });
    FgrapheVariab->findChild<QAction*>(QStringLiteral("CoordonneesItem"))->trigger();
    EXPECT_TRUE(ouvert);
    EXPECT_TRUE(couleurs) << "the axes dialog's Colors button opened nothing";
    ASSERT_NE(FcoordonneesPhys, nullptr);
    EXPECT_EQ(FcoordonneesPhys->parentWidget(), cadre.get());
}

} // namespace
