// The modelling panel of the variables graph window: its tool bar and buttons, the share of its
// height between the model text and the parameters, the events of the model text and of the
// results text, its opening and folding, and the angle unit it shows.
#include "graphwin/graphvar.h"

#include "ui_graphvar.h"

#include "graph/graphetav.h"
#include "graphwin/gripsplitter.h"
#include "model/compile_document.h"
#include "model/compile_expression.h"
#include "platform/controles.h"
#include "reglages/options_reglages.h"
#include "reglages/tavmain_etat.h"
#include "shell/mosaique.h"
#include "shell/valeurs.h"
#include "util/tavutil_messages.h"
#include "util/tavutil_nombres.h"

#include <QAction>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStatusTipEvent>
#include <QTextBlock>
#include <QMdiSubWindow>
#include <QToolButton>

namespace {

// Height of a parameter panel at the form's design resolution of 192 pixels per inch.
constexpr int hauteurPanelParamConception = 54;
constexpr int resolutionConception = 192;
// The least room left to the parameter list before the text and the list share the panel.
constexpr int placeMiniParametres = 76;

// The fit option that also fits the initial value of first-order differential models, as the
// model compiler asks the window for it.
class TorigineEquaDiff : public TinterfaceGrapheVariab {
public:
    bool AjusteOrigine() const override { return avecOrigineEquaDiff; }
};
TorigineEquaDiff origineEquaDiff;

QIcon IconeAngle(bool enDegre)
{
    QPixmap image(24, 24);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    QFont police = peintre.font();
    police.setBold(true);
    police.setPixelSize(enDegre ? 16 : 11);
    peintre.setFont(police);
    peintre.setPen(Qt::darkBlue);
    peintre.drawText(image.rect(), Qt::AlignCenter, enDegre ? QStringLiteral("°") : QStringLiteral("rad"));
    return QIcon(image);
}

} // namespace

