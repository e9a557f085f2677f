/*
 * Exercises the main frame through the objects a user reaches: menu commands looked up by name,
 * key strokes, message boxes, the clipboard and the settings file. A test prepares the globals and
 * the settings file first wherever the frame reads them while it is built, then calls Cree() and
 * acts on the frame, usually by triggering a command. Results are read back from widgets, from the
 * global lists and folders, and from utilisateur, which holds the messages and documents that
 * would have been shown. Enabled states are refreshed explicitly, with UpdateMenuItems,
 * MajMenuEdition or the menu's aboutToShow, before they are checked.
 */
#include "cadre_test.h"

#include "graphwin/graphvar.h"
#include "reglages/options.h"
#include "util/inifile.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QToolBar>

namespace {

// Shared by the document windows and the autosave stub, so that one list shows the order in which
// they ran. It outlives the windows that write to it, and is cleared before each step.
QStringList journal;

// A document window of the frame that writes what it hears.
class FenetreDocument : public QWidget, public TrecepteurMaj {
public:
    explicit FenetreDocument(QString nom) : nom_(std::move(nom)) {}
    // The entry is the window's name followed directly by the numeric code: a window named
    // "valeurs" that hears code 5 writes "valeurs5".
    void WMTavMaj(TWMTavMessage& message) override { journal << nom_ + QString::number(message.code()); }

private:
    QString nom_;
};

// Joins the titles in the order of the bar. Hidden menus are included, because visibility is not
// looked at.
QString Menus(const QMenuBar* barre)
{
    QStringList titres;
    for (const QAction* a : barre->actions())
        titres << a->text();
    return titres.join(' ');
}

TEST_F(Cadre, MenusEtRaccourcis)
{
    Cree();
    EXPECT_EQ(Menus(cadre->menuBar()), "&File &Edit &Window &Pages &Options &Help");
    struct Cas {
        const char* nom;
        const char* texte;
        const char* raccourci;
    };
    // Commands are found by object name, so renaming one breaks its row here. An empty shortcut
    // means the command must have none.
    const Cas cas[] = {
        {"FileOpenItem", "&Open", "F3"},
        {"FileSaveItem", "&Save", "F2"},
        {"FilePrintItem", "&Print", "Ctrl+Alt+I"},
        {"FileExitItem", "&Exit", ""},
        {"CutItem", "Cut", "Ctrl+X"},
        {"AnnulerItem", "Undo", "Ctrl+Z"},
        {"DeleteItem", "&Delete", "Ctrl+Del"},
        {"GrapheItem", "Graph of &variables", "F5"},
        {"WindowMaxi", "Maximized", ""},
        {"PageSuivItem", "Next", "F8"},
        {"GrandeursBtn", "Phys. quantities", ""},
        {"GrapheConstBtn", "Graph param.", ""},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QAction* commande = Commande(c.nom);
        // Stops the whole test, not just this row, because the next lines dereference the command.
        ASSERT_NE(commande, nullptr);
        EXPECT_EQ(commande->text().toStdString(), c.texte);
        EXPECT_EQ(commande->shortcut().toString().toStdString(), c.raccourci);
    }
    EXPECT_FALSE(Commande("RandomItem")->isVisible());
    // The frame has not been shown, so isVisible() would be false for any child. isVisibleTo()
    // tells whether the bar would show if the frame did.
    EXPECT_FALSE(cadre->findChild<QToolBar*>("PanelStatut")->isVisibleTo(cadre.get()));
    EXPECT_EQ(cadre->windowTitle(), "Tavinexo");
}

TEST_F(Cadre, SansDocumentLesCommandesDuDocumentSontInactives)
{
    Cree();
    // Every service there: only the document is missing.
    cadre->services.Imprime = [] {};
    cadre->services.ExporteLatex = [] {};
    // Stub factories, so that a missing window factory cannot be the reason why these two commands
    // are off.
    for (TfenetreCadre fenetre : {TfenetreCadre::grandeurs, TfenetreCadre::statistique})
        EnregistreFabriqueFenetre(fenetre, [](TFTavinexoMain&) { return new QWidget; });
    auto* pages = cadre->findChild<QMenu*>("MenuPage");
    auto* barre = cadre->findChild<QToolBar*>("PanelStatut");

    cadre->UpdateMenuItems();
    for (const char* nom :
         {"FileSaveItem", "FilePrintItem", "ExporterLatexItem", "GrandeursBtn", "StatistiqueBtn"})
        EXPECT_FALSE(Commande(nom)->isEnabled()) << nom;
    EXPECT_FALSE(pages->menuAction()->isEnabled());
    EXPECT_FALSE(barre->isVisibleTo(cadre.get()));

    // Four rows on one page is just under what the statistics need. The document's other commands
    // come on, while StatistiqueBtn must stay off.
    CreePages(1, 4);
    cadre->UpdateMenuItems();
    for (const char* nom :
         {"FileSaveItem", "EnregistreBtn", "FilePrintItem", "ExporterLatexItem", "GrandeursBtn"})
        EXPECT_TRUE(Commande(nom)->isEnabled()) << nom;
    EXPECT_TRUE(pages->menuAction()->isEnabled());
    EXPECT_TRUE(barre->isVisibleTo(cadre.get()));
    // Statistics need more than four rows; a command nothing does yet stays off.
    EXPECT_FALSE(Commande("StatistiqueBtn")->isEnabled());
    EXPECT_FALSE(Commande("RandomItem")->isEnabled());
    // One row more, 5 instead of 4, crosses the limit. The state of the command only changes with
    // the UpdateMenuItems call that follows.
    tabPages[1]->Fnmes = 5;
    cadre->UpdateMenuItems();
    EXPECT_TRUE(Commande("StatistiqueBtn")->isEnabled());
}

TEST_F(Cadre, LesNotificationsPassentParLeCadrePuisParLesFenetresDansLeurOrdre)
{
    Cree();
    CreePages(1, 3);
    // Stands in for the writer of the document. It answers true for the copie mode only, and logs
    // the file name without its folder, which differs from run to run.
    cadre->services.EcritFichierTw3 = [](const QString& nom, TmodeEcritureTw3 mode) {
        journal << "autosave " + QFileInfo(nom).fileName();
        return mode == TmodeEcritureTw3::copie;
    };
    auto* graphe = new FenetreDocument("graphe");
    auto* spectre = new FenetreDocument("spectre");
    auto* valeurs = new FenetreDocument("valeurs");
    cadre->AjouteFenetre(graphe);
    cadre->AjouteFenetre(spectre);
    // Drops whatever the windows heard while they were being added.
    journal.clear();

    // No quantities window: the notification is lost, autosave included.
    cadre->EnvoieMaj(MajAjoutPage);
    EXPECT_TRUE(journal.isEmpty());

    cadre->AjouteFenetre(valeurs);
    FixeFenetreGrandeurs(valeurs);
    cadre->EnvoieMaj(MajAjoutPage);
    // The autosave runs before any window is told. The quantities window then comes first although
    // it was added last, and the others follow in the order they were added: graphe, then spectre.
    EXPECT_EQ(journal.join(", "), "autosave Tavinexo.tw3, valeurs5, graphe5, spectre5");
    // The page remembers how many rows the autosave covered, here all three.
    EXPECT_EQ(tabPages[1]->NbrePointsSauves, 3);

    journal.clear();
    cadre->EnvoieMaj(MajFinFichier);
    EnvoieMessageMaj(MajPointCourant, 2);
    // These two notifications stop at the quantities window: graphe and spectre are open but write
    // nothing. The second one is sent by the free function rather than by the frame, and takes the
    // same path.
    EXPECT_EQ(journal.join(", "), "valeurs3, valeurs14");

    // A window that closes leaves the bus.
    journal.clear();
    // The widget is destroyed directly, without a close. If the frame kept its pointer, the next
    // notification would call into a deleted object.
    delete spectre;
    cadre->EnvoieMaj(MajValeur);
    EXPECT_EQ(journal.join(", "), "valeurs2, graphe2");
}

TEST_F(Cadre, FichiersRecents)
{
    // An empty file is enough: the reader registered below never opens it, and only its existence
    // tells it apart from disparu, which is never created.
    QFile fichier(dossier.filePath("essai.tw3"));
    ASSERT_TRUE(fichier.open(QIODevice::WriteOnly));
    fichier.close();
    const QString essai = fichier.fileName();
    const QString disparu = dossier.filePath("disparu.tw3");
    Cree();
    QStringList lus;
    // Notes the path, makes a page as a real reader would, and answers true so that the opening
    // counts as successful.
    EnregistreLecteur(TformatFichier::tw3, TusageLecteur::ouverture, [&](const QString& nom, bool) {
        lus << nom;
        CreePages(1, 2);
        return true;
    });

    // The test folder's own name is only known at run time, and the expected captions contain it.
    const QString ici = QFileInfo(dossier.path()).fileName();
    for (const QString& nom : {essai, QString("/x/mesures/b.tw3"), disparu, QString("/y/mesures/b.tw3")})
        cadre->AjouteFichierRecent(nom);
    // Names that differ only in letter case are two files.
    cadre->AjouteFichierRecent(QString("/x/mesures/B.TW3"));
    // Newest first, with unused places held as empty strings up to six entries. B.TW3 was added
    // last and so comes before both b.tw3 files.
    EXPECT_EQ(cadre->MruList,
              QStringList({"/x/mesures/B.TW3", "/y/mesures/b.tw3", disparu, "/x/mesures/b.tw3", essai, ""}));
    // Each caption names the file's folder, whole where two would read the same.
    const std::pair<const char*, QString> titres[] = {{"RecentItem0", "&1 mesures: B.TW3"},
                                                      {"RecentItem1", "&2 /y/mesures: b.tw3"},
                                                      {"RecentItem3", "&4 /x/mesures: b.tw3"},
                                                      {"RecentItem4", "&5 " + ici + ": essai.tw3"}};
    // RecentItem0 shows entry 0 with the number 1, and so on. The two b.tw3 files would both read
    // "mesures: b.tw3", so they get their whole folder; B.TW3 is a different name and keeps the
    // short one.
    for (const auto& [nom, titre] : titres)
        EXPECT_EQ(Commande(nom)->text(), titre);
    EXPECT_FALSE(Commande("RecentItem5")->isVisible());

    // Reopening a recent file brings it to the top, once.
    Commande("RecentItem4")->trigger();
    EXPECT_EQ(lus, QStringList{essai});
    // essai moves from place 4 to place 0 and the entries that were above it each go down one. The
    // list keeps its length and has no second essai.
    EXPECT_EQ(cadre->MruList,
              QStringList({essai, "/x/mesures/B.TW3", "/y/mesures/b.tw3", disparu, "/x/mesures/b.tw3", ""}));
    EXPECT_EQ(cadre->windowTitle(), "Tavinexo [essai.tw3]");

    // A file that went away is reported and forgotten.
    ASSERT_EQ(Commande("RecentItem3")->text(), "&4 " + ici + ": disparu.tw3");
    Commande("RecentItem3")->trigger();
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{TexteMessageFichier(disparu, TactionFichier::ouverture, texteFichierAbsent, true)});
    EXPECT_EQ(cadre->MruList,
              QStringList({essai, "/x/mesures/B.TW3", "/y/mesures/b.tw3", "/x/mesures/b.tw3", "", ""}));
    // Still the single reading from before: the reader is not called for a file that does not
    // exist.
    EXPECT_EQ(lus.size(), 1);

