// The frame's document commands driven as the user drives them: the file dialogs, the save
// question, the windows the open makes, the examples menu.
#include "cadre_test.h"

#include "analysis/statisti.h"
#include "io/formdde.h"
#include "io/tw3.h"
#include "model/compile_pages.h"
#include "reglages/options.h"

#include <QAbstractItemView>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStyledItemDelegate>

namespace {

// A window of the document that counts the ends of file it hears.
class FenetreComptee : public QWidget, public TrecepteurMaj {
public:
    int finsFichier = 0;
    void WMTavMaj(TWMTavMessage& message) override
    {
        if (message.code() == MajFinFichier)
            ++finsFichier;
    }
};

// An acquisition window that keeps the file it was handed.
class FenetreSon : public QWidget, public TfenetreAcquisition {
public:
    QString fichier;
    bool OuvreFichier(const QString& nom) override
    {
        fichier = nom;
        return true;
    }
};

class Documents : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        repertoireData = dossier.path();
        modifConfig = true; // the settings stay those of the test
        EnregistreFabriqueFenetre(TfenetreCadre::grandeurs, [this](TFTavinexoMain&) {
            grandeurs = new FenetreComptee;
            return grandeurs;
        });
    }
    void TearDown() override
    {
        Cadre::TearDown();
        modifConfig = false;
        modifDonnees = false;
        NomFichierData.clear();
    }

    QString Fichier(const QString& nom, const QByteArray& contenu = "1 2\n")
    {
        QFile f(dossier.filePath(nom));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenu);
        return f.fileName();
    }

    // A fake reader that records the call and builds a page of 3 rows.
    QStringList lus;
    void Lecteur(TformatFichier format, TusageLecteur usage)
    {
        EnregistreLecteur(format, usage, [this](const QString& nom, bool isPasco) {
            lus << QFileInfo(nom).fileName() + (isPasco ? " pasco" : "");
            CreePages(NbrePages + 1, 3);
            return true;
        });
    }

    // The user picks `filtre` and types `nom` (several names quoted).
    static void Choisit(const QString& filtre, const QString& nom, QString* titre = nullptr,
                        QStringList* filtres = nullptr)
    {
        QuandModal<QFileDialog>([=](QFileDialog* d) {
            if (titre)
                *titre = d->windowTitle();
            if (filtres)
                *filtres = d->nameFilters();
            d->selectNameFilter(filtre);
            d->findChild<QLineEdit*>("fileNameEdit")->setText(nom);
            QMetaObject::invokeMethod(d, "accept");
        });
    }

    FenetreComptee* grandeurs = nullptr;
};

TEST_F(Documents, OuvrirAvecLeFiltrePascoOuUnAutre)
{
    Cree();
    Lecteur(TformatFichier::csv, TusageLecteur::ouverture);
    Lecteur(TformatFichier::tableur, TusageLecteur::ouverture);
    const QString texte = Fichier("capteur.txt", "Run 1\tRun 1\nTime (s)\tPosition (m)\n0\t1\n");
    QString titre;
    QStringList filtres;
    Choisit("Pasco Capstone (*.csv *.txt)", "capteur.txt", &titre, &filtres);
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(titre, "Open");
    EXPECT_EQ(
        filtres,
        QStringList({"Tavinexo (*.tw3 *.txml)", "Text or CSV table (*.txt *.csv)", "Audio (*.wav *.mp3)",
                     "Video (*.avi *.mpg *.mpeg *.mp4 *.mov *.m4v *.wmv *.asf)", "Pasco Capstone (*.csv *.txt)", "Logger (*.?mbl)",
                     "FITS spectrum (*.fit *.fits)", "VOTable IMCCE (*.xml)", "Keysight HDF (*.h5)"}));
    EXPECT_EQ(cadre->indexFiltre, 5);
    EXPECT_EQ(cadre->windowTitle(), "Tavinexo [" + QFileInfo(texte).fileName() + "]");
    ASSERT_NE(grandeurs, nullptr);
    EXPECT_EQ(grandeurs->finsFichier, 1);

    Choisit("Text or CSV table (*.txt *.csv)", "capteur.txt");
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(lus, QStringList({"capteur.txt pasco", "capteur.txt"}));
    EXPECT_EQ(cadre->indexFiltre, 2);
}

