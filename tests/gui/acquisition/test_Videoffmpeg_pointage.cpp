// The video window's pointing, overlay, tracking and chronophotography, on 30 pictures of a red
// disc moving on grey opened as a picture list from File/New/Video; the mouse driven through the
// window's handlers, positions given in pixels of the source pictures.
#include "../../core/support/video_essai.h"
#include "../quand_modal.h"
#include "../shell/programme_essai.h"

#include "acquisition/ChronoU.h"
#include "acquisition/RollingShutterCalc.h"
#include "acquisition/Videoffmpeg.h"
#include "acquisition/Videoffmpeg_images.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "graphwin/coordonneesphys.h"
#include "graphwin/graphvar.h"
#include "io/addpageexpdlg.h"
#include "io/formdde.h"
#include "util/tavutil_nombres.h"

#include "controles_son.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>

#include <cmath>
#include <functional>
#include <numbers>
#include <tuple>
#include <utility>

namespace {

using namespace grapheu;
constexpr double pi = std::numbers::pi;

// Where the disc of picture i stands, in pixels of the 320 × 240 pictures.
QPoint Disque(int i)
{
    return {40 + 8 * i, 120 + 2 * (i % 5)};
}

// 30 pictures of the disc on grey, f00.png to f29.png in `dossier`; `position` places the disc of
// picture i.
QStringList ImagesDisque(const QDir& dossier, const std::function<QPoint(int)>& position = Disque)
{
    QStringList fichiers;
    for (int i = 0; i < 30; ++i) {
        QImage image(320, 240, QImage::Format_RGB32);
        image.fill(QColor(128, 128, 128));
        QPainter p(&image);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(230, 20, 20));
        p.drawEllipse(position(i), 3, 3);
        p.end();
        fichiers << dossier.filePath(QStringLiteral("f%1.png").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_TRUE(image.save(fichiers.last()));
    }
    return fichiers;
}

// The disc clicked on the frame shown, at its place in the source picture.
void ClicDisque(TffmpegForm* f)
{
    const QPointF p = QPointF(Disque(Controle<QSlider>(f, "TrackBar")->value())) * double(f->zoomBmp);
    f->PaintBoxMouseDown(p, Qt::LeftButton);
    f->PaintBoxMouseUp(p, Qt::LeftButton);
}

class PointageVideo : public Cadre {
protected:
    void SetUp() override
    {
        Cadre::SetUp();
        ASSERT_TRUE(QDir().mkpath(repertoireTemp));
        CorrectionRS = &store_;
        Cree();
        CableVideo(*cadre);
        FixeTransfertVideo([this](const QStringList& texte) { transfert_ = texte; });
        cadre->resize(1100, 750);
        cadre->show();
    }
    void TearDown() override
    {
        delete VideoChronoForm;
        if (ffmpegForm) {
            if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(ffmpegForm->parentWidget()))
                delete sousFenetre;
            else
                delete ffmpegForm;
        }
        CorrectionRS = nullptr;
        FixeTransfertVideo({});
        Cadre::TearDown();
        setLocaleUtilisateur(QLocale::c());
    }

    // File/New/Video, then the pictures opened as a list; `position` places the disc of picture i.
    TffmpegForm* Ouvre(const std::function<QPoint(int)>& position = Disque)
    {
        const QStringList fichiers = ImagesDisque(QDir(dossier.path()), position);
        Commande("VideoItem")->trigger();
        TffmpegForm* f = ffmpegForm;
        EXPECT_NE(f, nullptr);
        if (f == nullptr)
            return nullptr;
        f->OuvreChoix(fichiers, 2);
        EXPECT_TRUE(f->Ouvert());
        return f;
    }

    // A click (press and release) at a point of the source picture.
    static void Clic(TffmpegForm* f, QPointF source)
    {
        const QPointF p = source * double(f->zoomBmp);
        f->PaintBoxMouseDown(p, Qt::LeftButton);
        f->PaintBoxMouseUp(p, Qt::LeftButton);
    }
    static QString Cellule(TffmpegForm* f, int colonne, int ligne)
    {
        const QTableWidgetItem* item = Controle<QTableWidget>(f, "Grid")->item(ligne, colonne);
        return item ? item->text() : QString();
    }
    static QStringList EnTetes(TffmpegForm* f)
    {
        QStringList textes;
        for (int c = 0; c < Controle<QTableWidget>(f, "Grid")->columnCount(); ++c)
            textes << Cellule(f, c, 0);
        return textes;
    }
    static int Position(TffmpegForm* f) { return Controle<QSlider>(f, "TrackBar")->value(); }

    TCorrectionRS store_;
    QStringList transfert_;
};

TEST_F(PointageVideo, FrameOfReferenceHandlesAxisLinesAndOrientationMenu)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const QPointF o(f->LargeurAff / 2.0, f->HauteurAff / 2.0);
    const double quart = f->HauteurAff / 4.0;
    EXPECT_EQ(f->PointRepere[bsOrigine], o);
    EXPECT_EQ(f->PointRepere[bsAxeX], o + QPointF(quart, 0));
    EXPECT_EQ(f->PointRepere[bsAxeY], o + QPointF(0, -quart));

    // An axis line pressed 150 pixels out, within 0.02 rad, is taken; at 90 pixels nothing is.
    const QPointF loin = o + 150 * QPointF(std::cos(0.015), std::sin(0.015));
    f->PaintBoxMouseDown(loin, Qt::LeftButton);
    EXPECT_EQ(f->BorneSelect, bsAxeX);
    EXPECT_EQ(f->PointRepere[bsAxeX], loin);
    f->PaintBoxMouseUp(loin, Qt::LeftButton);
    EXPECT_EQ(f->BorneSelect, bsNone);
    f->PaintBoxMouseDown(o + QPointF(90, 0), Qt::LeftButton);
    EXPECT_EQ(f->BorneSelect, bsNone);
    f->PaintBoxMouseUp(o + QPointF(90, 0), Qt::LeftButton);

    // The x end dragged 30° below the horizontal turns the y end 60° above, at the same length.
    const QPointF bas = o + quart * QPointF(std::cos(pi / 6), std::sin(pi / 6));
    f->PaintBoxMouseDown(f->PointRepere[bsAxeX], Qt::LeftButton);
    ASSERT_EQ(f->BorneSelect, bsAxeX);
    f->PaintBoxMouseMove(bas, Qt::LeftButton);
    f->PaintBoxMouseUp(bas, Qt::LeftButton);
    const QPointF y = f->PointRepere[bsAxeY] - o;
    EXPECT_NEAR(std::atan2(y.y(), y.x()), -pi / 3, 0.02);
    EXPECT_NEAR(std::hypot(y.x(), y.y()), quart, 1);
    EXPECT_NEAR(f->angleX, pi / 6, 0.02);
    // Only the hint tells that the button now puts the axes back.
    EXPECT_EQ(Controle<QAbstractButton>(f, "RazAxes")->text(), "Axes");
    EXPECT_EQ(Controle<QLabel>(f, "LabelEchelle")->text().trimmed(), "Scale/m");

    // The orientation menu: down and to the left.
    const QList<QAction*> items = f->EchelleMenu->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[3]->text(), "Axis pointing down and to the left");
    Controle<QAbstractButton>(f, "altitudeCB")->setChecked(false);
    items[3]->trigger();
    EXPECT_TRUE(Controle<QAbstractButton>(f, "altitudeCB")->isChecked());
    EXPECT_EQ(f->signeY, -1);
    EXPECT_DOUBLE_EQ(f->angleX, pi);
    EXPECT_LT(f->PointRepere[bsAxeX].x(), o.x());
    EXPECT_EQ(f->PointRepere[bsAxeX].y(), o.y());
    EXPECT_GT(f->PointRepere[bsAxeY].y(), o.y());
    EXPECT_EQ(f->PointRepere[bsAxeY].x(), o.x());

    // Unchecking "trigo. direction" mirrors the y end through the origin.
    Controle<QAbstractButton>(f, "altitudeCB")->click();
    EXPECT_EQ(f->signeY, 1);
    EXPECT_LT(f->PointRepere[bsAxeY].y(), o.y());

    // A scale end dropped on the other one goes back: a segment of no length gives no scale.
    const QPointF e2 = f->PointRepere[bsEchelle2];
    f->PaintBoxMouseDown(e2, Qt::LeftButton);
    ASSERT_EQ(f->BorneSelect, bsEchelle2);
    f->PaintBoxMouseUp(f->PointRepere[bsEchelle1], Qt::LeftButton);
    EXPECT_EQ(f->PointRepere[bsEchelle2], e2);
}

