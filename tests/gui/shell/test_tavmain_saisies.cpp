// What is typed into a field belongs to the document it was typed for: a field the focus leaves
// after another document came in gives that document nothing.
#include "../graphwin/programme_modele_essai.h"

#include "fit/sauvemodele.h"
#include "fit/sauveparam.h"
#include "graphwin/graphvar.h"
#include "graphwin/origine.h"
#include "graphwin/savepositiondlg.h"
#include "grille_test.h"
#include "io/formdde.h"
#include "io/fusiondlg.h"
#include "io/printdlg.h"
#include "io/tw3_ecriture.h"
#include "io/tw3_empreinte.h"
#include "model/compile_page.h"
#include "model/compile_pages.h"
#include "platform/impression.h"
#include "shell/newvar.h"
#include "shell/pageDistrib.h"
#include "shell/supprdlg.h"
#include "shell/valeurs.h"
#include "shell/valeurs_grille.h"
#include "shell/varkeyb.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

#include <cmath>
#include <functional>
#include <map>
#include <tuple>

namespace {

class SaisiesProgramme : public ProgrammeModele {
protected:
    // The table of values in front, as Phys. quantities and its Table sheet bring it.
    QTableView* TableEnAvant()
    {
        Commande("GrandeursBtn")->trigger();
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        return Enfant<QTableView>(FValeurs, "gridVariab");
    }
    // A text put on the clipboard and pasted at a cell of the table with the Edit menu's Paste.
    void ColleParLeMenu(QTableView* grille, int ligne, int colonne, const QString& texte)
    {
        grille->setFocus();
        QTRY_VERIFY(grille->hasFocus());
        grille->setCurrentIndex(grille->model()->index(ligne, colonne));
        QGuiApplication::clipboard()->setText(texte);
        Q_EMIT Enfant<QMenu>(cadre.get(), "MenuEdition")->aboutToShow();
        ASSERT_TRUE(Commande("PasteItem")->isEnabled());
        Commande("PasteItem")->trigger();
    }
    // t and x = 3·t + 1 over 20 rows, written as the program writes it.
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
    // The two pages of Series(2) with a text constant S after the numeric ones, as a read of a
    // saved document has them: a numeric constant added goes before S.
    QString SeriesTexte()
    {
        RazDocument();
        for (auto [n, genre] : {std::pair{"t", Variable},
                                {"y", Variable},
                                {"T", Constante},
                                {"k", Constante},
                                {"S", Constante}}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QString(), QString(), genre);
            AjouteGrandeur(q);
        }
        tabGrandeurs[4]->fonct->genreC = g_texte;
        MajListesGrandeurs();
        for (int p = 1; p <= 2; ++p) {
            EXPECT_TRUE(NouvellePage());
            Tpage& page = *tabPages[p];
            page.EcritNmes(10);
            for (int i = 0; i < 10; ++i) {
                page.ValeurVar[0][i] = i;
                page.ValeurVar[1][i] = p * i + 1 + (i % 2 == 0 ? 0.1 : -0.1);
            }
            page.ValeurConst[2] = 280 + 10 * p;
            page.ValeurConst[3] = 0.2 * (280 + 10 * p) - 50;
            page.TexteConst[4] = QStringLiteral("run %1").arg(p);
        }
        const QString nom = Chemin("series-texte.tw3");
        EXPECT_TRUE(EcritFichierTw3(nom));
        RazDocument();
        return nom;
    }
    // `action` run with every question about saving the document answered No.
    static void SansSauver(const std::function<void()>& action)
    {
        QTimer reponse;
        QObject::connect(&reponse, &QTimer::timeout, [] {
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                if (boite->isVisible() && boite->text().startsWith(QStringLiteral("Save the")))
                    boite->button(QMessageBox::No)->click();
        });
        reponse.start(5);
        action();
    }
    // File > Exit with every box answered by `bouton`: the texts of the boxes, in order.
    QString QuitteEnRepondant(QMessageBox::StandardButton bouton)
    {
        QStringList questions;
        QTimer reponse;
        QObject::connect(&reponse, &QTimer::timeout, [&questions, bouton] {
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                boite && boite->isVisible()) {
                questions << boite->text();
                boite->button(bouton)->click();
            }
        });
        reponse.start(5);
        Commande("FileExitItem")->trigger();
        [&] { QTRY_VERIFY(!cadre->isVisible()); }();
        return questions.join(u'|');
    }
    // The focus leaves the field as the window system takes it away when the user moves on.
    static void QuitteChamp(QWidget* champ)
    {
        QFocusEvent sortie(QEvent::FocusOut, Qt::OtherFocusReason);
        QApplication::sendEvent(champ, &sortie);
    }
    // Every quantity's values on every page, by name: a variable's column, a constant's value.
    static std::map<QString, std::vector<double>> Valeurs()
    {
        std::map<QString, std::vector<double>> valeurs;
        for (int p = 1; p <= NbrePages; ++p)
            for (int i = 0; i < NbreGrandeurs; ++i) {
                const Tgrandeur& g = *tabGrandeurs[i];
                std::vector<double>& v = valeurs[g.nom];
                if (g.genreG == Constante)
                    v.push_back(tabPages[p]->ValeurConst[i]);
                else
                    v.insert(v.end(), tabPages[p]->ValeurVar[i].begin(),
                             tabPages[p]->ValeurVar[i].begin() + tabPages[p]->nmes());
            }
        return valeurs;
    }
    // The same values but for the last digits a document writes.
    static void ComparePresque(const std::map<QString, std::vector<double>>& lues,
                               const std::map<QString, std::vector<double>>& attendues)
    {
        QStringList a, b;
        for (const auto& [nom, v] : lues)
            a << nom;
        for (const auto& [nom, v] : attendues)
            b << nom;
        ASSERT_EQ(a, b);
        for (const auto& [nom, v] : attendues) {
            const std::vector<double>& l = lues.at(nom);
            ASSERT_EQ(l.size(), v.size()) << nom.toStdString();
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (!(std::isnan(v[i]) && std::isnan(l[i]))) {
                    EXPECT_NEAR(l[i], v[i], 1e-12 * std::max(1.0, std::abs(v[i])))
                        << nom.toStdString() << ' ' << i;
                }
            }
        }
    }
    // The document saved under that name: its bytes.
    QByteArray Enregistre(const QString& nom)
    {
        EnregistreSous(Chemin(nom));
        return Octets(Chemin(nom));
    }
};

