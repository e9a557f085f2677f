#include "acquisition/OptiqueU.h"

#include "acquisition/ChronoBitmap_mesure.h"
#include "acquisition/Grapheu_optique.h"
#include "acquisition/interfCapture.h"
#include "acquisition/fenetre_image.h"
#include "model/compile_document.h"
#include "model/compile_parseur.h"
#include "platform/boitecouleur.h"
#include "platform/couleurs.h"
#include "platform/curseurs.h"
#include "platform/dialogue_fichier.h"
#include "platform/images.h"
#include "ui_OptiqueU.h"
#include "util/erreurs.h"
#include "util/inifile.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"
#include "util/uniteker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

#include <cmath>

TOptiqueForm* OptiqueForm = nullptr;

namespace {

constexpr int aideOptique = 79;
const QString sectionOptique = QStringLiteral("Optique");
const QString titre = QStringLiteral("Light intensity reading");

TimageRVB VersRVB(const QImage& image)
{
    const QImage rvb = image.convertToFormat(QImage::Format_RGB888);
    TimageRVB resultat(rvb.width(), rvb.height());
    for (int r = 0; r < rvb.height(); ++r)
        std::copy_n(rvb.constScanLine(r), 3 * rvb.width(), resultat.pixel(0, r));
    return resultat;
}

QImage VersQImage(const TimageRVB& b)
{
    QImage image(b.largeur, b.hauteur, QImage::Format_RGB888);
    for (int r = 0; r < b.hauteur; ++r)
        std::copy_n(b.pixel(0, r), 3 * b.largeur, image.scanLine(r));
    return image;
}

QString TexteMode(TOptiqueForm::TstyleDragOptique mode)
{
    using enum TOptiqueForm::TstyleDragOptique;
    switch (mode) {
    case bsPoint1:
        return QStringLiteral("Move the start of the measurements");
    case bsPoint2:
        return QStringLiteral("Move the end of the measurements");
    case bsEchelle1:
        return QStringLiteral("Move the origin of the scale");
    case bsEchelle2:
        return QStringLiteral("Move the end of the scale");
    case bsZero:
        return QStringLiteral("Click on the point of the image that sets the zero");
    case bsZoom:
        return QStringLiteral("Zoom");
    default:
        return {};
    }
}

QString TexteProfil(bool delta)
{
    return delta ? QStringLiteral("Click to mark the current point")
                 : QStringLiteral("Click to measure a distance");
}

} // namespace

