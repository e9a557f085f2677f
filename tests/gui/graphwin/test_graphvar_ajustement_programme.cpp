// The fit of the variables graph window in the program as it is made at start, driven by the
// mouse and the keys as the user drives it: the handles of the fit interval dragged on the plot,
// a step button held down, the fit deleted from the Reset menu, and what the program says of a
// fit that cannot follow the data.
#include "programme_modele_essai.h"

#include "graph/bordsrect.h"
#include "graph/graphetav_curseurs.h"
#include "model/compile_page.h"
#include "platform/messages.h"
#include "util/tavutil_messages.h"

#include <QAbstractButton>
#include <QAction>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

class AjustementProgramme : public ProgrammeModele {
protected:
    // The data curve of graph 1 that model line 1 is fitted to.
    static const TCourbe& CourbeAjustee()
    {
        for (int i = 0; i < G1().courbes.Count(); ++i)
            if (G1().courbes[i]->CourbeExp && G1().courbes[i]->IndexModele == 1)
                return *G1().courbes[i];
        ADD_FAILURE() << "no data curve with a fit interval";
        return *G1().courbes[0];
    }
    static QPoint Pixel(int ligne)
    {
        QPoint p;
        EXPECT_TRUE(PixelLigne(G1(), CourbeAjustee(), ligne, p.rx(), p.ry()));
        return p;
    }
};

// The start handle of a model of the abscissa is a dashed line across the plot with a triangle
// outside it. Dragged by its line from the plot's left edge, it leaves nothing where it was: the
// picture beside the left edge is what a full paint with the new start gives.
TEST_F(AjustementProgramme, AStartHandleDraggedFromTheLeftEdgeLeavesNoTrace)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t^2+b*t+c"));
    Ajuste();
    AttendDessin();
    TgrapheTav& G = G1();
    const QPoint debut = Pixel(0);
    ASSERT_EQ(debut.x(), Gauche(G.LimiteCourbe));
    // Where the triangle of the start handle stands: left of the plot, at its middle height.
    const int yc = (Haut(G.LimiteCourbe) + Bas(G.LimiteCourbe)) / 2;
    const QRect triangle(debut.x() - 2 * G.dimBorne, yc - G.dimBorne, 2 * G.dimBorne, 2 * G.dimBorne + 1);
    const QImage avant = G.bitmapTav->copy(triangle);

    // Grabbed by its line, well away from the row's point.
    QWidget* boite = FgrapheVariab->PaintBox(1);
    const QPoint prise(debut.x() + 1, debut.y() > yc ? Haut(G.LimiteCourbe) + 10 : Bas(G.LimiteCourbe) - 10);
    QTest::mousePress(boite, Qt::LeftButton, {}, prise);
    ASSERT_EQ(FgrapheVariab->BorneSelect.style, bsDebutVert);
    const QPoint vers(Pixel(3).x(), prise.y());
    QTest::mouseMove(boite, vers);
    QTest::mouseRelease(boite, Qt::LeftButton, {}, vers);
    ASSERT_EQ(tabPages[1]->Debut[1], 3);
    const QImage apres = G.bitmapTav->copy(triangle);

    G.modif.fixe(gmXY, true);
    AttendDessin();
    const QImage peint = G.bitmapTav->copy(triangle);
    EXPECT_NE(avant, peint) << "the start handle stood at the left edge before the drag";
    EXPECT_EQ(apres, peint);
}

} // namespace

// ">" of a parameter held down with "Auto. plotting" ticked steps it again and again, each step
// drawn, until the button is let go.
TEST_F(AjustementProgramme, AHeldStepButtonKeepsSteppingWhileTheGraphIsDrawn)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AttendDessin();
    ASSERT_TRUE(Enfant<QAbstractButton>(FgrapheVariab, "TraceAutoCB")->isChecked());
    auto* plus = Enfant<QAbstractButton>(FgrapheVariab, "PlusBtn");
    ASSERT_TRUE(QTest::qWaitFor([plus] { return plus->isVisible() && !plus->size().isEmpty(); }, 5000));
    const double a = tabPages[1]->ValeurParam[ParamNormal][1];
    const auto pas = [a] { return std::log(tabPages[1]->ValeurParam[ParamNormal][1] / a) / std::log(1.023); };
    QTest::mousePress(plus, Qt::LeftButton);
    // Four steps, each with its redraw, the button held all along.
    EXPECT_TRUE(QTest::qWaitFor([&pas] { return pas() > 3.5; }, 20000)) << pas() << " steps";
    QTest::mouseRelease(plus, Qt::LeftButton);
    const double lache = pas();
    QTest::qWait(300);
    EXPECT_EQ(pas(), lache) << "the steps stop with the release";
}

