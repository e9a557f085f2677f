// The variables graph window in the program as it is made at start: the model curves it draws
// come from the fit alone, whatever other windows computed on the same pages.
#include "../shell/programme_essai.h"

#include "analysis/graphfft.h"
#include "graph/graphetav.h"
#include "graphwin/graphvar.h"
#include "model/compile_page.h"

#include <QAbstractButton>
#include <QTextEdit>

namespace {

class ModeleProgramme : public Programme {
protected:
    // A fall: t every 0.05 s over 1.05 s and y = 4.9·t² + 0.2 with a small alternating deviation.
    QString Chute(const QString& nom = QStringLiteral("chute.csv"), double g = 9.8)
    {
        QByteArray texte = "t,y\n";
        for (int i = 0; i <= 21; ++i) {
            const double t = 0.05 * i;
            texte += QByteArray::number(t) + ',' +
                     QByteArray::number(g / 2 * t * t + 0.2 + (i % 2 == 0 ? 0.01 : -0.01)) + '\n';
        }
        Ecrit(Chemin(nom), texte);
        return Chemin(nom);
    }
    static QAction* Action(QWidget* fenetre, const char* nom)
    {
        auto* action = fenetre->findChild<QAction*>(QString::fromLatin1(nom));
        EXPECT_NE(action, nullptr) << nom;
        return action;
    }
    template <typename T> static T* Enfant(QWidget* fenetre, const char* nom)
    {
        auto* enfant = fenetre->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_NE(enfant, nullptr) << nom;
        return enfant;
    }
    static TgrapheTav& G1() { return *FgrapheVariab->Graphes[1]; }
    // Graph 1 in front, painted with nothing left to rebuild.
    void AttendDessin()
    {
        ASSERT_NE(FgrapheVariab, nullptr);
        cadre->ZoneClient()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(FgrapheVariab->parentWidget()));
        FgrapheVariab->PaintBox(1)->repaint();
        ASSERT_TRUE(QTest::qWaitFor([] { return G1().grapheOK && G1().modif.vide(); }, 10000));
    }
    // The spectrum window, made by its button and drawn.
    void Spectre()
    {
        Commande("FourierBtn")->trigger();
        ASSERT_NE(FGrapheFFT, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([] { return FGrapheFFT->GrapheFrequence->courbes.Count() > 0; }, 10000));
    }
    // The model typed in the modelling panel that the Fit button opens, then Update.
    void TapeModele(const QString& modele)
    {
        if (!FgrapheVariab->PanelModeleOuvert())
            Action(FgrapheVariab, "ModeleBtn")->trigger();
        ASSERT_TRUE(FgrapheVariab->PanelModeleOuvert());
        Enfant<QTextEdit>(FgrapheVariab, "memoModele")->setPlainText(modele);
        Enfant<QAbstractButton>(FgrapheVariab, "MajBtn")->click();
        ASSERT_TRUE(QTest::qWaitFor([] { return FgrapheVariab->etatModele.contient(ModeleDefini); }, 10000));
    }
    // The curves of graph 1 that do not plot the measured rows of their page: what the window
    // computed for them, as (x, y) of their first and last points.
    static QStringList CourbesCalculees()
    {
        QStringList calculees;
        for (int i = 0; i < G1().courbes.Count(); ++i) {
            const TCourbe& c = *G1().courbes[i];
            const Tpage& P = *tabPages[c.Page];
            if (c.valX->data() == P.ValeurVar[c.varX->indexG].data() &&
                c.valY->data() == P.ValeurVar[c.varY->indexG].data())
                continue;
            const auto point = [&](int j) {
                return QStringLiteral("(%1, %2)").arg((*c.valX)[j]).arg((*c.valY)[j]);
            };
            calculees << QStringLiteral("model %1 page %2: %3 to %4")
                             .arg(c.IndexModele)
                             .arg(c.Page)
                             .arg(point(c.DebutC), point(c.finC));
        }
        return calculees;
    }
};

// Before any fit there is no model curve, though the spectrum window transformed the page; after
// Adjust the only one is the fitted model's, and a new model text takes it away until its own fit.
TEST_F(ModeleProgramme, NoModelCurveBeforeTheFitAfterTheSpectrumWindow)
{
    Ouvre(Chute());
    AttendDessin();
    Spectre();
    TapeModele(QStringLiteral("y=a+b*t+c*t^2"));
    AttendDessin();
    EXPECT_TRUE(CourbesCalculees().isEmpty()) << CourbesCalculees().join(u'\n').toStdString();

    Enfant<QAbstractButton>(FgrapheVariab, "AjusteBtn")->click();
    ASSERT_TRUE(tabPages[1]->ModeleCalcule);
    AttendDessin();
    const QStringList ajuste = CourbesCalculees();
    ASSERT_EQ(ajuste.size(), 1) << ajuste.join(u'\n').toStdString();
    EXPECT_TRUE(ajuste[0].startsWith("model 1 page 1")) << ajuste[0].toStdString();

    TapeModele(QStringLiteral("y=a*exp(t/b)"));
    AttendDessin();
    ASSERT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_TRUE(CourbesCalculees().isEmpty()) << CourbesCalculees().join(u'\n').toStdString();
}

// A document saved with its spectrum window and a model never fitted comes back without a model
// curve.
TEST_F(ModeleProgramme, ReopenedUnfittedModelDrawsNoCurve)
{
    Ouvre(Chute());
    AttendDessin();
    Spectre();
    TapeModele(QStringLiteral("y=a+b*t+c*t^2"));
    AttendDessin();
    const QString fichier = Chemin("chute.tw3");
    EnregistreSous(fichier);
    ASSERT_EQ(NomFichierData, fichier);

    Redemarre();
    Ouvre(fichier);
    ASSERT_NE(FGrapheFFT, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([] { return FGrapheFFT->GrapheFrequence->courbes.Count() > 0; }, 10000));
    AttendDessin();
    ASSERT_TRUE(FgrapheVariab->PanelModeleOuvert());
    EXPECT_TRUE(CourbesCalculees().isEmpty()) << CourbesCalculees().join(u'\n').toStdString();
}

} // namespace
