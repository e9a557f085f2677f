/*
 * Edits the coordinates and look of a graph's curves through Transfert, a carrier that must hold
 * the graph's settings before the dialog is shown. FormActivate loads the controls from it, most
 * handlers write their change into it at once, and AfficheCourbe redraws the controls for the
 * curve of the selected tab. Setting a control from code can fire its handler, so the flags
 * activation, remplissage_ and ongletProgramme_ hold handlers back during filling. OKBtnClick
 * gathers the remaining controls, stores the settings shared by the graphs and accepts.
 */
#include "graphwin/coordonneesphys.h"

#include "ui_coordonneesphys.h"

#include "graph/couleursgraphe.h"
#include "graph/graphetav.h"
#include "graph/reglagesgraphe.h"
#include "graph/transfertgraphe.h"
#include "graphwin/dialoguesgraphe.h"
#include "model/compile_document.h"
#include "platform/canevas.h"
#include "platform/couleurs.h"
#include "platform/ecran.h"
#include "shell/coordonnees_regles.h"
#include "shell/indicateurU.h"
#include "shell/liensvaleurs.h"
#include "shell/selpage.h"
#include "shell/tavmain.h"
#include "util/tavutil_messages.h"

#include <QCoreApplication>
#include <QPainter>
#include <QShowEvent>
#include <QTimer>

#include <algorithm>
#include <cmath>

TFcoordonneesPhys* FcoordonneesPhys = nullptr;

namespace {

constexpr int aideCoordonnees = 9;
// The contrast track bar runs over -8..8: the exponent of the grey levels is exp(position / 8).
constexpr int maxNiveauGris = 8;
// In milliseconds: the time between the activation and the return to the option tab of the last
// use.
constexpr int delaiOngletOption = 100;
const char* const hintLigneModele = "Required (a fit is in progress)";
const char* const hintMotif = "Point marker";
const char* const hintEllipse = "Uncertainty ellipse";

// A hint "short|long": the short part as the tip (the long one when it is empty), the long part
// in the status bar.
void FixeHint(QWidget* controle, const QString& hint)
{
    // "Zero|Value at zero radius" gives the tip "Zero" and the longer text in the status bar;
    // "|Select graph to edit" has an empty short part, so both places get the long text.
    const qsizetype barre = hint.indexOf(u'|');
    const QString court = barre < 0 ? hint : hint.left(barre);
    const QString long_ = barre < 0 ? hint : hint.mid(barre + 1);
    controle->setToolTip(court.isEmpty() ? long_ : court);
    controle->setStatusTip(long_);
}

// The hint that FixeHint gave, whole again.
QString Hint(const QWidget* controle)
{
    const QString court = controle->toolTip();
    const QString long_ = controle->statusTip();
    // Equal parts mean that the hint had no short part of its own. One part is enough, since
    // FixeHint puts it in both places again.
    if (court == long_)
        return court;
    return court + u'|' + long_;
}

// The picture of a marker, drawn as the graphs draw it at that size.
QIcon IconeMotif(Tmotif motif, int taille)
{
    QPixmap image(taille, taille);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(Qt::black, 1));
    const int c = taille / 2;
    // Half the size of the marker, a quarter of the icon but at least 2 pixels: for an icon of 16,
    // c is 8 and d is 4, so a cross runs from 4 to 12.
    const int d = std::max(2, taille / 4);
    switch (motif) {
    case mCroix:
        p.drawLine(c - d, c, c + d, c);
        p.drawLine(c, c - d, c, c + d);
        break;
    case mCroixDiag:
        p.drawLine(c - d, c - d, c + d, c + d);
        p.drawLine(c - d, c + d, c + d, c - d);
        break;
    case mCercle:
        p.drawEllipse(QPoint(c, c), d, d);
        break;
    case mCarre:
        p.drawRect(c - d, c - d, 2 * d, 2 * d);
        break;
    case mLosange:
        p.drawPolygon(QPolygon({QPoint(c, c - d), QPoint(c + d, c), QPoint(c, c + d), QPoint(c - d, c)}));
        break;
    case mCerclePlein:
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(c, c), d, d);
        break;
    case mCarrePlein:
        p.setBrush(Qt::black);
        p.drawRect(c - d, c - d, 2 * d, 2 * d);
        break;
    case mIncert:
        p.drawLine(c - d, c, c + d, c);
        p.drawLine(c, c - d - 1, c, c + d + 1);
        // The two short strokes are the end caps of the uncertainty bar.
        p.drawLine(c - 2, c - d - 1, c + 2, c - d - 1);
        p.drawLine(c - 2, c + d + 1, c + 2, c + d + 1);
        break;
    case mEchantillon:
        p.drawLine(c, taille - 2, c, c - d);
        p.setBrush(Qt::black);
        p.drawEllipse(QPoint(c, c - d), 2, 2);
        break;
    case mHisto:
        p.setBrush(Qt::gray);
        // The height is chosen so that the bar stands on the same base line as the stems, at
        // taille - 2: for 16, it starts at 4 and is 10 high.
        p.drawRect(c - d, c - d, 2 * d, taille - 2 - (c - d));
        break;
    case mSpectre:
        p.drawLine(c, taille - 2, c, c - d);
        break;
    case mPixel:
        p.drawPoint(c, c);
        break;
    default:
        p.drawLine(1, c, taille - 2, c);
        p.drawLine(c, 1, c, taille - 2);
        break;
    }
    // Painting must be over before the pixmap is handed to the icon.
    p.end();
    return QIcon(image);
}

QIcon IconeStyle(TPenStyle style, QSize taille)
{
    QPixmap image(taille);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    // Flat caps: the square caps that QPen uses by default would lengthen each dash and narrow the
    // gaps between them.
    peintre.setPen(QPen(Qt::black, 2, plateforme::StylePlume(style), Qt::FlatCap));
    peintre.drawLine(1, taille.height() / 2, taille.width() - 2, taille.height() / 2);
    peintre.end();
    return QIcon(image);
}

// The scale of hues by which an expression of value 0..1 colours the points.
QPixmap ImageTeinte(QSize taille)
{
    QPixmap image(taille);
    QPainter peintre(&image);
    for (int x = 0; x < taille.width(); ++x) {
        // The division by width - 1 makes the last column reach exactly 1: for 120 pixels, x = 0
        // gives 0 and x = 119 gives 1. The lower bound of 1 avoids a division by zero for a single
        // column.
        peintre.setPen(plateforme::VersQColor(CouleurDegrade(static_cast<double>(x) / std::max(1, taille.width() - 1))));
        peintre.drawLine(x, 0, x, taille.height() - 1);
    }
    peintre.end();
    return image;
}

bool Visible(const QWidget* controle, const QWidget* dialogue)
{
    // Tells whether the control would show if the dialog did, so it also answers correctly before
    // the dialog appears. isVisible would be false for everything at that stage.
    return controle->isVisibleTo(dialogue);
}

} // namespace