// An axis line is taken on either side of it whatever way the axes point: pointing left, the x
// axis lies at ±π, and a y axis pointing up with it at 3π/2, seen at −π/2.
TEST_F(PointageVideo, AxisLinesAreTakenInEveryOrientation)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const QPointF o(f->LargeurAff / 2.0, f->HauteurAff / 2.0);
    const QList<QAction*> items = f->EchelleMenu->actions();
    ASSERT_EQ(items.size(), 4);
    // Menu item, angle of the x axis and of the y axis on the screen (y downwards).
    const struct {
        int item;
        double x;
        double y;
    } cas[] = {{0, 0, -pi / 2}, {1, 0, pi / 2}, {2, pi, -pi / 2}, {3, pi, pi / 2}};
    for (const auto& c : cas) {
        for (const double ecart : {-0.01, 0.01}) {
            for (const auto& [axe, angle, distance] :
                 {std::tuple{bsAxeX, c.x, 150.0}, std::tuple{bsAxeY, c.y, 110.0}}) {
                items[c.item]->trigger();
                const QPointF p = o + distance * QPointF(std::cos(angle + ecart), std::sin(angle + ecart));
                f->PaintBoxMouseDown(p, Qt::LeftButton);
                EXPECT_EQ(f->BorneSelect, axe) << c.item << " " << ecart << " " << angle;
                f->PaintBoxMouseUp(p, Qt::LeftButton);
            }
        }
    }
}

// The magnifier follows a dragged scale end and goes with the release: left there it would hide the
// end of the line just placed until the next press.
TEST_F(PointageVideo, TheMagnifierGoesWhenAHandleDragEnds)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    Controle<QSpinBox>(f, "zoomUD")->setValue(2);
    QWidget* image = Controle<QLabel>(f, "imgPreview");
    auto* loupePB = Controle<QLabel>(f, "LoupePB");
    const QPoint debut = f->PointRepere[bsEchelle2].toPoint();
    const QPoint fin = debut + QPoint(-30, 20);
    QTest::mousePress(image, Qt::LeftButton, {}, debut);
    ASSERT_EQ(f->BorneSelect, bsEchelle2);
    QMouseEvent glisse(QEvent::MouseMove, QPointF(fin), image->mapToGlobal(QPointF(fin)), Qt::NoButton,
                       Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(image, &glisse);
    EXPECT_TRUE(loupePB->isVisible());
    EXPECT_EQ(f->PointRepere[bsEchelle2], QPointF(fin));
    QTest::mouseRelease(image, Qt::LeftButton, {}, fin);
    EXPECT_EQ(f->BorneSelect, bsNone);
    EXPECT_EQ(f->PointRepere[bsEchelle2], QPointF(fin));
    EXPECT_FALSE(loupePB->isVisible());
}

TEST_F(PointageVideo, MovingOriginAndTwoPointsPromptsAndTable)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    Controle<QSpinBox>(f, "NbreSE")->setValue(2);
    Controle<QAbstractButton>(f, "origineMobileCB")->click();
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_EQ(f->BorneSelect, bsMesure);
    EXPECT_EQ(Controle<QAbstractButton>(f, "MesureBtn")->text(), "Stop");
    EXPECT_EQ(f->Hint, "Origin of point No. 1");
    EXPECT_EQ(EnTetes(f), (QStringList{"t(s)", "x1(m)", "y1(m)", "x2(m)", "y2(m)"}));
    Clic(f, QPointF(20, 200));
    EXPECT_EQ(f->Hint, "|Click on the first point of image No. 1");
    EXPECT_EQ(f->windowTitle(), "Click on the first point of image No. 1");
    Clic(f, Disque(0));
    EXPECT_EQ(f->Hint, "|Click on point 2 of image No. 1");
    EXPECT_EQ(Position(f), 0);
    Clic(f, QPointF(300, 30));
    EXPECT_EQ(f->Hint, "|Click at the origin of point No. 2");
    EXPECT_EQ(f->Nmes, 1);
    EXPECT_EQ(Position(f), 1);
    // Positions are kept in pixels of the source pictures, whatever the zoom.
    EXPECT_NEAR(store_.XY[0][0].x(), 20, 0.01);
    EXPECT_NEAR(store_.XY[1][0].y(), Disque(0).y(), 0.01);
    EXPECT_NEAR(store_.XY[2][0].x(), 300, 0.01);
    EXPECT_FALSE(Cellule(f, 4, 1).isEmpty());
    EXPECT_TRUE(Cellule(f, 0, 2).isEmpty());

    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_EQ(f->BorneSelect, bsNone);
    EXPECT_EQ(Controle<QAbstractButton>(f, "MesureBtn")->text(), "Measure");
}