// The Video filter of File > Open lists the films the video window plays, .mp4, .mov and .m4v
// among them, and each file it shows opens there, as File > Merge takes it.
TEST_F(Documents, TheVideoFilterShowsEachFilmTheVideoWindowOpens)
{
    Cree();
    Lecteur(TformatFichier::video, TusageLecteur::ouverture);
    const QString filtre = QStringLiteral("Video (*.avi *.mpg *.mpeg *.mp4 *.mov *.m4v *.wmv *.asf)");
    QStringList filtres;
    Fichier("film.avi");
    Choisit(filtre, "film.avi", nullptr, &filtres);
    Commande("FileOpenItem")->trigger();
    ASSERT_TRUE(filtres.contains(filtre)) << qPrintable(filtres.join(u'|'));
    QStringList attendus{"film.avi"};
    for (const char* extension : {"mpg", "mpeg", "mp4", "mov", "m4v", "wmv", "asf"}) {
        const QString nom = QStringLiteral("film.") + QLatin1String(extension);
        Fichier(nom);
        Choisit(filtre, nom);
        Commande("FileOpenItem")->trigger();
        attendus << nom;
    }
    EXPECT_EQ(lus, attendus);
}

// A file the desktop's type guess would read: a PDF under a name without extension.
TEST_F(Documents, FileDialogsTellFilesByTheirNamesAlone)
{
    Cree();
    Lecteur(TformatFichier::csv, TusageLecteur::ouverture);
    const QString pdf = Fichier("mesure", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n");
    const QString tableau = Fichier("releve.csv");
    ASSERT_NE(QFileIconProvider().type(QFileInfo(pdf)), "File") << "the fixture is not read as a PDF";
    const auto typeVu = [pdf](QFileDialog* d) {
        return d->iconProvider() ? d->iconProvider()->type(QFileInfo(pdf)) : QString();
    };

    // File > Open, the path typed whole.
    QString type;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        type = typeVu(d);
        d->findChild<QLineEdit*>("fileNameEdit")->setText(tableau);
        QMetaObject::invokeMethod(d, "accept");
    });
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(type, "File");
    EXPECT_EQ(lus, QStringList{"releve.csv"});

    // A dialog made by another window of the program.
    type.clear();
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        type = typeVu(d);
        d->reject();
    });
    QFileDialog::getOpenFileName(cadre.get(), QString(), dossier.path(), QString(), nullptr,
                                 QFileDialog::DontUseNativeDialog);
    EXPECT_EQ(type, "File");
}

// Every folder the file dialogs list, in order, from the making of each: a dialog's file model is
// caught as its first views come, before the dialog is sent to its first folder. The list of drives
// a closing dialog is left on is no folder.
class DossiersListes : public QObject {
public:
    DossiersListes() { qApp->installEventFilter(this); }
    QStringList dossiers;
    std::string Vus() const { return dossiers.join(u';').toStdString(); }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        if (evenement->type() == QEvent::ChildAdded && objet->isWidgetType())
            if (auto* dialogue = qobject_cast<QFileDialog*>(objet); dialogue && !suivis_.contains(dialogue))
                if (auto* modele =
                        dialogue->findChild<QFileSystemModel*>(QString(), Qt::FindDirectChildrenOnly)) {
                    suivis_ << dialogue;
                    connect(modele, &QFileSystemModel::rootPathChanged, this, [this](const QString& chemin) {
                        if (!chemin.isEmpty())
                            dossiers << QDir::cleanPath(chemin);
                    });
                }
        return false;
    }

private:
    QList<QObject*> suivis_;
};