// ">" held while a step takes the model far from the data: the program's error box comes up in
// the middle of the step, and the user lets go of the button meanwhile, a release the box takes
// and the button never gets. The stepping ends there: no step runs under the box or after it,
// and the button is up again.
TEST_F(AjustementProgramme, AHeldStepButtonStopsWhenAStepBringsUpABox)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AttendDessin();
    auto* plus = Enfant<QAbstractButton>(FgrapheVariab, "PlusBtn");
    ASSERT_TRUE(QTest::qWaitFor([plus] { return plus->isVisible() && !plus->size().isEmpty(); }, 5000));
    // a far from its fit, as a long hold leaves it: the next step's result warns.
    tabPages[1]->ValeurParam[ParamNormal][1] *= 50;
    FgrapheVariab->InitiationAfaire = true;
    plateforme::MessagesFenetres boites;
    TinterfaceUtilisateur* avant = FixeInterfaceUtilisateur(&boites);
    QString texte;
    double pendantLaBoite = 0;
    QuandModal<QMessageBox>([&texte, &pendantLaBoite](QMessageBox* boite) {
        texte = boite->text();
        pendantLaBoite = tabPages[1]->ValeurParam[ParamNormal][1];
        boite->button(QMessageBox::Ok)->click();
    });
    QTest::mousePress(plus, Qt::LeftButton);
    const bool vue = QTest::qWaitFor([&texte] { return !texte.isEmpty(); }, 20000);
    FixeInterfaceUtilisateur(avant);
    ASSERT_TRUE(vue) << "no box came up";
    EXPECT_EQ(texte, QStringLiteral("The model is far from the data: check the parameters"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(FgrapheVariab->RepeatTimer->isActive());
    EXPECT_FALSE(plus->isDown());
    EXPECT_EQ(tabPages[1]->ValeurParam[ParamNormal][1], pendantLaBoite);
}

// The fit's Options > Reset, "Deletion of fit" answered Yes: the model text, its results, its
// curve, its bound handles and the parameter panels all go at once.
TEST_F(AjustementProgramme, DeletingTheFitTakesItsCurveHandlesAndPanelsAway)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    AttendDessin();
    const auto courbesModele = [] {
        int n = 0;
        for (int i = 0; i < G1().courbes.Count(); ++i)
            n += G1().courbes[i]->IndexModele > 0;
        return n;
    };
    ASSERT_GT(courbesModele(), 0);
    ASSERT_TRUE(Enfant<QWidget>(FgrapheVariab, "PanelParam1")->isVisible());
    EnregistreSous(Chemin(QStringLiteral("ajuste.tw3")));
    ASSERT_FALSE(modifDonnees);

    utilisateur.reponses = {false, true};
    Enfant<QAction>(FgrapheVariab, "RaZModele")->trigger();
    ASSERT_EQ(utilisateur.questions.size(), 2U);
    EXPECT_EQ(utilisateur.questions[1].texte, "Deletion of fit");
    AttendDessin();
    EXPECT_TRUE(Enfant<QTextEdit>(FgrapheVariab, "memoModele")->toPlainText().isEmpty());
    EXPECT_TRUE(Resultats().isEmpty());
    EXPECT_TRUE(FgrapheVariab->etatModele.contient(PasDeModele));
    EXPECT_EQ(courbesModele(), 0) << "no model curve and no data curve with fit bounds";
    EXPECT_FALSE(tabPages[1]->ModeleCalcule);
    EXPECT_FALSE(Enfant<QWidget>(FgrapheVariab, "PanelParam1")->isVisible());
    EXPECT_FALSE(Enfant<QWidget>(FgrapheVariab, "Panel2")->isVisible());
    EXPECT_TRUE(modifDonnees) << "the file holds the fit deleted";
}

// A straight line fitted to 513 rows of a sine: the least squares give the best line there is
// (numpy's polyfit gives a = -0.40039598, b = 1.14177537), and the program says that the data's
// shape is not a line rather than blaming the parameters.
TEST_F(AjustementProgramme, AFittedLineFarFromTheDataBlamesTheShape)
{
    QByteArray texte = "t,u\n";
    for (int i = 0; i <= 512; ++i)
        texte += QByteArray::number(0.01 * i, 'g', 17) + ',' +
                 QByteArray::number(std::sin(0.01 * i), 'g', 17) + '\n';
    Ecrit(Chemin(QStringLiteral("sinus.csv")), texte);
    Ouvre(Chemin(QStringLiteral("sinus.csv")));
    AttendDessin();
    TapeModele(QStringLiteral("u=a*t+b"));
    Ajuste();
    const auto& p = tabPages[1]->ValeurParam[ParamNormal];
    EXPECT_NEAR(p[1], -0.40039598, 1e-7);
    EXPECT_NEAR(p[2], 1.14177537, 1e-7);
    EXPECT_EQ(
        utilisateur.textesErreurs(),
        QStringList{"The best straight line is still far from the data: they do not follow a line, try a "
                    "model of another shape"});
}