TEST_F(PointageVideo, OnePointEveryThirdFrameUndoAndHandOver)
{
    setLocaleUtilisateur(QLocale(QLocale::French));
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    // A scale of 200 source pixels typed with a comma: 0.0025 m per pixel.
    const double z = f->zoomBmp;
    const auto glisse = [f](TstyleDrag poignee, QPointF source) {
        f->PaintBoxMouseDown(f->PointRepere[poignee], Qt::LeftButton);
        ASSERT_EQ(f->BorneSelect, poignee);
        f->PaintBoxMouseUp(source * double(f->zoomBmp), Qt::LeftButton);
    };
    glisse(bsOrigine, QPointF(40, 200));
    glisse(bsEchelle1, QPointF(20, 220));
    glisse(bsEchelle2, QPointF(220, 220));
    EXPECT_EQ(f->PointRepere[bsAxeX], f->PointRepere[bsOrigine] + QPointF(f->HauteurAff / 4.0, 0));
    EXPECT_NEAR(f->PointRepere[bsEchelle2].x() - f->PointRepere[bsEchelle1].x(), 200 * z, 1e-9);
    Controle<QLineEdit>(f, "EchelleEdit")->setText("0,5");
    f->EchelleEditExit();
    Controle<QSpinBox>(f, "NimagesSE")->setValue(3);
    Controle<QSpinBox>(f, "IncertitudeSE")->setValue(2);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_EQ(f->Hint, "|Click on the point to mark (image No. 1)");
    EXPECT_EQ(EnTetes(f), (QStringList{"t(s)", "x(m)", "y(m)"}));
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(Position(f), 3 * (n - 1));
        Clic(f, Disque(Position(f)));
        EXPECT_EQ(f->Nmes, n);
        EXPECT_EQ(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled(), n >= 4) << n;
    }
    EXPECT_EQ(Cellule(f, 0, 2), "0,120");
    // Picture 3: 24 pixels right of the origin and 74 above it.
    EXPECT_EQ(Cellule(f, 1, 2), "0.06");
    EXPECT_EQ(Cellule(f, 2, 2), "0.185");
    EXPECT_EQ(f->Hint, "|Click on the point to mark (image No. 6)");

    f->UndoBtnClick();
    EXPECT_EQ(f->Nmes, 4);
    EXPECT_EQ(Position(f), 14);
    EXPECT_TRUE(Cellule(f, 0, 5).isEmpty());
    EXPECT_FALSE(Cellule(f, 0, 4).isEmpty());
    EXPECT_EQ(f->Hint, "|Click on the point to mark (image No. 5)");

    // On to the last picture, where measuring ends by itself.
    while (f->BorneSelect == bsMesure)
        Clic(f, Disque(Position(f)));
    EXPECT_EQ(Position(f), 29);
    EXPECT_EQ(f->Nmes, 10);
    EXPECT_FALSE(Controle<QAbstractButton>(f, "MesureBtn")->isChecked());
    EXPECT_EQ(Cellule(f, 0, 10), "1,160");

    // The store's last frame ends measuring as the last picture does. Measuring again after the
    // last picture starts anew, once the user agreed to drop the frames measured.
    const int mesures = f->Nmes;
    utilisateur.reponses = {true};
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_EQ(utilisateur.questions.size(), 1U);
    ASSERT_EQ(f->BorneSelect, bsMesure);
    f->Nmes = TCorrectionRS::NbreMaxImages - 1;
    Clic(f, Disque(Position(f)));
    EXPECT_EQ(f->Nmes, TCorrectionRS::NbreMaxImages);
    EXPECT_EQ(f->BorneSelect, bsNone);
    f->Nmes = mesures;

    Controle<QAbstractButton>(f, "TavinexoBtn")->click();
    QFile attendu(QStringLiteral(TAV_FIXTURES_DIR "/video_pointage.txt"));
    ASSERT_TRUE(attendu.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString texte =
        QString::fromUtf8(attendu.readAll())
            .replace(QStringLiteral("@VIDEO@"), dossier.filePath(QStringLiteral("f00.png")));
    EXPECT_EQ(transfert_.join(u'\n') + u'\n', texte);
    if (qEnvironmentVariableIsSet("TAV_ECRIT_ATTENDU")) {
        QFile sortie(qEnvironmentVariable("TAV_ECRIT_ATTENDU"));
        if (sortie.open(QIODevice::WriteOnly))
            sortie.write((transfert_.join(u'\n') + u'\n').toUtf8());
    }
    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sousFenetre, nullptr);
    EXPECT_TRUE(sousFenetre->isMinimized());
}

// The window's own Open of another clip takes the measures away with their rows; a choice of too
// few pictures is refused, and the next Open starts in their folder.
TEST_F(PointageVideo, TheWindowsOpenEmptiesTheTableAndStartsWhereTheLastChoiceWas)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    for (int n = 0; n < 3; ++n)
        Clic(f, Disque(Position(f)));
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    ASSERT_EQ(f->Nmes, 3);
    ASSERT_FALSE(Cellule(f, 1, 1).isEmpty());

    QString erreur;
    const QString clip = FabriqueVideo(QDir(dossier.path()), "clip.avi", "25", 1, &erreur);
    ASSERT_FALSE(clip.isEmpty()) << erreur.toStdString();
    // The frames measured are not processed: Open asks first, as File > Open does, and No keeps
    // them without showing the dialog.
    bool dialogue = false;
    utilisateur.reponses = {false};
    {
        QTimer garde;
        QObject::connect(&garde, &QTimer::timeout, [&dialogue] {
            if (auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialogue = true;
                d->reject();
            }
        });
        garde.start(5);
        Controle<QAbstractButton>(f, "OpenBtn")->click();
    }
    ASSERT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.questions[0].texte,
              "The 3 frames measured in the video have not been processed. Drop them?");
    EXPECT_FALSE(dialogue);
    EXPECT_EQ(f->Nmes, 3);
    EXPECT_FALSE(Cellule(f, 1, 3).isEmpty());
    utilisateur.reponses = {true};
    QuandModal<QFileDialog>([clip](QFileDialog* d) {
        d->selectNameFilter(d->nameFilters().first());
        NommeFichier(d, clip);
        QMetaObject::invokeMethod(d, "accept");
    });
    Controle<QAbstractButton>(f, "OpenBtn")->click();
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->indexCourant == 0; }, 20000));
    EXPECT_EQ(f->nomFichier, clip);
    EXPECT_EQ(f->Nmes, 0);
    for (int ligne = 1; ligne <= 3; ++ligne)
        for (int c = 0; c < 3; ++c)
            EXPECT_TRUE(Cellule(f, c, ligne).isEmpty()) << ligne << ' ' << c;
    EXPECT_FALSE(Controle<QAbstractButton>(f, "UndoBtn")->isEnabled());

    // Two pictures of a third folder chosen as a list.
    QDir deux(dossier.filePath("deux"));
    ASSERT_TRUE(deux.mkpath("."));
    QuandModal<QFileDialog>([deux](QFileDialog* d) {
        d->setDirectory(deux);
        d->selectNameFilter(d->nameFilters().last());
        d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(QStringLiteral("\"f00.png\" \"f01.png\""));
        QMetaObject::invokeMethod(d, "accept");
    });
    ImagesDisque(deux);
    Controle<QAbstractButton>(f, "OpenBtn")->click();
    EXPECT_EQ(utilisateur.textesErreurs(),
              QStringList{"A video needs at least three images: choose three images or more."});
    QString depart;
    QuandModal<QFileDialog>([&depart](QFileDialog* d) {
        depart = d->directory().absolutePath();
        d->reject();
    });
    Controle<QAbstractButton>(f, "OpenBtn")->click();
    EXPECT_EQ(depart.toStdString(), deux.absolutePath().toStdString());
}