void TFgrapheVariab::CreePanelModele()
{
    FixeInterfaceGrapheVariab(&origineEquaDiff);
    const int P = logicalDpiY();
    for (QWidget* panneau : panelParam)
        if (panneau != nullptr)
            panneau->setFixedHeight(hauteurPanelParamConception * P / resolutionConception);

    ui->OptionsModeleBtn->setMenu(PopupMenuModele);
    ui->ModeleGrBtn->setMenu(ModeleMenu);
    ui->BornesBtn->setMenu(BornesMenu);
    for (QAction* bouton : {ui->ModeleGrBtn, ui->BornesBtn})
        if (auto* outil = qobject_cast<QToolButton*>(ui->ModeleToolBar->widgetForAction(bouton)))
            outil->setPopupMode(QToolButton::InstantPopup);
    if (auto* outil = qobject_cast<QToolButton*>(ui->ModeleToolBar->widgetForAction(ui->OptionsModeleBtn)))
        outil->setPopupMode(QToolButton::MenuButtonPopup);
    // The diff. equa. initial values come with the fit commands.
    ui->InitEquaDiffBtn->setEnabled(false);

    QFont gras = ui->TrigoLabel->font();
    gras.setBold(true);
    ui->TrigoLabel->setFont(gras);
    QPalette rouge = ui->TrigoLabel->palette();
    rouge.setColor(QPalette::WindowText, Qt::red);
    ui->TrigoLabel->setPalette(rouge);
    // The explanation of a results line looks like a tip.
    ui->hintResultatLabel->setAutoFillBackground(true);
    ui->hintResultatLabel->setBackgroundRole(QPalette::ToolTipBase);
    ui->hintResultatLabel->setForegroundRole(QPalette::ToolTipText);
    ui->hintResultatLabel->setFrameShape(QFrame::Box);
    QPalette coche = ui->MajBtn->palette();
    coche.setColor(QPalette::ButtonText, Qt::red);
    ui->MajBtn->setPalette(coche);
    AffAngle();

    for (QWidget* zone : {static_cast<QWidget*>(ui->memoModele), static_cast<QWidget*>(ui->memoResultat),
                          static_cast<QWidget*>(ui->PanelAjuste)}) {
        zone->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(zone, &QWidget::customContextMenuRequested, this,
                [this, zone](const QPoint& position) { PopupMenuModele->popup(zone->mapToGlobal(position)); });
    }
    // The panel's own heights follow the window: they never hold it taller than it is.
    ui->PanelModele->layout()->setSizeConstraint(QLayout::SetNoConstraint);
    ui->PanelModele->setMinimumHeight(1);
    ui->memoResultat->setMinimumHeight(0);
    ui->ResultatGB->setMinimumHeight(0);
    ui->memoModele->setMinimumHeight(0);
    ui->memoModele->installEventFilter(this);
    ui->memoModele->viewport()->installEventFilter(this);
    ui->memoResultat->viewport()->installEventFilter(this);
    ui->memoResultat->viewport()->setCursor(Qt::ArrowCursor);
    ui->memoResultat->viewport()->setMouseTracking(true);

    // Only an edit of the text makes the models over: text selected (to copy it) changes nothing.
    connect(ui->memoModele, &QTextEdit::textChanged, this, &TFgrapheVariab::MemoModeleChange);
    connect(ui->MajBtn, &QAbstractButton::clicked, this, &TFgrapheVariab::MajBtnClick);
    connect(ui->AjusteBtn, &QAbstractButton::clicked, this, &TFgrapheVariab::AjusteBtnClick);
    // F2 and F3 update and fit only where the keys reach this window; elsewhere they save and
    // open: the hints name them only then.
    plateforme::AideSelonClavier(
        ui->MajBtn, QStringLiteral("Apply the changes to the model (F2 or Enter twice)"),
        QStringLiteral("Apply the changes to the model"), [this] { return ClavierIci(); });
    plateforme::AideSelonClavier(ui->AjusteBtn, QStringLiteral("Automatic adjustment of the parameters (F3)"),
                                 QStringLiteral("Automatic adjustment of the parameters"),
                                 [this] { return ClavierIci(); });
    connect(ui->TraceAutoCB, &QAbstractButton::clicked, this, &TFgrapheVariab::TraceAutoBtnClick);
    connect(ui->TrigoBtn, &QAction::triggered, this, &TFgrapheVariab::TrigoBtnClick);
    connect(ui->ModeleBtn, &QAction::triggered, this, &TFgrapheVariab::ModeleBtnClick);
    connect(ui->ModeleItem, &QAction::triggered, this, &TFgrapheVariab::ModeleItemClick);
    connect(ui->ImprimeModeleItem, &QAction::triggered, this, &TFgrapheVariab::ImprModeleBtnClick);

    // The keys of the panel work wherever the focus is in the window; a click on a graph gives
    // the window the focus.
    setFocusPolicy(Qt::StrongFocus);
    ui->ModeleItem->setShortcut(Qt::Key_F9);
    ui->ModeleItem->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(ui->ModeleItem);
}

