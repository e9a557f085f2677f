#include "shell/mosaique.h"

#include <QBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

namespace {

// `n` windows in `bandes` bands (columns of the vertical tile, rows of the horizontal one): the
// first bands hold one window fewer when they cannot all hold as many, so that the first windows
// get the larger places.
std::vector<QRect> PlacesEnBandes(bool colonnes, const QRect& zone, int n, int bandes)
{
    std::vector<QRect> places;
    places.reserve(static_cast<std::size_t>(n));
    const int base = n / bandes;
    const int pleines = n % bandes; // the last bands hold base + 1 windows
    const int longueur = colonnes ? zone.width() : zone.height();
    const int travers = colonnes ? zone.height() : zone.width();
    for (int b = 0; b < bandes; ++b) {
        const int k = base + (b >= bandes - pleines ? 1 : 0);
        const int debut = longueur * b / bandes;
        const int fin = longueur * (b + 1) / bandes;
        for (int i = 0; i < k; ++i) {
            const int haut = travers * i / k;
            const int bas = travers * (i + 1) / k;
            places.push_back(colonnes
                                 ? QRect(zone.left() + debut, zone.top() + haut, fin - debut, bas - haut)
                                 : QRect(zone.left() + haut, zone.top() + debut, bas - haut, fin - debut));
        }
    }
    return places;
}

// How far the places meet the least sizes: 1 when every window has its least size, else the
// smallest share of its least width or height that a window gets.
double Ajustement(const std::vector<QRect>& places, const std::vector<QSize>& minimums)
{
    double pire = 1;
    for (std::size_t i = 0; i < places.size(); ++i) {
        const QSize& m = minimums[i];
        if (m.width() > 0)
            pire = std::min(pire, static_cast<double>(places[i].width()) / m.width());
        if (m.height() > 0)
            pire = std::min(pire, static_cast<double>(places[i].height()) / m.height());
    }
    return pire;
}

// A panel that scrolls. A strip of controls, side by side or one under the other, scrolls only
// along itself: it keeps the breadth of its controls, and that of the scroll bar while it shows
// one.
class TpanneauDefilant : public QScrollArea {
public:
    // `bande`: the direction of the strip, none for a panel that scrolls both ways.
    TpanneauDefilant(QWidget* parent, std::optional<Qt::Orientation> bande)
        : QScrollArea(parent), bande_(bande)
    {
        // A strip takes the room that is spare along it only: across, it keeps its breadth.
        if (bande_ == Qt::Horizontal) {
            setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        } else if (bande_ == Qt::Vertical) {
            setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
        }
        // A click on a strip's button or tab leaves the keys where they were: the scroller
        // itself is no place to type in.
        if (bande_)
            setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override
    {
        if (!bande_ || widget() == nullptr)
            return QScrollArea::sizeHint();
        const QSize contenu = widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
        return *bande_ == Qt::Horizontal ? QSize(contenu.width(), Epaisseur())
                                         : QSize(Epaisseur(), contenu.height());
    }
    QSize minimumSizeHint() const override
    {
        if (!bande_ || widget() == nullptr)
            return QScrollArea::minimumSizeHint();
        if (*bande_ == Qt::Horizontal)
            return {horizontalScrollBar()->sizeHint().height() * 2, Epaisseur()};
        return {Epaisseur(), verticalScrollBar()->sizeHint().width() * 2};
    }

    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        const bool fait = QScrollArea::eventFilter(objet, evenement);
        if (!bande_ && objet == widget() && evenement->type() == QEvent::LayoutRequest)
            Elargit();
        return fait;
    }