// Each field of a simulation's control variable, typed into (and validated or not) and left once
// the next document is open: that document is saved as it was read.
TEST_F(SaisiesProgramme, ASimulationsFieldsGiveTheNextDocumentNothing)
{
    const QString base = Base();
    Ouvre(base);
    const QByteArray lu = Enregistre("lu.tw3");
    ASSERT_FALSE(lu.isEmpty());
    struct Cas {
        const char* champ;
        const char* texte;
        Qt::Key valide; // the key that validates it, none when the user does not
    };
    const Cas cas[] = {{"NomEdit", "u", Qt::Key_Tab},        {"NomEdit", "u", Qt::Key_unknown},
                       {"UniteEdit", "ms", Qt::Key_unknown}, {"MiniEdit", "2", Qt::Key_unknown},
                       {"MaxiEdit", "5", Qt::Key_unknown},   {"NmesEdit", "7", Qt::Key_unknown},
                       {"DeltaEdit", "0.5", Qt::Key_unknown}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.champ) + (c.valide == Qt::Key_unknown ? "" : " validated"));
        SansSauver([this] { Commande("NewSimulationItem")->trigger(); });
        ASSERT_NE(FValeurs, nullptr);
        QCoreApplication::processEvents();
        auto* champ = FValeurs->findChild<QLineEdit*>(QString::fromLatin1(c.champ));
        ASSERT_TRUE(champ->isVisible());
        champ->setFocus();
        QTRY_VERIFY(champ->hasFocus());
        champ->selectAll();
        Frappe(champ, QString::fromLatin1(c.texte));
        if (c.valide != Qt::Key_unknown)
            QTest::keyClick(champ, c.valide);
        SansSauver([&] { Ouvre(base); });
        ASSERT_EQ(NomFichierData, base);
        QuitteChamp(champ);
        EXPECT_EQ(tabGrandeurs[0]->nom, "t");
        EXPECT_EQ(tabGrandeurs[0]->nomUnite(), "s");
        EXPECT_EQ(tabPages[1]->nmes(), 20);
        EXPECT_EQ(Enregistre("relu.tw3"), lu);
    }
}

// A parameter's value typed in the graph window and left once another page shows: that page keeps
// its fitted value.
TEST_F(SaisiesProgramme, AParameterTypedForAPageStaysWithIt)
{
    AjustePremierePage(QStringLiteral("y=a*t+b"));
    AjusteAutresPages();
    auto* valeur = Enfant<QLineEdit>(FgrapheVariab, "EditValeur1");
    QTRY_VERIFY(valeur->isVisible());
    valeur->setFocus();
    QTRY_VERIFY(valeur->hasFocus());
    valeur->selectAll();
    Frappe(valeur, "5");
    const double a2 = tabPages[2]->ValeurParam[ParamNormal][1];
    Commande("PageSuivItem")->trigger();
    ASSERT_EQ(pageCourante, 2);
    QuitteChamp(valeur);
    AttendDessin();
    EXPECT_EQ(tabPages[2]->ValeurParam[ParamNormal][1], a2);
    EXPECT_NE(a2, 5);
    EXPECT_TRUE(tabPages[2]->ModeleCalcule);
}

// A keyboard page cleared by its Reset button: the entry row starts empty, and the next row typed
// holds only what was typed in it, never a value of the rows cleared.
TEST_F(SaisiesProgramme, AClearedKeyboardPageKeepsNoneOfItsRows)
{
    QuandModal<TNewClavierDlg>([](TNewClavierDlg* d) {
        auto* variables = d->findChild<QTableWidget*>("GridVariab");
        for (int l = 0; l < 2; ++l)
            variables->item(l, 0)->setText(l == 0 ? "x" : "y");
        d->findChild<QAbstractButton*>("OKBtn")->click();
    });
    Commande("NewClavierItem")->trigger();
    ASSERT_EQ(modeAcquisition, acqClavier);
    cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FValeurs->parentWidget()));
    Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
    auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
    const auto tape = [grille](int ligne, int colonne, const QString& texte) {
        EXPECT_TRUE(
            TapeCellule(grille, ligne, colonne, [&texte](QWidget* editeur) { Frappe(editeur, texte); }))
            << ligne << "," << colonne;
    };
    for (int r = 0; r < 3; ++r) {
        tape(r, 0, QString::number(r + 1));
        tape(r, 1, QString::number(10 * (r + 1)));
    }
    ASSERT_EQ(tabPages[1]->nmes(), 3);
    utilisateur.reponses = {true};
    Enfant<QAbstractButton>(FValeurs, "RazBtn")->click();
    ASSERT_EQ(tabPages[1]->nmes(), 0);
    EXPECT_EQ(grille->model()->index(0, 0).data().toString(), "");
    EXPECT_EQ(grille->model()->index(0, 1).data().toString(), "");
    tape(0, 1, "5");
    ASSERT_EQ(tabPages[1]->nmes(), 1);
    EXPECT_TRUE(std::isnan(tabPages[1]->ValeurVar[0][0]));
    EXPECT_EQ(tabPages[1]->ValeurVar[1][0], 5);
}

// A keyboard set-up where some axes got no range typed (z shares y's, w in V has none): the rows
// typed next are all in sight on graph 1, w's from 30 to 90 V on an axis of volts; with a range
// typed for every axis, the graph keeps the ranges typed.
TEST_F(SaisiesProgramme, AKeyboardAxisWithoutARangeShowsItsPoints)
{
    const struct {
        const char* maximumW; // the maximum typed for w, none when empty
        bool toutEnVue;       // the graph scales itself to the values
    } cas[] = {{"", true}, {"100", false}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.maximumW);
        // The document before is no matter here: no save question.
        modifDonnees = false;
        QuandModal<TNewClavierDlg>([&c](TNewClavierDlg* d) {
            auto* variables = d->findChild<QTableWidget*>("GridVariab");
            const char* lignes[4][4] = {{"x", "s", "0", "10"}, {"y", "m", "0", "5"}, {"z", "m", "", ""}, {"w", "V", "0", ""}};
            lignes[3][3] = c.maximumW;
            for (int l = 0; l < 4; ++l)
                for (int k = 0; k < 4; ++k)
                    variables->item(l, k == 0 ? 0 : k == 1 ? 1 : k + 1)->setText(QString::fromLatin1(lignes[l][k]));
            d->findChild<QAbstractButton*>("OKBtn")->click();
        });
        Commande("NewClavierItem")->trigger();
        ASSERT_EQ(modeAcquisition, acqClavier);
        cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FValeurs->parentWidget()));
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k) {
                const QString texte = QString::number(k == 3 ? 30 * (r + 1) : r + 1);
                EXPECT_TRUE(TapeCellule(grille, r, k, [&texte](QWidget* e) { Frappe(e, texte); })) << r << k;
            }
        ASSERT_EQ(tabPages[1]->nmes(), 3);
        AttendDessin();
        const int axeW = G1().coordonnee[3].iMondeC;
        ASSERT_EQ(G1().coordonnee[3].codeY, IndexNom("w"));
        ASSERT_NE(axeW, G1().coordonnee[1].iMondeC);
        const Tmonde& w = G1().monde[static_cast<std::size_t>(axeW)];
        if (c.toutEnVue) {
            EXPECT_FALSE(G1().useDefaut);
            // The axis in volts holds 30 to 90 (its labels divided by no power of a thousandth).
            EXPECT_LE(w.mini, 30);
            EXPECT_GE(w.maxi, 90);
            EXPECT_LT(w.maxi, 200);
            // x on its values too, not on the 0 to 10 typed for it.
            EXPECT_LE(G1().monde[mondeX].mini, 1);
            EXPECT_GE(G1().monde[mondeX].maxi, 3);
            EXPECT_LT(G1().monde[mondeX].maxi, 10);
        } else {
            EXPECT_TRUE(G1().useDefaut);
            EXPECT_DOUBLE_EQ(w.mini, 0);
            EXPECT_DOUBLE_EQ(w.maxi, 100);
            EXPECT_DOUBLE_EQ(G1().monde[mondeX].maxi, 10);
        }
    }
}

