// The program's own camera on a machine without one: no device listed, the camera windows with
// empty lists, and the device controls guarded when there is no device to ask.
#include "acquisition/captureCamera.h"
#include "acquisition/interfCapture.h"
#include "platform/camera.h"
#include "platform/camera_v4l2.h"
#include "util/tavutil_messages.h"

#include "../acquisition/controles_son.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <utility>

namespace {

// Device nodes are neither plain files nor folders, and QDir lists them only with the System
// filter.
bool CameraBranchee()
{
    return !QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System).isEmpty();
}

TEST(CameraProgramme, WithoutCameraTheWindowsListNothing)
{
    if (CameraBranchee())
        GTEST_SKIP() << "a camera is plugged in";
    std::unique_ptr<plateforme::Camera> camera = plateforme::CreeCamera();
    // With no device the queries answer with empty lists and -1; only the attempt to start the
    // camera throws, and it leaves the camera inactive.
    EXPECT_TRUE(camera->Devices().isEmpty());
    EXPECT_EQ(camera->DeviceIndex(), -1);
    EXPECT_TRUE(camera->SupportedFormats().isEmpty());
    EXPECT_THROW(camera->SetActive(true), plateforme::ECamera);
    EXPECT_FALSE(camera->Active());

    QTemporaryDir dossier;
    // The settings file and the temporary folder are globals. They are pointed at the test's own
    // folder before the windows are built, and the old values are kept to be put back at the end.
    const QString ini = std::exchange(fichierIni, dossier.filePath(QStringLiteral("Tavinexo.ini")));
    const QString temp = std::exchange(repertoireTemp, dossier.path());
    TInterfCaptureForm image;
    TVideoForm video;
    // The list type is spelled out because the two windows are of different classes and have only
    // QWidget in common here.
    for (QWidget* f : std::initializer_list<QWidget*>{&image, &video}) {
        SCOPED_TRACE(f->metaObject()->className());
        f->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f));
        EXPECT_EQ(Controle<QComboBox>(f, "ComboBoxCamera")->count(), 0);
        EXPECT_FALSE(Controle<QComboBox>(f, "ComboBoxFormat")->isEnabled());
        EXPECT_FALSE(Controle<plateforme::ApercuCamera>(f, "PanelLeft")->texte().isEmpty());
        // Asking for a preview without a camera must be harmless: both windows are checked after
        // the loop to be still idle.
        QTest::mouseClick(Controle<QPushButton>(f, "PreviewBtn"), Qt::LeftButton);
        f->close();
    }
    EXPECT_FALSE(image.isPreview);
    EXPECT_EQ(video.etat, eNone);
    fichierIni = ini;
    repertoireTemp = temp;
}

TEST(CameraProgramme, DeviceControlsWithoutADevice)
{
    plateforme::ControlesVideo controles;
    EXPECT_FALSE(controles.ouvre(QStringLiteral("/dev/aucune-camera")));
    // A file that is no video device opens, and answers no control.
    for (const bool ouvert : {false, controles.ouvre(QStringLiteral("/dev/null"))}) {
        SCOPED_TRACE(ouvert);
        // Reading any of the controls 0 to 16 answers "not supported" with a range neither
        // automatic nor manual, whereas setting one throws ECamera, so a caller can ask freely but
        // must guard its writes.
        for (int r = 0; r < 17; ++r) {
            EXPECT_FALSE(controles.supporte(r));
            EXPECT_FALSE(controles.automatique(r));
            const plateforme::PlageCamera plage = controles.plage(r);
            EXPECT_FALSE(plage.Auto || plage.Manual);
        }
        EXPECT_THROW(controles.fixeValeur(1, 10), plateforme::ECamera);
        EXPECT_THROW(controles.fixeAutomatique(4, true), plateforme::ECamera);
        controles.ferme();
    }
}

} // namespace