    // What the panel brings into view once resized.
    std::function<void()> MontreApresRedimension;

protected:
    void resizeEvent(QResizeEvent* evenement) override
    {
        QScrollArea::resizeEvent(evenement);
        if (bande_ && Longueur(evenement->size()) != Longueur(evenement->oldSize()))
            updateGeometry();
        if (MontreApresRedimension)
            MontreApresRedimension();
    }

private:
    // A panel of a splitter whose content has grown wider than it takes back the room it needs
    // from the neighbour that has most to spare above its own least size: it scrolls across only
    // when its neighbours have nothing left to give.
    void Elargit()
    {
        QWidget* panneau = parentWidget();
        auto* separateur = panneau != nullptr ? qobject_cast<QSplitter*>(panneau->parentWidget()) : nullptr;
        if (separateur == nullptr || separateur->orientation() != Qt::Horizontal || !isVisible())
            return;
        int barre = 0;
        if (verticalScrollBar()->isVisible())
            barre = verticalScrollBar()->width();
        const int manque = widget()->minimumSizeHint().width() + barre - viewport()->width();
        const int i = separateur->indexOf(panneau);
        if (manque <= 0 || i < 0)
            return;
        QList<int> tailles = separateur->sizes();
        int voisin = -1;
        int libre = 0;
        for (int j = 0; j < tailles.size(); ++j) {
            const QWidget* autre = separateur->widget(j);
            const int minimum = std::max(autre->minimumWidth(), autre->minimumSizeHint().width());
            if (j != i && tailles[j] - minimum > libre) {
                voisin = j;
                libre = tailles[j] - minimum;
            }
        }
        if (voisin < 0)
            return;
        const int pris = std::min(manque, libre);
        tailles[i] += pris;
        tailles[voisin] -= pris;
        separateur->setSizes(tailles);
    }

    int Longueur(const QSize& taille) const
    {
        return *bande_ == Qt::Horizontal ? taille.width() : taille.height();
    }
    // The breadth of the strip: its controls', and the scroll bar's while they do not fit along.
    int Epaisseur() const
    {
        const QSize contenu = widget()->sizeHint();
        const bool defile = Longueur(widget()->minimumSizeHint()) > Longueur(size()) - 2 * frameWidth();
        if (*bande_ == Qt::Horizontal)
            return contenu.height() + 2 * frameWidth() +
                   (defile ? horizontalScrollBar()->sizeHint().height() : 0);
        return contenu.width() + 2 * frameWidth() + (defile ? verticalScrollBar()->sizeHint().width() : 0);
    }

    std::optional<Qt::Orientation> bande_;
};

} // namespace

std::vector<QRect> PlacesMosaique(int disposition, const QRect& zone, const std::vector<QSize>& minimums)
{
    const int n = static_cast<int>(minimums.size());
    if (n == 0)
        return {};
    const bool colonnes = disposition == 2;
    std::vector<QRect> meilleures;
    double meilleur = -std::numeric_limits<double>::infinity();
    // Each band count from one window per band (side by side, or one under the other) to all the
    // windows in one band: the first that gives every window its least size.
    for (int parBande = 1; parBande <= n; ++parBande) {
        const int bandes = (n + parBande - 1) / parBande;
        // A count already tried with fewer windows per band gives the same places.
        if (parBande > 1 && bandes == (n + parBande - 2) / (parBande - 1))
            continue;
        std::vector<QRect> places = PlacesEnBandes(colonnes, zone, n, bandes);
        const double ajustement = Ajustement(places, minimums);
        if (ajustement >= 1)
            return places;
        if (ajustement > meilleur) {
            meilleur = ajustement;
            meilleures = std::move(places);
        }
    }
    return meilleures;
}

QScrollArea* PanneauDefilant(QWidget* panneau, int premier)
{
    auto* boite = qobject_cast<QBoxLayout*>(panneau->layout());
    if (boite == nullptr)
        return nullptr;
    std::optional<Qt::Orientation> bande;
    if (boite->direction() == QBoxLayout::LeftToRight || boite->direction() == QBoxLayout::RightToLeft)
        bande = Qt::Horizontal;
    auto* defil = new TpanneauDefilant(panneau, bande);
    defil->setObjectName(panneau->objectName() + QStringLiteral("Defil"));
    defil->setFrameShape(QFrame::NoFrame);
    defil->setWidgetResizable(true);
    auto* contenu = new QWidget;
    contenu->setObjectName(panneau->objectName() + QStringLiteral("Contenu"));
    auto* disposition = new QBoxLayout(boite->direction(), contenu);
    disposition->setContentsMargins(0, 0, 0, 0);
    disposition->setSpacing(boite->spacing());
    while (boite->count() > premier) {
        const int etirement = boite->stretch(premier);
        QLayoutItem* item = boite->takeAt(premier);
        if (QWidget* w = item->widget()) {
            disposition->addWidget(w, etirement, item->alignment());
            delete item;
        } else if (QLayout* l = item->layout()) {
            l->setParent(nullptr);
            disposition->addLayout(l, etirement);
        } else {
            disposition->addItem(item);
            disposition->setStretch(disposition->count() - 1, etirement);
        }
    }
    defil->setWidget(contenu);
    boite->insertWidget(premier, defil, 1);
    return defil;
}