// A value typed over a cell then typed back as it was, a digit of a formula changed then set back
// (F2 each time), a line typed in the expressions then undone with Ctrl+Z (not compiled, a blank
// line left where it began, which the compilation a save runs first takes away): on the document
// read, and on the same document saved since, File > Exit asks nothing, for the document is again
// what its file holds. The change alone makes Exit ask, and No leaves the file as it was.
TEST_F(SaisiesProgramme, AChangeUndoneByHandLeavesExitNothingToAsk)
{
    Ouvre(Base());
    AttendDessin();
    ASSERT_NE(FValeurs, nullptr);
    const auto compile = [](const QString& formule) {
        FValeurs->FixeLignesMemo({formule});
        QTest::keyClick(Enfant<QTextEdit>(FValeurs, "Memo"), Qt::Key_F2);
    };
    compile(QStringLiteral("z=2*x"));
    ASSERT_NE(IndexNom(QStringLiteral("z")), grandeurInconnue);
    const QString fichier = Chemin(QStringLiteral("formule.tw3"));
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);

    const auto valeur = [this](bool retour) {
        Commande("GrandeursBtn")->trigger();
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "VariabSheet"));
        auto* grille = Enfant<QTableView>(FValeurs, "gridVariab");
        QString avant;
        ASSERT_TRUE(TapeCellule(grille, 2, 1, [&avant](QWidget* editeur) {
            if (auto* champ = qobject_cast<QLineEdit*>(editeur))
                avant = champ->text();
            QTest::keyClicks(editeur, QStringLiteral("42"));
        }));
        ASSERT_EQ(tabPages[1]->ValeurVar[1][2], 42);
        if (retour) {
            ASSERT_TRUE(TapeCellule(grille, 2, 1, [&avant](QWidget* editeur) {
                if (auto* champ = qobject_cast<QLineEdit*>(editeur))
                    champ->selectAll();
                QTest::keyClicks(editeur, avant);
            }));
        }
    };
    const auto formule = [&compile](bool retour) {
        compile(QStringLiteral("z=3*x"));
        if (retour)
            compile(QStringLiteral("z=2*x"));
    };
    const auto ligne = [this](bool retour) {
        Commande("GrandeursBtn")->trigger();
        auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ExpSheet"));
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("w=5*x"));
        if (retour)
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        ASSERT_EQ(FValeurs->LignesMemo().contains(QStringLiteral("w=5*x")), !retour);
    };
    const std::pair<const char*, std::function<void(bool)>> changes[] = {
        {"value", valeur}, {"formula", formule}, {"typed line", ligne}};
    for (const bool sauve : {false, true})
        for (const auto& [nom, change] : changes)
            for (const bool retour : {true, false}) {
                SCOPED_TRACE(testing::Message() << nom << (sauve ? ", saved" : ", read")
                                                << (retour ? ", set back" : ", changed"));
                Redemarre();
                Ouvre(fichier);
                AttendDessin();
                ASSERT_FALSE(modifDonnees);
                if (sauve)
                    Commande("FileSaveItem")->trigger();
                change(retour);
                if (::testing::Test::HasFatalFailure())
                    return;
                EXPECT_EQ(QuitteEnRepondant(QMessageBox::No).toStdString(),
                          retour ? "" : "Save the changes to formule.tw3?");
                EXPECT_EQ(Octets(fichier), octets);
            }
}

// Pages > Sort on the constant T: pages saved in another order are a change Exit asks about; a
// sort that moves no page is none.
TEST_F(SaisiesProgramme, SortingPagesIntoAnotherOrderIsAChangeToSave)
{
    const std::vector<double> ordres[] = {{300, 280, 290}, {280, 290, 300}};
    for (const auto& ordre : ordres) {
        SCOPED_TRACE(ordre[0]);
        RazDocument();
        for (auto [n, genre] : {std::pair{"t", Variable}, {"y", Variable}, {"T", Constante}}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QString(), QString(), genre);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        for (std::size_t p = 1; p <= ordre.size(); ++p) {
            ASSERT_TRUE(NouvellePage());
            tabPages[p]->EcritNmes(2);
            for (int i = 0; i < 2; ++i) {
                tabPages[p]->ValeurVar[0][i] = i;
                tabPages[p]->ValeurVar[1][i] = ordre[p - 1] + i;
            }
            tabPages[p]->ValeurConst[IndexNom("T")] = ordre[p - 1];
        }
        const QString nom = Chemin("pages.tw3");
        ASSERT_TRUE(EcritFichierTw3(nom));
        RazDocument();
        SansSauver([&] { Ouvre(nom); });
        ASSERT_EQ(NbrePages, 3);
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        QuandModal<TSuppressionDlg>([](TSuppressionDlg* d) {
            auto* liste = d->findChild<QListWidget*>("ListeVariableBox");
            liste->setCurrentItem(liste->findItems("T", Qt::MatchExactly).value(0));
            d->findChild<QAbstractButton*>("OKBtn")->click();
        });
        Commande("PageTrierItem")->trigger();
        for (int p = 1; p <= 3; ++p)
            EXPECT_EQ(tabPages[p]->ValeurConst[IndexNom("T")], 270 + 10 * p);
        EXPECT_EQ(cadre->ChangementsNonSauves(), ordre[0] == 300);
    }
}