namespace {

// A document read as it was saved, fitted: another model typed over the fit and updated with F2
// takes the fit away, and a save would write the new model. Exit asks before that goes; No
// leaves the file as it was.
TEST_F(AjustementProgramme, AnotherModelUpdatedOnADocumentReadMakesExitAsk)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    const QString fichier = Chemin(QStringLiteral("ajuste.tw3"));
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    Redemarre();
    Ouvre(fichier);
    AttendDessin();
    ASSERT_FALSE(modifDonnees);

    if (!FgrapheVariab->PanelModeleOuvert())
        Enfant<QAction>(FgrapheVariab, "ModeleBtn")->trigger();
    auto* memo = Enfant<QTextEdit>(FgrapheVariab, "memoModele");
    memo->setFocus();
    memo->selectAll();
    QTest::keyClicks(memo, QStringLiteral("y=a*t^2+b"));
    QTest::keyClick(memo, Qt::Key_F2);
    ASSERT_TRUE(QTest::qWaitFor([] { return texteModelisation == QStringList{"y=a*t^2+b"}; }, 10000));

    QString question;
    QuandBoite([&question](QMessageBox* boite) {
        question = boite->text();
        boite->button(QMessageBox::No)->click();
    });
    Commande("FileExitItem")->trigger();
    QTRY_VERIFY(!cadre->isVisible());
    EXPECT_EQ(question.toStdString(), "Save the changes to ajuste.tw3?");
    EXPECT_EQ(Octets(fichier), octets);
}

// Pages > New on a fitted keyboard document: the new page holds no row, so it is not fitted and
// no refusal of a fit comes up; page 1 keeps its fit.
TEST_F(AjustementProgramme, ANewEmptyPageOfAFittedDocumentIsNotFitted)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    ASSERT_EQ(modeAcquisition, acqClavier);
    const std::size_t erreurs = utilisateur.erreurs.size();
    Commande("PageAddItem")->trigger();
    ASSERT_EQ(NbrePages, 2);
    AttendDessin();
    QCoreApplication::processEvents();
    for (std::size_t i = erreurs; i < utilisateur.erreurs.size(); ++i)
        ADD_FAILURE() << "told: " << utilisateur.erreurs[i].texte.toStdString();
    EXPECT_FALSE(tabPages[2]->ModeleCalcule);
    EXPECT_TRUE(tabPages[1]->ModeleCalcule);
}

// The same change saved as XML: the XML file holds the document whole and reads back with it, so
// it becomes the document's, and Exit, New and Open ask nothing more, until the next change.
TEST_F(AjustementProgramme, AChangeSavedAsXmlAsksNothingMore)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    const QString fichier = Chemin(QStringLiteral("ajuste.tw3"));
    EnregistreSous(fichier);
    Redemarre();
    Ouvre(fichier);
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t^2+b"));
    ASSERT_TRUE(cadre->ChangementsNonSauves());

    const QString xml = Chemin(QStringLiteral("ajuste.txml"));
    EnregistreSous(xml, QStringLiteral("Tavinexo XML (*.txml)"));
    ASSERT_TRUE(QFile::exists(xml));
    EXPECT_EQ(NomFichierData, xml);
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    TapeModele(QStringLiteral("y=a*t^3+b"));
    EXPECT_TRUE(cadre->ChangementsNonSauves());

    Redemarre();
    Ouvre(xml);
    EXPECT_EQ(texteModelisation, QStringList{"y=a*t^2+b"});
}

} // namespace

