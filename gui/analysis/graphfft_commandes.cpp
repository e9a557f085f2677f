// The spectrum window's commands: the options exchange, the choice of the Fourier window and the
// keyboard.
#include "analysis/graphfft.h"

#include "ui_graphfft.h"
#include "ui_optionsfft.h"

#include "analysis/optionsfft.h"
#include "graph/dessin.h"
#include "graph/graphetav.h"
#include "graph/monde.h"
#include "model/compile_document.h"
#include "model/compile_grandeur.h"
#include "model/compile_recalcul.h"
#include "model/notification.h"
#include "platform/impression.h"
#include "util/tavutil_messages.h"
#include "reglages/options_reglages.h"
#include "util/fft.h"

#include <QActionGroup>
#include <functional>
#include <QPrinter>
#include <QCursor>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

void TFGrapheFFT::OptionsFourierItemClick(bool coordonnees)
{
    TOptionsFFTDlg& d = *OptionsFFTDlg;
    if (coordonnees)
        d.ui->PageControl->setCurrentWidget(d.ui->OngletY);
    const bool sonagramme = ui->SonagrammeBtn->isChecked();
    Tmonde& mondeOrdonnee = GrapheFrequence->monde[mondeY];
    d.ui->SuperPagesCB->setChecked(GrapheFrequence->superposePage);
    d.OrdonneeFFT = ordonneeFFTgr;
    d.ui->DecibelCB->setChecked(mondeOrdonnee.Graduation == gdB && !sonagramme);
    d.ui->ContinuCB->setChecked(ContinuInclus);
    d.MiniDecibel = mondeOrdonnee.MinidB;
    if (d.exec() != QDialog::Accepted)
        return;
    AppliqueOptions();
}

void TFGrapheFFT::AppliqueOptions()
{
    TOptionsFFTDlg& d = *OptionsFFTDlg;
    ui->FenetrageBtn->setData(imageFenetreFFT[std::min<std::size_t>(typeFenetreFFT, 4)]);
    RecalculFourier();
    GrapheFrequence->modif = {gmEchelle};
    const bool superpose = d.ui->SuperPagesCB->isChecked();
    GrapheFrequence->superposePage = superpose;
    GrapheTemps->superposePage = superpose;
    superposePage = superpose;
    ContinuInclus = d.ui->ContinuCB->isChecked();
    Tmonde& mondeOrdonnee = GrapheFrequence->monde[mondeY];
    const bool dB = d.ui->DecibelCB->isChecked() && !ui->SonagrammeBtn->isChecked();
    mondeOrdonnee.Graduation = dB ? gdB : gLin;
    ordonneeDB = dB;
    mondeOrdonnee.MinidB = d.MiniDecibel;
    ordonneeFFTgr = d.OrdonneeFFT;
    QStringList liste = d.Selection();
    if (liste.isEmpty() && d.ui->ListeVariableBox->count() > 0)
        liste.append(d.ui->ListeVariableBox->item(0)->text());
    if (liste != ListeY) {
        ListeY = liste;
        GrapheFrequence->modif.fixe(gmXY, true);
    }
    GrapheTemps->modif = GrapheFrequence->modif;
    harmoniqueAffItem->setChecked(afficheHarmoniques);
    MajAffichage();
}

void TFGrapheFFT::FenetreBtnClick(int type)
{
    typeFenetreFFT = static_cast<std::uint8_t>(std::clamp(type, 0, 4));
    ui->FenetrageBtn->setData(imageFenetreFFT[typeFenetreFFT]);
    FenetrageMenuPopup();
    RecalculFourier();
    GrapheFrequence->modif = {gmEchelle};
    GrapheTemps->modif = {gmEchelle};
    majRaiesAfaire = true;
    EnvoieMessageMaj(MajValeur, 0);
    RepeintFrequence();
    RepeintTemps();
}

void TFGrapheFFT::FenetrageMenuPopup()
{
    for (QAction* a : FenetrageMenu->actions())
        a->setChecked(a->data().toInt() == typeFenetreFFT);
    ui->FenetrageBtn->setData(imageFenetreFFT[std::min<std::size_t>(typeFenetreFFT, 4)]);
}