TOptiqueForm::TOptiqueForm(QWidget* parent)
    : QWidget(parent, Qt::Window), ui(new Ui::TOptiqueForm), graphe(std::make_unique<grapheu::TgrapheOptique>()),
      profil(std::make_unique<TprofilOptique>()), echelleGroupe_(new QButtonGroup(this))
{
    ui->setupUi(this);
    OptiqueForm = this;
    setWindowTitle(QStringLiteral("Light intensity reading"));
    profil->Efface();
    echelleGroupe_->addButton(ui->EchelleRB0, 0);
    echelleGroupe_->addButton(ui->EchelleRB1, 1);
    const int cote = std::max(QApplication::primaryScreen() ? QApplication::primaryScreen()->size().width() / 100 : 12, 4);
    for (QFrame* cercle : {ui->ShapeRet, ui->ShapeRet2}) {
        cercle->setFixedSize(cote, cote);
        cercle->setStyleSheet(QStringLiteral("border: 3px solid #FF00FF; border-radius: %1px;").arg(cote / 2));
        cercle->setAttribute(Qt::WA_TransparentForMouseEvents);
        cercle->hide();
    }
    for (QLabel* l : {ui->LabelX, ui->LabelDeltaX}) {
        l->setAutoFillBackground(true);
        l->setStyleSheet(QStringLiteral("background: palette(tooltip-base); color: palette(tooltip-text);"));
        l->hide();
    }
    ui->EchelleLabel->hide();
    ui->MesureLabel->hide();
    ui->Image->setMouseTracking(true);
    ui->Image->installEventFilter(this);
    ui->IntensitePB->installEventFilter(this);
    ui->PanelImage->installEventFilter(this);
    ui->SaveBtn->setEnabled(false);
    ui->IntensitePB->setMouseTracking(true);
    ui->OptiqueGrid->horizontalHeader()->hide();
    ui->OptiqueGrid->verticalHeader()->hide();
    ui->OptiqueGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QStringList lignes{QStringLiteral("Red"), QStringLiteral("Green"), QStringLiteral("Blue"),
                             QStringLiteral("Lum.")};
    for (int r = 0; r < 4; ++r) {
        ui->OptiqueGrid->setItem(r, 0, new QTableWidgetItem(lignes[r]));
        ui->OptiqueGrid->setItem(r, 1, new QTableWidgetItem());
        ui->OptiqueGrid->setRowHeight(r, 24);
    }
    ui->OptiqueGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->OptiqueGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ui->OptiqueGrid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    ui->OptiqueGrid->setFixedHeight(4 * 24 + 2 * ui->OptiqueGrid->frameWidth());
    LitReglages();
    for (QLineEdit* edit : {ui->EchelleEdit, ui->GammaEdit})
        edit->installEventFilter(this);

    connect(ui->OpenBtn, &QToolButton::clicked, this, [this] {
        const QStringList filtres{
            QStringLiteral("All images (*.gif *.png *.jpg *.jpeg *.bmp)"),
            QStringLiteral("GIF images (*.gif)"), QStringLiteral("Portable Network Graphics (*.png)"),
            QStringLiteral("JPEG images (*.jpg *.jpeg)"), QStringLiteral("Bitmaps (*.bmp)")};
        QString filtre = filtres.value(filtreOuverture_, filtres.first());
        const QString nom = plateforme::FichierAOuvrir(
            this, QString(), dossierImages_.isEmpty() ? repertoireImages : dossierImages_,
            filtres.join(QStringLiteral(";;")),
            &filtre);
        if (nom.isEmpty())
            return;
        filtreOuverture_ = std::max<int>(0, filtres.indexOf(filtre));
        dossierImages_ = QFileInfo(nom).absolutePath();
        OuvreFichier(nom);
    });
    connect(ui->SaveBtn, &QToolButton::clicked, this, [this] {
        const QString nom = plateforme::FichierAEcrire(
            this, QString(), repertoireImages,
            QStringLiteral("Portable Network Graphics (*.png);;Bitmap (*.bmp);;JPEG image (*.jpg)"));
        if (!nom.isEmpty())
            SauveFichier(QFileInfo(nom).suffix().isEmpty() ? nom + QStringLiteral(".png") : nom);
    });
    connect(ui->TavinexoBtn, &QToolButton::clicked, this, &TOptiqueForm::TransfertTavinexo);
    connect(ui->AcquisitionBtn, &QToolButton::clicked, this, &TOptiqueForm::AcquireBtnClick);
    connect(ui->PythonBtn, &QToolButton::clicked, this, [this] {
        QString nom = plateforme::FichierAEcrire(this, QStringLiteral("Export Python"), QString(),
                                                   QStringLiteral("Python (*.py)"));
        if (nom.isEmpty())
            return;
        if (QFileInfo(nom).suffix().isEmpty())
            nom += QStringLiteral(".py");
        const QString erreur = EcritScript(nom, ScriptPython());
        if (!erreur.isEmpty())
            AfficheErreur(erreur, aideOptique);
    });
    connect(ui->ZoomBtn, &QToolButton::clicked, this, [this] {
        BorneSelect = bsZoom;
        ui->Image->setCursor(plateforme::CurseurEcran(plateforme::crZoom));
        const QString aide = QStringLiteral("|Click to set the first point of the rectangle defining the area in question");
        ui->Image->setToolTip(aide.mid(1));
        Status(aide);
    });
    connect(ui->ZoomRazBtn, &QToolButton::clicked, this, &TOptiqueForm::ZoomRaz);
    connect(ui->ExitBtn, &QToolButton::clicked, this, &QWidget::close);
    for (QToolButton* b : {ui->redBtnDown, ui->GreenBtnDown, ui->BlueBtnDown, ui->LumBtnDown})
        connect(b, &QToolButton::toggled, this, [this] {
            redBtnDown = ui->redBtnDown->isChecked();
            GreenBtnDown = ui->GreenBtnDown->isChecked();
            BlueBtnDown = ui->BlueBtnDown->isChecked();
            LumBtnDown = ui->LumBtnDown->isChecked();
            MajCouleurs();
        });
    connect(ui->ZeroBtn, &QPushButton::clicked, this, [this] {
        BorneSelect = bsZero;
        ui->Image->setToolTip(TexteMode(bsZero));
        Status(TexteMode(bsZero));
        ui->Image->setCursor(plateforme::CurseurEcran(plateforme::crCible));
    });
    connect(ui->RazZeroBtn, &QPushButton::clicked, this, [this] {
        graphe->traceMini = false;
        graphe->miniI = graphe->miniRouge = graphe->miniVert = graphe->miniBleu = 0;
        ui->IntensitePB->update();
    });
    connect(ui->MoyenneSE, &QSpinBox::valueChanged, this, &TOptiqueForm::CalculeProfil);
    connect(ui->UniteCB, &QComboBox::currentIndexChanged, this, &TOptiqueForm::CalculeProfil);
    connect(echelleGroupe_, &QButtonGroup::idClicked, this, [this] {
        MajLibelleEchelle();
        CalculeProfil();
    });
    connect(ui->EchelleEdit, &QLineEdit::editingFinished, this, &TOptiqueForm::CalculeProfil);
    connect(ui->GammaEdit, &QLineEdit::editingFinished, this, &TOptiqueForm::CalculeProfil);
    connect(ui->GammaHautBtn, &QToolButton::clicked, this, [this] { ChangeGamma(0.1); });
    connect(ui->GammaBasBtn, &QToolButton::clicked, this, [this] { ChangeGamma(-0.1); });
    connect(ui->CouleurCB, &BoiteCouleur::couleurChoisie, this, [this](TColor c) {
        couleurTrait = c;
        if (!NomFichier.isEmpty())
            TraceSegments();
    });
    MajLibelleEchelle();
    ui->redBtnDown->setChecked(redBtnDown);
    ui->GreenBtnDown->setChecked(GreenBtnDown);
    ui->BlueBtnDown->setChecked(BlueBtnDown);
    ui->LumBtnDown->setChecked(LumBtnDown);
    MajCouleurs();
    InitImage();
}