// Expressions typed and applied (compiled, or refused by the compilation and kept as typed), saved,
// then another line typed at their end and undone: they are again what the file holds, but for
// the empty line the Return left, which no save writes. Exit asks nothing, and a look at another
// window applies nothing (no error shown again); the line kept is asked about.
TEST_F(SaisiesProgramme, ALineTypedThenUndoneAfterASaveLeavesExitNothingToAsk)
{
    const std::pair<const char*, QStringList> expressions[] = {
        {"compiled", {QStringLiteral("z=2*x"), QStringLiteral("'rate")}},
        {"refused", {QStringLiteral("z=2*x"), QStringLiteral("=(")}},
    };
    // Undone or kept, and the graph shown after it or not.
    const std::tuple<const char*, bool, bool> fins[] = {
        {"undone", true, false}, {"undone, the graph shown", true, true}, {"kept", false, false}};
    for (const auto& [nom, lignes] : expressions)
        for (const auto& [fin, annule, regard] : fins) {
            SCOPED_TRACE(testing::Message() << nom << ", " << fin);
            Redemarre();
            const QString fichier = Base();
            Ouvre(fichier);
            AttendDessin();
            ASSERT_NE(FValeurs, nullptr);
            Commande("GrandeursBtn")->trigger();
            Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ExpSheet"));
            auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
            memo->setFocus();
            for (const QString& ligne : lignes) {
                if (ligne != lignes.first())
                    QTest::keyClick(memo, Qt::Key_Return);
                QTest::keyClicks(memo, ligne);
            }
            QTest::keyClick(memo, Qt::Key_F2);
            Commande("FileSaveItem")->trigger();
            const QByteArray octets = Octets(fichier);
            ASSERT_TRUE(octets.contains(lignes.last().toLatin1()));

            memo->setFocus();
            QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(memo, Qt::Key_Return);
            QTest::keyClicks(memo, QStringLiteral("w=5*x"));
            if (annule)
                QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
            ASSERT_EQ(FValeurs->LignesMemo().contains(QStringLiteral("w=5*x")), !annule);
            const std::size_t erreurs = utilisateur.erreurs.size();
            if (regard) {
                Commande("GrapheBtn")->trigger();
                AttendDessin();
                EXPECT_EQ(utilisateur.erreurs.size(), erreurs) << "the look compiled the expressions";
            }
            EXPECT_EQ(QuitteEnRepondant(QMessageBox::No).toStdString(),
                      annule ? "" : "Save the changes to base.tw3?");
            EXPECT_EQ(Octets(fichier), octets);
        }
}

// A line typed in the expressions and not applied yet, then a file the document refuses to take
// (File > Merge, or an outside program's macro adding a file or a table): the refusal's box is all
// that happens; the line stays the user's, Exit asks about it, and Yes saves it with the document
// as it was.
TEST_F(SaisiesProgramme, ALineTypedBeforeARefusedAddIsKeptAndAskedAbout)
{
    // A document of the program's in XML, named as a native one: the native reader refuses it.
    const QString xml = Chemin(QStringLiteral("autre.tw3"));
    Ecrit(xml, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Tavinexo/>\n");
    const QString vide = Chemin(QStringLiteral("vide.txt"));
    Ecrit(vide, "t\tx\n");
    // Whether a box tells the refusal: a table without rows that the exchange file of an
    // acquisition program adds is passed over in silence.
    const std::tuple<const char*, bool, std::function<void()>> refus[] = {
        {"File > Merge", true,
         [&] {
             RepondDialogue(xml);
             Commande("FileAddItem")->trigger();
         }},
        {"FILE|ADD of a document", true,
         [&] { FormDDE->ExecuteMacro({QStringLiteral("FILE|ADD(%1)").arg(xml)}); }},
        {"FILE|ADD of a table", false,
         [&] { FormDDE->ExecuteMacro({QStringLiteral("FILE|ADD(%1)").arg(vide)}); }},
    };
    for (const auto& [nom, dit, refuse] : refus) {
        SCOPED_TRACE(nom);
        Redemarre();
        const QString fichier = Base();
        Ouvre(fichier);
        AttendDessin();
        ASSERT_NE(FValeurs, nullptr);
        ASSERT_NE(FormDDE, nullptr);
        Commande("GrandeursBtn")->trigger();
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ExpSheet"));
        auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("w=5*x"));
        const std::size_t erreurs = utilisateur.erreurs.size();
        refuse();
        QCoreApplication::processEvents();
        EXPECT_EQ(utilisateur.erreurs.size() > erreurs, dit);
        EXPECT_EQ(NbrePages, 1);
        EXPECT_TRUE(FValeurs->LignesMemo().contains(QStringLiteral("w=5*x")));

        EXPECT_EQ(QuitteEnRepondant(QMessageBox::Yes).toStdString(), "Save the changes to base.tw3?");
        const QByteArray octets = Octets(fichier);
        EXPECT_TRUE(octets.contains("w=5*x"));
        EXPECT_EQ(Sections(octets, QStringLiteral("PAGE COMMENT")).size(), 1);
    }
}