// Measure after Stop goes on after the frames measured and not processed, from the frame after
// the last one; other points per frame, tracking or a chronophotograph would drop them, and ask
// first: No keeps them, Yes starts anew without their crosses.
TEST_F(PointageVideo, MeasureAfterStopGoesOnAfterTheFramesTakenOrAsksBeforeDroppingThem)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    auto* mesure = Controle<QAbstractButton>(f, "MesureBtn");
    const auto lignes = [f](int n) {
        QStringList textes;
        for (int r = 1; r <= n; ++r)
            for (int c = 0; c < 3; ++c)
                textes << Cellule(f, c, r);
        return textes;
    };
    mesure->click();
    for (int n = 0; n < 3; ++n)
        Clic(f, Disque(Position(f)));
    mesure->click();
    ASSERT_EQ(f->Nmes, 3);
    const QStringList trois = lignes(3);

    // Back on the second frame to look, then Measure: on at the fourth.
    Controle<QSlider>(f, "TrackBar")->setValue(1);
    mesure->click();
    EXPECT_TRUE(utilisateur.questions.empty());
    EXPECT_EQ(f->BorneSelect, bsMesure);
    EXPECT_EQ(Position(f), 3);
    EXPECT_EQ(f->Hint, "|Click on the point to mark (image No. 4)");
    EXPECT_EQ(lignes(3), trois);
    for (int n = 0; n < 2; ++n)
        Clic(f, Disque(Position(f)));
    mesure->click();
    ASSERT_EQ(f->Nmes, 5);
    EXPECT_EQ(lignes(3), trois);
    EXPECT_EQ(Cellule(f, 0, 4), "0.120");
    EXPECT_EQ(Cellule(f, 0, 5), "0.160");
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(store_.XY[1][i].x(), Disque(i).x(), 1e-3) << i;
        EXPECT_NEAR(store_.XY[1][i].y(), Disque(i).y(), 1e-3) << i;
    }
    EXPECT_TRUE(Controle<QAbstractButton>(f, "TavinexoBtn")->isEnabled());
    const QStringList cinq = lignes(5);

    bool fichierDemande = false;
    f->ChoisitFichierChrono = [&fichierDemande] {
        fichierDemande = true;
        return QString();
    };
    auto* nombre = Controle<QSpinBox>(f, "NbreSE");
    auto* auto_ = Controle<QAbstractButton>(f, "MesureAutoCB");
    auto* chrono = Controle<QAbstractButton>(f, "ChronoPhotoBtn");
    const std::tuple<const char*, std::function<void()>, std::function<void()>, QAbstractButton*> cas[] = {
        {"two points", [nombre] { nombre->setValue(2); }, [nombre] { nombre->setValue(1); }, mesure},
        {"tracking", [auto_] { auto_->click(); }, [auto_] { auto_->click(); }, mesure},
        {"chronophotograph", [] {}, [] {}, chrono},
    };
    for (const auto& [nom, change, retour, bouton] : cas) {
        SCOPED_TRACE(nom);
        change();
        utilisateur.questions.clear();
        utilisateur.reponses = {false};
        bouton->click();
        ASSERT_EQ(utilisateur.questions.size(), 1U);
        EXPECT_EQ(utilisateur.questions[0].texte, "Measuring again drops the 5 frames measured in the video, "
                                                  "which have not been processed. Drop them?");
        EXPECT_FALSE(bouton->isChecked());
        EXPECT_EQ(f->BorneSelect, bsNone);
        EXPECT_EQ(f->Nmes, 5);
        EXPECT_EQ(lignes(5), cinq);
        EXPECT_FALSE(fichierDemande);
        retour();
    }

    // Yes: the frames go with their rows and their crosses, and measuring starts on the frame shown.
    nombre->setValue(2);
    utilisateur.reponses = {true};
    mesure->click();
    EXPECT_EQ(f->BorneSelect, bsMesure);
    EXPECT_EQ(f->Nmes, 0);
    EXPECT_EQ(f->Hint, "|Click on the first point of image No. 1");
    EXPECT_TRUE(Cellule(f, 0, 1).isEmpty());
    EXPECT_TRUE(Cellule(f, 1, 5).isEmpty());
    const QImage affiche =
        Controle<QLabel>(f, "imgPreview")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image = f->bitmapC.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(affiche.size(), image.size());
    for (int i = 0; i < 5; ++i) {
        const QRect autour =
            QRect(QPoint(0, 0), QSize(13, 13))
                .translated((QPointF(Disque(i)) * double(f->zoomBmp)).toPoint() - QPoint(6, 6));
        EXPECT_EQ(affiche.copy(autour), image.copy(autour)) << i;
    }
}

// Pictures measured with one point each, then two more points per picture asked for: the
// overlay shows the one point measured, labelled as a single point, and nothing in the corner.
// One frame measured: the question speaks of it alone, and its text needs no count filled in
// (Qt warns of a missing placeholder otherwise).
TEST_F(PointageVideo, MeasuringAgainAfterOneFrameAsksOfThatFrameAlone)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    auto* mesure = Controle<QAbstractButton>(f, "MesureBtn");
    mesure->click();
    Clic(f, Disque(Position(f)));
    mesure->click();
    ASSERT_EQ(f->Nmes, 1);
    static QStringList avertissements;
    avertissements.clear();
    const QtMessageHandler precedent = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext&, const QString& texte) {
            if (type == QtWarningMsg)
                avertissements << texte;
        });
    utilisateur.questions.clear();
    utilisateur.reponses = {false};
    Controle<QSpinBox>(f, "NbreSE")->setValue(2);
    mesure->click();
    qInstallMessageHandler(precedent);
    ASSERT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.questions[0].texte, "Measuring again drops the frame measured in the video, which has "
                                              "not been processed. Drop it?");
    EXPECT_TRUE(avertissements.filter(QStringLiteral("arg")).isEmpty()) << avertissements.join(u'|').toStdString();
    EXPECT_EQ(f->Nmes, 1);
}

TEST_F(PointageVideo, MorePointsPerPictureAfterAMeasureDrawNoPointNeverClicked)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Disque(0));
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    ASSERT_EQ(f->Nmes, 1);
    Controle<QSpinBox>(f, "NbreSE")->setValue(3);
    Controle<QAbstractButton>(f, "MesureAutoCB")->click();
    Controle<QSlider>(f, "TrackBar")->setValue(0);
    QCoreApplication::processEvents();
    const QImage affiche =
        Controle<QLabel>(f, "imgPreview")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    const QImage image = f->bitmapC.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(affiche.size(), image.size());
    const QRect coin(0, 0, 40, 20);
    EXPECT_EQ(affiche.copy(coin), image.copy(coin));

    // Measuring again with tracking, the frame measured dropped: at most two targets are
    // followed, and the picture stays clean.
    utilisateur.reponses = {true};
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.messages, QStringList{"One or two moving objects"});
    const QImage suivi =
        Controle<QLabel>(f, "imgPreview")->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(suivi.copy(coin), f->bitmapC.convertToFormat(QImage::Format_RGB32).copy(coin));
}

