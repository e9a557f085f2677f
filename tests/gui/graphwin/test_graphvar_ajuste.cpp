// The fit commands of the graph window: its local menu, the reset, the fit caption, the options,
// the uncertainty switches, the sort check and the predefined models.
#include "modele_essai.h"

#include "../../core/fit/cas_modeles_predefinis.h"

#include "fit/choixmodele.h"
#include "fit/modelegr.h"
#include "platform/grouperadio.h"
#include "graph/dessin.h"
#include "model/compile_expression.h"
#include "model/compile_grandeur.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "util/tavutil_nombres.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cmath>
#include <cstring>
#include <functional>
#include <numbers>
#include <random>

namespace {

// Drives the fit commands of the graph window as a user would and checks the effect on the page,
// the model text, the drawings and the program's global settings. A test opens the window with
// Ouvre, types a model with Texte, then triggers a menu action or calls its handler. Because
// dialogs are modal, Repond must queue the handler that clicks in them before the action that
// opens them; yes/no questions take their answers from utilisateur->reponses and are recorded in
// utilisateur->questions. Derived fixtures override Document to put other data on the page.
class CommandesFenetre : public FenetreModele {
protected:
    // RecupereParam and nomTri are globals changed by the options and sort tests. They are put
    // back here, before the base class tears down, so that the next test does not start with them.
    void TearDown() override
    {
        ReglagesParDefaut();
        RecupereParam = false;
        nomTri.clear();
        FenetreModele::TearDown();
    }
    QAction* Action(const char* nom) const { return Enfant<QAction>(QString::fromLatin1(nom)); }
    // Static so that lambdas without a captured this can call it. A missing button fails the test,
    // but the assertion returns from this helper alone: the caller's lambda carries on.
    static void Clique(QDialog& dlg, const char* bouton)
    {
        auto* b = dlg.findChild<QPushButton*>(QString::fromLatin1(bouton));
        ASSERT_NE(b, nullptr) << bouton;
        b->click();
    }
    // Fits x = a·t + b on the current page.
    void Ajuste()
    {
        // The model needs an open window to receive its text, so the order is open, type, fit.
        // Since the assertion at the end only leaves this helper, a test that depends on the fit
        // still runs on after a failure here.
        Ouvre();
        Texte(QStringLiteral("x=a*t+b"));
        fenetre->EffectueAjustement(true);
        ASSERT_TRUE(Page().ModeleCalcule);
    }
    // A model caption is recognised by the "%M" marker in its first line. value(0) yields an empty
    // string for a drawing without text, so such a drawing counts as zero instead of reading out
    // of range.
    int LegendesModele() const
    {
        int n = 0;
        const TlisteDessin& dessins = fenetre->Graphes[1]->Dessins;
        for (int i = 0; i < dessins.Count(); ++i)
            n += dessins[i]->Texte.value(0).contains("%M") ? 1 : 0;
        return n;
    }
};

TEST_F(CommandesFenetre, LesDeuxQuestionsDeLaRemiseAZero)
{
    struct Cas {
        bool parametres, suppression;
    };
    // In order: both questions refused, deletion alone accepted, both accepted. Each pass fits
    // again first, since the one before may have removed the model.
    for (const Cas c : {Cas{false, false}, Cas{false, true}, Cas{true, true}}) {
        SCOPED_TRACE(testing::Message() << c.parametres << c.suppression);
        Ajuste();
        const double a = Valeur(Param("a"));
        const QString texte = Memo()->toPlainText();
        // Worked out before the click, while the fitted parameter still exists: the last case ends
        // with no parameters at all. The reset value expected is this order of magnitude, although
        // the question speaks of 1.
        const double ordre = OrdreDeGrandeur(*tabParametres[ParamNormal][1]);
        // Emptied on each pass so that the count of two below concerns this click and not the
        // earlier cases.
        utilisateur->questions.clear();
        utilisateur->reponses = {c.parametres, c.suppression};
        fenetre->RaZModeleClick();
        ASSERT_EQ(utilisateur->questions.size(), 2U);
        EXPECT_EQ(utilisateur->questions[0].texte, "Reset parameter to 1");
        EXPECT_EQ(utilisateur->questions[1].texte, "Deletion of fit");
        if (c.parametres) {
            EXPECT_EQ(Valeur(1), ordre);
        } else if (!c.suppression) {
            EXPECT_EQ(Valeur(Param("a")), a) << "the parameters stay";
        }
        // The fit survives only if both answers are No: changed parameters no longer match it, and
        // a deleted model has none.
        EXPECT_EQ(Page().ModeleCalcule, !c.parametres && !c.suppression);
        EXPECT_EQ(Memo()->toPlainText(), c.suppression ? QString() : texte);
        if (c.suppression) {
            EXPECT_EQ(fenetre->etatModele, TsetEtatModele{PasDeModele});
            EXPECT_EQ(NbreParametres[ParamNormal], 0);
        }
    }
}

TEST_F(CommandesFenetre, MonteCarloSeulementAvecIncertitudeOuBruit)
{
    Ajuste();
    QAction* monteCarlo = Action("MonteCarloItem");
    // Calls the handler that the menu runs when it opens. The state of the items is brought up to
    // date there, so it has to be called again after each change of the data before an item is
    // read.
    fenetre->PopupMenuModelePopup();
    EXPECT_FALSE(monteCarlo->isVisible()) << "t and x have neither uncertainty nor noise";
    x->fonct->bruitPresent = true;
    fenetre->PopupMenuModelePopup();
    EXPECT_TRUE(monteCarlo->isVisible());
    // The noise flag is still set here, so the item disappearing shows that noise alone is not
    // enough: a computed fit is needed too.
    Page().ModeleCalcule = false;
    fenetre->PopupMenuModelePopup();
    EXPECT_FALSE(monteCarlo->isVisible());
    EXPECT_FALSE(Action("SaveParamItem")->isEnabled());
    EXPECT_TRUE(Action("TitreModeleItem")->isEnabled());
    x->fonct->bruitPresent = false;
}

TEST_F(CommandesFenetre, LaLegendeDuModeleRecriteOuRetiree)
{
    Ajuste();
    // The picture shown is the one the graph draws now, caption written or removed.
    const auto aJour = [this] {
        // Takes the picture as the window stands, then marks the options as modified to force a
        // full redraw and takes it again. The two are equal only if the first was already up to
        // date.
        const QImage vue = fenetre->PaintBox(1)->grab().toImage();
        fenetre->Graphes[1]->modif.fixe(gmOptions, true);
        return vue == fenetre->PaintBox(1)->grab().toImage();
    };
    // Draws the graph once without a caption, so that an outdated picture exists for aJour to
    // catch if adding the caption fails to refresh it.
    fenetre->PaintBox(1)->grab();
    // The second pass adds a caption where one already stands. The count has to remain 1, which
    // shows that it is rewritten and not stacked on the first.
    for (int fois = 0; fois < 2; ++fois) {
        Repond([](QDialog& dlg) { Clique(dlg, "OKBtn"); });
        Action("addModeleItem")->trigger();
        EXPECT_EQ(LegendesModele(), 1);
        EXPECT_TRUE(aJour());
    }
    // Cancelling the dialog opened from this item takes the existing caption away; it does not
    // merely leave it unchanged.
    Repond([](QDialog& dlg) { Clique(dlg, "CancelBtn"); });
    Action("TitreModeleItem")->trigger();
    EXPECT_EQ(LegendesModele(), 0);
    EXPECT_TRUE(aJour());
}

// The caption of a fitted x = a·t + b with its values (x = 3t + 1 ± 0.1 alternately; numpy's
// least squares: a = 2.998496 ± 0.0041, b = 1.0143 ± 0.045) writes each value down to the
// decade of its uncertainty: a rounded to ten uncertainties read 3.00.
TEST_F(CommandesFenetre, LaLegendeDuModeleEcritLesValeursAuxChiffresDeLeurIncertitude)
{
    Ajuste();
    ASSERT_NEAR(Valeur(Param("a")), 2.99849624, 1e-7);
    modeleNumerique = true;
    Repond([](QDialog& dlg) { Clique(dlg, "OKBtn"); });
    Action("addModeleItem")->trigger();
    const TlisteDessin& dessins = fenetre->Graphes[1]->Dessins;
    QStringList lignes;
    for (int i = 0; i < dessins.Count(); ++i)
        if (dessins[i]->Texte.value(0).contains("%M")) {
            // The markers are replaced in this copy of the caption's lines, which is what the test
            // reads afterwards.
            lignes = dessins[i]->Texte;
            for (int k = 0; k < lignes.size(); ++k)
                dessins[i]->SetPourCent(k, lignes);
        }
    // Lowered before the next assertion, which would leave the test on failure with the global
    // still raised.
    modeleNumerique = false;
    ASSERT_FALSE(lignes.isEmpty());
    const QString texte = lignes.join(u'|');
    // Traced on the numbers: an uncertainty of 0.0041 has its first digit in the thousandths, so
    // 2.998496 is written 2.998; 0.045 has it in the hundredths, so 1.0143 is written 1.01.
    EXPECT_TRUE(texte.contains(QString::fromUtf8("x=2.998·t + 1.01"))) << texte.toStdString();
}

// A differential model is captioned by its equation, not as a value of its quantity: x' = a
// fitted from the first row (numpy: a = 2.99190 ± 0.0023), its values written in or not.
TEST_F(CommandesFenetre, LaLegendeDUnModeleDifferentielEcritSaDerivee)
{
    Ouvre();
    // Adds the caption and returns its first line with the markers replaced. The flag is raised
    // around both the dialog and the replacement, and lowered after each, so that no call leaves
    // it set for the next.
    const auto legende = [this](bool numerique) {
        modeleNumerique = numerique;
        Repond([](QDialog& dlg) { Clique(dlg, "OKBtn"); });
        Action("addModeleItem")->trigger();
        modeleNumerique = false;
        const TlisteDessin& dessins = fenetre->Graphes[1]->Dessins;
        for (int i = 0; i < dessins.Count(); ++i)
            if (dessins[i]->Texte.value(0).contains("%M")) {
                QStringList lignes = dessins[i]->Texte;
                modeleNumerique = numerique;
                int premiere = 0;
                dessins[i]->SetPourCent(premiere, lignes);
                modeleNumerique = false;
                return lignes.value(0);
            }
        // Reached when no caption was added; the empty string then fails the caller's comparison.
        return QString();
    };
    Texte(QStringLiteral("x'=a"));
    fenetre->EffectueAjustement(true);
    ASSERT_TRUE(Page().ModeleCalcule);
    ASSERT_NEAR(Valeur(Param("a")), 2.9919028, 1e-6);
    EXPECT_EQ(legende(false), "x'=a");
    const QString valeurs = legende(true);
    // The uncertainty 0.0023 stops the value 2.99190 at the thousandths, hence 2.992. Only the
    // start is compared, leaving open what may follow the number.
    EXPECT_TRUE(valeurs.startsWith(QString::fromUtf8("x'=2.992"))) << valeurs.toStdString();

    Texte(QStringLiteral("x''=-k*x"));
    // Compiling is enough here: the caption is asked for with parameter names, so no fitted value
    // of k is needed.
    fenetre->CompileModeles();
    EXPECT_EQ(legende(false), QString::fromUtf8("x''=-k·x"));
}

TEST_F(CommandesFenetre, OptionsDAjustementAppliqueesSurOKSeulement)
{
    Ajuste();
    // The fit just made may have posted messages of its own; they are dropped so that the list
    // tells what the dialog alone posts.
    fenetre->messagesPostes.clear();
    Repond([](QDialog& dlg) {
        dlg.findChild<QCheckBox*>("ModelePagesIndependantesCB")->setChecked(true);
        Clique(dlg, "CancelBtn");
    });
    fenetre->OptionsModeleBtnClick();
    EXPECT_TRUE(fenetre->messagesPostes.empty());
    EXPECT_FALSE(RecupereParam);

    // Clears the redraw flags, so that gmOptions found afterwards can only come from the dialog
    // accepted below.
    fenetre->Graphes[1]->modif = {};
    Repond([](QDialog& dlg) {
        dlg.findChild<QCheckBox*>("ModelePagesIndependantesCB")->setChecked(true);
        Clique(dlg, "OKBtn");
    });
    Action("OptionsModeleItem")->trigger();
    EXPECT_TRUE(RecupereParam);
    EXPECT_TRUE(Action("ModelePagesIndependantesMenu")->isChecked());
    EXPECT_TRUE(fenetre->Graphes[1]->modif.contient(gmOptions));
    // Accepting posts exactly one recalculation request, left in the queue for the window instead
    // of being run inside the command.
    EXPECT_EQ(fenetre->messagesPostes, (std::vector<std::pair<std::uint32_t, int>>{{WM_TAV_CALCUL, 1}}));
}

// Save keeps these options with the document: each changed in the fit options is a change Exit
// asks about.
TEST_F(CommandesFenetre, LesOptionsDAjustementQueLeDocumentGardeSontDesChangements)
{
    Ajuste();
    for (const char* boite : {"AjusteOrigineCB", "BandeConfianceCB", "EchelleModeleCB"}) {
        SCOPED_TRACE(boite);
        bool avant = false;
        Repond([boite, &avant](QDialog& dlg) {
            auto* coche = dlg.findChild<QCheckBox*>(boite);
            avant = coche->isChecked();
            // The box is inverted from its present state, not set to a fixed one, so that OK
            // brings a real change whatever the option's default is.
            coche->setChecked(!avant);
            Clique(dlg, "OKBtn");
        });
        // Cleared just before the command, since the fit or the previous option may already have
        // marked the document as changed.
        modifDonnees = false;
        Action("OptionsModeleItem")->trigger();
        EXPECT_TRUE(modifDonnees);
    }
}

TEST_F(CommandesFenetre, InterrupteursDesIncertitudes)
{
    Ajuste();
    // Both switches start off, so that each one found on below was turned on by the button.
    avecChi2 = false;
    avecEllipse = false;
    QAction* bouton = Action("IncertBtn");
    // A disabled QAction ignores trigger(), so both actions are enabled by hand before they are
    // used.
    bouton->setEnabled(true);
    Action("AffIncert")->setEnabled(true);
    // Each switch is the document's: Save writes it.
    modifDonnees = false;
    bouton->trigger();
    EXPECT_TRUE(avecEllipse);
    EXPECT_TRUE(avecChi2) << "drawn uncertainties weigh the fit";
    EXPECT_TRUE(Action("AffIncert")->isChecked());
    EXPECT_TRUE(modifDonnees);
    modifDonnees = false;
    // The menu item and the button show the same switch: turning off one unchecks the other. The
    // weighting by uncertainties is not undone with the drawing, which is why IncertChi2Item is
    // still expected to be checked further down.
    Action("AffIncert")->trigger();
    EXPECT_FALSE(avecEllipse);
    EXPECT_FALSE(bouton->isChecked());
    EXPECT_TRUE(modifDonnees);

    fenetre->messagesPostes.clear();
    fenetre->PopupMenuModelePopup();
    ASSERT_TRUE(Action("IncertChi2Item")->isChecked());
    modifDonnees = false;
    Action("IncertChi2Item")->trigger();
    EXPECT_FALSE(avecChi2);
    EXPECT_TRUE(modifDonnees);
    modifDonnees = false;
    EXPECT_EQ(fenetre->messagesPostes, (std::vector<std::pair<std::uint32_t, int>>{{WM_TAV_CALCUL, 1}}));
}

TEST_F(CommandesFenetre, LeTriEstProposeUneFoisEtSuitLesBornes)
{
    // Row 7 lies beyond the last row of the model's interval.
    Page().ValeurVar[t->indexG][7] = 40;
    Ouvre();
    // The rows follow x, not t.
    nomTri = QStringLiteral("x");
    // The name and the index of the sort column are set together so that they designate the same
    // variable. With x as the sort key, the rows need not be in order of t, which is what raises
    // the question.
    indexTri = x->indexG;
    ASSERT_TRUE(fenetre->prevenirTri);
    Texte(QStringLiteral("x=a*t+b"));
    Page().Debut[1] = 2;
    Page().Fin[1] = 12;
    // The check comes with the compilation of the model text.
    utilisateur->reponses = {false};
    fenetre->CompileModeles();
    ASSERT_EQ(utilisateur->questions.size(), 1U);
    EXPECT_EQ(utilisateur->questions[0].texte, "Sort data by t ?");
    // This flag is what keeps the question from coming back. Answering No lowers it as well, so
    // the second compilation is silent until the test raises it again.
    EXPECT_FALSE(fenetre->prevenirTri);
    fenetre->CompileModeles();
    EXPECT_EQ(utilisateur->questions.size(), 1U) << "asked once";

    fenetre->prevenirTri = true;
    utilisateur->reponses = {true};
    fenetre->CompileModeles();
    ASSERT_EQ(utilisateur->questions.size(), 2U);
    for (int i = 1; i < Page().nmes(); ++i)
        EXPECT_LE(Page().ValeurVar[t->indexG][i - 1], Page().ValeurVar[t->indexG][i]);
    EXPECT_EQ(Page().Debut[1], 2);
    // The sort sends row 7, now at t = 40, beyond the interval, and the rows that followed it move
    // up by one. The bounds follow their t values: t = 2 stays on row 2, while t = 12 goes from
    // row 12 to row 11.
    EXPECT_EQ(Page().Fin[1], 11) << "t = 12 moved up a row";
    EXPECT_TRUE(Page().ModeleCalcule) << "the sorted page is fitted";
}

} // namespace