bool TFgrapheVariab::event(QEvent* evenement)
{
    // The long part of a hint goes to the window's status bar (the frame hears it after).
    if (evenement->type() == QEvent::StatusTip) {
        const QString texte = static_cast<QStatusTipEvent*>(evenement)->tip();
        if (texte.isEmpty())
            EffacePanneau(ui->HeaderXY, 3);
        else
            AffichePanneau(ui->HeaderXY, 3, texte);
        return QWidget::event(evenement);
    }
    if (FiltreClavier(evenement))
        return true;
    // Put in a sub-window of the frame: its activation is the window's.
    if (evenement->type() == QEvent::ParentChange) {
        auto* sousFenetre = qobject_cast<QMdiSubWindow*>(parentWidget());
        if (sousFenetre != nullptr && sousFenetre->property("activationGraphe").isNull()) {
            sousFenetre->setProperty("activationGraphe", true);
            connect(sousFenetre, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates avant, Qt::WindowStates apres) {
                        if (!(avant & Qt::WindowActive) && (apres & Qt::WindowActive))
                            FormActivate();
                    });
        }
    }
    // F3 fits while the focus is in this window, and F2 updates while there is an update to
    // make or the model text is being typed (a model too short for the update button, one
    // updated already); otherwise F2 stays the frame's Save, and F3 never opens a file from here.
    if (evenement->type() == QEvent::ShortcutOverride || evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        const int cle = touche->key();
        const bool maj = cle == Qt::Key_F2 && PanelModeleOuvert() &&
                         (ui->MajBtn->isEnabled() || ui->memoModele->hasFocus());
        if ((maj || cle == Qt::Key_F3) && touche->modifiers() == Qt::NoModifier) {
            evenement->accept();
            if (evenement->type() == QEvent::KeyPress) {
                if (cle == Qt::Key_F2)
                    MajBtnClick();
                else if (PanelModeleOuvert())
                    AjusteBtnClick();
            }
            return true;
        }
    }
    return QWidget::event(evenement);
}

// ---- Opening and folding

void TFgrapheVariab::ModeleBtnClick()
{
    AffichePanelModele(SplitterModele()->isEnabled() && SplitterModele()->Snapped());
}

void TFgrapheVariab::ModeleItemClick(bool coche)
{
    // A checkable item is already toggled when its command runs: `coche` is the state asked for.
    AffichePanelModele(coche);
}

void TFgrapheVariab::AffichePanelModele(bool visible)
{
    if (!SplitterModele()->isEnabled() || !Graphes[1]->grapheOK)
        visible = false;
    SplitterModele()->setSnapped(!visible);
    MajPanelModele();
}

void TFgrapheVariab::MajPanelModele()
{
    if (!PanelModeleOuvert()) {
        ui->ModeleItem->setChecked(false);
        if (etatModele.contient(ModeleDefini)) {
            TgrapheTav& G = *Graphes[1];
            for (int i = 1; i <= G.NbreOrdonnee && i <= maxOrdonnee; ++i) {
                G.coordonnee[i].Trace.fixe(trLigne, true);
                G.coordonnee[i].Trace.fixe(trPoint, true);
                G.coordonnee[i].Ligne = LiModele;
            }
        }
        FormResize();
        VerifAnimationPermise(true);
        return;
    }
    ui->ModeleGrBtn->setVisible(true);
    ui->BornesBtn->setVisible(true);
    ui->TraceAutoCB->setChecked(!Graphes[1]->OptionModele.contient(OmManuel));
    ui->PanelModele->update();
    verifGraphe = false;
    ui->ModeleItem->setChecked(true);
    ui->AnimationNone->setChecked(true);
    AffAngle();
    if (!etatModele.contient(ModeleDefini))
        CompileModeles();
    AfficheParametres();
    FormResize();
    RedimensionnePanelModele();
    ui->memoModele->setFocus();
    VerifAnimationPermise(true);
}

// ---- Layout

void TFgrapheVariab::RedimensionnePanelModele()
{
    if (panelParam[1] == nullptr)
        return;
    const int P = logicalDpiY();
    const int hauteurPanel1 = ui->TrigoLabel->isVisibleTo(ui->Panel1) ? P / 2 : (2 * P) / 7;
    ui->Panel1->setFixedHeight(hauteurPanel1);
    const int H = ui->PanelModele->height() - ui->ModeleToolBar->height();

    const QTextDocument* texte = ui->memoModele->document();
    const int lignes = texte->isEmpty() ? 0 : texte->blockCount();
    const int n = std::max(lignes + 4, 6);
    const int F = std::abs(QFontInfo(ui->memoModele->font()).pixelSize());
    const int T = (n * F * 5) / 4;

    const int m = std::max(NbreParametres[ParamNormal] + 1, 3);
    const int L = m * panelParam[1]->height() + hauteurPanel1;
    const ThauteursModele hauteurs =
        HauteursPanneauModele(H, T, L, placeMiniParametres, ui->MemoModeleGB->minimumSizeHint().height(),
                              ui->PanelAjuste->minimumSizeHint().height());
    ui->MemoModeleGB->setFixedHeight(hauteurs.texte);
    ui->PanelAjuste->setFixedHeight(hauteurs.ajuste);
}