// A file chosen in folder A; a dialog then sent to folder B and cancelled; a dialog a window opens
// without a folder starts in A, the folder of the last choice. No dialog lists a folder it does not
// show.
TEST_F(Documents, FileDialogsListOnlyTheFolderTheyShowAndStartWhereTheLastChoiceWasMade)
{
    EnregistreFenetreStatistique();
    Cree();
    const QString a = QDir::cleanPath(dossier.filePath("a"));
    const QString b = QDir::cleanPath(dossier.filePath("b"));
    ASSERT_TRUE(QDir().mkpath(a) && QDir().mkpath(b));
    QFile mesure(a + "/mesure.csv");
    ASSERT_TRUE(mesure.open(QIODevice::WriteOnly));
    mesure.write("t,y\n0,1\n1,3\n2,2\n3,5\n4,4\n5,6\n6,5\n");
    mesure.close();
    // Whatever folder the dialogs of the tests before were left in is forgotten as this one closes.
    QuandModal<QFileDialog>([](QFileDialog* d) { d->reject(); });
    Commande("FileOpenItem")->trigger();
    DossiersListes listes;

    // File > Open in the data folder; the user goes to A and opens the table there.
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        d->setDirectory(a);
        NommeFichier(d, "mesure.csv");
        QMetaObject::invokeMethod(d, "accept");
    });
    Commande("FileOpenItem")->trigger();
    ASSERT_EQ(NomFichierData, a + "/mesure.csv");
    EXPECT_EQ(listes.Vus(), (QDir::cleanPath(dossier.path()) + ';' + a).toStdString());

    // The document forgotten, the data folder B: File > Open lists B alone, and is cancelled.
    cadre->UpdateMenuItems();
    Commande("StatistiqueBtn")->trigger();
    ASSERT_NE(Fstatistique, nullptr);
    NomFichierData.clear();
    repertoireData = b;
    listes.dossiers.clear();
    QString montre;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        montre = d->directory().absolutePath();
        d->reject();
    });
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(montre, b);
    EXPECT_EQ(listes.Vus(), b.toStdString());

    // Statistics > Save graph gives no folder: the dialog starts in A and lists nothing else.
    listes.dossiers.clear();
    montre.clear();
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        montre = d->directory().absolutePath();
        d->reject();
    });
    Fstatistique->findChild<QAction*>("SaveGrapheBtn")->trigger();
    EXPECT_EQ(montre, a);
    EXPECT_EQ(listes.Vus(), a.toStdString());
    delete Fstatistique;
}

// The names a user is offered while typing in File > Open: those of the folder typed, the files
// of the chosen filter and every folder; a chosen name completes the path as typed, and Return
// enters a folder or opens a file.
TEST_F(Documents, FileOpenCompletesTheTypedNameInItsFolder)
{
    Cree();
    Lecteur(TformatFichier::csv, TusageLecteur::ouverture);
    for (const char* nom : {"releve.csv", "releve2.txt", "releve.png", "rapport.tw3", "sous/mesure.csv",
                            "sous/mesure.png", "sous/mesures/vide.csv"}) {
        ASSERT_TRUE(QDir(dossier.path()).mkpath(QFileInfo(dossier.filePath(nom)).path()));
        Fichier(nom);
    }
    const QString sous = dossier.filePath("sous");
    QStringList offerts;
    QString complete, dossierEntre;
    bool vide = false;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        auto* nom = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nom, nullptr);
        QCompleter* completeur = nom->completer();
        ASSERT_NE(completeur, nullptr);
        // Keys go where the window system sends them: to the list of names while it is up.
        const auto touche = [&](Qt::Key cle) {
            QWidget* liste = completeur->popup();
            QTest::keyClick(liste->isVisible() ? liste : static_cast<QWidget*>(nom), cle);
        };
        // Typed in the field that has the focus, as the names read late complete only there.
        const auto tape = [&](const QString& texte) {
            QApplication::setActiveWindow(d);
            nom->setFocus();
            EXPECT_TRUE(QTest::qWaitFor([&] { return nom->hasFocus(); }));
            nom->clear();
            QTest::keyClicks(nom, texte);
        };
        // The names the list shows once it is up.
        const auto noms = [&] {
            QStringList vus;
            if (!QTest::qWaitFor([&] { return completeur->popup()->isVisible(); }))
                return vus;
            for (int k = 0; k < completeur->completionModel()->rowCount(); ++k)
                vus << completeur->completionModel()->index(k, 0).data().toString();
            return vus;
        };
        tape("r");
        offerts << noms();
        d->selectNameFilter("Text or CSV table (*.txt *.csv)");
        QMetaObject::invokeMethod(d, "filterSelected", Q_ARG(QString, d->selectedNameFilter()));
        tape("r");
        offerts << noms();
        // A folder chosen in the list then Return: the dialog enters it.
        tape(dossier.path() + "/so");
        offerts << noms();
        touche(Qt::Key_Down);
        touche(Qt::Key_Return);
        dossierEntre = d->directory().absolutePath();
        vide = nom->text().isEmpty() && !completeur->popup()->isVisible();
        tape("mes");
        offerts << noms();
        // A file chosen under a typed path, then Return: the dialog opens it.
        tape(sous + "/me");
        offerts << noms();
        touche(Qt::Key_Down);
        complete = nom->text();
        touche(Qt::Key_Return);
    });
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(offerts, QStringList({"rapport.tw3", "releve.csv", "releve2.txt", "sous", "mesure.csv",
                                    "mesures", "mesure.csv", "mesures"}));
    EXPECT_EQ(dossierEntre, sous);
    EXPECT_TRUE(vide) << "the name field keeps a name or its list once the folder is entered";
    EXPECT_EQ(complete, sous + "/mesure.csv");
    EXPECT_EQ(lus, QStringList{"mesure.csv"});
}