void TFGrapheFFT::CreeMenuFenetrage()
{
    FenetrageMenu = new QMenu(this);
    FenetrageMenu->setObjectName(QStringLiteral("FenetrageMenu"));
    auto* groupe = new QActionGroup(FenetrageMenu);
    const std::pair<const char*, int> items[] = {{"Hamming", 1},
                                                 {"Naturelle", 0},
                                                 {"Toit plat", 2},
                                                 {"Blackman", 3},
                                                 {"Corrected natural window", 4}};
    for (const auto& [texte, type] : items) {
        QAction* a = FenetrageMenu->addAction(QString::fromUtf8(texte));
        a->setCheckable(true);
        a->setData(type);
        groupe->addAction(a);
        connect(a, &QAction::triggered, this, [this, type] { FenetreBtnClick(type); });
    }
    connect(FenetrageMenu, &QMenu::aboutToShow, this, [this] { FenetrageMenuPopup(); });
    FenetrageMenuPopup();
    ui->FenetrageBtn->setMenu(FenetrageMenu);
    if (auto* b = qobject_cast<QToolButton*>(ui->FFTToolBar->widgetForAction(ui->FenetrageBtn)))
        b->setPopupMode(QToolButton::InstantPopup);
}

void TFGrapheFFT::CreeRaccourcis()
{
    // Alt+C and Alt+I act wherever the focus is inside the window.
    auto raccourci = [this](QKeyCombination touche, const std::function<void()>& action) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(touche));
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        connect(a, &QAction::triggered, this, action);
    };
    raccourci(Qt::ALT | Qt::Key_C, [this] { OptionsFourierItemClick(false); });
    raccourci(Qt::ALT | Qt::Key_I, [this] { ImprimeBtnClick(); });
}

void TFGrapheFFT::keyPressEvent(QKeyEvent* touche)
{
    QWidget* boite = ui->PaintBoxFrequence;
    const QPoint p = boite->mapFromGlobal(QCursor::pos());
    if (!boite->rect().contains(p)) {
        QWidget::keyPressEvent(touche);
        return;
    }
    const bool shift = touche->modifiers() & Qt::ShiftModifier;
    QPoint decalage;
    switch (touche->key()) {
    case Qt::Key_Escape:
        if (CurseurF == curReticuleF)
            return;
        if (CurseurF == curTexteF || CurseurF == curLigneF) {
            if (GrapheFrequence->DessinCourant == dessinEnAttente.get())
                GrapheFrequence->DessinCourant = nullptr;
            dessinEnAttente.reset();
        }
        if (CurseurF == curZoomF)
            ZoomEnCours = false;
        AffecteCurseurF(curSelectF);
        RepeintFrequence();
        return;
    case Qt::Key_Left:
        decalage = {shift ? -4 : -1, 0};
        break;
    case Qt::Key_Right:
        decalage = {shift ? 4 : 1, 0};
        break;
    case Qt::Key_Up:
        decalage = {0, -1};
        break;
    case Qt::Key_Down:
        decalage = {0, 1};
        break;
    case Qt::Key_PageUp:
        decalage = {-16, 0};
        break;
    case Qt::Key_PageDown:
        decalage = {16, 0};
        break;
    default:
        QWidget::keyPressEvent(touche);
        return;
    }
    QCursor::setPos(QCursor::pos() + decalage);
}

void TFGrapheFFT::ImprimeBtnClick()
{
    if (!ConfirmeOuiNonTexte(QStringLiteral("Printing graph")))
        return;
    const bool tables = ui->TableauBtn->isChecked() && ConfirmeOuiNonTexte(QStringLiteral("Printing tables"));
    if (!ImprimantePrete(this))
        return;
    const bool temps = ui->TempsBtn->isChecked();
    const bool paysage = !tables && !temps;
    bool ouvert = false;
    grapheUtilise = true;
    try {
        int bas = 0;
        DebutImpression(paysage ? poLandscape : poPortrait, bas);
        ouvert = true;
        if (temps) {
            GrapheTemps->withDebutFin = true;
            GrapheTemps->VersImprimante(0.43, bas);
            GrapheTemps->withDebutFin = false;
        }
        GrapheFrequence->VersImprimante(paysage ? 1.0 : 0.43, bas);
        if (tables)
            ImprimeGrille(*ui->ValeursGrid->model(), bas);
        FinImpression();
    } catch (const std::exception&) {
        // A failed print ends quietly.
        GrapheTemps->withDebutFin = false;
        if (ouvert) {
            try {
                FinImpression();
            } catch (const std::exception&) {
            }
        }
    }
    grapheUtilise = false;
    RepeintFrequence();
    RepeintTemps();
}

void TFGrapheFFT::ImprimerGraphe(int& bas)
{
    if (Imprimante().pageLayout().orientation() == QPageLayout::Landscape) {
        NouvellePageImpression();
        bas = 0;
    }
    grapheUtilise = true;
    if (ui->TempsBtn->isChecked())
        GrapheTemps->VersImprimante(0.32, bas);
    GrapheFrequence->VersImprimante(0.32, bas);
    grapheUtilise = false;
    RepeintFrequence();
    RepeintTemps();
}