// The model curve of graph 1 shows the page's own columns; drawn sampled over the graph, it
// samples into vectors of its own. Either way the page keeps its abscissas, ordinates and model
// values as the fit left them, value for value.
TEST_F(AjustementProgramme, TheModelCurveLeavesThePageColumnsAsTheFitLeftThem)
{
    for (const bool extrapole : {true, false}) {
        SCOPED_TRACE(extrapole ? "sampled" : "on the rows");
        Ouvre(Series(1));
        G1().OptionModele.fixe(OmExtrapole, extrapole);
        AttendDessin();
        TapeModele(QStringLiteral("y=a*t^2+b*t+c"));
        Ajuste();
        const Tpage& page = *tabPages[pageCourante];
        const TVecteur t = page.ValeurVar[0];
        const TVecteur y = page.ValeurVar[1];
        const TVecteur modele = page.ValeurTheorique[1];
        // Drawn, then drawn again: a page this short is sampled at every drawing.
        AttendDessin();
        AttendDessin();
        // Value for value, a missing value where there was one.
        const auto memes = [](const TVecteur& a, const TVecteur& b) {
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](double u, double v) { return u == v || (std::isnan(u) && std::isnan(v)); });
        };
        EXPECT_TRUE(memes(page.ValeurVar[0], t));
        EXPECT_TRUE(memes(page.ValeurVar[1], y));
        EXPECT_TRUE(memes(page.ValeurTheorique[1], modele));

        const TCourbe* courbe = nullptr;
        for (int i = 0; i < G1().courbes.Count(); ++i)
            if (G1().courbes[i]->IndexModele == 1 && !G1().courbes[i]->CourbeExp)
                courbe = G1().courbes[i];
        ASSERT_NE(courbe, nullptr);
        const double a = page.ValeurParam[ParamNormal][1];
        const double b = page.ValeurParam[ParamNormal][2];
        const double c = page.ValeurParam[ParamNormal][3];
        if (extrapole) {
            // The samples of the graph's range, many more than the rows.
            EXPECT_GE(courbe->finC, 192);
            for (int i = 0; i <= courbe->finC; ++i) {
                const double x = (*courbe->valX)[static_cast<std::size_t>(i)];
                EXPECT_NEAR((*courbe->valY)[static_cast<std::size_t>(i)], a * x * x + b * x + c, 1e-9) << i;
            }
        } else {
            EXPECT_EQ(courbe->valX.get(), &page.ValeurVar[0]);
            EXPECT_EQ(courbe->valY.get(), &page.ValeurTheorique[1]);
        }
        Redemarre();
    }
}

namespace {

// A straight line fitted, then the current point left out with Space or deleted with Delete: the
// line is fitted again on the nine rows left, as numpy's least squares give it on them.
TEST_F(AjustementProgramme, AStraightLineIsFittedAgainOnTheRowsLeftWhenAPointGoes)
{
    for (const Qt::Key touche : {Qt::Key_Space, Qt::Key_Delete}) {
        SCOPED_TRACE(touche == Qt::Key_Space ? "left out" : "deleted");
        Ouvre(Series(1));
        AttendDessin();
        TapeModele(QStringLiteral("y=a*t+b"));
        Ajuste();
        AttendDessin();
        FgrapheVariab->SetPointCourant(3, 0);
        QTest::keyClick(FgrapheVariab, touche);
        const Tpage& page = *tabPages[1];
        ASSERT_TRUE(QTest::qWaitFor([&page] { return page.ModeleCalcule; }, 10000));
        EXPECT_EQ(page.nmes(), touche == Qt::Key_Delete ? 9 : 10);
        EXPECT_NEAR(page.ValeurParam[ParamNormal][1], 0.9916666666666667, 1e-12);
        EXPECT_NEAR(page.ValeurParam[ParamNormal][2], 1.05, 1e-12);
        EXPECT_NEAR(page.incertParam[1], 0.012198750911856638, 1e-12);
        EXPECT_NEAR(page.incertParam[2], 0.06755362361481469, 1e-12);
        Redemarre();
    }
}

} // namespace

// A parameter nudged by its buttons or typed into its edit, with the fit read from the file left
// as it was: Save would write the new value, so Exit, New and Open ask before it is lost.
TEST_F(AjustementProgramme, AParameterChangedByHandIsOneToSave)
{
    Ouvre(Series(1));
    AttendDessin();
    TapeModele(QStringLiteral("y=a*t+b"));
    Ajuste();
    const QString fichier = Chemin(QStringLiteral("parametres.tw3"));
    EnregistreSous(fichier);
    for (const bool bouton : {true, false}) {
        SCOPED_TRACE(bouton ? "button" : "typed");
        Redemarre();
        Ouvre(fichier);
        AttendDessin();
        QCoreApplication::processEvents();
        ASSERT_FALSE(cadre->ChangementsNonSauves());
        const double avant = tabPages[1]->ValeurParam[ParamNormal][1];
        if (bouton) {
            auto* plus = FgrapheVariab->findChild<QAbstractButton*>(QStringLiteral("PlusRapideBtn"));
            ASSERT_NE(plus, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([plus] { return plus->isVisible() && !plus->size().isEmpty(); }, 5000));
            QTest::mouseClick(plus, Qt::LeftButton);
            EXPECT_DOUBLE_EQ(tabPages[1]->ValeurParam[ParamNormal][1], 2 * avant);
        } else {
            QLineEdit* edit = FgrapheVariab->editValeur[1];
            edit->setFocus();
            edit->selectAll();
            QTest::keyClicks(edit, QStringLiteral("7"));
            QTest::keyClick(edit, Qt::Key_Tab);
            EXPECT_DOUBLE_EQ(tabPages[1]->ValeurParam[ParamNormal][1], 7);
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(cadre->ChangementsNonSauves());
    }
}