    // A folder name with "&" shows it rather than underlining the next letter.
    cadre->AjouteFichierRecent("/labo/R&D/c.tw3");
    EXPECT_EQ(Commande("RecentItem0")->text(), "&1 R&&D: c.tw3");
}

// A key struck with Caps Lock on, as the X11 or Wayland keyboard reports it.
void FrappeVerrouMajuscules(QWidget* cible, Qt::Key cle, Qt::KeyboardModifiers modificateurs)
{
    // Qt's keyboard modifiers have no flag for Caps Lock, so the state can only travel in the
    // native modifiers, the last argument of the key event.
    constexpr quint32 verrou = 0x2;
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The event carries no text, so the line edit has nothing to insert by itself. A letter
        // that appears in the field comes from the handling of the Ctrl key.
        QKeyEvent touche(type, cle, modificateurs, 0, 0, verrou);
        QApplication::sendEvent(cible, &touche);
    }
}

TEST_F(Cadre, LettresGrecquesTapeesAvecCtrl)
{
    Cree();
    auto* champ = new QLineEdit;
    cadre->AjouteFenetre(champ);
    cadre->show();
    champ->setFocus();
    struct Cas {
        std::function<void()> frappe;
        const char* attendu;
    };
    const Cas cas[] = {
        {[&] { QTest::keyClick(champ, Qt::Key_B, Qt::ControlModifier); }, "β"},
        {[&] { QTest::keyClick(champ, Qt::Key_B, Qt::ControlModifier | Qt::ShiftModifier); }, "Β"},
        {[&] { QTest::keyClick(champ, Qt::Key_M, Qt::ControlModifier); }, "μ"},
        // Caps Lock makes a capital like Shift does; the keyboard reports it among its own
        // modifiers only.
        {[&] { FrappeVerrouMajuscules(champ, Qt::Key_D, Qt::ControlModifier); }, "Δ"},
        {[&] { FrappeVerrouMajuscules(champ, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier); }, "Δ"},
        {[&] { QTest::keyClick(champ, Qt::Key_D, Qt::ControlModifier); }, "δ"},
        {[&] {
             // Ctrl+G inserts nothing itself; it makes the next letter Greek, so "w" gives ω.
             QTest::keyClick(champ, Qt::Key_G, Qt::ControlModifier);
             QTest::keyClicks(champ, "w");
         },
         "ω"},
        {[&] {
             // The prefix lasts for one key, even one without a Greek letter: "1" uses it up and
             // stays "1", and the "a" after it is an ordinary "a", not α.
             QTest::keyClick(champ, Qt::Key_G, Qt::ControlModifier);
             QTest::keyClicks(champ, "1a");
         },
         "1a"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.attendu);
        champ->clear();
        c.frappe();
        EXPECT_EQ(champ->text(), QString::fromUtf8(c.attendu));
    }
    // Ctrl+A still selects all, and the menus' Ctrl+C still copies.
    champ->setText("xy");
    QTest::keyClick(champ, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(champ->selectedText(), "xy");
    QTest::keyClick(champ, Qt::Key_C, Qt::ControlModifier);
    // The whole text is selected at this point, so a letter inserted by Ctrl+C would have replaced
    // it.
    EXPECT_EQ(champ->text(), "xy");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "xy");

    // The flag tells which of the two keys was pressed last: the keypad's Enter sets it and the
    // main Return clears it.
    QTest::keyClick(champ, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(cadre->KeypadReturn);
    QTest::keyClick(champ, Qt::Key_Return);
    EXPECT_FALSE(cadre->KeypadReturn);
}

TEST_F(Cadre, CouperUneGrilleEnTexteAVirgules)
{
    Cree();
    auto* grille = new QTableWidget(3, 3);
    // The middle column holds the cases that need quoting: a comma, double quotes and a space. The
    // last column stays outside the selection.
    const char* textes[3][3] = {{"1", "a,b", "x"}, {"2", "dit \"oui\"", "y"}, {"3", "deux mots", "z"}};
    for (int l = 0; l < 3; ++l)
        for (int c = 0; c < 3; ++c)
            grille->setItem(l, c, new QTableWidgetItem(QString::fromUtf8(textes[l][c])));
    cadre->AjouteFenetre(grille);
    cadre->show();
    QApplication::setActiveWindow(cadre.get());
    // Keyboard focus only takes effect in the active window, and the edit commands depend on which
    // widget has it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
    grille->setFocus();
    grille->setRangeSelected(QTableWidgetSelectionRange(0, 0, 2, 1), true);

    // The state must be refreshed after the selection is made: a disabled command would ignore the
    // trigger below.
    cadre->MajMenuEdition();
    EXPECT_TRUE(Commande("CutItem")->isEnabled());
    Commande("CutItem")->trigger();
    // Cells are joined by commas and rows by line feeds, with none at the end. A cell with a
    // comma, a quote or a space is put in quotes and its own quotes are doubled, so dit "oui"
    // becomes "dit ""oui""". The plain 1 stays bare.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "1,\"a,b\"\n2,\"dit \"\"oui\"\"\"\n3,\"deux mots\"");
    // The cut empties the text of the cell but leaves its item in the table.
    EXPECT_EQ(grille->item(1, 1)->text(), "");
    EXPECT_EQ(grille->item(1, 2)->text(), "y");

    // Nothing focused that can copy: Cut, Paste and Delete are off.
    grille->clearFocus();
    cadre->setFocus();
    cadre->MajMenuEdition();
    for (const char* nom : {"CutItem", "PasteItem", "DeleteItem", "CopyItem"})
        EXPECT_FALSE(Commande(nom)->isEnabled()) << nom;
}

TEST_F(Cadre, AnnulerNEstOffertQuAvecUneSaisieAAnnuler)
{
    Cree();
    auto* page = new QWidget;
    auto* champ = new QLineEdit(page);
    auto* grille = new QTableWidget(2, 2, page);
    cadre->AjouteFenetre(page);
    cadre->show();
    QApplication::setActiveWindow(cadre.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(cadre.get()));
    QMenu* edition = cadre->findChild<QMenu*>(QStringLiteral("MenuEdition"));
    ASSERT_NE(edition, nullptr);
    // Emits the signal that opening the Edit menu would send, without showing a popup, then reads
    // the state computed for Undo.
    const auto annuler = [&] {
        Q_EMIT edition->aboutToShow();
        return Commande("AnnulerItem")->isEnabled();
    };
    champ->setFocus();
    QTRY_VERIFY(champ->hasFocus());
    EXPECT_FALSE(annuler());
    // The undo of the tool bar still reaches a keystroke the menu has not seen yet.
    QTest::keyClicks(champ, QStringLiteral("7"));
    // Nothing has refreshed the menu since the "7" was typed, so this command must not depend on
    // the state last computed for the Undo item.
    Commande("RestaurerItem")->trigger();
    EXPECT_EQ(champ->text(), "");
    EXPECT_FALSE(annuler());
    QTest::keyClicks(champ, QStringLiteral("12"));
    // This call also leaves the Undo item enabled, which the trigger on the next line needs. The
    // two digits are then undone in one step.
    EXPECT_TRUE(annuler());
    Commande("AnnulerItem")->trigger();
    EXPECT_EQ(champ->text(), "");
    // After a cell edit the table has the focus: nothing to cancel.
    grille->setFocus();
    QTRY_VERIFY(grille->hasFocus());
    EXPECT_FALSE(annuler());
}

TEST_F(Cadre, LeRepertoireTemporaireInaccessibleEstSignaleJusquAuOui)
{
    Cree();
    // A plain file stands where a parent folder is needed, so "bouchon/temp/" cannot be created,
    // whatever the rights of the user running the test.
    QFile bouchon(dossier.filePath("bouchon"));
    ASSERT_TRUE(bouchon.open(QIODevice::WriteOnly));
    repertoireTemp = bouchon.fileName() + "/temp/";
    int options = 0;
    // Adds 1 when the folders page is asked for and 100 otherwise. A total of 1 therefore means
    // one call, with the right page.
    cadre->OuvreOptions = [&](bool pageRepertoires) { options += pageRepertoires ? 1 : 100; };
    QStringList questions;
    auto repond = [&](QMessageBox::StandardButton bouton) {
        // The answer is arranged before FormActivate, which is what brings up the box.
        QuandBoite([&questions, bouton](QMessageBox* boite) {
            questions << boite->text();
            boite->button(bouton)->click();
        });
        cadre->FormActivate();
    };

    // No and Cancel leave the question open, so the next activation asks again. Only Yes opens the
    // options and ends the questions.
    repond(QMessageBox::No);
    repond(QMessageBox::Cancel);
    repond(QMessageBox::Yes);
    EXPECT_EQ(questions, QStringList(3, "The temporary folder " + QDir::toNativeSeparators(repertoireTemp) +
                                            " cannot be used. Choose another one?"));
    EXPECT_EQ(options, 1);
    // Answered once: no more questions.
    cadre->FormActivate();
    EXPECT_EQ(questions.size(), 3);
}

TEST_F(Cadre, LeRepertoireTemporaireDuDemarrageOuvertAuxAutresEstSignale)
{
    Cree();
    const QString ouvert = dossier.filePath("ouvert");
    ASSERT_TRUE(QDir().mkdir(ouvert));
    // Read, write and execute for everyone, which makes the folder unfit as a private one.
    ASSERT_TRUE(QFile::setPermissions(ouvert, QFileDevice::Permissions(0x7777)));
    // Clears the global when the test ends, however it ends, so that later tests do not inherit
    // this folder as their default.
    struct Remet {
        ~Remet() { repertoireTempDefaut.clear(); }
    } remet;
    int questions = 0;
    QTimer repond;
    // Polls, because a box may or may not appear: the first activation must bring one and the
    // second none. The click closes the box, so one box is not counted on two ticks.
    QObject::connect(&repond, &QTimer::timeout, [&questions] {
        auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (boite && boite->isVisible()) {
            ++questions;
            boite->button(QMessageBox::No)->click();
        }
    });
    repond.start(5);
    auto active = [&] { cadre->FormActivate(); };

    // No private folder could be made at start: the user is asked for another.
    repertoireTemp = repertoireTempDefaut = ouvert + '/';
    active();
    EXPECT_EQ(questions, 1);
    // A folder the user chose is theirs to choose.
    repertoireTempDefaut = dossier.filePath("temp") + '/';
    // The folder in use is the same open one as before, but it no longer equals the default, so it
    // counts as the user's choice and brings no question.
    active();
    EXPECT_EQ(questions, 1);
}

TEST_F(Cadre, ReglagesLusALaCreationEtEcritsALaFermeture)
{
    {
        // Written in its own scope and flushed before Cree(), because the frame reads these
        // settings while it is being created.
        TfichierIni ini(fichierIni);
        ini.WriteString("Fichier", "MRU0", "/x/precedent.tw3");
        ini.WriteBool("Sauvegarde", "Arecuperer", true);
        ini.UpdateFile();
    }
    Cree();
    // The previous run did not end normally: its autosave file comes first.
    const QString autosave = repertoireTemp + "Tavinexo.tw3";
    EXPECT_EQ(cadre->MruList.mid(0, 2), QStringList({autosave, "/x/precedent.tw3"}));
    // The flag is set while the frame runs, so a run that ends abnormally leaves it behind for the
    // next start.
    EXPECT_TRUE(TfichierIni(fichierIni).ReadBool("Sauvegarde", "Arecuperer", false));

    cadre->AjouteFichierRecent("/x/nouveau.tw3");
    EXPECT_TRUE(cadre->close());
    // The close makes no window for the document that ends.
    EXPECT_EQ(FgrapheVariab, nullptr);
    EXPECT_TRUE(cadre->ZoneClient()->subWindowList().isEmpty());
    const TfichierIni ini(fichierIni);
    // The default passed is the opposite of the value expected, so a missing key fails the check
    // instead of passing it.
    EXPECT_FALSE(ini.ReadBool("Sauvegarde", "Arecuperer", true));
    EXPECT_EQ(ini.ReadString("Fichier", "MRU0", ""), "/x/nouveau.tw3");
    // In memory the autosave file stood between these two entries. It is left out of the saved
    // list, so the older file takes MRU1.
    EXPECT_EQ(ini.ReadString("Fichier", "MRU1", ""), "/x/precedent.tw3");
    EXPECT_EQ(ini.ReadString("Tavinexo", "Path", ""), QCoreApplication::applicationDirPath() + "/");
    EXPECT_TRUE(QFile::exists(dossier.filePath("donnees/applications/tavinexo.desktop")));
    EXPECT_TRUE(utilisateur.erreurs.empty());
}

TEST_F(Cadre, UnLancementAvecNNeProposePasLaSauvegarde)
{
    {
        TfichierIni ini(fichierIni);
        ini.WriteBool("Sauvegarde", "Arecuperer", true);
        ini.UpdateFile();
    }
    recuperationAutorisee = false;
    Cree({"/N"});
    EXPECT_FALSE(cadre->MruList.contains(repertoireTemp + "Tavinexo.tw3"));
    // The flag is the running copy's: still set after this run's normal close.
    EXPECT_TRUE(cadre->close());
    EXPECT_TRUE(TfichierIni(fichierIni).ReadBool("Sauvegarde", "Arecuperer", false));
    // "/O-" hides the options; without it they stay, also for a path that begins with "/o".
    EXPECT_TRUE(Commande("OptionsItem")->isVisible());
    // The previous frame is destroyed before the next one is created, so two never exist at once.
    cadre.reset();
    Cree({"/opt/mesures/essai.tw3"});
    EXPECT_TRUE(Commande("OptionsItem")->isVisible());
    cadre.reset();
    // The switch also works in lower case. The path tried just before begins with "/o" too, but
    // has no "-" after it and so is not taken for the switch.
    Cree({"/o-"});
    EXPECT_FALSE(Commande("OptionsItem")->isVisible());
}

TEST_F(Cadre, UnFichierDeReglagesNonInscriptibleEstIgnoreEnSilence)
{
    // Neither parent folder exists, so the settings file can be neither read nor created.
    fichierIni = dossier.filePath("absent/encore/Tavinexo.ini");
    Cree();
    EXPECT_TRUE(cadre->close());
    EXPECT_FALSE(QFile::exists(fichierIni));
    EXPECT_TRUE(utilisateur.erreurs.empty());
    EXPECT_TRUE(utilisateur.messages.isEmpty());
}

TEST_F(Cadre, DispositionsDesFenetres)
{
    Cree();
    cadre->resize(800, 600);
    cadre->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(cadre.get()));
    QMdiSubWindow* a = cadre->AjouteFenetre(new QWidget);
    QMdiSubWindow* b = cadre->AjouteFenetre(new QWidget);
    a->show();
    b->show();
    // A minimised window must be restored by the tiling, or it would leave its half of the area
    // empty.
    b->showMinimized();
    const QRect zone = cadre->ZoneClient()->viewport()->rect();

    Commande("WindowMosaiqueVert")->trigger();
    EXPECT_FALSE(b->isMinimized());
    // The first window added takes the left half and the second begins where it ends: in an area
    // 800 pixels wide, a would cover columns 0 to 399 and b would start at 400.
    EXPECT_EQ(a->geometry(), QRect(0, 0, zone.width() / 2, zone.height()));
    EXPECT_EQ(b->geometry().left(), zone.width() / 2);
    // The layout is remembered by number: 2 for side by side, 3 for one under the other.
    EXPECT_EQ(dispositionFenetres, 2);

    Commande("WindowMosaiqueHoriz")->trigger();
    EXPECT_EQ(a->geometry(), QRect(0, 0, zone.width(), zone.height() / 2));
    EXPECT_EQ(dispositionFenetres, 3);
}