TEST_F(PointageVideo, BadScaleResetAnsweredNoAndScaleKeys)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    auto* edit = Controle<QLineEdit>(f, "EchelleEdit");
    edit->setText("2.5");
    f->EchelleEditExit();
    edit->setText("deux");
    f->EchelleEditExit();
    EXPECT_EQ(utilisateur.messages, QStringList{"Incorrect scale"});
    EXPECT_DOUBLE_EQ(f->LongueurEchelle, 2.5);
    EXPECT_EQ(TexteVersReel(edit->text()), 2.5);
    // Letters are dropped; Enter takes the length.
    edit->setFocus();
    edit->clear();
    QTest::keyClicks(edit, "3x,5");
    EXPECT_EQ(edit->text(), "3,5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(f->LongueurEchelle, 3.5);

    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Disque(0));
    Clic(f, Disque(1));
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    ASSERT_TRUE(Controle<QAbstractButton>(f, "RazBtn")->isEnabled());
    utilisateur.reponses = {false, true};
    Controle<QAbstractButton>(f, "RazBtn")->click();
    EXPECT_EQ(f->Nmes, 2);
    EXPECT_FALSE(Cellule(f, 0, 2).isEmpty());
    ASSERT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(utilisateur.questions[0].texte, "Deletion of data");
    Controle<QAbstractButton>(f, "RazBtn")->click();
    EXPECT_EQ(f->Nmes, 0);
    EXPECT_TRUE(Cellule(f, 0, 1).isEmpty());
    EXPECT_FALSE(Controle<QAbstractButton>(f, "RazBtn")->isEnabled());
}

TEST_F(PointageVideo, EnterRecordsThePointUnderTheCursorFromTheMainWindow)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    QWidget* image = Controle<QLabel>(f, "imgPreview");
    QCursor::setPos(image->mapToGlobal((QPointF(Disque(0)) * double(f->zoomBmp)).toPoint()));
    if (image->mapFromGlobal(QCursor::pos()) != (QPointF(Disque(0)) * double(f->zoomBmp)).toPoint())
        GTEST_SKIP() << "this platform does not move the pointer";
    QApplication::setActiveWindow(cadre.get());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(f->Nmes, 1);
    EXPECT_NEAR(store_.XY[1][0].x(), Disque(0).x(), 1);
}

TEST_F(PointageVideo, OverlayIsLeftOutWhilePlayingAndMagnifierGeometry)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const auto montre = [f] {
        return Controle<QLabel>(f, "imgPreview")->pixmap().toImage().convertToFormat(QImage::Format_RGB888);
    };
    EXPECT_NE(montre(), f->bitmapC);
    Controle<QAbstractButton>(f, "PlayBtn")->click();
    ASSERT_TRUE(f->TimerPlayImages->isActive());
    QTRY_VERIFY(Position(f) >= 2);
    EXPECT_EQ(montre(), f->bitmapC);
    Controle<QAbstractButton>(f, "StopBtn")->click();
    EXPECT_NE(montre(), f->bitmapC);

    const struct {
        int k, i, n;
        const char* texte;
    } etiquettes[] = {{1, 4, 3, "1-5"}, {1, 4, 1, "5"}, {3, 0, 3, "3-1"}};
    for (const auto& e : etiquettes)
        EXPECT_EQ(EtiquettePoint(e.k, e.i, e.n), e.texte);

    QImage frame(320, 240, QImage::Format_RGB888);
    frame.fill(QColor(40, 40, 40));
    // Near the left edge the left part shows white.
    QImage loupe = ImageLoupe(frame, 4, 120, 480, 2, 96, false);
    ASSERT_EQ(loupe.width(), 60);
    EXPECT_EQ(loupe.pixelColor(3, 10), QColor(Qt::white));
    EXPECT_EQ(loupe.pixelColor(40, 10), QColor(40, 40, 40));
    // The cross-hair: one pixel thick at 96 pixels per inch, three at 192.
    const auto epaisseur = [](const QImage& l) {
        int n = 0;
        for (int y = 0; y < l.height(); ++y)
            n += l.pixelColor(5, y) != QColor(40, 40, 40) ? 1 : 0;
        return n;
    };
    EXPECT_EQ(epaisseur(ImageLoupe(frame, 100, 120, 480, 2, 96, false)), 1);
    EXPECT_EQ(epaisseur(ImageLoupe(frame, 100, 120, 480, 2, 192, false)), 3);

    // While pointing at magnification 2 the magnifier follows the mouse.
    Controle<QSpinBox>(f, "zoomUD")->setValue(2);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    f->PaintBoxMouseMove(QPointF(50, 60), Qt::NoButton);
    auto* loupePB = Controle<QLabel>(f, "LoupePB");
    EXPECT_TRUE(loupePB->isVisible());
    EXPECT_EQ(loupePB->pos() + QPoint(f->demiHauteurLoupe, f->demiHauteurLoupe),
              Controle<QLabel>(f, "imgPreview")->pos() + QPoint(50, 60));
    Controle<QSpinBox>(f, "zoomUD")->setValue(1);
    EXPECT_FALSE(loupePB->isVisible());
}

TEST_F(PointageVideo, MeasuresAutoTrackTheDiscAndWriteTheChronophotographSilently)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    Controle<QAbstractButton>(f, "MesureAutoCB")->click();
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_EQ(f->BorneSelect, bsChronoInit);
    EXPECT_EQ(Controle<QLabel>(f, "CibleLabel")->text(), " Click on target to follow");
    Clic(f, Disque(0));
    EXPECT_EQ(f->BorneSelect, bsChrono);
    QTRY_COMPARE_WITH_TIMEOUT(f->BorneSelect, bsNone, 20000);
    ASSERT_EQ(f->Nmes, 30);
    for (int i = 1; i < 30; ++i) {
        EXPECT_NEAR(store_.XY[1][i].x(), Disque(i).x(), 1) << i;
        EXPECT_NEAR(store_.XY[1][i].y(), Disque(i).y(), 1) << i;
    }
    EXPECT_EQ(Cellule(f, 0, 30), "1.160");
    EXPECT_FALSE(Controle<QAbstractButton>(f, "MesureBtn")->isChecked());
    const QImage chrono(QDir(repertoireTemp).filePath("tavinexo.bmp"));
    ASSERT_FALSE(chrono.isNull());
    EXPECT_EQ(chrono.size(), QSize(320, 240));
    // Every tracked disc is on the first picture.
    EXPECT_GT(chrono.pixelColor(Disque(20)).red(), 200);
    EXPECT_EQ(VideoChronoForm, nullptr);
    EXPECT_TRUE(f->bitmapInit.octets.empty());
}

// A clip compressed as a camera does, of a disc on a known path: tracked from one click on the
// first frame, every frame is measured, at its time, within half a pixel of the path.
TEST_F(PointageVideo, TrackingAClipMeasuresTheDiscWithinHalfAPixelOfItsPathOnEveryFrame)
{
    QString erreur;
    const QString clip = FabriqueVideoDisque(QDir(dossier.path()), "disque.mp4", &erreur);
    ASSERT_FALSE(clip.isEmpty()) << erreur.toStdString();
    Commande("VideoItem")->trigger();
    TffmpegForm* f = ffmpegForm;
    ASSERT_NE(f, nullptr);
    f->OuvreChoix({clip}, 1);
    ASSERT_TRUE(QTest::qWaitFor([f] { return f->indexCourant == 0; }, 20000));
    ASSERT_EQ(Controle<QSlider>(f, "TrackBar")->maximum(), 99);
    Controle<QAbstractButton>(f, "MesureAutoCB")->click();
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, DisqueClip(0));
    ASSERT_EQ(f->BorneSelect, bsChrono);
    QTRY_COMPARE_WITH_TIMEOUT(f->BorneSelect, bsNone, 60000);
    ASSERT_EQ(f->Nmes, 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(Cellule(f, 0, i + 1), QString::asprintf("%d.%03d", i / 25, 40 * (i % 25))) << i;
        const QPointF vrai = DisqueClip(i / 25.0);
        EXPECT_NEAR(store_.XY[1][i].x(), vrai.x(), 0.5) << i;
        EXPECT_NEAR(store_.XY[1][i].y(), vrai.y(), 0.5) << i;
    }
}

