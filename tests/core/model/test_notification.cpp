/*
 * Checks the order and routing of update messages by writing what the centre and the windows do
 * into one shared journal, then comparing it as a single string. The fixture installs the
 * recording centre, and a test registers the windows it needs before sending anything. Messages
 * enter through EnvoieMessageMaj, EnvoieMaj, WMTavMaj or ChangePageCourante and go by the centre,
 * while EnvoieMajDirect addresses one window. Receivers can react while a delivery is running,
 * which is how nesting and changes to the window list are tested.
 */
#include "model/notification.h"

#include "compile_outils_test.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>

namespace {

// Everything the frame and the windows do, in order.
QStringList journal;

class CentreEnregistreur : public TcentreMaj {
public:
    void MajPanelPage() override { journal << "P"; }
    void SauveEtatCourant() override { journal << "S"; }
    void UpdateMenuItems() override { journal << "M"; }
};

// A window that writes "<name><code>" (and ":<argument>" when there is one) and may act on a code.
class Fenetre : public TrecepteurMaj {
public:
    explicit Fenetre(QString nom) : nom_(std::move(nom)) {}
    void WMTavMaj(TWMTavMessage& message) override
    {
        QString ligne = nom_ + QString::number(message.code());
        // An argument of 0 leaves no trace: "V4" is code 4 with argument 0, "V3:7" is code 3 with
        // argument 7.
        if (message.CodeMaj() != 0)
            ligne += ":" + QString::number(message.CodeMaj());
        // Written before the reaction runs, so whatever a reaction triggers appears after the mark
        // of the window that caused it.
        journal << ligne;
        if (auto reaction = reactions.find(message.code()); reaction != reactions.end())
            reaction->second();
    }
    std::map<int, std::function<void()>> reactions;

private:
    QString nom_;
};

class Bus : public DocumentVide {
protected:
    void SetUp() override
    {
        DocumentVide::SetUp();
        journal.clear();
        FixeCentreMaj(&centre);
    }
    void TearDown() override
    {
        // The bus holds pointers to members of this fixture, so they are withdrawn before the
        // fixture is destroyed. The four windows are removed whether or not the test registered
        // them.
        FixeCentreMaj(nullptr);
        FixeFenetreGrandeurs(nullptr);
        for (Fenetre* f : {&valeurs, &graphe, &spectre, &nouvelle})
            RetireFenetreEnfant(f);
        DocumentVide::TearDown();
    }
    // The quantities window, the variables graph and the spectrum window as children, in that order.
    void OuvreFenetres()
    {
        FixeFenetreGrandeurs(&valeurs);
        AjouteFenetreEnfant(&valeurs);
        AjouteFenetreEnfant(&graphe);
        AjouteFenetreEnfant(&spectre);
    }