namespace {

// A page of 10 rows for the predefined models.
class ModelesPredefinis : public CommandesFenetre {
protected:
    // Replaces the base document with a single page whose rows run from 0 to 9, filled by Droite
    // with slope 3 and intercept 1.
    void Document() override
    {
        Pages(1, 10);
        Droite(*tabPages[1], 3, 1);
    }
    // An empty memo gives a list holding one empty string, not an empty list.
    QStringList Lignes() const { return Memo()->toPlainText().split(u'\n'); }
};

TEST_F(ModelesPredefinis, LineaireRemplaceLeTexteSurToutLaPage)
{
    Ouvre();
    Texte(QStringLiteral("x=c*t^2\nx=d*t"));
    // The interval is narrowed on purpose, so that bounds of 0 and 9 afterwards show that the
    // command has widened it to the whole page.
    Page().Debut[1] = 3;
    Page().Fin[1] = 6;
    Action("LineaireItem")->trigger();
    EXPECT_EQ(NbreModeles, 1);
    EXPECT_EQ(Page().Debut[1], 0);
    EXPECT_EQ(Page().Fin[1], 9);
    EXPECT_EQ(Lignes(), modelesGraphiques[1].Expression);
    EXPECT_TRUE(fenetre->IsModeleQuibex);
    EXPECT_TRUE(utilisateur->erreurs.empty());
    EXPECT_TRUE(Page().ModeleCalcule) << "predefined models are fitted at once";
}

TEST_F(ModelesPredefinis, DesDonneesIncoherentesArretentLeModele)
{
    Ouvre();
    Texte(QStringLiteral("x=c*t"));
    for (int i = 0; i < 10; ++i)
        Page().ValeurVar[x->indexG][i] = std::nan("");
    // Forgets what was logged while the window opened, so that a count of zero fits concerns this
    // command alone.
    journal.codes.clear();
    Action("AffineItem")->trigger();
    EXPECT_EQ(utilisateur->textesErreurs(), QStringList{"Data inconsistent with the model"});
    EXPECT_EQ(NbreModeles, 0);
    EXPECT_EQ(journal.Compte(MajAjustement), 0) << "no fit runs";
    EXPECT_EQ(Memo()->toPlainText(), "x=c*t");
}

TEST_F(ModelesPredefinis, AutresRemplaceLeQuatriemeModele)
{
    Ouvre();
    // Four models fill the list for this test. Adding a fifth leaves the count at 4: the first
    // three lines stay and the last one gives way.
    const QStringList avant{"x=a*t+b", "x=c*t^2", "x=d*exp(t/e)", "x=f*t"};
    Texte(avant.join(u'\n'));
    fenetre->CompileModeles();
    ASSERT_EQ(NbreModeles, 4);
    Repond([](QDialog& dlg) {
        ChoixModeleDlg->ModeleChoisi = mgLineaire;
        Clique(dlg, "AjouteBtn");
    });
    Action("ModelesAutresItem")->trigger();
    EXPECT_EQ(NbreModeles, 4);
    const QStringList apres = Lignes();
    // A predefined model may take several lines of text, so the expected length is the three kept
    // lines plus those of the model now in slot 4.
    ASSERT_EQ(apres.size(), 3 + modelesGraphiques[4].Expression.size());
    EXPECT_EQ(apres.mid(0, 3), avant.mid(0, 3));
    EXPECT_EQ(apres.mid(3), modelesGraphiques[4].Expression);

    // A dialog cancelled changes nothing.
    Repond([](QDialog& dlg) { Clique(dlg, "CancelBtn"); });
    Action("ModelesAutresItem")->trigger();
    EXPECT_EQ(NbreModeles, 4);
    EXPECT_EQ(Lignes(), apres);
}

// A typed model that does not compile, offered to replace the fitted one, keeps the dialog open;
// cancelled then, it leaves the model in place: the next fit is that of the model's text.
TEST_F(ModelesPredefinis, UnRemplacementQuiNeCompilePasPuisAnnuleGardeLeModele)
{
    Ouvre();
    Texte(QStringLiteral("x=a*t+b"));
    fenetre->EffectueAjustement(true);
    ASSERT_TRUE(Page().ModeleCalcule);
    bool resteOuvert = false;
    Repond([&resteOuvert](QDialog& dlg) {
        auto* pages = dlg.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        pages->setCurrentWidget(dlg.findChild<QWidget*>(QStringLiteral("ModManuel")));
        // The stray closing parenthesis makes the expression impossible to compile.
        dlg.findChild<QLineEdit*>(QStringLiteral("yEdit"))->setText(QStringLiteral("x(t)=c*t+)d"));
        Clique(dlg, "NouveauBtn");
        // Read between the two clicks, while the handler still runs inside the dialog; after
        // Cancel it would be hidden in any case.
        resteOuvert = dlg.isVisible();
        Clique(dlg, "CancelBtn");
    });
    Action("ModelesAutresItem")->trigger();
    EXPECT_TRUE(resteOuvert);
    EXPECT_EQ(utilisateur->erreurs.size(), 1U);
    EXPECT_EQ(Memo()->toPlainText(), "x=a*t+b");
    EXPECT_EQ(NbreModeles, 1);
    EXPECT_EQ(tabModeles[1]->expression, "a*t+b");

    // Least squares of x = a·t + b on the page's ten points (numpy.polyfit).
    Page().ModeleCalcule = false;
    // The computed flag was cleared just before, so the assertion below can pass only through a
    // new fit made from the model still in place.
    fenetre->EffectueAjustement(true);
    ASSERT_TRUE(Page().ModeleCalcule);
    // The alternating ±0.1 shifts the slope by -0.5 / 82.5 = -0.00606, where 82.5 is the sum of
    // squared distances of t from its mean 4.5. The intercept makes up for it with 4.5 × 0.00606 =
    // 0.02727.
    EXPECT_NEAR(Valeur(Param("a")), 2.99393939, 1E-7);
    EXPECT_NEAR(Valeur(Param("b")), 1.02727273, 1E-7);
}

TEST_F(ModelesPredefinis, ValeursInitialesDuSecondOrdreDansLesCases)
{
    avecOrigineEquaDiff = true;
    Ouvre();
    Texte(QStringLiteral("x''=-k*x"));
    fenetre->CompileModeles();
    QAction* bouton = Action("InitEquaDiffBtn");
    ASSERT_TRUE(bouton->isVisible());
    const TcodeGrandeur xp = tabModeles[1]->indexYp;
    // Stops the test if the derivative has no column of its own, before the loop uses the index to
    // write into the page.
    ASSERT_LT(xp, NbreMaxGrandeurs);
    for (int i = 0; i < 10; ++i)
        Page().ValeurVar[xp][i] = i;
    Page().Debut[1] = 1;
    bouton->trigger();
    const int pente = Param(QStringLiteral("x'0"));
    // The interval starts on row 1, where the derivative is 1, yet the initial slope is the mean
    // of rows 0 to 3: 6 / 4 = 1.5. The average therefore takes in a row before the start, and the
    // edit box has to show the same value.
    EXPECT_EQ(Valeur(pente), (0 + 1 + 2 + 3) / 4.0);
    EXPECT_EQ(fenetre->editValeur[static_cast<std::size_t>(pente)]->text(), FormatReel3(1.5));
}

} // namespace