// A line that does not compile, typed and applied: the user is told once. What he does next
// without touching it (a line typed after it, a title an outside program brings after his Undo,
// a page deleted, a look at the graph, a save) applies the expressions on the way and fails on it
// again, without telling it again nor taking the keys back; the lines stay as typed and Save
// writes them. The faulty line changed into another fault is told again.
TEST_F(SaisiesProgramme, AnErrorToldOnceIsNotToldAgainWhenTheExpressionsAreApplied)
{
    const auto tape = [](const QString& ligne) {
        auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
        memo->setFocus();
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, ligne);
    };
    const auto supprimePage = [this] {
        ASSERT_EQ(NbrePages, 2);
        utilisateur.reponses.push_back(true);
        Commande("PageDelItem")->trigger();
        utilisateur.reponses.clear();
        QCoreApplication::processEvents();
        EXPECT_EQ(NbrePages, 1);
    };
    const auto graphe = [this] {
        Commande("GrapheBtn")->trigger();
        AttendDessin();
    };
    // What the user does after being told, the line it leaves in the expressions, and whether a
    // box tells an error then.
    const std::tuple<const char*, std::function<void()>, const char*, bool> suites[] = {
        {"a line typed, the graph shown",
         [&] {
             tape(QStringLiteral("w=5*y"));
             graphe();
         },
         "w=5*y", false},
        {"a line typed, a page deleted",
         [&] {
             tape(QStringLiteral("w=5*y"));
             supprimePage();
         },
         "w=5*y", false},
        {"Undo, a title brought by an outside program, a page deleted",
         [&] {
             QTest::keyClick(Enfant<QTextEdit>(FValeurs, "Memo"), Qt::Key_Z, Qt::ControlModifier);
             QGuiApplication::clipboard()->setText(QStringLiteral("run 1\n"));
             FormDDE->ExecuteMacro({QStringLiteral("CLIP|ADDCOL")});
             supprimePage();
         },
         "'run 1", false},
        {"the faulty line changed, the graph shown",
         [&] {
             auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
             memo->setFocus();
             QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
             QTest::keyClicks(memo, QStringLiteral("*"));
             graphe();
         },
         "=(*", true},
    };
    for (const auto& [nom, suite, ligne, dite] : suites) {
        SCOPED_TRACE(nom);
        Redemarre();
        const QString fichier = Series(2);
        Ouvre(fichier);
        AttendDessin();
        ASSERT_NE(FValeurs, nullptr);
        ASSERT_NE(FormDDE, nullptr);
        Commande("GrandeursBtn")->trigger();
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, "ExpSheet"));
        auto* memo = Enfant<QTextEdit>(FValeurs, "Memo");
        memo->setFocus();
        QTest::keyClicks(memo, QStringLiteral("z=2*y"));
        QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, QStringLiteral("=("));
        utilisateur.erreurs.clear();
        Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
        ASSERT_EQ(utilisateur.textesErreurs(), QStringList{QStringLiteral("syntax error")});

        suite();
        EXPECT_EQ(utilisateur.erreurs.size(), dite ? 2U : 1U)
            << utilisateur.textesErreurs().join(u'|').toStdString();
        const QStringList lignes = FValeurs->LignesMemo();
        EXPECT_TRUE(lignes.contains(QString::fromLatin1(ligne))) << lignes.join(u'|').toStdString();
        if (!dite) {
            EXPECT_TRUE(lignes.contains(QStringLiteral("=("))) << lignes.join(u'|').toStdString();
        }

        Commande("FileSaveItem")->trigger();
        EXPECT_EQ(utilisateur.erreurs.size(), dite ? 2U : 1U) << "the save told the error again";
        const QByteArray octets = Octets(fichier);
        EXPECT_TRUE(octets.contains(QByteArray("z=2*y")));
        EXPECT_TRUE(octets.contains(QByteArray(ligne)));
    }
}

// A quantity added with Phys. quantities > Add to a document whose expressions calculate others:
// it stands among the quantities the user keeps, where a read of the document saved puts it, so
// its column and the value typed in it stay in place on reopening and a second save writes the
// same bytes.
TEST_F(SaisiesProgramme, AQuantityAddedByTheDialogGoesBeforeTheCalculatedOnes)
{
    // The quantities in the table's order.
    const auto ordre = [] {
        QStringList noms;
        for (int i = 0; i < NbreGrandeurs; ++i)
            noms << tabGrandeurs[i]->nom;
        return noms.join(u' ').toStdString();
    };
    const auto colonnes = [](QTableView* grille) {
        QStringList titres;
        for (int k = 0; k < grille->model()->columnCount(); ++k)
            titres << grille->model()->headerData(k, Qt::Horizontal).toString().trimmed();
        return titres;
    };
    struct Cas {
        const char* onglet; // the tab whose Add button the user clicks, and its grid
        const char* bouton;
        const char* grille;
        const char* genre; // the kind's radio button in the dialog
        const char* nom;
        bool texte; // the dialog asks whether a quantity of words is meant
        const char* valeur;
        const char* attendu;
        bool avecTexte; // on the document with a text constant
    };
    const Cas cas[] = {
        {"VariabSheet", "AddVarBtn", "gridVariab", "VariableRB", "c", false, "7", "t y c T k z m", false},
        {"VariabSheet", "AddVarBtn", "gridVariab", "TexteRB", "n", true, "abc", "t y n T k z m", false},
        {"ParamSheet", "AddParamBtn", "GridParam", "ParametreRB", "P", false, "3.5", "t y T k P z m", false},
        {"ParamSheet", "AddParamBtn", "GridParam", "ParametreRB", "P", false, "3.5", "t y T k P S z m", true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + (c.avecTexte ? " (text constant)" : ""));
        Redemarre();
        const QString nom = Chemin(QStringLiteral("calcule.tw3"));
        QFile::remove(nom);
        ASSERT_TRUE(QFile::copy(c.avecTexte ? SeriesTexte() : Series(2), nom));
        Ouvre(nom);
        AttendDessin();
        ASSERT_NE(FValeurs, nullptr);
        FValeurs->FixeLignesMemo({QStringLiteral("z=2*y"), QStringLiteral("m=MEAN(y)")});
        Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
        ASSERT_EQ(ordre(), c.avecTexte ? "t y T k S z m" : "t y T k z m");
        Commande("FileSaveItem")->trigger();

        Commande("GrandeursBtn")->trigger();
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, c.onglet));
        QuandModal<TNewVarDlg>([&c](TNewVarDlg* d) {
            d->findChild<QRadioButton*>(QString::fromLatin1(c.genre))->click();
            d->findChild<QLineEdit*>(QStringLiteral("NomEdit"))->setText(QString::fromLatin1(c.nom));
            d->findChild<QLineEdit*>(QStringLiteral("SignifEdit"))->setText(QStringLiteral("added"));
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        if (c.texte)
            utilisateur.reponses = {true};
        Enfant<QAbstractButton>(FValeurs, c.bouton)->click();
        utilisateur.reponses.clear();
        QCoreApplication::processEvents();
        EXPECT_EQ(ordre(), c.attendu);
        auto* grille = Enfant<QTableView>(FValeurs, c.grille);
        const QStringList titres = colonnes(grille);
        const int colonne = static_cast<int>(titres.indexOf(QString::fromLatin1(c.nom)));
        ASSERT_GE(colonne, 0) << titres.join(u' ').toStdString();
        ASSERT_TRUE(
            TapeCellule(grille, 0, colonne, [&c](QWidget* e) { Frappe(e, QString::fromLatin1(c.valeur)); }));
        const QString montre = grille->model()->index(0, colonne).data().toString().trimmed();
        EXPECT_TRUE(montre.startsWith(QString::fromLatin1(c.valeur))) << montre.toStdString();
        EXPECT_TRUE(cadre->ChangementsNonSauves());
        const int y = IndexNom(QStringLiteral("y"));
        const int z = IndexNom(QStringLiteral("z"));
        for (int p = 1; p <= NbrePages; ++p)
            for (int i = 0; i < tabPages[p]->nmes(); ++i)
                EXPECT_DOUBLE_EQ(tabPages[p]->ValeurVar[z][i], 2 * tabPages[p]->ValeurVar[y][i])
                    << p << ' ' << i;
        const auto empreinte = EmpreinteDocument();

        Commande("FileSaveItem")->trigger();
        const QByteArray sauve = Octets(nom);
        Ouvre(nom);
        AttendDessin();
        EXPECT_EQ(ordre(), c.attendu);
        EXPECT_FALSE(cadre->ChangementsNonSauves());
        EXPECT_TRUE(EmpreinteDocument() == empreinte);
        Commande("GrandeursBtn")->trigger();
        Enfant<QTabWidget>(FValeurs, "Feuillets")->setCurrentWidget(Enfant<QWidget>(FValeurs, c.onglet));
        grille = Enfant<QTableView>(FValeurs, c.grille);
        EXPECT_EQ(colonnes(grille), titres);
        EXPECT_EQ(grille->model()->index(0, colonne).data().toString().trimmed(), montre);
        Commande("FileSaveItem")->trigger();
        EXPECT_EQ(QString::fromLatin1(Octets(nom)).toStdString(), QString::fromLatin1(sauve).toStdString());
    }
}