TEST_F(PointageVideo, TwoTargetsEveryThirdFrameAndALostTarget)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    Controle<QSpinBox>(f, "NbreSE")->setValue(3);
    Controle<QSpinBox>(f, "NchronoSE")->setValue(3);
    Controle<QAbstractButton>(f, "MesureAutoCB")->click();
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_EQ(utilisateur.messages, QStringList{"One or two moving objects"});
    EXPECT_EQ(Controle<QSpinBox>(f, "NbreSE")->value(), 2);
    EXPECT_EQ(Controle<QLabel>(f, "CibleLabel")->text(), " Click on target to follow");
    Clic(f, Disque(0));
    EXPECT_EQ(Controle<QLabel>(f, "CibleLabel")->text(), " Click on second target to follow");
    EXPECT_EQ(f->BorneSelect, bsChronoInit);
    // Both targets on the one disc: each is followed on its own.
    Clic(f, Disque(0));
    QTRY_COMPARE_WITH_TIMEOUT(f->BorneSelect, bsNone, 20000);
    EXPECT_EQ(EnTetes(f), (QStringList{"t(s)", "x1(m)", "y1(m)", "x2(m)", "y2(m)"}));
    // Pictures 0, 3... 27, then the last one.
    EXPECT_EQ(f->Nmes, 11);
    EXPECT_EQ(Cellule(f, 0, 2), "0.120");
    EXPECT_EQ(Cellule(f, 0, 3), "0.240");

    // A disc that moves more than a tenth of the picture is lost, and tracking ends.
    f = Ouvre([](int i) { return i < 6 ? Disque(i) : Disque(i) + QPoint(0, 60); });
    ASSERT_NE(f, nullptr);
    Controle<QSpinBox>(f, "NchronoSE")->setValue(1);
    Controle<QSpinBox>(f, "NbreSE")->setValue(1);
    Controle<QAbstractButton>(f, "MesureAutoCB")->setChecked(true);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    Clic(f, Disque(0));
    QTRY_COMPARE_WITH_TIMEOUT(f->BorneSelect, bsNone, 20000);
    EXPECT_EQ(f->Nmes, 6);
}

TEST_F(PointageVideo, MovingOriginIsClickedFirstAndKeptOutOfTheTable)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    Controle<QAbstractButton>(f, "origineMobileCB")->click();
    Controle<QAbstractButton>(f, "MesureAutoCB")->click();
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    EXPECT_EQ(Controle<QLabel>(f, "CibleLabel")->text(), " Click on origin to follow");
    Clic(f, Disque(0));
    EXPECT_EQ(Controle<QLabel>(f, "CibleLabel")->text(), " Click on target to follow");
    Clic(f, Disque(0));
    QTRY_COMPARE_WITH_TIMEOUT(f->BorneSelect, bsNone, 20000);
    EXPECT_EQ(f->Nmes, 30);
    EXPECT_EQ(Controle<QTableWidget>(f, "Grid")->columnCount(), 3);
    EXPECT_NEAR(store_.XY[0][10].x(), Disque(10).x(), 1);
    // The point is measured from the moving origin: both follow the same disc here.
    EXPECT_EQ(Cellule(f, 1, 11), "0");
}

TEST_F(PointageVideo, ChronophotographShownAndItsStepWrittenWhereClicked)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    const QString nom = dossier.filePath("chrono.bmp");
    // Cancelling the save dialog starts nothing.
    f->ChoisitFichierChrono = [] { return QString(); };
    Controle<QAbstractButton>(f, "ChronoPhotoBtn")->click();
    EXPECT_FALSE(Controle<QAbstractButton>(f, "ChronoPhotoBtn")->isChecked());
    EXPECT_EQ(f->BorneSelect, bsNone);

    // Released within ten frames of the start: no picture, tracking stopped.
    f->ChoisitFichierChrono = [nom] { return nom; };
    Controle<QAbstractButton>(f, "ChronoPhotoBtn")->click();
    EXPECT_EQ(f->BorneSelect, bsChronoInit);
    Clic(f, Disque(0));
    ASSERT_EQ(f->BorneSelect, bsChrono);
    Controle<QAbstractButton>(f, "ChronoPhotoBtn")->click();
    EXPECT_EQ(f->BorneSelect, bsNone);
    EXPECT_FALSE(f->TimerChrono->isActive());
    EXPECT_TRUE(f->bitmapFin.octets.empty());
    EXPECT_FALSE(QFile::exists(nom));

    // Again, the frame that short tracking measured dropped.
    Controle<QSlider>(f, "TrackBar")->setValue(0);
    utilisateur.reponses = {true};
    Controle<QAbstractButton>(f, "ChronoPhotoBtn")->click();
    EXPECT_EQ(utilisateur.questions.size(), 1U);
    Clic(f, Disque(0));
    QTRY_COMPARE_WITH_TIMEOUT(f->BorneSelect, bsNone, 20000);
    ASSERT_NE(VideoChronoForm, nullptr);
    TVideoChronoForm* c = VideoChronoForm;
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(c->windowTitle(), "Chronophotography from video");
    const QString pas = QStringLiteral("δt=") + FormatReel3(0.04) + QStringLiteral("s");
    EXPECT_EQ(c->dtStr, pas);
    EXPECT_EQ(Controle<QAbstractButton>(c, "PasBtn")->text(), "Place the step \"" + pas + "\" on the image");
    EXPECT_FALSE(Controle<QAbstractButton>(f, "ChronoPhotoBtn")->isChecked());

    // A click before the step button, or outside the picture, writes nothing.
    const QByteArray avant = [&nom] {
        QFile fichier(nom);
        return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
    }();
    ASSERT_FALSE(avant.isEmpty());
    auto* image1 = Controle<QLabel>(c, "Image1");
    c->Image1Click(QPoint(20, 20));
    Controle<QAbstractButton>(c, "PasBtn")->click();
    EXPECT_EQ(utilisateur.messages.last(), "Click where to place " + pas);
    c->Image1Click(QPoint(-3, 20));
    QFile fichier(nom);
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll(), avant);
    fichier.close();

    c->Image1Click(QPoint(20, 20));
    EXPECT_FALSE(c->attenteClic);
    EXPECT_FALSE(c->isHidden());
    const QImage ecrit(nom);
    const double facteur = std::max(320.0 / image1->width(), 240.0 / image1->height());
    const int x0 = int(std::lround(20 * facteur));
    const int y0 = int(std::lround(20 * facteur));
    const auto sombre = [&ecrit](int x, int y) { return qGray(ecrit.pixel(x, y)) < 60; };
    int haut = -1;
    int bas = -1;
    for (int y = 0; y < ecrit.height(); ++y)
        for (int x = 0; x < ecrit.width(); ++x)
            if (sombre(x, y)) {
                EXPECT_GE(x, x0);
                haut = haut < 0 ? y : haut;
                bas = y;
            }
    ASSERT_GE(haut, y0);
    // Letters a twelfth of the picture control high.
    EXPECT_NEAR(bas - y0, image1->height() / 12.0, image1->height() / 24.0);

    // One frame out of three: the positions on the picture are three frames apart.
    Controle<QSpinBox>(f, "NchronoSE")->setValue(3);
    Controle<QSlider>(f, "TrackBar")->setValue(0);
    utilisateur.reponses = {true};
    Controle<QAbstractButton>(f, "ChronoPhotoBtn")->click();
    Clic(f, Disque(0));
    QTRY_COMPARE_WITH_TIMEOUT(f->BorneSelect, bsNone, 20000);
    EXPECT_EQ(VideoChronoForm, c);
    EXPECT_EQ(c->dtStr, QStringLiteral("δt=") + FormatReel3(0.12) + QStringLiteral("s"));
}

} // namespace
namespace {

TEST_F(PointageVideo, HandOverMakesANewDocumentShownInFront)
{
    TffmpegForm* f = Ouvre();
    ASSERT_NE(f, nullptr);
    CableVideo(*cadre);
    TFormDDE forme;
    FormDDE = &forme;
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    for (int i = 0; i < 5; ++i)
        Clic(f, Disque(Position(f)));
    Controle<QAbstractButton>(f, "TavinexoBtn")->click();
    FormDDE = nullptr;
    EXPECT_EQ(NbrePages, 1);
    EXPECT_EQ(modeAcquisition, acqVideo);
    QMdiSubWindow* devant = cadre->ZoneClient()->activeSubWindow();
    ASSERT_NE(devant, nullptr);
    EXPECT_EQ(devant->widget(), cadre->Fenetre(TfenetreCadre::grapheVariab));
    // The measures stay in the window for another hand-over.
    EXPECT_EQ(f->Nmes, 5);

    // The window kept is found again: by Window > Video, and by File > New > Video, which
    // makes no second one.
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::video), f);
    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sousFenetre, nullptr);
    sousFenetre->showMinimized();
    Commande("AcquisitionItem")->trigger();
    EXPECT_TRUE(sousFenetre->isMaximized());
    EXPECT_EQ(cadre->ZoneClient()->activeSubWindow(), sousFenetre);
    ASSERT_TRUE(modifDonnees);
    NeSauvePas();
    Commande("VideoItem")->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ffmpegForm, f);
    EXPECT_EQ(cadre->Fenetre(TfenetreCadre::video), f);
    EXPECT_EQ(cadre->findChildren<TffmpegForm*>().size(), 1);
}

} // namespace

