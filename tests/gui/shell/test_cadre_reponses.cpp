// What the frame's commands leave behind, seen on the whole frame with its real windows: the
// state of "Update", the window in front, the caption.
#include "cadre_ouvert_test.h"

#include "shell/optionsdlg.h"
#include "shell/tavmain_options.h"

#include <QAbstractButton>
#include <QTimer>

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

} // namespace