    CentreEnregistreur centre;
    Fenetre valeurs{"V"}, graphe{"G"}, spectre{"F"}, nouvelle{"N"};
};

TEST_F(Bus, RienNArriveTantQueLaFenetreDesGrandeursNExistePas)
{
    // A child window alone is not enough: without the quantities window both sending functions
    // drop the message, and not even the centre acts.
    AjouteFenetreEnfant(&graphe);
    for (int code : {MajGrandeur, MajFinFichier, MajPage, MajAjoutPage, MajPointCourant, MajTri}) {
        EnvoieMessageMaj(code, 3);
        EnvoieMaj(code);
    }
    EXPECT_TRUE(journal.isEmpty()) << journal.join(' ').toStdString();
}

TEST_F(Bus, LeCentreAgitPuisTransmetDansLOrdreDesFenetres)
{
    OuvreFenetres();
    struct Cas {
        int code;
        const char* attendu;
    };
    // Two codes stop at the quantities window: MajFinFichier after a panel update, MajPointCourant
    // with no action of the centre at all. The bare 16 shows the path of a code without special
    // handling: menus, then the windows in order.
    const Cas cas[] = {
        {MajAjustement, "M V0 G0 F0"},
        {MajGrandeur, "P M V1 G1 F1"},
        {MajValeur, "M V2 G2 F2"},
        {MajFinFichier, "P V3:7"},
        {MajPage, "P M V4 G4 F4"},
        {MajAjoutPage, "P S M V5 G5 F5"},
        {MajSupprPage, "P S M V6 G6 F6"},
        {MajTri, "S M V9 G9 F9"},
        {MajRedessine, "M V13 G13 F13"},
        {MajPointCourant, "V14:7"},
        {MajPagesActives, "P M V24 G24 F24"},
        {MajGroupePage, "P M V26 G26 F26"},
        {MajAvantPage, "M V29 G29 F29"},
        {16, "M V16 G16 F16"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.code);
        journal.clear();
        EnvoieMessageMaj(c.code, c.code == MajFinFichier || c.code == MajPointCourant ? 7 : 0);
        EXPECT_EQ(journal.join(' ').toStdString(), c.attendu);
    }
}

TEST_F(Bus, LArgumentEtLeCodeArriventTelsQuels)
{
    OuvreFenetres();
    EnvoieMessageMaj(MajRenomme, 42);
    EXPECT_EQ(journal.join(' ').toStdString(), "M V22:42 G22:42 F22:42");

    // Only the low 32 bits of WParam name the code.
    journal.clear();
    TWMTavMessage message;
    // The constant below sets bits above the 32nd, which a narrower WParam could not hold.
    static_assert(sizeof(std::uintptr_t) == 8);
    message.WParam = std::uintptr_t{0x700000000} | MajGrandeur;
    WMTavMaj(message);
    EXPECT_EQ(journal.join(' ').toStdString(), "P M V1 G1 F1");
}

TEST_F(Bus, UneNotificationImbriqueeEstLivreeEnEntierAvantLaSuite)
{
    OuvreFenetres();
    // The graph has no reaction to MajGrandeur, so the nesting stops at one level; F2 comes last
    // because the spectrum window still awaits the outer message.
    graphe.reactions[MajValeur] = [] { EnvoieMessageMaj(MajGrandeur); };
    EnvoieMessageMaj(MajValeur);
    EXPECT_EQ(journal.join(' ').toStdString(), "M V2 G2 P M V1 G1 F1 F2");
}

TEST_F(Bus, UneFenetreCreeeOuFermeePendantUneLivraison)
{
    OuvreFenetres();
    // A window created by a receiver comes after the others and is reached by the same loop.
    graphe.reactions[MajValeur] = [this] { AjouteFenetreEnfant(&nouvelle); };
    EnvoieMessageMaj(MajValeur);
    EXPECT_EQ(journal.join(' ').toStdString(), "M V2 G2 F2 N2");

    // A window closed by a receiver hears nothing more, and the others keep their turn.
    journal.clear();
    // Replaces the earlier reaction, so the new window is not added twice. One removed window
    // stands before the graph in the list and the other after it: the loop must neither skip N nor
    // reach F.
    graphe.reactions[MajValeur] = [this] {
        RetireFenetreEnfant(&valeurs);
        RetireFenetreEnfant(&spectre);
    };
    EnvoieMessageMaj(MajValeur);
    EXPECT_EQ(journal.join(' ').toStdString(), "M V2 G2 N2");
}

TEST_F(Bus, LaLivraisonDirecteNePassePasParLeCentre)
{
    EnvoieMajDirect(&graphe, MajDebutFichier);
    EnvoieMajDirect(&spectre, MajPage, 2);
    EnvoieMajDirect(nullptr, MajPage);
    EXPECT_EQ(journal.join(' ').toStdString(), "G7 F4:2");
}

TEST_F(Bus, ChangerDePageAnnonceLAncienneEtChargeLaNouvelle)
{
    Tgrandeur* c = Ajoute("c", Constante);
    CreePages(3, 4);
    // Page 3 gets its own row count and constant, so the text recorded below shows which page's
    // values were loaded when MajPage arrived.
    tabPages[3]->Fnmes = 9;
    tabPages[3]->ValeurConst[c->indexG] = 2.5;
    MajListesGrandeurs();
    OuvreFenetres();
    QStringList vu;
    // Read at the moment of delivery: MajAvantPage must still find page 1 current, so that a
    // window can finish with the old page.
    valeurs.reactions[MajAvantPage] = [&] { vu << QString("avant %1").arg(pageCourante); };
    valeurs.reactions[MajPage] = [&] {
        vu << QString("page %1, %2 lignes, c = %3")
                  .arg(pageCourante)
                  .arg(NbrePointsCourant)
                  .arg(c->valeurCourante);
    };

    ChangePageCourante(3);

    EXPECT_EQ(vu.join(" / ").toStdString(), "avant 1 / page 3, 9 lignes, c = 2.5");
    EXPECT_EQ(journal.join(' ').toStdString(), "M V29 G29 F29 P M V4 G4 F4");
    EXPECT_EQ(tabGrandeurs[cIndicePage]->valeurCourante, 3);
}

} // namespace