namespace {

// The whole program as it starts, its tracked-point store made before it.
class PageVideo : public Programme {
protected:
    void SetUp() override
    {
        CorrectionRS = &store_;
        Programme::SetUp();
        ASSERT_TRUE(QDir().mkpath(repertoireTemp));
    }
    void TearDown() override
    {
        if (ffmpegForm) {
            if (auto* sousFenetre = qobject_cast<QMdiSubWindow*>(ffmpegForm->parentWidget()))
                delete sousFenetre;
            else
                delete ffmpegForm;
        }
        Programme::TearDown();
        CorrectionRS = nullptr;
    }
    // File > New > Video on the pictures, five frames pointed and handed over as the document.
    TffmpegForm* PointeNouvelleVideo(const QStringList& images)
    {
        Commande("VideoItem")->trigger();
        TffmpegForm* f = ffmpegForm;
        EXPECT_NE(f, nullptr);
        if (f == nullptr)
            return nullptr;
        f->OuvreChoix(images, 2);
        Pointe(f);
        EXPECT_EQ(NbrePages, 1);
        return f;
    }
    // Measuring from the first frame, five frames clicked, and the hand-over.
    static void Pointe(TffmpegForm* f)
    {
        Controle<QSlider>(f, "TrackBar")->setValue(0);
        Controle<QAbstractButton>(f, "MesureBtn")->click();
        for (int i = 0; i < 5; ++i)
            ClicDisque(f);
        Controle<QAbstractButton>(f, "TavinexoBtn")->click();
    }

    TCorrectionRS store_;
};

TEST_F(PageVideo, AnAddedPageLeavesTheCaptionAtRestAndTheAbscissaChooserUnderThePlot)
{
    const QStringList images = ImagesDisque(QDir(dossier.path()));
    Commande("VideoItem")->trigger();
    TffmpegForm* f = ffmpegForm;
    ASSERT_NE(f, nullptr);
    f->OuvreChoix(images, 2);
    Pointe(f);
    ASSERT_EQ(NbrePages, 1);
    Commande("AcquisitionItem")->trigger();
    Pointe(f);
    EXPECT_EQ(NbrePages, 2);
    EXPECT_EQ(f->windowTitle(), "Playing a video file with ffmpeg [f00.png]");

    // Once the page is drawn, the axes drawn through zero: the abscissa axis and its title cross
    // the plot.
    ASSERT_NE(FgrapheVariab, nullptr);
    const TgrapheTav& G = *FgrapheVariab->Graphes[1];
    QTRY_VERIFY(G.grapheOK && G.modif.vide());
    QuandModal<TFcoordonneesPhys>([](TFcoordonneesPhys* d) {
        Controle<QAbstractButton>(d, "GraduationZeroCB")->setChecked(true);
        Controle<QAbstractButton>(d, "OKBtn")->click();
    });
    Controle<QAction>(FgrapheVariab, "CoordonneesBtn")->trigger();
    QTRY_VERIFY(G.grapheOK && G.modif.vide() && G.GraduationZeroY);
    auto* boite = Controle<QWidget>(FgrapheVariab, "PaintBox1");
    boite->repaint();
    const QRect choix = Controle<QComboBox>(FgrapheVariab, "AbscisseCB")->geometry();
    EXPECT_GT(choix.top(), boite->y() + G.monde[mondeX].yTitre);
    EXPECT_TRUE(boite->geometry().contains(choix));
}

} // namespace