void TOptiqueForm::QuitteGlobales()
{
    if (OptiqueForm == this)
        OptiqueForm = nullptr;
}

TOptiqueForm::~TOptiqueForm()
{
    VideRepertoireTemporaire();
    delete ui;
    if (OptiqueForm == this)
        OptiqueForm = nullptr;
}

void TOptiqueForm::LitReglages()
{
    const TfichierIni ini(fichierIni);
    couleurTrait = ini.ReadInteger(sectionOptique, QStringLiteral("CouleurTrace"), 0xFFFF);
    ui->CouleurCB->setCouleur(couleurTrait);
    ui->EchelleEdit->setText(ini.ReadString(sectionOptique, QStringLiteral("Scale"), QStringLiteral("10")));
    Gamma = std::clamp(ini.ReadInteger(sectionOptique, QStringLiteral("Gamma"), 100), 1, 1000) / 100.0;
    ui->GammaEdit->setText(FormatReelPrecision(Gamma));
    ui->UniteCB->setCurrentIndex(std::clamp(ini.ReadInteger(sectionOptique, QStringLiteral("Unite"), 2), 0, 3));
    (ini.ReadInteger(sectionOptique, QStringLiteral("TypeEchelle"), 0) == 1 ? ui->EchelleRB1 : ui->EchelleRB0)->setChecked(true);
    ui->MoyenneSE->setValue(ini.ReadInteger(sectionOptique, QStringLiteral("Moyenne"), 0));
    filtreOuverture_ = std::clamp(ini.ReadInteger(sectionOptique, QStringLiteral("FilterOpen"), 0), 0, 4);
}

void TOptiqueForm::EcritReglages()
{
    TfichierIni ini(fichierIni);
    ini.WriteInteger(sectionOptique, QStringLiteral("FilterOpen"), filtreOuverture_);
    ini.WriteString(sectionOptique, QStringLiteral("Scale"), ui->EchelleEdit->text());
    ini.WriteInteger(sectionOptique, QStringLiteral("Unite"), ui->UniteCB->currentIndex());
    ini.WriteInteger(sectionOptique, QStringLiteral("Gamma"), static_cast<int>(std::nearbyint(std::clamp(Gamma, 0.0, 1e6) * 100)));
    ini.WriteInteger(sectionOptique, QStringLiteral("TypeEchelle"), IndexEchelle());
    ini.WriteInteger(sectionOptique, QStringLiteral("CouleurTrace"), static_cast<int>(couleurTrait));
    ini.WriteInteger(sectionOptique, QStringLiteral("Moyenne"), ui->MoyenneSE->value());
    if (!dossierImages_.isEmpty())
        repertoireImages = dossierImages_;
    // A settings file that cannot be written loses the settings of this run only.
    ini.UpdateFile();
}

int TOptiqueForm::IndexEchelle() const
{
    return ui->EchelleRB1->isChecked() ? 1 : 0;
}

void TOptiqueForm::MajLibelleEchelle()
{
    const QString libelle =
        IndexEchelle() == 0 ? QStringLiteral("Scale length") : QStringLiteral("Size of a pixel");
    ui->EchelleEditLabel->setText(libelle);
    ui->EchelleEdit->setToolTip(libelle + u' ' + QStringLiteral("(confirm with Enter)"));
}