// The list of names a user is offered while typing in a folder of thousands of recordings that
// all match: it measures the names it draws, not every name it holds.
TEST_F(Documents, FileOpenListsThousandsOfMatchingNamesMeasuringOnlyThoseShown)
{
    Cree();
    Lecteur(TformatFichier::csv, TusageLecteur::ouverture);
    constexpr int nombre = 3000;
    for (int k = 0; k < nombre; ++k)
        Fichier(QStringLiteral("m%1.csv").arg(k, 6, 10, QLatin1Char('0')));
    // The list's own drawing of each name, counting the names measured.
    class Mesureur : public QStyledItemDelegate {
    public:
        Mesureur(int& mesures, QObject* parent) : QStyledItemDelegate(parent), mesures_(mesures) {}
        QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
        {
            ++mesures_;
            return QStyledItemDelegate::sizeHint(option, index);
        }

    private:
        int& mesures_;
    };
    int mesures = -1;
    int offerts = 0;
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        d->selectNameFilter("Text or CSV table (*.txt *.csv)");
        auto* nom = d->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nom, nullptr);
        QCompleter* completeur = nom->completer();
        ASSERT_NE(completeur, nullptr);
        mesures = 0;
        completeur->popup()->setItemDelegate(new Mesureur(mesures, completeur->popup()));
        QApplication::setActiveWindow(d);
        nom->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return nom->hasFocus(); }));
        QTest::keyClicks(nom, "m0");
        EXPECT_TRUE(QTest::qWaitFor([&] { return completeur->popup()->isVisible(); }));
        completeur->popup()->repaint();
        offerts = completeur->completionModel()->rowCount();
        d->reject();
    });
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(offerts, nombre);
    EXPECT_GT(mesures, 0);
    EXPECT_LT(mesures, 100);
}

TEST_F(Documents, UnSonOuvreSaFenetreSansDocumentNiMessage)
{
    FenetreSon* son = nullptr;
    EnregistreFabriqueFenetre(TfenetreCadre::son, [&son](TFTavinexoMain&) {
        son = new FenetreSon;
        return son;
    });
    Cree();
    cadre->resize(800, 600);
    cadre->show();
    const QString wav = Fichier("la.WAV", "RIFF");
    EXPECT_FALSE(cadre->LitFichier(wav, true, false));
    ASSERT_NE(son, nullptr);
    EXPECT_EQ(son->fichier, wav);
    EXPECT_EQ(NbrePages, 0);
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_EQ(cadre->windowTitle(), "Tavinexo");
    auto* sousSon = qobject_cast<QMdiSubWindow*>(son->parentWidget());
    auto* sousGrandeurs = qobject_cast<QMdiSubWindow*>(grandeurs->parentWidget());
    ASSERT_TRUE(sousSon && sousGrandeurs);
    EXPECT_TRUE(sousSon->isMaximized());
    EXPECT_TRUE(sousGrandeurs->isMinimized());

    // The next document closes the sound window.
    EXPECT_TRUE(cadre->VerifSauve());
    QTest::qWait(10);
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::son), nullptr);
}