// The position in the list is taken as the TPenStyle value, so the items must stay in the order of
// that enumeration. Icons are twice as wide as high, to show some dashes: with tailleIcone at 8,
// the minimum of 12 applies and gives 24 by 12.
void IconesStyles(QComboBox& liste)
{
    const int icone = std::max(12, tailleIcone);
    const QSize taille(2 * icone, icone);
    liste.setIconSize(taille);
    for (int style = psSolid; style < liste.count(); ++style)
        liste.setItemIcon(style, IconeStyle(static_cast<TPenStyle>(style), taille));
}

// The dialog is made without a parent and is attached to the asking window at each call, so one
// dialog serves several graph windows in turn. With no parent to delete it, its end is tied to
// aboutToQuit; deleteLater leaves the destruction to the event loop.
TFcoordonneesPhys& FcoordonneesPhysCree(QWidget* fenetre)
{
    if (FcoordonneesPhys == nullptr) {
        FcoordonneesPhys = new TFcoordonneesPhys();
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, FcoordonneesPhys, &QObject::deleteLater);
        // Made the first time a graph asks for it: the dialogs it opens come with it.
        CableDialoguesGraphe(FcoordonneesPhys, nullptr);
    }
    plateforme::RattacheDialogue(*FcoordonneesPhys, fenetre);
    return *FcoordonneesPhys;
}

// The controls get their fixed content in FormCreate before Cable connects them, so that this
// filling runs no handler. The pointer FcoordonneesPhys is set before either, and only if it is
// still null, so a further instance does not displace the first.
TFcoordonneesPhys::TFcoordonneesPhys(QWidget* parent)
    : QDialog(parent), ui(new Ui::TFcoordonneesPhys), Transfert(std::make_unique<TtransfertGraphe>())
{
    ui->setupUi(this);
    if (FcoordonneesPhys == nullptr)
        FcoordonneesPhys = this;
    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setInterval(delaiOngletOption);
    FormCreate();
    Cable();
}

TFcoordonneesPhys::~TFcoordonneesPhys()
{
    // Only the instance registered in the pointer clears it.
    if (FcoordonneesPhys == this)
        FcoordonneesPhys = nullptr;
    delete ui;
}

void TFcoordonneesPhys::FormCreate()
{
    const int icone = std::max(12, tailleIcone);
    ui->PointCombo->setIconSize(QSize(icone, icone));
    // The item position is cast to Tmotif: the list must follow the order of that enumeration.
    for (int m = 0; m < ui->PointCombo->count(); ++m)
        ui->PointCombo->setItemIcon(m, IconeMotif(static_cast<Tmotif>(m), icone));
    IconesStyles(*ui->LigneCombo);
    ui->HueImage->setPixmap(ImageTeinte(QSize(120, 12)));
    // The keys the hints of the page buttons name.
    ui->PagePrecBtn->setShortcut(QKeySequence(Qt::Key_F7));
    ui->PageSuivBtn->setShortcut(QKeySequence(Qt::Key_F8));
    // The tabs are made at each showing.
    while (ui->VariableLB->count() > 0)
        ui->VariableLB->removeTab(0);
    ui->VariableLB->setDrawBase(false);
    ui->VariableLB->setExpanding(false);
    // The selected tab in the button face, the others in the shadow colour.
    ui->VariableLB->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: palette(mid); padding: 3px 10px 3px 2px; margin-right: 2px; }"
                       "QTabBar::tab:selected { background: palette(button); padding-left: 6px; }"));
    FixeHint(ui->ListeX, QStringLiteral("|Click on the arrow to select the coordinates"));
    FixeHint(ui->ListeY, QStringLiteral("|Click on the arrow to select the coordinate"));
    FixeHint(ui->VariableLB, QStringLiteral("|Select graph to edit"));
}