namespace {

using std::numbers::pi;

// A predefined model of a kind chosen in its dialog as a user does, on a page of n rows, its
// estimate shown, then Adjust pressed: the estimate is near the curve and the fit finds it.
struct CasEstimation {
    const char* nom;
    TgenreModeleGr genre;
    bool cosinus;
    int n;
    // Plain function pointers, which is why the lambdas of the table capture nothing.
    double (*abscisse)(int i);
    double (*ordonnee)(double x);
    void (*retouche)(TVecteur& y, int n); // measured values changed by hand, when given
    struct Attendu {
        const char* nom;
        double valeur;
        double ecartEstimation; // relative, or absolute for φ
    };
    // Only the parameters listed here are checked, and they are looked up by name, so the spelling
    // has to be that of the model, Greek letters included.
    std::vector<Attendu> parametres;
};

// GoogleTest finds this overload by the type of its argument, which requires the same namespace.
// Without it, a failure would print the raw bytes of the structure.
void PrintTo(const CasEstimation& c, std::ostream* flux)
{
    *flux << c.nom;
}

class EstimationPredefinie : public CommandesFenetre, public ::testing::WithParamInterface<CasEstimation> {
protected:
    void Document() override
    {
        const CasEstimation& c = GetParam();
        Pages(1, c.n);
        TVecteur& y = tabPages[1]->ValeurVar[x->indexG];
        for (int i = 0; i < c.n; ++i) {
            const double u = c.abscisse(i);
            tabPages[1]->ValeurVar[t->indexG][i] = u;
            y[i] = c.ordonnee(u);
        }
        if (c.retouche != nullptr)
            c.retouche(y, c.n);
        // Called once the columns hold their final values, those changed by retouche included.
        tabPages[1]->AffecteVariableP(false);
    }
};

TEST_P(EstimationPredefinie, EstimeeProcheEtAjustee)
{
    const CasEstimation& c = GetParam();
    Ouvre();
    const TgenreModeleGr genre = c.genre;
    const bool cosinus = c.cosinus;
    Repond([=](QDialog& dlg) {
        auto* onglets = dlg.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        for (QAbstractButton* b : dlg.findChildren<QAbstractButton*>()) {
            // A button without the property has to be skipped explicitly: an invalid QVariant
            // converts to 0 and could pass for a kind numbered 0.
            if (!b->property("Tag").isValid() || b->property("Tag").toInt() != genre)
                continue;
            // Brings forward the tab that contains the button before clicking it, since a user
            // could not reach it on a hidden page.
            for (int k = 0; k < onglets->count(); ++k)
                if (onglets->widget(k)->isAncestorOf(b))
                    onglets->setCurrentIndex(k);
            b->click();
        }
        dlg.findChild<QCheckBox*>(QStringLiteral("cosinusCB"))->setChecked(cosinus);
        dlg.findChild<GroupeRadio*>(QStringLiteral("QualiteRG"))->setItemIndex(1);
        Clique(dlg, "NouveauBtn");
    });
    Action("ModelesAutresItem")->trigger();
    ASSERT_EQ(modelesGraphiques[1].Genre, c.genre);
    EXPECT_EQ(utilisateur->textesErreurs().join(u'\n').toStdString(), "");
    for (const CasEstimation::Attendu& a : c.parametres) {
        SCOPED_TRACE(a.nom);
        const double estime = Valeur(Param(QString::fromUtf8(a.nom)));
        // The allowance is a share of the value, except for φ: 0.3 on τ = 6 allows 1.8, while 0.3
        // on φ is 0.3 radian. The other expected values have to be positive, as a negative one
        // would give a negative tolerance.
        const double ecart = QString::fromUtf8(a.nom) == u"φ" ? a.ecartEstimation : a.ecartEstimation * a.valeur;
        EXPECT_NEAR(estime, a.valeur, ecart) << "estimate";
    }

    // The estimates are checked before this click because the fit overwrites them in the same
    // parameters.
    Enfant<QAbstractButton>(QStringLiteral("AjusteBtn"))->click();
    EXPECT_EQ(utilisateur->textesErreurs().join(u'\n').toStdString(), "");
    ASSERT_TRUE(Page().ModeleCalcule);
    for (const CasEstimation::Attendu& a : c.parametres) {
        SCOPED_TRACE(a.nom);
        // Relative above 1 and absolute below: 1000 is allowed 0.1, and 0.5 is allowed 0.0001.
        EXPECT_NEAR(Valeur(Param(QString::fromUtf8(a.nom))), a.valeur, 1e-4 * std::max(std::abs(a.valeur), 1.0))
            << "fit";
    }
}

double pasFixe(int i)
{
    // With 241 rows this runs from 0 to 12, six periods of 2.
    return i * 0.05;
}
double pasSixieme(int i)
{
    // With 61 rows this runs from 0 to 10, five periods of 2 with twelve steps in each.
    return i / 6.0;
}
double balayage(int i)
{
    // Evenly spaced in logarithm, 100 rows per decade: 401 rows run from 10 to 100000, with 1000
    // at row 200.
    return std::pow(10.0, 1 + i * 0.01);
}

const CasEstimation casEstimation[] = {
    // The cosine form starts a quarter period before the sine.
    {"divergenteCosinus", mgSinusDiverge, true, 241, pasFixe,
     [](double u) { return 0.1 + 0.5 * std::cos(2 * pi * u / 2 + 0.3) * std::exp(u / 6); },
     nullptr,
     {{"b", 0.5, 0.3}, {"T", 2, 0.05}, {"τ", 6, 0.3}, {"φ", 0.3 - 2 * pi, 0.3}}},
    // Twelve rows per period: the broad spectrum of the growth must not replace the period.
    {"divergentePeuDeLignes", mgSinusDiverge, false, 61, pasSixieme,
     [](double u) { return 0.5 + std::sin(2 * pi * u / 2 + 0.7) * std::exp(u / 5); }, nullptr,
     {{"a", 0.5, 1}, {"b", 1, 0.5}, {"T", 2, 0.1}, {"τ", 5, 0.5}}},
    // Gains measured as zero at both ends.
    {"passeBandeGainsNuls", mgPasseBande, false, 401, balayage,
     [](double f) { return 2 / std::hypot(1.0, 0.5 * (f / 1000 - 1000 / f)); },
     [](TVecteur& y, int n) {
         // The formula gives about 0.04 at both ends, since 2 / hypot(1, 50) is close to 2 / 50.
         // Zero and a slightly negative gain replace it, two values that have no logarithm.
         y[0] = 0;
         y[static_cast<std::size_t>(n - 1)] = -0.001;
     },
     {{"G0", 2, 0.05}, {"t0", 1000, 0.1}, {"Q", 0.5, 0.2}}},
    // Without resonance the −3 dB frequency, not the first row, gives the characteristic frequency.
    {"passeBasSansResonance", mgPasseBas2, false, 401, balayage,
     [](double f) { return 2 / std::hypot(1 - f * f / 1e6, f / 1000 / 0.5); }, nullptr,
     {{"G0", 2, 0.01}, {"t0", 1000, 0.6}, {"Q", 0.5, 2}}},
    {"passeHautSansResonance", mgPasseHaut2, false, 401, balayage,
     [](double f) { return 2 * f * f / 1e6 / std::hypot(1 - f * f / 1e6, f / 1000 / 0.5); }, nullptr,
     {{"G0", 2, 0.01}, {"t0", 1000, 0.6}, {"Q", 0.5, 2}}},
};

// The case name becomes part of the test name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Modeles, EstimationPredefinie, ::testing::ValuesIn(casEstimation),
                         [](const ::testing::TestParamInfo<CasEstimation>& info) { return info.param.nom; });

} // namespace