QScrollArea* OngletsDefilants(QTabWidget* onglets)
{
    const QTabWidget::TabPosition position = onglets->tabPosition();
    const bool colonne = position == QTabWidget::West || position == QTabWidget::East;
    QTabBar* interne = onglets->tabBar();
    auto* barre = new QTabBar;
    barre->setObjectName(onglets->objectName() + QStringLiteral("Onglets"));
    barre->setShape(interne->shape());
    barre->setUsesScrollButtons(false);
    barre->setElideMode(Qt::ElideNone);
    barre->setExpanding(false);
    barre->setDrawBase(false);
    for (int i = 0; i < onglets->count(); ++i) {
        barre->addTab(onglets->tabIcon(i), onglets->tabText(i));
        barre->setTabToolTip(i, onglets->tabToolTip(i));
        barre->setTabEnabled(i, onglets->isTabEnabled(i));
        barre->setTabVisible(i, onglets->isTabVisible(i));
    }
    barre->setCurrentIndex(onglets->currentIndex());
    interne->hide();

    auto* defil = new TpanneauDefilant(nullptr, colonne ? Qt::Vertical : Qt::Horizontal);
    defil->setObjectName(onglets->objectName() + QStringLiteral("Defil"));
    defil->setFrameShape(QFrame::NoFrame);
    defil->setWidgetResizable(true);
    defil->setWidget(barre);
    // The current tab stays in view, as it does on a bar of its own.
    defil->MontreApresRedimension = [defil, barre] {
        const QRect onglet = barre->tabRect(barre->currentIndex());
        if (onglet.isValid())
            defil->ensureVisible(onglet.center().x(), onglet.center().y(), onglet.width() / 2,
                                 onglet.height() / 2);
    };
    QObject::connect(barre, &QTabBar::currentChanged, onglets, &QTabWidget::setCurrentIndex);
    // The strip follows the hidden bar rather than the sheets' signal, which a switch made
    // without notice silences: it shows the sheet on screen whatever way that came.
    // A sheet's handler may show another sheet before this hears the first change: the strip
    // takes the sheet current now, not the one announced.
    QObject::connect(interne, &QTabBar::currentChanged, barre, [defil, barre, interne] {
        barre->setCurrentIndex(interne->currentIndex());
        defil->MontreApresRedimension();
    });
    auto* ensemble = new QWidget(onglets->parentWidget());
    ensemble->setObjectName(onglets->objectName() + QStringLiteral("Ensemble"));
    if (QLayout* parent = onglets->parentWidget() != nullptr ? onglets->parentWidget()->layout() : nullptr)
        delete parent->replaceWidget(onglets, ensemble);
    auto* boite = new QBoxLayout(colonne ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, ensemble);
    boite->setContentsMargins(0, 0, 0, 0);
    boite->setSpacing(0);
    const bool avant = position == QTabWidget::West || position == QTabWidget::North;
    boite->addWidget(avant ? static_cast<QWidget*>(defil) : onglets, avant ? 0 : 1);
    boite->addWidget(avant ? static_cast<QWidget*>(onglets) : defil, avant ? 1 : 0);
    return defil;
}

void MontreOnglet(QTabWidget* onglets, int index, bool visible)
{
    onglets->setTabVisible(index, visible);
    QWidget* ensemble = onglets->parentWidget();
    if (ensemble == nullptr || ensemble->objectName() != onglets->objectName() + QStringLiteral("Ensemble"))
        return;
    if (auto* barre = ensemble->findChild<QTabBar*>(onglets->objectName() + QStringLiteral("Onglets")))
        barre->setTabVisible(index, visible);
}

ThauteursModele HauteursPanneauModele(int hauteur, int texte, int ajuste, int place, int texteMin,
                                      int ajusteMin)
{
    if (hauteur - texte - ajuste < place) {
        ajuste = hauteur - texte - place;
        if (ajuste <= place) {
            texte = hauteur / 3;
            ajuste = hauteur / 3;
        }
    }
    return {std::max(texte, texteMin), std::max(ajuste, ajusteMin)};
}
