// What the frame's commands leave behind, seen on the whole frame with its real windows: the
// state of "Update", the window in front, the caption.
#include "cadre_ouvert_test.h"

#include "shell/options_principale.h"
#include "shell/optionsdlg.h"
#include "shell/tavmain_options.h"
#include "util/tavutil_nombres.h"

#include <QAbstractButton>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>

#include <cmath>

namespace {

using ReponsesCadre = CadreOuvert;

TEST_F(ReponsesCadre, ANewFontSizeForTheCalculationAreasLeavesUpdateAtRest)
{
    Ouvre();
    new TOptionsDlg(cadre.get());
    CableOptions(*cadre);
    FValeurs->FixeLignesMemo({QStringLiteral("y=2*x")});
    FValeurs->MajBtnClick();
    ASSERT_FALSE(FValeurs->Recompiler);
    ASSERT_FALSE(FValeurs->MajTimer->isActive());
    QuandModal<TOptionsDlg>([](TOptionsDlg* dialogue) {
        for (const char* nom : {"fontSizeForCalculationAreas14", "OKBtn"})
            Dans<QAbstractButton>(dialogue, nom)->click();
    });
    Commande("OptionsItem")->trigger();
    QTRY_COMPARE(tailleFonteMemo, 14);
    QCoreApplication::processEvents();
    EXPECT_FALSE(FValeurs->Recompiler);
    EXPECT_FALSE(FValeurs->MajTimer->isActive());
    EXPECT_EQ(FValeurs->imageMajBtn, 16);
}

// Options > "Angles in degrees" changes the mode as the Angles buttons do: the document is
// recalculated in degrees and the graph window's button and label show the mode in force.
TEST_F(ReponsesCadre, TheAngleModeChosenInTheOptionsShowsOnTheGraphsButton)
{
    Ouvre();
    new TOptionsDlg(cadre.get());
    CableOptions(*cadre);
    FValeurs->FixeLignesMemo({QStringLiteral("a=atan(x/x)")});
    FValeurs->MajBtnClick();
    const TcodeGrandeur a = IndexNom(QStringLiteral("a"));
    ASSERT_NE(a, grandeurInconnue);
    ASSERT_NEAR(tabPages[1]->ValeurVar[a][0], std::atan(1.0), 1e-12);
    auto* etiquette = Dans<QLabel>(FgrapheVariab, "TrigoLabel");
    ASSERT_EQ(etiquette->text(), LibelleAngle(false));
    QuandModal<TOptionsDlg>([](TOptionsDlg* dialogue) {
        Dans<QAbstractButton>(dialogue, "angleInDegree")->click();
        Dans<QAbstractButton>(dialogue, "OKBtn")->click();
    });
    Commande("OptionsItem")->trigger();
    QTRY_VERIFY(angleEnDegre);
    QTRY_VERIFY(std::abs(tabPages[1]->ValeurVar[a][0] - 45) < 1e-9);
    EXPECT_EQ(etiquette->text(), LibelleAngle(true));
    EXPECT_EQ(Dans<QAction>(FgrapheVariab, "TrigoBtn")->toolTip(), LibelleBasculeAngle(true));
}

// The autosave read back, then saved under a name, leaves the recent files to the file saved; the
// file dialogs of a new simulation start in the folder used last, not in the data folder.
TEST_F(ReponsesCadre, TheRecentFilesNameUserFilesAndANewDocumentsDialogsStartInTheLastFolder)
{
    const QString donnees = repertoireData;
    repertoireData = dossier.path();
    ASSERT_TRUE(QDir(dossier.path()).mkpath(QStringLiteral("mesures")));
    Ouvre();
    EnregistreSous(QStringLiteral("mesures/copie.tw3"));
    QDir().mkpath(QFileInfo(cadre->nomFichierSauvegarde).absolutePath());
    QFile::remove(cadre->nomFichierSauvegarde);
    ASSERT_TRUE(
        QFile::copy(dossier.filePath(QStringLiteral("mesures/copie.tw3")), cadre->nomFichierSauvegarde));
    Commande("RecupItem")->trigger();
    ASSERT_EQ(NbrePages, 1);
    EnregistreSous(QStringLiteral("mesures/sauve.tw3"));
    QStringList titres;
    for (int i = 0; i < nbreFichiersRecents; ++i)
        if (QAction* r = cadre->findChild<QAction*>(QStringLiteral("RecentItem%1").arg(i));
            r && r->isVisible())
            titres << r->text();
    ASSERT_FALSE(titres.isEmpty());
    EXPECT_TRUE(titres.first().endsWith(QStringLiteral("sauve.tw3"))) << titres.join(u'|').toStdString();
    EXPECT_FALSE(titres.join(u'|').contains(QStringLiteral("Tavinexo.tw3")))
        << titres.join(u'|').toStdString();

    Commande("NewSimulationItem")->trigger();
    QCoreApplication::processEvents();
    QString vu;
    QuandModal<QFileDialog>([&vu](QFileDialog* d) {
        vu = d->directory().absolutePath();
        d->reject();
    });
    Commande("FileOpenItem")->trigger();
    EXPECT_EQ(vu, QDir(dossier.filePath(QStringLiteral("mesures"))).absolutePath());
    repertoireData = donnees;
}

} // namespace