namespace {

// A video window with measures goes with the document it served: another acquisition, or another
// document opened, lets it go (ffmpeg stopped, its frames gone), and no layout brings it back.
TEST_F(PageVideo, TheVideoWindowGoesWithItsDocument)
{
    const QStringList images = ImagesDisque(QDir(dossier.path()));
    Ecrit(Chemin("autre.csv"), "t;u\n0;1\n1;2\n2;4\n3;6\n4;7\n");
    const char* remplacements[] = {"FileNewIntensite", "CourbesItem", "FileNewChronophoto", "FileOpenItem"};
    for (const char* commande : remplacements) {
        SCOPED_TRACE(commande);
        if (modifDonnees)
            NeSauvePas();
        const QPointer<TffmpegForm> f = PointeNouvelleVideo(images);
        ASSERT_NE(f, nullptr);
        ASSERT_TRUE(QFile::exists(TffmpegForm::RepertoireImages() + "test001.bmp"));

        NeSauvePas();
        if (QByteArray(commande) == "FileOpenItem")
            RepondDialogue(Chemin("autre.csv"));
        Commande(commande)->trigger();
        EXPECT_EQ(ffmpegForm, nullptr);
        EXPECT_EQ(cadre->Fenetre(TfenetreCadre::video), nullptr);
        EXPECT_FALSE(QFile::exists(TffmpegForm::RepertoireImages() + "test001.bmp"));
        EXPECT_FALSE(cadre->windowTitle().contains("Playing")) << cadre->windowTitle().toStdString();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(f, nullptr);
        // Tiled, the windows are those of the document.
        Commande("WindowMosaiqueVert")->trigger();
        for (const QMdiSubWindow* s : cadre->ZoneClient()->subWindowList())
            EXPECT_EQ(qobject_cast<TffmpegForm*>(s->widget()), nullptr);
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != cadre.get() && w->isVisible() && !w->inherits("QMenu"))
                w->close();
        Commande("WindowMaxi")->trigger();
    }
    // The empty video window of File > New > Video goes as well (the table read has nothing to
    // save).
    EXPECT_FALSE(cadre->ChangementsNonSauves());
    Commande("VideoItem")->trigger();
    ASSERT_NE(ffmpegForm, nullptr);
    Ouvre(Chemin("autre.csv"));
    EXPECT_EQ(ffmpegForm, nullptr);
    EXPECT_EQ(NbrePages, 1);
}

// The video handed over as another document ("Add as a new file", the document before not
// saved): the window steps aside as after any hand-over, and the tool bar keeps the button that
// brings it back.
TEST_F(PageVideo, AHandOverAsANewDocumentClosesTheWindowAndKeepsItsButton)
{
    const QStringList images = ImagesDisque(QDir(dossier.path()));
    const QPointer<TffmpegForm> f = PointeNouvelleVideo(images);
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(modifDonnees);

    // Two points a frame: the columns differ from the document's.
    Commande("AcquisitionItem")->trigger();
    Controle<QSpinBox>(f, "NbreSE")->setValue(2);
    Controle<QSlider>(f, "TrackBar")->setValue(0);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    for (int i = 0; i < 10; ++i)
        ClicDisque(f);
    bool dialogue = false;
    QuandModal<TAddPageExpDlg>([&dialogue](TAddPageExpDlg* d) {
        dialogue = true;
        Controle<QAbstractButton>(d, "AddBtn")->click();
    });
    NeSauvePas();
    Clique(Controle<QAbstractButton>(f, "TavinexoBtn"));
    ASSERT_TRUE(dialogue);
    ASSERT_EQ(NbrePages, 1);
    ASSERT_NE(IndexNom("x2"), grandeurInconnue);

    ASSERT_NE(f, nullptr);
    auto* sousFenetre = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_NE(sousFenetre, nullptr);
    EXPECT_TRUE(sousFenetre->isMinimized());
    EXPECT_NE(cadre->ZoneClient()->activeSubWindow(), sousFenetre);
    EXPECT_FALSE(cadre->windowTitle().contains("Playing")) << cadre->windowTitle().toStdString();
    EXPECT_EQ(modeAcquisition, acqVideo);
    auto* bouton = qobject_cast<QToolBar*>(cadre->findChild<QWidget*>("PanelStatut"))
                       ->widgetForAction(Commande("FocusAcquisitionBtn"));
    ASSERT_NE(bouton, nullptr);
    EXPECT_TRUE(bouton->isVisible());
    EXPECT_EQ(Commande("AcquisitionItem")->text(), "&Video");
    Commande("FocusAcquisitionBtn")->trigger();
    EXPECT_EQ(cadre->ZoneClient()->activeSubWindow(), sousFenetre);
    EXPECT_TRUE(sousFenetre->isMaximized());
}

// Frames measured in the video and not processed go with its window only after the user's Yes:
// a No to File > Open, to File > New > Curves or to Exit keeps the window with its measures and
// the document as its file holds it. Measures handed over ask nothing.
TEST_F(PageVideo, MeasuresNotProcessedGoOnlyAfterTheUsersYes)
{
    const QStringList images = ImagesDisque(QDir(dossier.path()));
    Ecrit(Chemin("autre.csv"), "t;u\n0;1\n1;2\n2;4\n3;6\n4;7\n");
    const QPointer<TffmpegForm> f = PointeNouvelleVideo(images);
    ASSERT_NE(f, nullptr);
    const QString fichier = Chemin("video.tw3");
    EnregistreSous(fichier);
    const QByteArray octets = Octets(fichier);
    ASSERT_FALSE(modifDonnees);

    // Three frames measured again, not processed.
    Commande("AcquisitionItem")->trigger();
    Controle<QSlider>(f, "TrackBar")->setValue(10);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    for (int i = 0; i < 3; ++i)
        ClicDisque(f);
    Controle<QAbstractButton>(f, "MesureBtn")->click();
    ASSERT_EQ(f->Nmes, 3);
    ASSERT_FALSE(modifDonnees);
    const QString ligne = Controle<QTableWidget>(f, "Grid")->item(3, 1)->text();

    const std::pair<const char*, std::function<void()>> routes[] = {
        {"open",
         [this] {
             RepondDialogue(Chemin("autre.csv"));
             Commande("FileOpenItem")->trigger();
         }},
        {"curves", [this] { Commande("CourbesItem")->trigger(); }},
        {"exit", [this] { EXPECT_FALSE(cadre->close()); }},
    };
    for (const auto& [nom, route] : routes) {
        SCOPED_TRACE(nom);
        utilisateur.questions.clear();
        utilisateur.reponses = {false};
        route();
        ASSERT_EQ(utilisateur.questions.size(), 1U);
        EXPECT_EQ(utilisateur.questions[0].texte,
                  "The 3 frames measured in the video have not been processed. Drop them?");
        ASSERT_EQ(ffmpegForm, f.data());
        EXPECT_EQ(cadre->Fenetre(TfenetreCadre::video), f.data());
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Nmes, 3);
        EXPECT_EQ(Controle<QTableWidget>(f, "Grid")->item(3, 1)->text(), ligne);
        EXPECT_EQ(NomFichierData, fichier);
        EXPECT_EQ(NbrePages, 1);
        EXPECT_FALSE(modifDonnees);
    }
    const QString copie = Chemin("copie.tw3");
    EnregistreSous(copie);
    EXPECT_EQ(Octets(copie), octets);

    // Yes: the measures go with their window, and the file is opened.
    utilisateur.questions.clear();
    utilisateur.reponses = {true};
    Ouvre(Chemin("autre.csv"));
    EXPECT_EQ(utilisateur.questions.size(), 1U);
    EXPECT_EQ(ffmpegForm, nullptr);
    EXPECT_EQ(NomFichierData, Chemin("autre.csv"));

    // Handed over, the measures ask nothing more.
    const QPointer<TffmpegForm> g = PointeNouvelleVideo(images);
    ASSERT_NE(g, nullptr);
    utilisateur.questions.clear();
    NeSauvePas();
    Ouvre(Chemin("autre.csv"));
    EXPECT_TRUE(utilisateur.questions.empty());
    EXPECT_EQ(ffmpegForm, nullptr);
}

} // namespace