// Roads other than the quantities dialog that add a quantity the user keeps, each on a document
// whose expressions calculate others: what the road leaves is what a read of the document saved
// gives, in the same order, and Save, reopen, Save writes the same bytes.
TEST_F(SaisiesProgramme, AQuantityAddedByOtherRoadsGoesBeforeTheCalculatedOnes)
{
    const auto ordre = [] {
        QStringList noms;
        for (int i = 0; i < NbreGrandeurs; ++i)
            noms << tabGrandeurs[i]->nom;
        return noms.join(u' ').toStdString();
    };
    // A document holding a variable w and a constant Q besides t, y, T and k.
    const QString autre = Chemin(QStringLiteral("autre.tw3"));
    {
        RazDocument();
        for (auto [n, genre] : {std::pair{"t", Variable},
                                {"y", Variable},
                                {"w", Variable},
                                {"T", Constante},
                                {"k", Constante},
                                {"Q", Constante}}) {
            auto q = std::make_unique<Tgrandeur>();
            q->init(QString::fromLatin1(n), QString(), QString(), genre);
            AjouteGrandeur(q);
        }
        MajListesGrandeurs();
        ASSERT_TRUE(NouvellePage());
        tabPages[1]->EcritNmes(4);
        for (int i = 0; i < 4; ++i)
            for (int v = 0; v < 3; ++v)
                tabPages[1]->ValeurVar[v][i] = 10 * v + i;
        for (int c = 3; c < 6; ++c)
            tabPages[1]->ValeurConst[c] = c;
        ASSERT_TRUE(EcritFichierTw3(autre));
        RazDocument();
    }
    // A merge adds the constant Q and asks nothing: the file's w lies beyond the variables the
    // document measures, so it is only looked up.
    const auto fusion = [&] {
        RepondDialogue(autre);
        Commande("FileAddItem")->trigger();
    };
    const auto macro = [&] { FormDDE->ExecuteMacro({QStringLiteral("FILE|ADD(%1)").arg(autre)}); };
    const auto distribue = [&] {
        // y stays on each page, which the expressions use; t is distributed.
        QuandModal<TPageDistribDlg>([](TPageDistribDlg* d) {
            auto* liste = d->findChild<QListWidget*>(QStringLiteral("ParamListBox"));
            liste->item(0)->setCheckState(Qt::Unchecked);
            liste->item(1)->setCheckState(Qt::Checked);
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        Commande("DistribuerItem")->trigger();
    };
    const auto groupe = [&] {
        utilisateur.reponses = {true};
        Commande("GrouperColonnesItem")->trigger();
        utilisateur.reponses.clear();
    };
    const auto parametres = [&] {
        TapeModele(QStringLiteral("y=a*t+b"));
        Ajuste();
        QuandModal<TSaveParamDlg>(
            [](TSaveParamDlg* d) { d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
        Enfant<QAction>(FgrapheVariab, "SaveParamItem")->trigger();
    };
    const auto modele = [&](const char* bouton) {
        TapeModele(QStringLiteral("y=a*t+b"));
        Ajuste();
        QuandModal<TSaveModeleDlg>([bouton](TSaveModeleDlg* d) {
            d->findChild<QPushButton*>(QString::fromLatin1(bouton))->click();
        });
        Enfant<QAction>(FgrapheVariab, "SauverModeleItem")->trigger();
    };
    // The crosshair's readings saved as constants with F10, the names the dialog offers.
    const auto curseur = [&] {
        QuandModal<TSavePositionDlg>(
            [](TSavePositionDlg* d) { d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click(); });
        Enfant<QAction>(FgrapheVariab, "CurReticuleItem")->trigger();
        FgrapheVariab->PaintBox(1)->setFocus();
        QTest::keyClick(FgrapheVariab->PaintBox(1), Qt::Key_F10);
    };
    // Continuity of the calculated z, from the quantities window.
    const auto continuite = [&] {
        Commande("GrandeursBtn")->trigger();
        QuandModal<TSuppressionDlg>([](TSuppressionDlg* d) {
            auto* liste = d->findChild<QListWidget*>(QStringLiteral("ListeVariableBox"));
            liste->setCurrentItem(liste->findItems(QStringLiteral("z"), Qt::MatchExactly).value(0));
            d->findChild<QPushButton*>(QStringLiteral("OKBtn"))->click();
        });
        Enfant<QAbstractButton>(FValeurs, "PhaseBtn")->click();
    };
    // A new origin of the abscissa put on a shifted copy, as the origin tool's click asks.
    const auto origine = [&] {
        QuandModal<TOrigineDlg>(
            [](TOrigineDlg* d) { d->findChild<QPushButton*>(QStringLiteral("NouveauTempsBtn"))->click(); });
        FgrapheVariab->xOrigine = 0.2;
        FgrapheVariab->WMTavOrigine();
    };
    struct Route {
        const char* nom;
        std::function<void()> action;
        bool texte; // on the document with a text constant
    };
    const Route routes[] = {
        {"File > Merge", fusion, false},
        {"FILE|ADD", macro, false},
        {"Pages > Distribute", distribue, false},
        {"Pages > Group columns", groupe, false},
        {"Save parameters", parametres, false},
        {"Save parameters", parametres, true},
        {"Save model values", [&] { modele("SauveValeurBtn"); }, false},
        {"Save model page by page", [&] { modele("SauveParamBtn"); }, false},
        {"Save model page by page", [&] { modele("SauveParamBtn"); }, true},
        {"Save model globally", [&] { modele("SauveParamGlbBtn"); }, false},
        {"Cursor saved", curseur, false},
        {"Cursor saved", curseur, true},
        {"Continuity", continuite, false},
        {"New origin", origine, false},
        {"New origin", origine, true},
    };
    for (const Route& r : routes) {
        SCOPED_TRACE(std::string(r.nom) + (r.texte ? " (text constant)" : ""));
        Redemarre();
        const QString nom = Chemin(QStringLiteral("calcule.tw3"));
        QFile::remove(nom);
        ASSERT_TRUE(QFile::copy(r.texte ? SeriesTexte() : Series(2), nom));
        Ouvre(nom);
        AttendDessin();
        ASSERT_NE(FValeurs, nullptr);
        FValeurs->FixeLignesMemo({QStringLiteral("z=2*y"), QStringLiteral("m=MEAN(y)")});
        Enfant<QAbstractButton>(FValeurs, "MajBtn")->click();
        const std::string avant = r.texte ? "t y T k S z m" : "t y T k z m";
        ASSERT_EQ(ordre(), avant);
        Commande("FileSaveItem")->trigger();
        r.action();
        AttendDessin();
        const std::string apres = ordre();
        EXPECT_NE(apres, avant) << "nothing was added";
        // Exit would ask about what was added.
        EXPECT_TRUE(cadre->ChangementsNonSauves());
        const auto valeurs = Valeurs();
        Commande("FileSaveItem")->trigger();
        const QByteArray sauve = Octets(nom);
        Ouvre(nom);
        AttendDessin();
        EXPECT_EQ(ordre(), apres);
        ComparePresque(Valeurs(), valeurs);
        Commande("FileSaveItem")->trigger();
        EXPECT_TRUE(Octets(nom) == sauve);
    }
}

// Values pasted into the table of values with Edit > Paste are the change the same values typed
// one by one make: a fitted document with a calculated quantity, read, gets the same values, the
// same calculated column and the same fate of its fit; Exit asks about it and saves the same bytes.
TEST_F(SaisiesProgramme, ValuesPastedIntoTheTableAreTheChangeTypingThemMakes)
{
    Ouvre(Series(1));
    AttendDessin();
    ASSERT_NE(FValeurs, nullptr);
    FValeurs->FixeLignesMemo({QStringLiteral("z=2*y")});
    QTest::keyClick(Enfant<QTextEdit>(FValeurs, "Memo"), Qt::Key_F2);
    ASSERT_NE(IndexNom(QStringLiteral("z")), grandeurInconnue);
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AttendDessin();
    const QString ajuste = Chemin(QStringLiteral("ajuste.tw3"));
    EnregistreSous(ajuste);

    struct Issue {
        std::vector<double> y, z;
        bool ajuste = false;
        QString resultats;
        QString questions;
        QByteArray octets;
    };
    std::map<bool, Issue> issues;
    for (const bool colle : {false, true}) {
        SCOPED_TRACE(colle ? "pasted" : "typed");
        Redemarre();
        const QString fichier = Chemin(QStringLiteral("change.tw3"));
        QFile::remove(fichier);
        ASSERT_TRUE(QFile::copy(ajuste, fichier));
        Ouvre(fichier);
        AttendModele();
        ASSERT_NE(FValeurs, nullptr);
        ASSERT_TRUE(tabPages[1]->ParamAjustes);
        ASSERT_FALSE(cadre->ChangementsNonSauves());

        auto* grille = TableEnAvant();
        ASSERT_EQ(grille->model()->headerData(1, Qt::Horizontal, roleTitre).toString(), "y");
        if (colle) {
            ASSERT_NO_FATAL_FAILURE(ColleParLeMenu(grille, 2, 1, QStringLiteral("50\n60\n")));
        } else {
            for (const auto& saisie : {std::pair{2, "50"}, {3, "60"}})
                ASSERT_TRUE(TapeCellule(grille, saisie.first, 1, [&saisie](QWidget* editeur) {
                    QTest::keyClicks(editeur, QString::fromLatin1(saisie.second));
                }));
        }
        AttendDessin();
        Issue& issue = issues[colle];
        const TcodeGrandeur z = IndexNom(QStringLiteral("z"));
        for (int i = 0; i < tabPages[1]->nmes(); ++i) {
            issue.y.push_back(tabPages[1]->ValeurVar[1][i]);
            issue.z.push_back(tabPages[1]->ValeurVar[z][i]);
        }
        issue.ajuste = tabPages[1]->ParamAjustes || tabPages[1]->ModeleCalcule;
        issue.resultats = Resultats();
        EXPECT_EQ(issue.y[2], 50);
        EXPECT_EQ(issue.y[3], 60);
        EXPECT_EQ(issue.z[3], 120);
        issue.questions = QuitteEnRepondant(QMessageBox::Yes);
        issue.octets = Octets(fichier);
    }
    const Issue& tape = issues[false];
    const Issue& colle = issues[true];
    EXPECT_EQ(colle.y, tape.y);
    EXPECT_EQ(colle.z, tape.z);
    EXPECT_EQ(colle.ajuste, tape.ajuste);
    EXPECT_EQ(colle.resultats.toStdString(), tape.resultats.toStdString());
    EXPECT_EQ(colle.questions.toStdString(), "Save the changes to change.tw3?");
    EXPECT_EQ(colle.questions, tape.questions);
    EXPECT_EQ(colle.octets, tape.octets);
}

// Times pasted or typed out of order into the sort variable's column: the paste sorts the page as
// it ends, a typed row takes its place as it is left (or, at the latest, as the table's window is
// left). Looks afterwards (a print, the graph in front) change nothing Save writes, and leave the
// other page the fit it had.
TEST_F(SaisiesProgramme, RowsPastedOrTypedOutOfOrderAreSortedBeforeTheNextLook)
{
    Ouvre(Series(2));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AjusteAutresPages();
    ASSERT_EQ(pageCourante, 1);
    const QString ajuste = Chemin(QStringLiteral("ajuste2.tw3"));
    EnregistreSous(ajuste);

    enum class Tchemin { colle, ligneQuittee, fenetreQuittee };
    const std::pair<Tchemin, const char*> chemins[] = {{Tchemin::colle, "pasted"},
                                                       {Tchemin::ligneQuittee, "typed, the row left"},
                                                       {Tchemin::fenetreQuittee, "typed, the window left"}};
    std::map<Tchemin, std::vector<std::vector<double>>> colonnes;
    for (const auto& [chemin, nom] : chemins) {
        SCOPED_TRACE(nom);
        Redemarre();
        const QString fichier = Chemin(QStringLiteral("desordre.tw3"));
        QFile::remove(fichier);
        ASSERT_TRUE(QFile::copy(ajuste, fichier));
        Ouvre(fichier);
        AttendModele();
        ASSERT_TRUE(tabPages[2]->ModeleCalcule);

        auto* grille = TableEnAvant();
        ASSERT_EQ(grille->model()->headerData(0, Qt::Horizontal, roleTitre).toString(), "t");
        if (chemin == Tchemin::colle) {
            ASSERT_NO_FATAL_FAILURE(ColleParLeMenu(grille, 2, 0, QStringLiteral("7.5\n3.5\n")));
        } else {
            // Row 3 keeps its place; row 2, once left, goes between 7 and 8.
            for (const auto& saisie : {std::pair{3, "3.5"}, {2, "7.5"}})
                ASSERT_TRUE(TapeCellule(grille, saisie.first, 0, [&saisie](QWidget* editeur) {
                    QTest::keyClicks(editeur, QString::fromLatin1(saisie.second));
                }));
            // Enter went on to the next column of the same row: nothing moved yet.
            ASSERT_EQ(grille->currentIndex().row(), 2);
            EXPECT_EQ(tabPages[1]->ValeurVar[0][2], 7.5);
            if (chemin == Tchemin::ligneQuittee)
                QTest::keyClick(grille, Qt::Key_Down);
        }
        if (chemin != Tchemin::fenetreQuittee) {
            const auto empreinte = EmpreinteDocument();
            ASSERT_TRUE(empreinte);
            // Printed with the table in front, then the graph in front and drawn: two looks.
            DirigeImpressionVersPdf(Chemin(QStringLiteral("impression.pdf")));
            QuandModal<TPrintDlg>([](TPrintDlg* d) { d->findChild<QPushButton*>("PrintBtn")->click(); });
            Commande("FilePrintItem")->trigger();
            DirigeImpressionVersPdf({});
            EXPECT_TRUE(EmpreinteDocument() == empreinte) << "the print changed what Save writes";
            AttendDessin();
            EXPECT_TRUE(EmpreinteDocument() == empreinte) << "the graph changed what Save writes";
        } else {
            AttendDessin();
        }
        EXPECT_TRUE(tabPages[2]->ModeleCalcule) << "the other page lost its fit";
        EXPECT_FALSE(tabPages[1]->ModeleCalcule);
        auto& c = colonnes[chemin];
        for (int k = 0; k < 2; ++k)
            c.emplace_back(tabPages[1]->ValeurVar[k].begin(),
                           tabPages[1]->ValeurVar[k].begin() + tabPages[1]->nmes());
    }
    const std::vector<double> t = {0, 1, 3.5, 4, 5, 6, 7, 7.5, 8, 9};
    EXPECT_EQ(colonnes[Tchemin::colle][0], t);
    EXPECT_EQ(colonnes[Tchemin::ligneQuittee], colonnes[Tchemin::colle]);
    EXPECT_EQ(colonnes[Tchemin::fenetreQuittee], colonnes[Tchemin::colle]);
}

// A row typed out of order waits while the user moves within it, and takes its place once he
// leaves the table for another sheet by the tab strip, as leaving the row puts it there: the page
// is sorted, Exit asks, and Save writes what it writes once the row was left.
TEST_F(SaisiesProgramme, ARowTypedOutOfOrderTakesItsPlaceAsTheTableSheetIsLeft)
{
    const QString series = Series(1);
    const QString fichier = Chemin(QStringLiteral("trie.tw3"));
    struct Cas {
        const char* nom;
        const char* feuillet; // none: the row left by the Down key
    };
    const Cas cas[] = {{"the row left", nullptr},
                       {"the parameters' sheet chosen", "ParamSheet"},
                       {"the expressions' sheet chosen", "ExpSheet"}};
    QByteArray octetsLigneQuittee;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Redemarre();
        Ouvre(series);
        AttendDessin();
        auto* grille = TableEnAvant();
        // The keys go to the table once its window is active.
        grille->setFocus();
        QTRY_VERIFY(grille->hasFocus());
        const double y = tabPages[1]->ValeurVar[1][2];
        ASSERT_TRUE(TapeCellule(grille, 2, 0, [](QWidget* editeur) { QTest::keyClicks(editeur, "7.5"); }));
        // Enter went on to the next column, Left comes back: the row has not been left.
        QTest::keyClick(grille, Qt::Key_Left);
        ASSERT_EQ(grille->currentIndex(), grille->model()->index(2, 0));
        ASSERT_EQ(tabPages[1]->ValeurVar[0][2], 7.5);
        ASSERT_TRUE(tabPages[1]->TriEnAttente());

        if (c.feuillet == nullptr) {
            QTest::keyClick(grille, Qt::Key_Down);
        } else {
            auto* feuillets = Enfant<QTabWidget>(FValeurs, "Feuillets");
            QTabBar* barre = feuillets->tabBar();
            const int i = feuillets->indexOf(Enfant<QWidget>(FValeurs, c.feuillet));
            QTest::mouseClick(barre, Qt::LeftButton, {}, barre->tabRect(i).center());
            ASSERT_EQ(feuillets->currentIndex(), i);
        }
        const Tpage& page = *tabPages[1];
        EXPECT_EQ(std::vector<double>(page.ValeurVar[0].begin(), page.ValeurVar[0].begin() + page.nmes()),
                  (std::vector<double>{0, 1, 3, 4, 5, 6, 7, 7.5, 8, 9}));
        EXPECT_EQ(page.ValeurVar[1][7], y);
        EXPECT_FALSE(page.TriEnAttente());
        EXPECT_TRUE(cadre->ChangementsNonSauves());

        QFile::remove(fichier);
        EnregistreSous(fichier);
        const QByteArray octets = Octets(fichier);
        if (c.feuillet == nullptr)
            octetsLigneQuittee = octets;
        else
            EXPECT_EQ(octets, octetsLigneQuittee);
    }
}

} // namespace