// The choice of signal decides who may set off a handler. activated on the lists comes from the
// user only, so code that sets an index must store the value itself. toggled on the boxes also
// comes from setChecked when the state changes, and several methods rely on this to carry the
// change into Transfert. currentChanged, valueChanged and itemChanged fire for code as well, which
// is why those connections test a flag first.
void TFcoordonneesPhys::Cable()
{
    const auto coche = [this](QAbstractButton* boite, void (TFcoordonneesPhys::*action)()) {
        connect(boite, &QAbstractButton::toggled, this, [this, action] { (this->*action)(); });
    };
    const auto clic = [this](QAbstractButton* bouton, void (TFcoordonneesPhys::*action)()) {
        connect(bouton, &QAbstractButton::clicked, this, [this, action] { (this->*action)(); });
    };
    const auto choix = [this](QComboBox* liste, void (TFcoordonneesPhys::*action)(int)) {
        connect(liste, &QComboBox::activated, this, [this, action](int index) { (this->*action)(index); });
    };

    connect(ui->VariableLB, &QTabBar::currentChanged, this, [this] {
        if (!remplissage_)
            VariableLBClick();
    });
    choix(ui->ListeX, &TFcoordonneesPhys::ListeXChange);
    choix(ui->ListeY, &TFcoordonneesPhys::ListeYChange);
    choix(ui->GraduationX, &TFcoordonneesPhys::GraduationXChange);
    choix(ui->GraduationY, &TFcoordonneesPhys::GraduationYChange);
    choix(ui->MondeCB, &TFcoordonneesPhys::MondeCBChange);
    choix(ui->LigneRG, &TFcoordonneesPhys::LigneRGChange);
    choix(ui->PointCombo, &TFcoordonneesPhys::PointComboChange);
    choix(ui->LigneCombo, &TFcoordonneesPhys::LigneComboChange);
    connect(ui->CouleurCombo, &BoiteCouleur::couleurChoisie, this, &TFcoordonneesPhys::CouleurComboChange);
    connect(ui->IndicateurCombo, &QComboBox::activated, this, [this] { AppliqueIndicateur(); });
    connect(ui->MinidBEdit, &QSpinBox::valueChanged, this, [this](int valeur) {
        if (!remplissage_)
            MinidBEditChange(valeur);
    });

    coche(ui->ZeroXCB, &TFcoordonneesPhys::ZeroXCBClick);
    coche(ui->ZeroYCB, &TFcoordonneesPhys::ZeroYCBClick);
    coche(ui->MemeXCB, &TFcoordonneesPhys::MemeXCBClick);
    coche(ui->MemeEchelleCB, &TFcoordonneesPhys::MemeEchelleCBClick);
    coche(ui->AnalyseurCB, &TFcoordonneesPhys::AnalyseurCBClick);
    // Passes true for each toggle, including one made by code; the activation flag is what keeps
    // the loading of the dialog from refreshing the curve.
    connect(ui->PolaireCB, &QAbstractButton::toggled, this, [this] { PolaireCBClick(true); });
    coche(ui->OrthonormeCB, &TFcoordonneesPhys::OrthonormeCBClick);
    coche(ui->LigneCB, &TFcoordonneesPhys::LigneCBClick);
    coche(ui->PointCB, &TFcoordonneesPhys::PointCBClick);
    coche(ui->IntensiteCB, &TFcoordonneesPhys::IntensiteCBClick);
    coche(ui->CouleursSpectreCB, &TFcoordonneesPhys::CouleursSpectreCBClick);
    coche(ui->CouleurSigneCB, &TFcoordonneesPhys::CouleurSigneCBClick);
    coche(ui->DetailBtn, &TFcoordonneesPhys::DetailBtnClick);
    coche(ui->VitesseCB, &TFcoordonneesPhys::VitesseCBClick);
    coche(ui->AccelerationCB, &TFcoordonneesPhys::AccelerationCBClick);
    coche(ui->IndicateurCB, &TFcoordonneesPhys::AppliqueIndicateur);
    coche(ui->SuperPagesCB, &TFcoordonneesPhys::SuperPagesCBClick);
    coche(ui->axeXinverseCB, &TFcoordonneesPhys::axeXinverseCBClick);
    coche(ui->axeYinverseCB, &TFcoordonneesPhys::axeYinverseCBClick);

    clic(ui->ZoomAutoBtn, &TFcoordonneesPhys::ZoomAutoBtnClick);
    clic(ui->AddBtn, &TFcoordonneesPhys::AddBtnClick);
    clic(ui->DeleteBtn, &TFcoordonneesPhys::DeleteBtnClick);
    clic(ui->FinModeleBtn, &TFcoordonneesPhys::FinModeleBtnClick);
    clic(ui->UniteImposeeBtn, &TFcoordonneesPhys::UniteImposeeBtnClick);
    clic(ui->HelpBtn, &TFcoordonneesPhys::HelpBtnClick);
    clic(ui->OKBtn, &TFcoordonneesPhys::OKBtnClick);
    connect(ui->CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    clic(ui->OptionsBtn, &TFcoordonneesPhys::OptionsBtnClick);
    clic(ui->OptionsVitesseBtn, &TFcoordonneesPhys::OptionsVitesseBtnClick);
    clic(ui->IndicateurBtn, &TFcoordonneesPhys::IndicateurBtnClick);
    clic(ui->PagePrecBtn, &TFcoordonneesPhys::PagePrecBtnClick);
    clic(ui->PageSuivBtn, &TFcoordonneesPhys::PageSuivBtnClick);
    clic(ui->PagesBtn, &TFcoordonneesPhys::PagesBtnClick);

    connect(ui->CouleurPointEdit, &QLineEdit::editingFinished, this, &TFcoordonneesPhys::CouleurPointEditExit);
    connect(ui->OptionsIndicateurLB, &QListWidget::itemChanged, this, [this] {
        if (!remplissage_)
            OptionsIndicateurLBClick();
    });
    connect(ui->PageBioMeca, &QTabWidget::currentChanged, this, [this](int index) {
        // ActiveOnglet sets the flag, so PageBioMecaChange runs only for tab changes made outside
        // it.
        if (!ongletProgramme_)
            PageBioMecaChange(index);
    });
    connect(Timer, &QTimer::timeout, this, &TFcoordonneesPhys::TimerTimer);
}

void TFcoordonneesPhys::showEvent(QShowEvent* evenement)
{
    // Only a show asked for by the program reloads the controls; a show from the window system,
    // after minimising for instance, leaves the current edits in place.
    if (!evenement->spontaneous())
        FormActivate();
    QDialog::showEvent(evenement);
    // Over its window once the options shown have given the dialog its height.
    if (!evenement->spontaneous()) {
        // Pending layout requests are handled now because the placement needs the final size, and
        // adjustSize would otherwise work from an outdated layout.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        adjustSize();
        plateforme::PlaceSurFenetre(*this, parentWidget());
    }
}

// ---- Helpers

void TFcoordonneesPhys::Coche(QAbstractButton* boite, bool coche)
{
    // The toggled handler, if the state changes, has finished when this returns. Unticking
    // OrthonormeCB, for example, also clears OgOrthonorme in Transfert. When the state is already
    // the one asked for, nothing runs.
    boite->setChecked(coche);
}

int TFcoordonneesPhys::MondeCourant() const
{
    // The y world of the current curve, held within mondeY..maxMonde so that it can index the
    // per-world tables Grad, Zero, MinidB and AxeInverse.
    return std::clamp(Transfert->iMonde[CourbeCourante], mondeY, maxMonde);
}

int TFcoordonneesPhys::LignesPageCourante()
{
    // No row when the page number is out of range, page 0 included, or when its slot is empty. The
    // line helpers take this count to decide which kinds of line can be offered.
    if (pageCourante < 1 || pageCourante > NbreMaxPages || !tabPages[static_cast<std::size_t>(pageCourante)])
        return 0;
    return tabPages[static_cast<std::size_t>(pageCourante)]->nmes();
}

void TFcoordonneesPhys::ActiveOnglet(QWidget* onglet)
{
    // setCurrentWidget emits currentChanged before it returns, so the flag needs to cover just
    // this call.
    ongletProgramme_ = true;
    ui->PageBioMeca->setCurrentWidget(onglet);
    ongletProgramme_ = false;
}

void TFcoordonneesPhys::MontreOnglet(QWidget* onglet)
{
    ActiveOnglet(onglet);
    // The tabs sit in the details area, so a tab that must be seen also opens it.
    ui->DetailBtn->setChecked(true);
}

bool TFcoordonneesPhys::ParPage(int genre) const
{
    // The choice counts only while its group box is shown; otherwise the answer is false, whatever
    // item is selected.
    return Visible(ui->pagesGB, this) && ui->ReperePageRG->itemIndex() == genre;
}

void TFcoordonneesPhys::RemplitListe(QComboBox* liste, const QString& nom)
{
    // Positions in ListeVar are positions in the combo boxes, because FormActivate fills both of
    // them from it.
    liste->setCurrentIndex(ListeVar.MyIndexOf(nom));
}

// The line kind shown: one that cannot be had shows as segments; the kinds that cannot be had
// are greyed.
void TFcoordonneesPhys::AfficheLigne(Tligne ligne)
{
    const int lignes = LignesPageCourante();
    for (int k = LiDroite; k <= LiSinc; ++k) {
        const bool grise = LigneInterdite(static_cast<Tligne>(k), modelePermis, lignes);
        ui->LigneRG->setItemData(k, grise ? QColor(0x80, 0x80, 0x80) : QColor(Qt::black), Qt::ForegroundRole);
    }
    // Only the display changes: the kind kept in Transfert is not replaced by the one shown.
    const Tligne montree = LigneAccessible(ligne, modelePermis, lignes);
    ui->LigneRG->setCurrentIndex(montree);
    ui->OrdreLissageSE->setMaximum(7);
    // Depends on the visibility of LigneRG, so a caller that changes it must do so before calling,
    // or set the order box again afterwards as AfficheOptionsCourbe does.
    ui->OrdreLissageSE->setVisible(Visible(ui->LigneRG, this) && montree == LiSpline);
}

void TFcoordonneesPhys::AfficheMinidB()
{
    const bool polaire = ui->PolaireCB->isChecked();
    const int w = MondeCourant();
    ui->MinidBEdit->setVisible(Transfert->Grad[static_cast<std::size_t>(w)] == gdB || polaire);
    // One spin box serves two values: the radius origin in polar mode, the minimum of the current
    // world otherwise. The flag stops setValue from writing the rounded number back: a stored
    // -42.6 is shown as -43 but stays -42.6 until the user edits it.
    remplissage_ = true;
    if (polaire) {
        ui->MinidBEdit->setValue(static_cast<int>(std::nearbyint(std::clamp(Transfert->ZeroPolaire, -1e6, 1e6))));
        FixeHint(ui->MinidBEdit, QStringLiteral("Zero|Value at zero radius"));
    } else {
        const double mini = Transfert->MinidB[static_cast<std::size_t>(w)];
        // The bound of a million keeps the conversion to int in range, and an infinite or
        // undefined minimum shows as 0.
        ui->MinidBEdit->setValue(std::isfinite(mini) ? static_cast<int>(std::nearbyint(std::clamp(mini, -1e6, 1e6))) : 0);
        FixeHint(ui->MinidBEdit, QStringLiteral("Minimum|Values below this minimum are left out"));
    }
    remplissage_ = false;
}

void TFcoordonneesPhys::AfficheTeinte()
{
    const bool signe = ui->CouleurSigneCB->isChecked();
    ui->HueImage->setVisible(!signe);
    ui->SigneLabel->setVisible(signe);
    ui->TeinteLabel->setText(signe ? QStringLiteral("Expression (from -1 to 1) giving the hue of the point")
                                   : QStringLiteral("Expression (from 0 to 1) giving the hue of the point"));
}

void TFcoordonneesPhys::RemplitIndicateurs(bool selection)
{
    const TlisteIndicateurs* liste = indicateurDlg != nullptr ? &indicateurDlg->indicateurs : nullptr;
    const bool aucun = liste == nullptr || liste->empty();
    // Without an indicator the chemistry tab is disabled. AfficheCourbe reads that state and then
    // unticks the boxes that depend on it.
    ui->PageBioMeca->setTabEnabled(ui->PageBioMeca->indexOf(ui->ChimieTS), !aucun);
    if (aucun)
        return;
    ui->IndicateurCombo->clear();
    int choisi = -1;
    for (const auto& indicateur : *liste) {
        if (indicateur.get() == Transfert->indicateur)
            choisi = ui->IndicateurCombo->count();
        // The item carries the address of the indicator, which stays owned by the list of
        // indicateurDlg; OKBtnClick casts it back to a Tindicateur.
        ui->IndicateurCombo->addItem(indicateur->nom + QStringLiteral(" (") + QString::number(indicateur->pKa, 'g', 15) +
                                         u')',
                                     QVariant::fromValue(static_cast<void*>(indicateur.get())));
    }
    // With selection, the carrier's indicator is chosen, or the first one when it is not in the
    // list; without it, no item is selected.
    ui->IndicateurCombo->setCurrentIndex(selection ? std::max(choisi, 0) : -1);
    remplissage_ = true;
    for (int k = 0; k < 3; ++k)
        ui->OptionsIndicateurLB->item(k)->setCheckState((optionsIndicateur >> k) & 1U ? Qt::Checked : Qt::Unchecked);
    remplissage_ = false;
}

// ---- Activation

void TFcoordonneesPhys::FormActivate()
{
    TtransfertGraphe& t = *Transfert;
    RemplitIndicateurs(true);

    for (QWidget* onglet : {ui->MecaniqueTS, ui->OptiqueTS})
        ui->PageBioMeca->setTabEnabled(ui->PageBioMeca->indexOf(onglet), true);
    // While this is true AfficheCourbe returns at once, so the handlers fired by the boxes below
    // cannot refresh a curve that is only partly loaded.
    activation = true;
    pageActive = std::max(pageCourante, 1);

    ui->ReperePageRG->setItemIndex(reperePage);
    ui->widthEcranSE->setValue(penWidthEcran);
    ui->dimPointSE->setValue(dimPointBase);
    ui->SpinEditHauteur->setValue(tailleFonteGraphe);
    ui->NbreSE->setValue(nbreTexteMax);
    ui->PasPointSE->setValue(t.PasPoint);

    ListeVar = ListeCoordonnees(ListeConst);
    for (QComboBox* liste : {ui->ListeX, ui->ListeY}) {
        liste->clear();
        liste->addItems(ListeVar);
    }

    // Adding the first tab or removing the current one emits currentChanged; without the flag
    // VariableLBClick would run in the middle of the rebuilding.
    remplissage_ = true;
    while (ui->VariableLB->count() > 0)
        ui->VariableLB->removeTab(0);
    const TongletsCoordonnees onglets = PrepareOnglets(t, ListeVar);
    for (int k = 0; k < onglets.nombre; ++k)
        ui->VariableLB->addTab(QString());
    remplissage_ = false;

    ui->GrilleCB->setChecked(t.optionGr.contient(OgQuadrillage));
    ui->MemeZeroCB->setChecked(t.optionGr.contient(OgMemeZero));
    ui->MemeEchelleCB->setChecked(t.optionGr.contient(OgMemeEchelle));
    ui->AnalyseurCB->setChecked(t.optionGr.contient(OgAnalyseurLogique));
    // Ticking this box runs PolaireCBClick, which also sets OgOrthonorme in the carrier. The next
    // line therefore reads it as set for a polar graph.
    ui->PolaireCB->setChecked(t.optionGr.contient(OgPolaire));
    ui->OrthonormeCB->setChecked(t.optionGr.contient(OgOrthonorme));
    ui->GraduationZeroCB->setChecked(t.optionGr.contient(OgZeroGradue));
    ui->OrdreLissageSE->setValue(ordreBSpline);
    // The inverse of the formula in OKBtnClick: an exponent of about 1.65 has a logarithm of 0.5
    // and gives position 4. An exponent that is zero, negative or not finite counts as 1, the
    // middle position 0, since its logarithm would be of no use.
    const double gamma = gammaGris > 0 && std::isfinite(gammaGris) ? gammaGris : 1;
    ui->NiveauGrisTB->setValue(static_cast<int>(
        std::nearbyint(std::clamp(std::log(gamma) * maxNiveauGris, -1.0 * maxNiveauGris, 1.0 * maxNiveauGris))));
    // Called by hand because a box whose state did not change emits nothing, while the controls
    // still have to be shown or hidden. The same holds for MemeXCBClick below.
    PolaireCBClick(false);
    ui->MemeXCB->setChecked(onglets.memeX);
    MemeXCBClick();

    // Superposing pages and settings per page need at least two pages, and are not offered for the
    // graph of parameters.
    const bool pages = NbrePages >= 2 && !ListeConst;
    ui->SuperPagesCB->setVisible(pages);
    ui->ConfigPageCB->setVisible(pages);
    ui->SuperPagesCB->setChecked(pages && t.SuperposePage);
    ui->ConfigPageCB->setChecked(pages && configParPage);
    ui->FilDeFerCB->setChecked(t.FilDeFer);

    CourbeCourante = 1;
    remplissage_ = true;
    ui->VariableLB->setCurrentIndex(0);
    remplissage_ = false;

    if (avecOptionsXY) {
        ui->DetailBtn->setVisible(true);
        ui->DetailBtn->setChecked(true);
    }
    ui->EchelleManuelleLabel->setVisible(t.UseDefaut);
    ui->ZoomAutoBtn->setVisible(t.UseDefaut);
    ui->pagesGB->setVisible(ui->SuperPagesCB->isChecked());

    // The option tab of the last use comes back once the activation is over.
    PageOption = ui->PageBioMeca->currentWidget();
    // The tab activated here differs from PageOption when that is one of these two, and in the
    // other cases as well, so that going back to it in TimerTimer is a real change of tab.
    ActiveOnglet(PageOption == ui->TexteTS ? ui->ChimieTS : ui->TexteTS);

    // Must come before AfficheCourbe, which does nothing while the flag is set.
    activation = false;
    AfficheCourbe();
    MajOnglets();
    Timer->start();
}

void TFcoordonneesPhys::TimerTimer()
{
    if (PageOption != nullptr)
        ActiveOnglet(PageOption);
    // The timer repeats by default; stopping it here makes it fire once per activation.
    Timer->stop();
}

// ---- The current curve

void TFcoordonneesPhys::AfficheCourbe()
{
    if (activation || ui->VariableLB->count() == 0)
        return;
    TtransfertGraphe& t = *Transfert;
    const int n = CourbeCourante;
    const auto w = static_cast<std::size_t>(MondeCourant());

    // Comes first because it replaces unknown names in the carrier and settles the traces; the
    // lines below read the result.
    AfficheOptionsCourbe();

    const bool analyseur = ui->AnalyseurCB->isChecked();
    if (analyseur) {
        Coche(ui->MemeXCB, true);
        // Unticking the polar box runs PolaireCBClick, which calls this method again. The nested
        // call finds the box already unticked, so the recursion ends there.
        Coche(ui->PolaireCB, false);
    }
    for (QWidget* controle : {static_cast<QWidget*>(ui->LabelAxeY), static_cast<QWidget*>(ui->MemeZeroCB),
                              static_cast<QWidget*>(ui->MemeXCB), static_cast<QWidget*>(ui->PolaireCB)})
        controle->setVisible(!analyseur);
    ui->MemeEchelleCB->setVisible(analyseur);

    const bool polaire = ui->PolaireCB->isChecked();
    ui->GraduationX->setCurrentIndex(t.Grad[mondeX]);
    Coche(ui->axeXinverseCB, t.AxeInverse[mondeX]);
    Coche(ui->ZeroXCB, t.Zero[mondeX]);
    const bool zeroX = !polaire && t.Grad[mondeX] != gLog;
    ui->ZeroXCB->setVisible(zeroX);
    ui->LabelZeroX->setVisible(zeroX);

    ui->OrthonormeCB->setEnabled(true);
    // Axes with equal units need a linear scale on both sides. A curve without a y quantity is
    // judged on its abscissa alone. Unticking the box clears the option in the carrier too.
    if (t.Grad[mondeX] != gLin || (!t.nomY[n].isEmpty() && t.Grad[w] != gLin)) {
        ui->OrthonormeCB->setEnabled(false);
        Coche(ui->OrthonormeCB, false);
    }

    const bool ordonnee = !t.nomY[n].isEmpty();
    Coche(ui->axeYinverseCB, t.AxeInverse[w]);
    // The list offers three y worlds, item 0 being mondeY: world 2 shows as item 1. A world beyond
    // the third shows as the last item without being changed in the carrier.
    ui->MondeCB->setCurrentIndex(std::clamp(t.iMonde[n], mondeY, mondeY + 2) - 1);
    ui->MondeCB->setVisible(ordonnee && !analyseur && !polaire);
    Coche(ui->ZeroYCB, t.Zero[w]);
    const bool zeroY = ordonnee && t.Grad[w] != gLog;
    ui->ZeroYCB->setVisible(zeroY);
    ui->labelZeroY->setVisible(zeroY && !polaire);
    ui->GraduationY->setCurrentIndex(t.Grad[w]);
    ui->GraduationY->setVisible(ordonnee && !polaire);
    AfficheMinidB();

    RemplitListe(ui->ListeX, t.nomX[n]);
    RemplitListe(ui->ListeY, t.nomY[n]);
    // The number of tabs is the number of curves: it stays between 1 and maxOrdonnee, and the
    // buttons disappear at those limits.
    ui->AddBtn->setVisible(ui->VariableLB->count() < maxOrdonnee);
    ui->DeleteBtn->setVisible(ui->VariableLB->count() > 1);

    // Appearance.
    const bool chimie = ui->PageBioMeca->isTabEnabled(ui->PageBioMeca->indexOf(ui->ChimieTS));
    // isHidden is true only for a box hidden explicitly, so one that is merely on a tab not in
    // front still counts.
    Coche(ui->IndicateurCB, !ui->IndicateurCB->isHidden() && t.Trace[n].contient(trIndicateur) && chimie);
    Coche(ui->CouleursSpectreCB, !ui->CouleursSpectreCB->isHidden() && t.Trace[n].contient(trCouleursSpectre) && chimie);
    if (ui->IndicateurCB->isChecked() || ui->CouleursSpectreCB->isChecked())
        MontreOnglet(ui->ChimieTS);
    ui->IndicateurCombo->setVisible(ui->IndicateurCB->isChecked());
    ui->OptionsIndicateurLB->setVisible(ui->IndicateurCB->isChecked());
    ui->FilDeFerCB->setVisible(!ui->MemeXCB->isChecked());

    ui->LigneRG->setVisible(ui->LigneCB->isChecked());
    AfficheLigne(t.Ligne[n]);

    ui->FinModeleBtn->setVisible(modeleEnCours);
    // During a fit the curve must show both its points and the model line, so the boxes are forced
    // on and then disabled below. FinModeleBtnClick enables them again.
    if (modeleEnCours) {
        Coche(ui->LigneCB, true);
        Coche(ui->PointCB, true);
        ui->LigneRG->setCurrentIndex(LiModele);
        FixeHint(ui->LigneCB, QString::fromUtf8(hintLigneModele));
    } else {
        FixeHint(ui->LigneCB, QString());
    }
    for (QWidget* controle : {static_cast<QWidget*>(ui->LigneCB), static_cast<QWidget*>(ui->LigneRG),
                              static_cast<QWidget*>(ui->PointCB)})
        controle->setEnabled(!modeleEnCours);

    ui->CouleurPointEdit->setText(t.couleurPoint[n]);
    Coche(ui->CouleurSigneCB, t.codeCouleur[n] == tSigne);
    AfficheTeinte();

    // A style beyond the items of the list shows as the last item; the stored value is kept. The
    // marker list below does the same.
    ui->LigneCombo->setCurrentIndex(std::min<int>(t.Style[n], ui->LigneCombo->count() - 1));
    ui->CouleurCombo->setCouleur(t.Couleur[n]);

    FixeHint(ui->PointCombo, QString::fromUtf8(avecEllipse ? hintEllipse : hintMotif));
    MotifSelonIncertitude(t, n, GrandeurCoordonnee(t.nomY[n]));
    ui->PointCombo->setCurrentIndex(std::min<int>(t.Motif[n], ui->PointCombo->count() - 1));
    ui->VariableLB->update();
    MajOnglets();

    ui->AbscisseGB->setTitle(polaire ? QStringLiteral("Angle") : QStringLiteral("Abscissa"));
    ui->OrdonneeGB->setTitle(polaire ? QStringLiteral("Radius") : QStringLiteral("y-coordinate"));
}

void TFcoordonneesPhys::AfficheOptionsCourbe()
{
    TtransfertGraphe& t = *Transfert;
    const int n = CourbeCourante;
    // A name that matches no quantity is replaced in the carrier itself, by entry 1 of the list
    // for the abscissa and entry 2 for the ordinate.
    if (IndexNom(t.nomX[n]) == grandeurInconnue)
        t.nomX[n] = NomEntreeListe(ListeVar, 1);
    if (IndexNom(t.nomY[n]) == grandeurInconnue)
        t.nomY[n] = NomEntreeListe(ListeVar, 2);
    const Tgrandeur* X = GrandeurCoordonnee(t.nomX[n]);
    const Tgrandeur* Y = GrandeurCoordonnee(t.nomY[n]);

    ui->OptionsGB->setTitle(QStringLiteral("Display options of ") + t.nomY[n] + u'(' + t.nomX[n] + u')');

    AfficheLigne(t.Ligne[n]);
    Coche(ui->LigneCB, t.Trace[n].contient(trLigne));
    ui->LigneRG->setVisible(ui->LigneCB->isChecked());
    ui->OrdreLissageSE->setVisible(ui->LigneCB->isChecked() && ui->LigneRG->currentIndex() == LiSpline);
    Coche(ui->PointCB, t.Trace[n].contient(trPoint));

    // The starting choice of tab. Each test below that succeeds brings its own tab to the front,
    // so the last one wins: optics, then text, then astronomy, then mechanics again for the
    // vectors.
    ActiveOnglet(ui->MecaniqueTS);
    Coche(ui->IntensiteCB, t.Trace[n].contient(trIntensite));
    if (ui->IntensiteCB->isChecked())
        MontreOnglet(ui->OptiqueTS);
    if (Y != nullptr && Y->fonct != nullptr && Y->fonct->genreC == g_texte)
        MontreOnglet(ui->TexteTS);
    if (t.AxeInverse[mondeX] || t.AxeInverse[mondeY])
        MontreOnglet(ui->AstroTS);

    const bool permis = VecteursPermis(X, Y, ListeConst);
    ui->VitesseCB->setEnabled(permis);
    // The hint of LabelVitesse holds the reason why vectors cannot be drawn; it is reused for both
    // boxes.
    const QString hintIncorrect = Hint(ui->LabelVitesse);
    FixeHint(ui->VitesseCB, permis     ? QString()
                            : ListeConst ? QStringLiteral("Not shown in the parameter graph")
                                         : hintIncorrect);
    // The leading :: reaches the free function; inside the class the plain name is the member that
    // stores its result.
    VitesseCalculee = permis && ::VitesseCalculee(t.nomX[n], t.nomY[n]);
    Coche(ui->VitesseCB, t.Trace[n].contient(trVitesse) && permis && VitesseCalculee);
    // A vector trace that cannot be drawn or calculated is removed from the carrier, not just from
    // the display, so it does not reach the graph on OK. Acceleration follows the same rule.
    if (!ui->VitesseCB->isChecked())
        t.Trace[n].fixe(trVitesse, false);

    ui->AccelerationCB->setEnabled(permis);
    FixeHint(ui->AccelerationCB, permis ? QString() : hintIncorrect);
    AccelerationCalculee = permis && ::AccelerationCalculee(t.nomX[n], t.nomY[n]);
    Coche(ui->AccelerationCB, t.Trace[n].contient(trAcceleration) && permis && AccelerationCalculee);
    if (!ui->AccelerationCB->isChecked())
        t.Trace[n].fixe(trAcceleration, false);
    if (ui->VitesseCB->isChecked() || ui->AccelerationCB->isChecked())
        MontreOnglet(ui->MecaniqueTS);

    // TraceDefautCourbe works on the carrier and may replace the kind of line, so the list is
    // refreshed if it did, and the point and line boxes are set a second time from the result.
    const Tligne avant = t.Ligne[n];
    TraceDefautCourbe(t, n, LignesPageCourante());
    if (t.Ligne[n] != avant)
        AfficheLigne(t.Ligne[n]);
    Coche(ui->PointCB, t.Trace[n].contient(trPoint));
    Coche(ui->LigneCB, t.Trace[n].contient(trLigne));

    // Equal scales make sense only between quantities of the same unit. OKBtnClick uses this
    // visibility: a hidden box clears the option.
    ui->OrthonormeCB->setVisible(X != nullptr && Y != nullptr && X->nomUnite() == Y->nomUnite());
    MajDisposition();
}

void TFcoordonneesPhys::MajOnglets()
{
    const TtransfertGraphe& t = *Transfert;
    // Tab k belongs to curve k + 1. An ordinate U and an abscissa t give "U=f(t)".
    for (int k = 0; k < ui->VariableLB->count(); ++k)
        ui->VariableLB->setTabText(k, t.nomY[k + 1] + QStringLiteral("=f(") + t.nomX[k + 1] + u')');
}

void TFcoordonneesPhys::MajDisposition()
{
    const bool detail = ui->DetailBtn->isChecked();
    ui->PageBioMeca->setVisible(detail);
    ui->pagesGB->setVisible(ui->SuperPagesCB->isChecked());
    ui->DetailBtn->setText(detail ? QStringLiteral("Fewer options") : QStringLiteral("More options"));
    const bool pas = detail && ui->PointCB->isChecked();
    ui->PasPointSE->setVisible(pas);
    ui->Label5->setVisible(pas);
    ui->LigneCombo->setVisible(detail);
    ui->OptionsVitesseBtn->setVisible(ui->VitesseCB->isEnabled());
    ui->LabelVitesse->setVisible(!ui->VitesseCB->isEnabled());
    ui->ContrastePanel->setVisible(ui->IntensiteCB->isChecked());
    // The dialog takes the height of what it shows.
    if (layout() != nullptr)
        layout()->activate();
    adjustSize();
}

void TFcoordonneesPhys::VariableLBClick()
{
    // With no tab selected the index is -1, which still gives curve 1.
    CourbeCourante = std::clamp(ui->VariableLB->currentIndex() + 1, 1, maxOrdonnee);
    AfficheCourbe();
}

// ---- Quantities and axes

void TFcoordonneesPhys::ListeXChange(int index)
{
    // The entry finally retained may differ from the one clicked, so it is put back in the box.
    // This cannot loop, since setCurrentIndex does not emit activated.
    index = ChoixEntreeListe(ListeVar, index);
    ui->ListeX->setCurrentIndex(index);
    ChoisitAbscisse(*Transfert, CourbeCourante, NomEntreeListe(ListeVar, index), ui->VariableLB->count(),
                    ui->MemeXCB->isChecked());
    AfficheOptionsCourbe();
    MajOnglets();
}

void TFcoordonneesPhys::ListeYChange(int index)
{
    index = ChoixEntreeListe(ListeVar, index);
    ui->ListeY->setCurrentIndex(index);
    TtransfertGraphe& t = *Transfert;
    // The box is refreshed when the call reports true, so that it shows the world the curve now
    // has in the carrier.
    if (ChoisitOrdonnee(t, CourbeCourante, NomEntreeListe(ListeVar, index), ui->VariableLB->count()))
        ui->MondeCB->setCurrentIndex(std::clamp(t.iMonde[CourbeCourante], mondeY, mondeY + 2) - 1);
    AfficheOptionsCourbe();
    MajOnglets();
}

void TFcoordonneesPhys::GraduationXChange(int index)
{
    TtransfertGraphe& t = *Transfert;
    // The item position is the Tgraduation value. The abscissa stops at gInv, while the ordinate
    // goes on to gBits; no selection (-1) counts as item 0.
    t.Grad[mondeX] = static_cast<Tgraduation>(std::clamp(index, 0, static_cast<int>(gInv)));
    const bool lineaire = t.Grad[mondeX] == gLin;
    const bool zero = lineaire && !ui->PolaireCB->isChecked();
    ui->ZeroXCB->setVisible(zero);
    ui->LabelZeroX->setVisible(zero);
    // Orthonormal axes need linear scales on both.
    const bool orthonorme = lineaire && t.Grad[static_cast<std::size_t>(MondeCourant())] == gLin;
    ui->OrthonormeCB->setEnabled(orthonorme);
    if (!orthonorme)
        Coche(ui->OrthonormeCB, false);
    // Manual limits were chosen for the former scale, so a change of scale returns to automatic
    // limits.
    ZoomAutoBtnClick();
    t.UseDefautX = false;
}

void TFcoordonneesPhys::GraduationYChange(int index)
{
    TtransfertGraphe& t = *Transfert;
    const auto w = static_cast<std::size_t>(MondeCourant());
    // The scale belongs to the world, not to the curve: it changes for the other curves on the
    // same world too.
    t.Grad[w] = static_cast<Tgraduation>(std::clamp(index, 0, static_cast<int>(gBits)));
    const bool lineaire = t.Grad[w] == gLin;
    const bool zero = lineaire && !ui->PolaireCB->isChecked();
    ui->ZeroYCB->setVisible(zero);
    ui->labelZeroY->setVisible(zero);
    const bool orthonorme = lineaire && t.Grad[mondeX] == gLin;
    ui->OrthonormeCB->setEnabled(orthonorme);
    if (!orthonorme)
        Coche(ui->OrthonormeCB, false);
    AfficheMinidB();
    ZoomAutoBtnClick();
}

void TFcoordonneesPhys::MondeCBChange(int index)
{
    TtransfertGraphe& t = *Transfert;
    t.iMonde[CourbeCourante] = std::clamp(index + 1, mondeY, mondeY + 2);
    // The world just chosen takes over the scale on display, replacing its own, so what the user
    // sees stays true. Item 1 means world 2, and that world's Grad is overwritten.
    t.Grad[static_cast<std::size_t>(MondeCourant())] =
        static_cast<Tgraduation>(std::clamp(ui->GraduationY->currentIndex(), 0, static_cast<int>(gBits)));
}

void TFcoordonneesPhys::ZeroXCBClick()
{
    Transfert->Zero[mondeX] = ui->ZeroXCB->isChecked();
}

void TFcoordonneesPhys::ZeroYCBClick()
{
    Transfert->Zero[static_cast<std::size_t>(MondeCourant())] = ui->ZeroYCB->isChecked();
}

void TFcoordonneesPhys::axeXinverseCBClick()
{
    Transfert->AxeInverse[mondeX] = ui->axeXinverseCB->isChecked();
    // Refreshed because an inverted axis brings the astronomy tab to the front.
    AfficheOptionsCourbe();
}

void TFcoordonneesPhys::axeYinverseCBClick()
{
    Transfert->AxeInverse[static_cast<std::size_t>(MondeCourant())] = ui->axeYinverseCB->isChecked();
    AfficheOptionsCourbe();
}

void TFcoordonneesPhys::MinidBEditChange(int valeur)
{
    // The same split as in AfficheMinidB: the box edits whichever value it is showing.
    if (ui->PolaireCB->isChecked())
        Transfert->ZeroPolaire = valeur;
    else
        Transfert->MinidB[static_cast<std::size_t>(MondeCourant())] = valeur;
}

void TFcoordonneesPhys::MemeXCBClick()
{
    const bool meme = ui->MemeXCB->isChecked();
    if (meme) {
        // Ticking brings the abscissas of the curves together in the carrier, hence the new tab
        // titles. Wire frame is offered only when they may differ.
        AligneAbscisses(*Transfert);
        MajOnglets();
    }
    ui->FilDeFerCB->setVisible(!meme);
}

void TFcoordonneesPhys::MemeEchelleCBClick()
{
    Transfert->optionGr.fixe(OgMemeEchelle, ui->MemeEchelleCB->isChecked());
}

void TFcoordonneesPhys::AnalyseurCBClick()
{
    // The option itself reaches the carrier in OKBtnClick; here the box only changes which
    // controls are shown, and AfficheCourbe reads it directly.
    AfficheCourbe();
}

void TFcoordonneesPhys::PolaireCBClick(bool parClic)
{
    const bool polaire = ui->PolaireCB->isChecked();
    Transfert->optionGr.fixe(OgPolaire, polaire);
    if (polaire) {
        // Polar mode implies equal scales and excludes the logic analyser. Each of these boxes
        // runs its own handler, so the carrier receives OgOrthonorme at once.
        Coche(ui->OrthonormeCB, true);
        Coche(ui->AnalyseurCB, false);
    }
    for (QWidget* controle : {static_cast<QWidget*>(ui->MemeZeroCB), static_cast<QWidget*>(ui->LabelAxeY),
                              static_cast<QWidget*>(ui->LabelGradX), static_cast<QWidget*>(ui->LabelGradY),
                              static_cast<QWidget*>(ui->LabelZeroX), static_cast<QWidget*>(ui->labelZeroY),
                              static_cast<QWidget*>(ui->GraduationX), static_cast<QWidget*>(ui->AnalyseurCB)})
        controle->setVisible(!polaire);
    // FormActivate passes false and refreshes the curve itself once everything is loaded.
    if (parClic && !activation)
        AfficheCourbe();
}

void TFcoordonneesPhys::OrthonormeCBClick()
{
    Transfert->optionGr.fixe(OgOrthonorme, ui->OrthonormeCB->isChecked());
}

void TFcoordonneesPhys::ZoomAutoBtnClick()
{
    ui->EchelleManuelleLabel->setVisible(false);
    ui->ZoomAutoBtn->setVisible(false);
    TtransfertGraphe& t = *Transfert;
    // Clears the stored limits and the zoom together and gives the tick spacing back to the
    // automatic choice. Nothing is drawn here; the graph sees it when the carrier is applied.
    t.UseDefaut = false;
    t.UseDefautX = false;
    t.AutoTick = true;
    t.useZoom = false;
}

void TFcoordonneesPhys::AddBtnClick()
{
    const int nombre = ui->VariableLB->count();
    if (nombre >= maxOrdonnee)
        return;
    const int n = nombre + 1;
    CourbeCourante = n;
    ui->PointCombo->setCurrentIndex(motifOrdonnee[static_cast<std::size_t>(n)]);
    ui->CouleurCombo->setCouleur(couleurOrdonnee[static_cast<std::size_t>(n)]);
    // nombre is still the count before the addition: with 2 curves, the new one is curve 3 and its
    // tab has index 2. The carrier is filled before the tab appears.
    AjouteCourbe(*Transfert, ListeVar, nombre, ui->MemeXCB->isChecked(), ListeConst);
    remplissage_ = true;
    ui->VariableLB->addTab(QString());
    ui->VariableLB->setCurrentIndex(n - 1);
    remplissage_ = false;
    AfficheCourbe();
}

void TFcoordonneesPhys::DeleteBtnClick()
{
    const int nombre = ui->VariableLB->count();
    if (nombre <= 1)
        return;
    // The carrier is changed first, while CourbeCourante still designates the curve to remove and
    // nombre still counts it.
    SupprimeCourbe(*Transfert, CourbeCourante, nombre);
    remplissage_ = true;
    // Removing the current tab selects another, which would run VariableLBClick; the flag leaves
    // the choice of curve 1 to the lines below.
    ui->VariableLB->removeTab(CourbeCourante - 1);
    ui->VariableLB->setCurrentIndex(0);
    remplissage_ = false;
    CourbeCourante = 1;
    AfficheCourbe();
}

void TFcoordonneesPhys::FinModeleBtnClick()
{
    ui->FinModeleBtn->setVisible(false);
    // Takes effect immediately: cancelling the dialog afterwards does not resume the fit.
    modeleEnCours = false;
    modelePermis = false;
    for (QWidget* controle : {static_cast<QWidget*>(ui->LigneCB), static_cast<QWidget*>(ui->LigneRG),
                              static_cast<QWidget*>(ui->PointCB)})
        controle->setEnabled(true);
}

void TFcoordonneesPhys::UniteImposeeBtnClick()
{
    // Does nothing when no handler has been installed. The quantities are looked up from the names
    // shown in the two lists.
    if (crochets.uniteImposee)
        crochets.uniteImposee(this, GrandeurCoordonnee(ui->ListeX->currentText()),
                              GrandeurCoordonnee(ui->ListeY->currentText()));
}

void TFcoordonneesPhys::HelpBtnClick()
{
    AfficheAide(aideCoordonnees);
}

// ---- Confirmation

void TFcoordonneesPhys::OKBtnClick()
{
    TtransfertGraphe& t = *Transfert;
    // Called directly so that the colour expression is dealt with before the rest, even if the
    // field has not yet reported the end of its editing.
    CouleurPointEditExit();
    // Hidden in polar and analyser mode; the carrier's option is then left as it was instead of
    // being taken from a box the user cannot see.
    if (Visible(ui->MemeZeroCB, this))
        t.optionGr.fixe(OgMemeZero, ui->MemeZeroCB->isChecked());
    t.optionGr.fixe(OgQuadrillage, ui->GrilleCB->isChecked());
    ordreBSpline = ui->OrdreLissageSE->value();
    penWidthEcran = ui->widthEcranSE->value();
    tailleFonteGraphe = ui->SpinEditHauteur->value();
    nbreTexteMax = ui->NbreSE->value();
    dimPointBase = ui->dimPointSE->value();
    if (!Visible(ui->OrthonormeCB, this))
        t.optionGr.fixe(OgOrthonorme, false);
    // A hidden step means that the points or the details are off; it goes back to 1, so no earlier
    // step stays in force unseen.
    t.PasPoint = Visible(ui->PasPointSE, this) ? ui->PasPointSE->value() : 1;
    // Position 0 gives 1, position 4 about 1.65, and the ends -8 and 8 give about 0.37 and 2.72.
    gammaGris = std::exp(static_cast<double>(ui->NiveauGrisTB->value()) / maxNiveauGris);
    avecOptionsXY = Visible(ui->DetailBtn, this) && ui->DetailBtn->isChecked();
    // With no button selected the index is -1, which must not be stored in an unsigned byte; the
    // former choice stays.
    if (ui->ReperePageRG->itemIndex() >= 0)
        reperePage = static_cast<std::uint8_t>(ui->ReperePageRG->itemIndex());
    t.SuperposePage = ui->SuperPagesCB->isChecked();
    // The tick may remain on a box hidden by a common abscissa, so that case is excluded here
    // again.
    t.FilDeFer = ui->FilDeFerCB->isChecked() && !ui->MemeXCB->isChecked();
    t.optionGr.fixe(OgZeroGradue, ui->GraduationZeroCB->isChecked());
    t.optionGr.fixe(OgAnalyseurLogique, ui->AnalyseurCB->isChecked());
    ValideOnglets(t, ui->VariableLB->count());
    if (ui->IndicateurCB->isChecked() && ui->IndicateurCombo->currentIndex() >= 0) {
        auto* indicateur = static_cast<Tindicateur*>(ui->IndicateurCombo->currentData().value<void*>());
        t.indicateur = indicateur;
        // The indicator is recorded in the current page as well as in the carrier, if that page
        // exists.
        if (pageCourante >= 1 && pageCourante <= NbreMaxPages && tabPages[static_cast<std::size_t>(pageCourante)])
            tabPages[static_cast<std::size_t>(pageCourante)]->indicateurP = indicateur;
    }
    // At least one way of showing the indicator remains: with all three items unticked, the hue
    // scale is chosen.
    if (optionsIndicateur == 0)
        optionsIndicateur = oiEchelleTeinte;
    configParPage = ui->ConfigPageCB->isChecked();
    // Last, because done ends a modal exec and the caller then takes the carrier as it stands.
    done(QDialog::Accepted);
}