TEST_F(Cadre, LaBulleVaALaBarreDEtatEtLeTitreNommeLeDocument)
{
    Cree();
    NomFichierData = "/mesures/pendule.tw3";
    cadre->FormShowHint("");
    EXPECT_EQ(cadre->windowTitle(), "Tavinexo [pendule.tw3]");
    // A hint, as a button of a window sends it when the pointer is over it.
    QStatusTipEvent bulle(QStringLiteral("Open a file"));
    // Sent to the area inside the frame rather than to the frame: Qt passes a status tip up
    // through the parents until one of them accepts it.
    QCoreApplication::sendEvent(cadre->findChild<QMdiArea*>(), &bulle);
    EXPECT_EQ(cadre->statusBar()->currentMessage(), "Open a file");
    EXPECT_EQ(cadre->windowTitle(), "Tavinexo [pendule.tw3]");
    // An empty hint clears the status bar.
    cadre->FormShowHint("");
    EXPECT_TRUE(cadre->statusBar()->currentMessage().isEmpty());
}

TEST_F(Cadre, AideEtDocuments)
{
    Cree();
    repertoireAide.clear();
    Commande("TOCitem")->trigger();
    EXPECT_EQ(utilisateur.textesErreurs(), QStringList{texteAideAbsente});
    // Checks the wording itself, since the line above only compares the message with the same
    // constant.
    EXPECT_EQ(texteAideAbsente, "The help is not available in this version of Tavinexo");
    // This version has no PDF documentation: the commands say so rather than ask to install it.
    fichierAide = dossier.filePath("Tavinexo.pdf");
    fichierAideFit = dossier.filePath("Tavinexo-Fit.pdf");
    // Makes each attempt to open a document fail. It plays no part while the PDF files are
    // missing, and gives the last message of this test once one exists.
    utilisateur.ouvertureReussie = false;
    for (const char* commande : {"Documentationpdf", "DocModele"}) {
        utilisateur.messages.clear();
        Commande(commande)->trigger();
        EXPECT_TRUE(utilisateur.documents.isEmpty()) << commande;
        EXPECT_EQ(utilisateur.messages,
                  QStringList{"The documentation is not available in this version of Tavinexo"})
            << commande;
    }
    // A documentation put beside the program is opened.
    QFile pdf(fichierAideFit);
    // An empty file will do: its presence alone changes the outcome.
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.close();
    utilisateur.messages.clear();
    Commande("DocModele")->trigger();
    // The document was handed over for opening, and the failure set above is then reported with
    // the file's name.
    EXPECT_EQ(utilisateur.documents, QStringList{fichierAideFit});
    EXPECT_EQ(utilisateur.messages, QStringList{"No program could show " + fichierAideFit +
                                                ": install a viewer for this kind of file, then try again."});
}

} // namespace