// ---- Model text

bool TFgrapheVariab::FiltreModele(QObject* objet, QEvent* evenement)
{
    if (objet == ui->memoModele && evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        const bool entree = touche->key() == Qt::Key_Enter || touche->key() == Qt::Key_Return;
        const bool pave = touche->key() == Qt::Key_Enter || touche->modifiers().testFlag(Qt::KeypadModifier);
        if (!touche->text().isEmpty())
            etatModele.vide();
        if (entree && pave) {
            MajBtnClick();
            return true;
        }
        return false;
    }
    if (objet == ui->memoModele->viewport() && evenement->type() == QEvent::MouseButtonPress) {
        MemoModeleClick();
        return false;
    }
    if (objet == ui->memoResultat->viewport() && evenement->type() == QEvent::MouseMove) {
        memoResultatMouseMove(static_cast<QMouseEvent*>(evenement)->position().toPoint());
        return false;
    }
    return false;
}

void TFgrapheVariab::MemoModeleClick()
{
    if (Curseur != curModeleGr)
        return;
    Curseur = curSelect;
    for (int i = 1; i <= 3; ++i)
        Graphes[static_cast<std::size_t>(i)]->CurseurActif = curSelect;
    ui->SelectItem->setChecked(true);
}

void TFgrapheVariab::MajBtnClick()
{
    PosteMessage(WM_TAV_CALCUL, 1);
}

void TFgrapheVariab::TraceAutoBtnClick()
{
    TsetOptionModele& options = Graphes[1]->OptionModele;
    const bool manuel = !ui->TraceAutoCB->isChecked();
    // Save keeps the option: a change of it is one Exit asks about.
    if (options.contient(OmManuel) != manuel && pageCourante > 0)
        modifDonnees = true;
    options.fixe(OmManuel, manuel);
}

void TFgrapheVariab::TrigoBtnClick()
{
    if (ConfirmeOuiNonTexte(LibelleAngle(!angleEnDegre)) && FValeurs != nullptr)
        FValeurs->ChangeAngle(!angleEnDegre);
    AffAngle();
}

void TFgrapheVariab::AffAngle()
{
    ui->TrigoBtn->setIcon(IconeAngle(angleEnDegre));
    ui->TrigoBtn->setToolTip(LibelleBasculeAngle(angleEnDegre));
    ui->TrigoLabel->setText(LibelleAngle(angleEnDegre));
}

// ---- Results text

void TFgrapheVariab::memoResultatMouseMove(QPoint position)
{
    const int ligne = ui->memoResultat->cursorForPosition(position).blockNumber();
    int trouve = -1;
    for (std::size_t k = 0; k < LigneMemoResultat.size() && k < static_cast<std::size_t>(hintMemoResultat.size()); ++k)
        if (LigneMemoResultat[k] == ligne)
            trouve = static_cast<int>(k);
    QLabel* etiquette = ui->hintResultatLabel;
    if (trouve < 0) {
        etiquette->hide();
        ui->memoResultat->setToolTip(QString());
        return;
    }
    const QString& explication = hintMemoResultat.at(trouve);
    etiquette->move(4, position.y() + ui->ResultatGB->y() - ui->ToolBarGraphe->height());
    etiquette->setText(explication);
    etiquette->adjustSize();
    ui->memoResultat->setToolTip(explication);
    etiquette->raise();
    etiquette->show();
}