TEST_F(Documents, EnregistrerSousSelonLeFiltre)
{
    Cree();
    QStringList ecrits;
    for (TformatEcriture format : {TformatEcriture::texte, TformatEcriture::txml})
        EnregistreEcrivain(format, [&ecrits](const QString& nom) {
            ecrits << QFileInfo(nom).fileName();
            return true;
        });
    CreePages(1, 3);
    cadre->UpdateMenuItems();
    NomFichierData = dossier.filePath("mesures.tw3");
    cadre->AjouteFichierRecent(NomFichierData);
    const QStringList recents = cadre->MruList;

    Choisit("Tab-separated text (*.txt)", "export.dat");
    Commande("FileSaveAsItem")->trigger();
    EXPECT_EQ(NomFichierData, dossier.filePath("mesures.tw3"));
    EXPECT_EQ(cadre->MruList, recents);
    // The XML document holds it whole: it becomes the document's, as a native one does.
    Choisit("Tavinexo XML (*.txml)", "doc.txml");
    Commande("FileSaveAsItem")->trigger();
    EXPECT_EQ(ecrits, QStringList({"export.TXT", "doc.txml"}));
    EXPECT_EQ(NomFichierData, dossier.filePath("doc.txml"));
    EXPECT_EQ(cadre->MruList.first(), NomFichierData);

    // The native filter: written beside, and the document takes the name.
    Choisit("Tavinexo (*.tw3)", "copie");
    Commande("FileSaveAsItem")->trigger();
    EXPECT_EQ(NomFichierData, dossier.filePath("copie.tw3"));
    EXPECT_TRUE(QFile::exists(NomFichierData));
    EXPECT_EQ(cadre->MruList.first(), NomFichierData);
}

// File/Export Python and Save as's Python filter, both only for a document whose pages have at
// most 1024 rows.
TEST_F(Documents, ExportPython)
{
    Cree();
    cadre->UpdateMenuItems();
    EXPECT_FALSE(Commande("ExporterPython")->isEnabled());
    CreePages(1, 3);
    cadre->UpdateMenuItems();
    ASSERT_TRUE(Commande("ExporterPython")->isEnabled());
    QString titre;
    QStringList filtres;
    Choisit("Python (*.py)", "script", &titre, &filtres);
    Commande("ExporterPython")->trigger();
    EXPECT_EQ(titre, "Export Python");
    EXPECT_EQ(filtres, QStringList{"Python (*.py)"});
    QFile script(dossier.filePath("script.py"));
    ASSERT_TRUE(script.open(QIODevice::ReadOnly));
    EXPECT_TRUE(script.readAll().startsWith("#!/usr/bin/env python3\n"));

    Choisit("Python (*.py)", "copie.dat");
    Commande("FileSaveAsItem")->trigger();
    EXPECT_TRUE(QFile::exists(dossier.filePath("copie.py")));
    EXPECT_TRUE(NomFichierData.isEmpty());

    // A write error is told and leaves no file.
    Choisit("Python (*.py)", dossier.filePath("absent/script.py"));
    Commande("ExporterPython")->trigger();
    EXPECT_EQ(utilisateur.erreurs.size(), 1u);

    CreePages(1, 1025);
    cadre->UpdateMenuItems();
    EXPECT_FALSE(Commande("ExporterPython")->isEnabled());
    QuandModal<QFileDialog>([&](QFileDialog* d) {
        filtres = d->nameFilters();
        d->reject();
    });
    Commande("FileSaveAsItem")->trigger();
    EXPECT_EQ(filtres.size(), 4);
    EXPECT_FALSE(filtres.contains("Python (*.py)"));
}

TEST_F(Documents, FusionnerPlusieursFichiers)
{
    Cree();
    Lecteur(TformatFichier::tableur, TusageLecteur::fusion);
    Lecteur(TformatFichier::tableur, TusageLecteur::ouverture);
    ASSERT_TRUE(cadre->LitFichier(Fichier("base.dat"), false, false));
    for (const char* nom : {"t1.dat", "t2.dat", "t3.dat"})
        Fichier(nom);
    QString titre;
    Choisit("Text or CSV table (*.txt *.csv)", "\"t1.dat\" \"t2.dat\" \"t3.dat\"", &titre);
    Commande("FileAddItem")->trigger();
    EXPECT_EQ(titre, "Merge");
    EXPECT_EQ(lus, QStringList({"base.dat", "t1.dat", "t2.dat", "t3.dat"}));
    EXPECT_EQ(NbrePages, 4);
    EXPECT_EQ(grandeurs->finsFichier, 2);
    EXPECT_TRUE(modifDonnees);
}

TEST_F(Documents, LaQuestionDeSauvegardeALaFermeture)
{
    Cree();
    CreePages(1, 3);
    modifDonnees = true;
    QString question;
    QuandBoite([&question](QMessageBox* boite) {
        question = boite->text();
        boite->button(QMessageBox::Cancel)->click();
    });
    EXPECT_FALSE(cadre->close());
    EXPECT_EQ(question, "Save the data?");
    EXPECT_EQ(NbrePages, 1);

    // After an autosave the document still counts as modified: the close still asks.
    cadre->SauveEtatCourant();
    cadre->AttendSauvegarde();
    EXPECT_TRUE(QFile::exists(cadre->nomFichierSauvegarde));
    EXPECT_TRUE(modifDonnees);
    question.clear();
    QuandBoite([&question](QMessageBox* boite) {
        question = boite->text();
        boite->button(QMessageBox::No)->click();
    });
    EXPECT_TRUE(cadre->close());
    EXPECT_EQ(question, "Save the data?");
    EXPECT_TRUE(QFile::exists(cadre->nomFichierSauvegarde));
}