namespace {

// The data where a box once stood between the user and a right fit: gains in dB and the
// damping form of the band-pass, a row at 0 in Michaelis and power data, a falling logistic,
// and columns named like the period or the centre. The kind is chosen in its dialog as a user
// does, beside columns named like its parameters; no box shows and Adjust reaches the
// least-squares values.
std::vector<CasModelePredefini> CasParLaFenetre()
{
    // Selects cases by name from the shared table; the result keeps the order of that table, not
    // of this list. A name that matches no case is dropped without notice, so renaming a case
    // there means renaming it here.
    const char* noms[] = {"passeBandeDbQ",       "passeBandeDbM",         "passeBandeLinM", "michaelisDepuisZero",
                          "puissanceCroissanteDepuisZero", "logistiqueDescendante", "sinusCosRad",    "gauss"};
    std::vector<CasModelePredefini> cas;
    for (const CasModelePredefini& c : casModelesPredefinis)
        for (const char* nom : noms)
            if (std::strcmp(c.nom, nom) == 0)
                cas.push_back(c);
    return cas;
}

class ModelePredefiniParLaFenetre : public CommandesFenetre,
                                    public ::testing::WithParamInterface<CasModelePredefini> {
protected:
    void Document() override
    {
        const CasModelePredefini& c = GetParam();
        // The settings of the case come first, so that the trial model below is initialised under
        // them.
        c.reglages.applique();
        // A column under each name the kind would take on its own.
        TgrapheModeleGrFixe graphe;
        graphe.ordonnees = {{"t", "x", 1}};
        TmodeleGr essai;
        // This trial model serves only to learn the parameter names that the kind takes when
        // nothing stands in its way.
        essai.Init(c.genre, &graphe, 1, 1);
        // Unused slots have an empty name, and a name that is already a column is left alone so
        // that it is not declared twice. The columns are all declared before the page is created.
        for (int i = 1; i <= 5; ++i)
            if (!essai.nomParam[i].isEmpty() && IndexNom(essai.nomParam[i]) == grandeurInconnue)
                Grandeur(essai.nomParam[i]);
        std::vector<double> xs, ys;
        DonneesCas(c, xs, ys);
        Pages(1, c.n);
        for (int i = 0; i < c.n; ++i) {
            tabPages[1]->ValeurVar[t->indexG][i] = xs[static_cast<std::size_t>(i)];
            tabPages[1]->ValeurVar[x->indexG][i] = ys[static_cast<std::size_t>(i)];
        }
        tabPages[1]->AffecteVariableP(false);
    }
};

TEST_P(ModelePredefiniParLaFenetre, SansBoiteEtAjusteCommeLesMoindresCarres)
{
    const CasModelePredefini& c = GetParam();
    Ouvre();
    Repond([c](QDialog& dlg) {
        auto* onglets = dlg.findChild<QTabWidget*>(QStringLiteral("PageControl"));
        for (QAbstractButton* b : dlg.findChildren<QAbstractButton*>()) {
            if (!b->property("Tag").isValid() || b->property("Tag").toInt() != c.genre)
                continue;
            for (int k = 0; k < onglets->count(); ++k)
                if (onglets->widget(k)->isAncestorOf(b))
                    onglets->setCurrentIndex(k);
            b->click();
        }
        // The boxes are set from the case after the kind is chosen and before the dialog is
        // accepted, so that the model is built with the options its expected values assume.
        dlg.findChild<QCheckBox*>(QStringLiteral("cosinusCB"))->setChecked(c.reglages.cosinus);
        dlg.findChild<QCheckBox*>(QStringLiteral("DecibelCB"))->setChecked(c.reglages.decibel);
        dlg.findChild<GroupeRadio*>(QStringLiteral("QualiteRG"))->setItemIndex(c.reglages.qualite ? 1 : 0);
        Clique(dlg, "NouveauBtn");
    });
    Action("ModelesAutresItem")->trigger();
    const TmodeleGr& modele = modelesGraphiques[1];
    ASSERT_EQ(modele.Genre, c.genre);
    EXPECT_EQ(utilisateur->textesErreurs().join(u'\n').toStdString(), "");

    Enfant<QAbstractButton>(QStringLiteral("AjusteBtn"))->click();
    EXPECT_EQ(utilisateur->textesErreurs().join(u'\n').toStdString(), "");
    ASSERT_TRUE(Page().ModeleCalcule);
    // A phase is defined up to whole turns, so parameter 4 of the sine is compared modulo 2π. For
    // the other kinds the slot is 0, which the loop, starting at 1, never meets.
    const int slotPhase = c.genre == mgSinus ? 4 : 0;
    for (int i = 1; i <= modele.NbreParam(); ++i) {
        const QString& nom = modele.nomParam[i];
        SCOPED_TRACE(nom.toStdString());
        // Document has made columns bearing the usual names, so the model must have picked others;
        // a shared name would make the expression ambiguous between column and parameter.
        EXPECT_FALSE(IndexNom(nom) < NbreMaxGrandeurs) << "the name of a column";
        // Parameters are numbered from 1, the expected values from 0.
        const double attendu = c.ajustes[static_cast<std::size_t>(i - 1)];
        double ecart = Valeur(Param(nom)) - attendu;
        // Brings the gap back between -π and π: a fitted phase of 0.3 + 2π against an expected 0.3
        // leaves 0, not 6.28.
        if (i == slotPhase)
            ecart = std::remainder(ecart, 2 * pi);
        // The tolerance is purely relative, so an expected value of 0 would demand an exact match.
        EXPECT_LE(std::abs(ecart), 1e-4 * std::abs(attendu)) << Valeur(Param(nom)) << " against " << attendu;
    }
}

INSTANTIATE_TEST_SUITE_P(Boites, ModelePredefiniParLaFenetre, ::testing::ValuesIn(CasParLaFenetre()),
                         [](const ::testing::TestParamInfo<CasModelePredefini>& info) { return info.param.nom; });

} // namespace
