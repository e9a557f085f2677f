#pragma once
// A variables graph window on a document of one straight line x = 3·t + 1 (with a small
// alternating deviation), whose notifications pass through the bus and are recorded, with a
// scripted user.
#include "document_essai.h"

#include "../../core/support/utilisateur_factice.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graphwin/graphvar.h"
#include "model/compile_page.h"
#include "model/notification.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// Stands for the quantities window on the bus: it records the codes it hears.
class JournalMaj : public TrecepteurMaj {
public:
    std::vector<int> codes;
    void WMTavMaj(TWMTavMessage& message) override { codes.push_back(message.code()); }
    int Compte(int code) const { return static_cast<int>(std::count(codes.begin(), codes.end(), code)); }
};

class FenetreModele : public DocumentEssai {
protected:
    void SetUp() override
    {
        DocumentEssai::SetUp();
        utilisateur = std::make_unique<TutilisateurFactice>();
        t = Grandeur("t", "s");
        x = Grandeur("x", "m");
        Document();
        FixeFenetreGrandeurs(&journal);
        fenetre = std::make_unique<TFgrapheVariab>();
        AjouteFenetreEnfant(fenetre.get());
        fenetre->resize(1000, 650);
        fenetre->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(fenetre.get()));
        // A document read, as the frame tells it.
        EnvoieMajDirect(fenetre.get(), MajDebutFichier);
        EnvoieMajDirect(fenetre.get(), MajFinFichier);
        ASSERT_TRUE(QTest::qWaitFor([this] { return fenetre->Graphes[1]->grapheOK; }, 5000));
        journal.codes.clear();
    }
    void TearDown() override
    {
        RetireFenetreEnfant(fenetre.get());
        FixeFenetreGrandeurs(nullptr);
        fenetre.reset();
        utilisateur.reset();
        DocumentEssai::TearDown();
    }
    // Pages of 20 rows: x = 3·t + 1 ± 0.1.
    virtual void Document()
    {
        Pages(1, 20);
        Droite(*tabPages[1], 3, 1);
    }
    void Droite(Tpage& page, double pente, double origine) const
    {
        for (int i = 0; i < page.nmes(); ++i) {
            page.ValeurVar[t->indexG][i] = i;
            page.ValeurVar[x->indexG][i] = pente * i + origine + (i % 2 == 0 ? 0.1 : -0.1);
        }
    }
    template <typename T> T* Enfant(const QString& nom) const
    {
        T* enfant = fenetre->findChild<T*>(nom);
        EXPECT_NE(enfant, nullptr) << nom.toStdString();
        return enfant;
    }
    QTextEdit* Memo() const { return Enfant<QTextEdit>(QStringLiteral("memoModele")); }
    QTextEdit* Resultats() const { return Enfant<QTextEdit>(QStringLiteral("memoResultat")); }
    // Types the model text as the program would fill it, which the window hears as an edit.
    void Texte(const QString& texte) const { Memo()->setPlainText(texte); }
    void Ouvre() const
    {
        fenetre->AffichePanelModele(true);
        ASSERT_TRUE(fenetre->PanelModeleOuvert());
    }
    static void Attend() { QTest::qWait(30); }
    // The next modal dialog is answered by `reponse` once it shows.
    static void Repond(std::function<void(QDialog&)> reponse)
    {
        QTimer::singleShot(0, [reponse] {
            if (!QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 2000))
                return;
            if (auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                reponse(*dlg);
        });
    }
    static Tpage& Page() { return *tabPages[pageCourante]; }
    static double Valeur(int k) { return Page().ValeurParam[ParamNormal][k]; }
    static double& Valeur(int k, Tpage& page) { return page.ValeurParam[ParamNormal][k]; }
    // The number of the fitted parameter of that name.
    static int Param(const QString& nom)
    {
        for (int k = 1; k <= NbreParametres[ParamNormal]; ++k)
            if (tabParametres[ParamNormal][k]->nom == nom)
                return k;
        ADD_FAILURE() << "no parameter " << nom.toStdString();
        return 1;
    }

    Tgrandeur* t = nullptr;
    Tgrandeur* x = nullptr;
    JournalMaj journal;
    std::unique_ptr<TutilisateurFactice> utilisateur;
    std::unique_ptr<TFgrapheVariab> fenetre;
};