TEST_F(Documents, UnePageAjouteeParLeTexteEchangeMontreLeGraphe)
{
    Cree();
    cadre->resize(800, 600);
    cadre->show();
    for (const char* nom : {"t", "x"}) {
        auto g = std::make_unique<Tgrandeur>();
        g->init(QString::fromUtf8(nom), {}, {}, Variable);
        g->fonct->genreC = g_experimentale;
        AjouteGrandeur(g);
    }
    CreePages(1, 1);
    cadre->GrapheOpen();
    QWidget* graphe = cadre->Fenetre(TfenetreCadre::grapheVariab);
    ASSERT_NE(graphe, nullptr);
    auto* sousGraphe = qobject_cast<QMdiSubWindow*>(graphe->parentWidget());
    ASSERT_NE(sousGraphe, nullptr);
    sousGraphe->showMinimized();
    TFormDDE forme;
    FormDDE = &forme;

    forme.donnees = {"t\tx", "0\t1", "1\t2"};
    forme.AjouteDonnees();
    EXPECT_EQ(NbrePages, 2);
    EXPECT_FALSE(sousGraphe->isMinimized());
    EXPECT_EQ(cadre->findChild<QMdiArea*>()->activeSubWindow(), sousGraphe);

    // A text that adds nothing says so, and leaves the document as it was.
    forme.donnees = {"t\tx", "s\tm"};
    forme.AjouteDonnees();
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{"No row of values to add as a page"});
    FormDDE = nullptr;
}

TEST_F(Documents, LeMenuDesExemples)
{
    const QString exemples = dossier.filePath("Exemples") + '/';
    QDir().mkpath(exemples);
    repertoireExemples = exemples;
    Cree();
    EXPECT_FALSE(cadre->findChild<QMenu*>("ExemplesItem")->menuAction()->isVisible());
    cadre.reset();

    Fichier("Exemples/Exemples.ini", "[0]\nName=pendule.tw3\nTexte=Pendulum\n"
                                     "[2]\nName=absent.tw3\n"
                                     "[10]\nName=trop.tw3\nTexte=Too far\n");
    Fichier("Exemples/pendule.tw3");
    Lecteur(TformatFichier::tw3, TusageLecteur::ouverture);
    Cree();
    EXPECT_TRUE(cadre->findChild<QMenu*>("ExemplesItem")->menuAction()->isVisible());
    const std::tuple<const char*, bool, const char*> items[] = {
        {"ExempleItem0", true, "Pendulum"}, {"ExempleItem1", false, ""}, {"ExempleItem2", true, ""}};
    for (const auto& [nom, visible, texte] : items) {
        EXPECT_EQ(Commande(nom)->isVisible(), visible) << nom;
        EXPECT_EQ(Commande(nom)->text(), texte) << nom;
    }
    EXPECT_EQ(cadre->ExemplesList.size(), nbreExemples);

    Commande("ExempleItem0")->trigger();
    EXPECT_EQ(lus, QStringList{"pendule.tw3"});
    Commande("ExempleItem2")->trigger();
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{TexteMessageFichier(exemples + "absent.tw3", TactionFichier::ouverture,
                                              texteFichierAbsent, true)});
    repertoireExemples.clear();
}

TEST_F(Documents, LaVideoDemandeLeProgrammeFfmpeg)
{
    EnregistreFabriqueFenetre(TfenetreCadre::video, [](TFTavinexoMain&) { return new QWidget; });
    Cree();
    const QByteArray chemin = qgetenv("PATH");
    qputenv("PATH", dossier.path().toUtf8());
    Commande("VideoItem")->trigger();
    qputenv("PATH", chemin);
    EXPECT_EQ(
        utilisateur.messages,
        QStringList{"The video window needs the ffmpeg program, which was not found: install ffmpeg (the "
                    "package of the same name), then open the video again."});
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::video), nullptr);
}

} // namespace
