#include "platform/travail_long.h"

#include "util/travail_long.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace plateforme {

namespace {

// Where an event lands, as far as long work is concerned.
enum class Cible { menu, barreMenus, autre };

Cible CibleEvenement(QObject* objet)
{
    for (auto* w = qobject_cast<QWidget*>(objet); w != nullptr; w = w->parentWidget()) {
        if (qobject_cast<QMenu*>(w))
            return Cible::menu;
        if (qobject_cast<QMenuBar*>(w))
            return Cible::barreMenus;
    }
    return Cible::autre;
}

// The keys that move through an open menu without choosing in it.
bool ToucheDeParcours(const QKeyEvent& touche)
{
    switch (touche.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Alt:
    case Qt::Key_Control:
    case Qt::Key_Shift:
    case Qt::Key_Meta:
        return true;
    default:
        return false;
    }
}

class GardeTravail : public QObject {
public:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // A box the work shows runs its own loop; Qt's modality keeps the other windows from it.
        if (QApplication::activeModalWidget() != nullptr)
            return false;
        // The window system's input comes to a window first, which hands it to its widgets: it is
        // sorted out there, where the menus are told from the rest.
        if (objet->isWindowType() && evenement->type() != QEvent::Close)
            return false;
        switch (evenement->type()) {
        case QEvent::Timer:
            return qobject_cast<QTimer*>(objet) != nullptr;
        case QEvent::SockAct:
        case QEvent::SockClose:
            // Another start's command line or a macro waits in its socket until the work ends.
            return true;
        case QEvent::Close:
            if (!evenement->spontaneous())
                return false;
            evenement->ignore();
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            switch (CibleEvenement(objet)) {
            case Cible::barreMenus:
                return false;
            case Cible::menu:
                return !ToucheDeParcours(static_cast<const QKeyEvent&>(*evenement));
            case Cible::autre:
                return true;
            }
            return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // A release in a menu chooses its item.
            return CibleEvenement(objet) != Cible::barreMenus;
        case QEvent::MouseButtonPress:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return CibleEvenement(objet) == Cible::autre;
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Drop:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
            return CibleEvenement(objet) == Cible::autre;
        default:
            return false;
        }
    }
};

struct EtatTravail {
    std::unique_ptr<GardeTravail> garde;
    std::vector<std::pair<QPointer<QObject>, std::function<void()>>> differes;
};

EtatTravail& Etat()
{
    static EtatTravail etat;
    return etat;
}

void DebutTravail()
{
    EtatTravail& e = Etat();
    if (!e.garde)
        e.garde = std::make_unique<GardeTravail>();
    qApp->installEventFilter(e.garde.get());
}

void FinTravail()
{
    EtatTravail& e = Etat();
    if (e.garde)
        qApp->removeEventFilter(e.garde.get());
    // The windows that drew nothing from the document meanwhile draw it now: each of their
    // widgets, since a window drawn again does not draw its children again.
    for (QWidget* fenetre : QApplication::topLevelWidgets()) {
        if (!fenetre->isVisible())
            continue;
        fenetre->update();
        for (QWidget* enfant : fenetre->findChildren<QWidget*>())
            if (enfant->isVisible())
                enfant->update();
    }
    auto differes = std::exchange(e.differes, {});
    for (auto& [contexte, action] : differes)
        if (contexte)
            QMetaObject::invokeMethod(contexte.data(), std::move(action), Qt::QueuedConnection);
}

} // namespace

void InstalleTravailLong(bool installe)
{
    if (installe)
        FixeCrochetsTravailLong(DebutTravail, FinTravail);
    else
        FixeCrochetsTravailLong({}, {});
}

void ApresTravailLong(QObject* contexte, std::function<void()> action)
{
    if (!TravailLongEnCours()) {
        action();
        return;
    }
    Etat().differes.emplace_back(contexte, std::move(action));
}

} // namespace plateforme