void TOptiqueForm::MajCouleurs()
{
    graphe->wR = redBtnDown;
    graphe->wG = GreenBtnDown;
    graphe->wB = BlueBtnDown;
    graphe->wL = LumBtnDown;
    const struct {
        QToolButton* bouton;
        bool actif;
        const char* couleur;
    } boutons[] = {{ui->redBtnDown, redBtnDown, "#FF0000"},
                   {ui->GreenBtnDown, GreenBtnDown, "#008000"},
                   {ui->BlueBtnDown, BlueBtnDown, "#0000FF"},
                   {ui->LumBtnDown, LumBtnDown, "#000000"}};
    for (const auto& b : boutons)
        b.bouton->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;")
                                    .arg(b.actif ? QLatin1String(b.couleur) : QLatin1String("#A0A0A4")));
    CalculeProfil();
}

void TOptiqueForm::Status(const QString& texte)
{
    ui->StatusBar->showMessage(texte.startsWith(u'|') ? texte.mid(1) : texte);
}

bool TOptiqueForm::ChargeImage(const QString& nom, TimageRVB& image)
{
    QString lu = nom;
    const QString extension = QFileInfo(nom).suffix().toUpper();
    static const QStringList extensions{"GIF", "JPG", "JPEG", "PNG", "BMP"};
    if (!extensions.contains(extension)) {
        AfficheErreur(QStringLiteral("%1: only GIF, JPEG, PNG and BMP images can be opened here; choose an "
                                     "image in one of these formats.")
                          .arg(QFileInfo(nom).fileName()),
                      aideOptique);
        return false;
    }
    try {
        if (extension == QLatin1String("GIF"))
            GifVersBmp(nom, lu);
    } catch (const EErreur& e) {
        AfficheErreur(e.message(), aideOptique);
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QImageReader lecteur(lu);
    // A camera notes in its EXIF data how it was held: the picture is shown upright.
    lecteur.setAutoTransform(true);
    const QImage lue = lecteur.read();
    QApplication::restoreOverrideCursor();
    if (lue.isNull()) {
        AfficheErreur(QStringLiteral("%1: %2. Choose another image.")
                          .arg(QFileInfo(nom).fileName(), lecteur.errorString()),
                      aideOptique);
        return false;
    }
    image = VersRVB(lue);
    return true;
}

bool TOptiqueForm::OuvreFichier(const QString& nom)
{
    TimageRVB image;
    if (!ChargeImage(nom, image))
        return false;
    graphe->traceMini = false;
    mesureDelta = false;
    xCourant = ui->IntensitePB->width() / 2;
    imageSource = std::move(image);
    NomFichier = nom;
    ui->SaveBtn->setEnabled(false);
    InitImage();
    return true;
}

void TOptiqueForm::AcquireBtnClick()
{
    // The dialog outlives this window, which a new document may free: the frame owns it.
    if (InterfCaptureForm == nullptr)
        new TInterfCaptureForm(parentWidget() != nullptr ? parentWidget() : this);
    InterfCaptureForm->show();
    InterfCaptureForm->raise();
    InterfCaptureForm->activateWindow();
}

void TOptiqueForm::MajCapture(const QImage& capture)
{
    // Kept in a folder of this program's own, removed when it ends: the user's Documents folder may
    // hold a picture of that name, which a capture must never overwrite. Save writes it where the
    // user says.
    static QTemporaryDir prive(QDir(QDir::tempPath()).filePath(QStringLiteral("tavinexo-capture-XXXXXX")));
    NomFichier = QDir(prive.isValid() ? prive.path() : QDir::tempPath()).filePath(QStringLiteral("interf.bmp"));
    const QImage rvb = capture.convertToFormat(QImage::Format_RGB888);
    rvb.save(NomFichier, "BMP");
    imageSource = VersRVB(rvb);
    ui->SaveBtn->setEnabled(true);
    InitImage();
}

bool TOptiqueForm::SauveFichier(const QString& nom)
{
    const QString extension = QFileInfo(nom).suffix().toUpper();
    const char* format = extension == QLatin1String("JPG") || extension == QLatin1String("JPEG") ? "JPEG"
                         : extension == QLatin1String("PNG")                                      ? "PNG"
                         : extension == QLatin1String("BMP")                                      ? "BMP"
                                                                                                   : nullptr;
    if (format == nullptr || affiche_.isNull())
        return false;
    if (!affiche_.save(nom, format)) {
        AfficheErreur(
            QStringLiteral(
                "%1 could not be written: check that its folder can be written to, or choose another name.")
                .arg(QDir::toNativeSeparators(nom)),
            aideOptique);
        return false;
    }
    return true;
}

void TOptiqueForm::regleZoom(bool initRepere)
{
    if (imageSource.vide())
        return;
    const QSize source(imageSource.largeur, imageSource.hauteur);
    const QSize avant(bitmapOriginal.largeur, bitmapOriginal.hauteur);
    facteur = FacteurAjustement(ui->PanelImage->size(), source);
    if (!(facteur > 0))
        return;
    // From the picture as loaded: a resampled picture is never resampled again.
    bitmapOriginal = RedimensionneBitmap(imageSource, facteur);
    const QSize apres(bitmapOriginal.largeur, bitmapOriginal.hauteur);
    ui->Image->setGeometry(QRect(QPoint(0, 0), apres));
    if (initRepere)
        PointRepere = SegmentsDefaut(apres);
    else
        PointRepere = SegmentsMisAEchelle(PointRepere, avant, apres);
    BorneSelect = bsNone;
}

void TOptiqueForm::InitImage()
{
    regleZoom(true);
    profil->Efface();
    graphe->nbreG = 0;
    const bool avec = !NomFichier.isEmpty();
    ui->TavinexoBtn->setEnabled(avec);
    ui->PythonBtn->setEnabled(avec);
    ui->CouleursGB->setEnabled(avec);
    ui->GammaGB->setEnabled(avec);
    if (avec) {
        setWindowTitle(titre + QStringLiteral(" [") + QFileInfo(NomFichier).fileName() + u']');
        CalculeProfil();
    } else {
        setWindowTitle(titre);
    }
}

void TOptiqueForm::ZoomRaz()
{
    if (!NomFichier.isEmpty())
        OuvreFichier(NomFichier);
}

void TOptiqueForm::ChangeGamma(double pas)
{
    Gamma = std::clamp(std::nearbyint((Gamma + pas) * 10) / 10, 1.0, 3.0);
    ui->GammaEdit->setText(FormatReelPrecision(Gamma));
    CalculeProfil();
}

void TOptiqueForm::CalculeProfil()
{
    if (NomFichier.isEmpty() || bitmapOriginal.vide() || enCalcul_)
        return;
    enCalcul_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const double g = TexteVersReel(ui->GammaEdit->text());
    Gamma = std::isfinite(g) ? g : 1;
    double L = TexteVersReel(ui->EchelleEdit->text());
    if (!std::isfinite(L)) {
        QApplication::restoreOverrideCursor();
        AfficheErreur(QStringLiteral("Incorrect scale"), aideOptique);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ui->EchelleEdit->setText(QStringLiteral("1"));
        L = 1;
    }
    const double p = TaillePixel(ui->UniteCB->currentIndex(), L, IndexEchelle() == 1, PointRepere.E1, PointRepere.E2);
    ::CalculeProfil(bitmapOriginal, PointRepere.P1, PointRepere.P2, ui->MoyenneSE->value(), Gamma, p, *profil);
    graphe->intensite = profil->intensite;
    graphe->rouge = profil->rouge;
    graphe->vert = profil->vert;
    graphe->bleu = profil->bleu;
    TraceSegments();
    graphe->nbreG = profil->Nbre;
    ui->IntensitePB->update();
    QApplication::restoreOverrideCursor();
    enCalcul_ = false;
}

void TOptiqueForm::TraceSegments(bool lignesSeules)
{
    if (bitmapOriginal.vide())
        return;
    affiche_ = VersQImage(bitmapOriginal);
    QPainter p(&affiche_);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor couleur = plateforme::VersQColor(couleurTrait);
    const TsegmentsOptique& s = PointRepere;
    const bool echelle = IndexEchelle() == 0;
    if (lignesSeules) {
        p.setPen(QPen(Qt::black, echelleEcran));
        p.drawLine(s.P1, s.P2);
        if (echelle)
            p.drawLine(s.E1, s.E2);
    } else {
        p.setPen(QPen(couleur, echelleEcran));
        p.setBrush(couleur);
        p.drawEllipse(s.P1, tailleMarqueEcran, tailleMarqueEcran);
        p.drawEllipse(s.P2, tailleMarqueEcran, tailleMarqueEcran);
        p.drawLine(s.P1, s.P2);
        const QString style = QStringLiteral("color: %1; background: transparent;").arg(couleur.name());
        ui->MesureLabel->setStyleSheet(style);
        ui->MesureLabel->adjustSize();
        ui->MesureLabel->move((s.P1 + s.P2) / 2 + ui->Image->pos());
        ui->MesureLabel->show();
        ui->MesureLabel->raise();
        if (echelle) {
            const int t = tailleMarqueEcran;
            for (QPoint e : {s.E1, s.E2}) {
                p.drawLine(e - QPoint(t, t), e + QPoint(t, t));
                p.drawLine(e + QPoint(-t, t), e + QPoint(t, -t));
            }
            p.drawLine(s.E1, s.E2);
            ui->EchelleLabel->setStyleSheet(style);
            ui->EchelleLabel->adjustSize();
            ui->EchelleLabel->move((s.E1 + s.E2) / 2 + ui->Image->pos());
            ui->EchelleLabel->show();
            ui->EchelleLabel->raise();
        } else {
            ui->EchelleLabel->hide();
        }
    }
    p.end();
    ui->Image->setPixmap(QPixmap::fromImage(affiche_));
}

QPoint& TOptiqueForm::Point(TstyleDragOptique b)
{
    switch (b) {
    case bsPoint2:
        return PointRepere.P2;
    case bsEchelle1:
        return PointRepere.E1;
    case bsEchelle2:
        return PointRepere.E2;
    default:
        return PointRepere.P1;
    }
}

TOptiqueForm::TstyleDragOptique TOptiqueForm::BorneProche(QPoint p) const
{
    const QPoint points[] = {PointRepere.P1, PointRepere.P2, PointRepere.E1, PointRepere.E2};
    const int n = IndexEchelle() == 0 ? 4 : 2;
    for (int k = 0; k < n; ++k)
        if ((p - points[k]).manhattanLength() < tailleMarqueEcran)
            return static_cast<TstyleDragOptique>(bsPoint1 + k);
    return bsNone;
}

void TOptiqueForm::DeplacePoint(QPoint p)
{
    const int t = tailleMarqueEcran;
    if (p.x() < t || p.y() < t || p.x() > bitmapOriginal.largeur - t || p.y() > bitmapOriginal.hauteur - t)
        return;
    if (BorneSelect < bsPoint1 || BorneSelect > bsEchelle2)
        return;
    Point(BorneSelect) = p;
    ui->Image->setCursor(BorneSelect >= bsEchelle1 ? plateforme::CurseurEcran(plateforme::crCibleMove) : QCursor(Qt::PointingHandCursor));
}

bool TOptiqueForm::DansImage(QPoint p) const
{
    return p.x() >= 0 && p.y() >= 0 && p.x() < bitmapOriginal.largeur && p.y() < bitmapOriginal.hauteur;
}

void TOptiqueForm::AfficheLecture(QPoint p)
{
    if (!DansImage(p))
        return;
    const std::uint8_t* c = bitmapOriginal.pixel(p.x(), p.y());
    ui->OptiqueGrid->item(0, 1)->setText(QString::number(c[0]));
    ui->OptiqueGrid->item(1, 1)->setText(QString::number(c[1]));
    ui->OptiqueGrid->item(2, 1)->setText(QString::number(c[2]));
    ui->OptiqueGrid->item(3, 1)->setText(FormatReelPrecision(Luminance(c[0], c[1], c[2])));
}

void TOptiqueForm::ImageMouseDown(QPoint p, Qt::MouseButton)
{
    if (NomFichier.isEmpty())
        return;
    if (BorneSelect == bsZoom) {
        zoneDebut = zoneFin = p;
        const QString aide =
            QStringLiteral("|Drag and then release to set the second point of the rectangle defining the area in question");
        ui->Image->setToolTip(aide.mid(1));
        Status(aide);
        return;
    }
    if (BorneSelect == bsZero) {
        if (DansImage(p)) {
            const std::uint8_t* c = bitmapOriginal.pixel(p.x(), p.y());
            graphe->traceMini = true;
            graphe->miniRouge = c[0] / 255.0F;
            graphe->miniVert = c[1] / 255.0F;
            graphe->miniBleu = c[2] / 255.0F;
            graphe->miniI = Luminance(c[0], c[1], c[2]);
        }
        BorneSelect = bsNone;
        ui->Image->unsetCursor();
        ui->IntensitePB->update();
        return;
    }
    BorneSelect = BorneProche(p);
    if (BorneSelect != bsNone) {
        pointAvant_ = Point(BorneSelect);
        ui->Image->setCursor(plateforme::CurseurEcran(plateforme::crCibleMove));
        TraceSegments(true);
    } else {
        ui->Image->unsetCursor();
    }
}

void TOptiqueForm::ImageMouseMove(QPoint p, Qt::MouseButtons boutons)
{
    if (NomFichier.isEmpty())
        return;
    AfficheLecture(p);
    if (BorneSelect == bsZero)
        return;
    if (BorneSelect == bsZoom) {
        if (!(boutons & Qt::LeftButton))
            return;
        zoneFin = p;
        QImage trace = affiche_;
        QPainter peintre(&trace);
        peintre.setPen(QPen(Qt::black, 1, Qt::DashLine));
        peintre.setBrush(Qt::NoBrush);
        peintre.drawRect(QRect(zoneDebut, zoneFin).normalized());
        peintre.end();
        ui->Image->setPixmap(QPixmap::fromImage(trace));
        return;
    }
    if (BorneSelect != bsNone && (boutons & (Qt::LeftButton | Qt::RightButton))) {
        DeplacePoint(p);
        TraceSegments(true);
        return;
    }
    const TstyleDragOptique proche = BorneProche(p);
    if (proche != bsNone)
        ui->Image->setCursor(plateforme::CurseurEcran(plateforme::crCibleMove));
    else
        ui->Image->unsetCursor();
    ui->Image->setToolTip(TexteMode(proche));
    Status(TexteMode(proche));
}

void TOptiqueForm::ImageMouseUp(QPoint p)
{
    if (NomFichier.isEmpty())
        return;
    if (BorneSelect == bsZoom) {
        zoneFin = p;
        BorneSelect = bsNone;
        ui->Image->unsetCursor();
        if (!ZoneZoomValide(zoneDebut, zoneFin)) {
            Status(QStringLiteral("Rectangle under 50 pixels wide or high: nothing zoomed"));
            TraceSegments();
            return;
        }
        Status(QString());
        // The crop is taken from the picture as loaded, at its own resolution.
        const QRect zone = ZoneZoom(zoneDebut, zoneFin);
        TimageRVB crop = imageSource.Extrait(ZoneSource(zone, facteur, QSize(imageSource.largeur, imageSource.hauteur)));
        if (crop.vide())
            return;
        imageSource = std::move(crop);
        bitmapOriginal = {};
        InitImage();
        return;
    }
    if (BorneSelect == bsNone)
        return;
    DeplacePoint(p);
    // A scale segment of no length would give no scale: its end goes back.
    if ((BorneSelect == bsEchelle1 || BorneSelect == bsEchelle2) && PointRepere.E1 == PointRepere.E2)
        Point(BorneSelect) = pointAvant_;
    ui->Image->setToolTip(QString());
    Status(QString());
    BorneSelect = bsNone;
    ui->Image->unsetCursor();
    CalculeProfil();
}

void TOptiqueForm::PlaceCercle(QWidget* cercle, QPoint pixel)
{
    cercle->move(ui->Image->pos() + pixel - QPoint(cercle->width() / 2, cercle->height() / 2));
    cercle->show();
    cercle->raise();
}

void TOptiqueForm::ProfilMouseMove(int X)
{
    xCourant = X;
    ui->IntensitePB->update();
    if (profil->Nbre <= 0)
        return;
    const int i = std::clamp(graphe->getIndice(X), 0, profil->Nbre);
    PlaceCercle(ui->ShapeRet, profil->PosRet[static_cast<std::size_t>(i)]);
    Tunite axe;
    axe.nom = QStringLiteral("x");
    axe.AffecteNomUnite(QStringLiteral("m"));
    ui->LabelX->setText(u' ' + axe.formatNomEtUnite(profil->Position[static_cast<std::size_t>(i)], false) + u' ');
    ui->LabelX->adjustSize();
    ui->LabelX->move(X - ui->LabelX->width() / 2, ui->IntensitePB->height() - ui->LabelX->height() - 16);
    ui->LabelX->show();
    const bool ecart = mesureDelta && std::abs(xRef - X) > 3;
    ui->LabelDeltaX->setVisible(ecart);
    ui->ShapeRet2->setVisible(ecart);
    if (ecart) {
        const int j = std::clamp(graphe->getIndice(xRef), 0, profil->Nbre);
        const double d = std::fabs(profil->Position[static_cast<std::size_t>(i)] - profil->Position[static_cast<std::size_t>(j)]);
        ui->LabelDeltaX->setText(QStringLiteral(" Δ") + axe.formatNomEtUnite(d, true) + u' ');
        ui->LabelDeltaX->adjustSize();
        ui->LabelDeltaX->move((xRef + X) / 2 - ui->LabelDeltaX->width() / 2, ui->IntensitePB->height() / 2 + 16);
        PlaceCercle(ui->ShapeRet2, profil->PosRet[static_cast<std::size_t>(j)]);
    }
}

void TOptiqueForm::ProfilMouseDown(int X)
{
    mesureDelta = !mesureDelta;
    xRef = X;
    ui->LabelDeltaX->setVisible(false);
    Status(TexteProfil(mesureDelta));
    ui->IntensitePB->update();
}

void TOptiqueForm::PeintProfil()
{
    QPainter p(ui->IntensitePB);
    graphe->Canvas = &p;
    graphe->LimiteCourbe = ui->IntensitePB->rect();
    graphe->DrawG();
    if (profil->Nbre > 0 && ui->IntensitePB->underMouse()) {
        graphe->TraceReticule(xCourant);
        if (mesureDelta) {
            graphe->TraceEcart(xRef, xCourant);
            graphe->TraceReticule(xRef);
        }
    }
    graphe->Canvas = nullptr;
}

void TOptiqueForm::TransfertTavinexo()
{
    const TremiseFenetre remise(this);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    CalculeProfil();
    TchoixOptique choix;
    choix.rouge = redBtnDown;
    choix.vert = GreenBtnDown;
    choix.bleu = BlueBtnDown;
    choix.lum = LumBtnDown;
    choix.traceMini = graphe->traceMini;
    choix.miniI = graphe->miniI;
    choix.miniRouge = graphe->miniRouge;
    choix.miniVert = graphe->miniVert;
    choix.miniBleu = graphe->miniBleu;
    const QStringList texte = TexteOptique(*profil, choix, QCoreApplication::applicationFilePath(), NomFichier);
    QApplication::restoreOverrideCursor();
    TransfereImage(texte, pageCourante != 0, acqRS232);
    close();
}

QStringList TOptiqueForm::ScriptPython() const
{
    return ScriptPythonOptique(*profil);
}

void TOptiqueForm::closeEvent(QCloseEvent* evenement)
{
    // Closing hides the window (the frame frees it when a new document replaces the current one).
    EcritReglages();
    QWidget::closeEvent(evenement);
}

void TOptiqueForm::resizeEvent(QResizeEvent* evenement)
{
    QWidget::resizeEvent(evenement);
    const int hauteur = std::max(60, height() / 4);
    ui->IntensitePB->setFixedHeight(hauteur);
}

void TOptiqueForm::showEvent(QShowEvent* evenement)
{
    QWidget::showEvent(evenement);
    ui->IntensitePB->setFixedHeight(std::max(60, height() / 4));
}

bool TOptiqueForm::eventFilter(QObject* objet, QEvent* evenement)
{
    if (objet == ui->Image) {
        switch (evenement->type()) {
        case QEvent::MouseButtonPress: {
            auto* e = static_cast<QMouseEvent*>(evenement);
            ImageMouseDown(e->position().toPoint(), e->button());
            return true;
        }
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(evenement);
            ImageMouseMove(e->position().toPoint(), e->buttons());
            return true;
        }
        case QEvent::MouseButtonRelease:
            ImageMouseUp(static_cast<QMouseEvent*>(evenement)->position().toPoint());
            return true;
        default:
            break;
        }
    } else if (objet == ui->PanelImage) {
        // A new panel size fits the picture again, the segment ends kept on the same details.
        if (evenement->type() == QEvent::Resize && !NomFichier.isEmpty() && !imageSource.vide()) {
            regleZoom(false);
            CalculeProfil();
        }
    } else if (objet == ui->IntensitePB) {
        switch (evenement->type()) {
        case QEvent::Paint:
            PeintProfil();
            return true;
        case QEvent::MouseMove:
            ProfilMouseMove(static_cast<QMouseEvent*>(evenement)->position().toPoint().x());
            return true;
        case QEvent::MouseButtonPress:
            ProfilMouseDown(static_cast<QMouseEvent*>(evenement)->position().toPoint().x());
            return true;
        case QEvent::Enter:
            Status(TexteProfil(mesureDelta));
            ui->IntensitePB->update();
            break;
        case QEvent::Leave:
            for (QWidget* w : {static_cast<QWidget*>(ui->LabelX), static_cast<QWidget*>(ui->LabelDeltaX),
                               static_cast<QWidget*>(ui->ShapeRet), static_cast<QWidget*>(ui->ShapeRet2)})
                w->hide();
            ui->IntensitePB->update();
            break;
        case QEvent::Resize:
            if (!NomFichier.isEmpty())
                CalculeProfil();
            break;
        default:
            break;
        }
    } else if (evenement->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(evenement);
        if (!e->text().isEmpty() && e->text().at(0) >= u' ') {
            QChar c = e->text().at(0);
            FiltreToucheNombre(c);
            if (c.isNull())
                return true;
        }
    }
    return QWidget::eventFilter(objet, evenement);
}

void CableOptique(TFTavinexoMain& cadre)
{
    EnregistreFabriqueFenetre(TfenetreCadre::optique, [](TFTavinexoMain& c) -> QWidget* {
        if (OptiqueForm == nullptr)
            new TOptiqueForm(&c);
        return OptiqueForm;
    });
    cadre.UpdateMenuItems();
}
