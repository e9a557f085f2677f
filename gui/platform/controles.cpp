/*
 * Shows text in status bar panels, works on memos, sends key strokes and keeps the hints of
 * controls in order. Panels are found by object name or made on demand, so no list of them is
 * kept. Hints go through two kinds of event filter: one on the application splits them at the bar
 * character, and one on each control registered for it swaps two texts as the focus moves. Both
 * rely on seeing an event before its receiver does.
 */
#include "platform/controles.h"

#include "util/tavutil_messages.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <cstdlib>

namespace plateforme {

// Labels are added from 0 up to the index, because addWidget places them in the order of the
// calls: asking for panel 2 first still puts 0 and 1 to its left. The index must be 0 or more.
QLabel* Panneau(QStatusBar* barre, int index)
{
    QLabel* panneau = nullptr;
    for (int i = 0; i <= index; ++i) {
        const QString nom = QStringLiteral("panneau%1").arg(i);
        panneau = barre->findChild<QLabel*>(nom);
        if (!panneau) {
            panneau = new QLabel(barre);
            panneau->setObjectName(nom);
            barre->addWidget(panneau);
        }
    }
    return panneau;
}

bool VerrouMajuscules(const QKeyEvent& touche)
{
    // A key event built without native data, as in SimuleTouche, has 0 here and so reads as
    // unlocked.
    constexpr quint32 masqueVerrou = 0x2;
    return (touche.nativeModifiers() & masqueVerrou) != 0;
}

} // namespace plateforme

void AffichePanneau(QStatusBar* barre, int index, const QString& texte)
{
    QLabel* panneau = plateforme::Panneau(barre, index);
    panneau->setText(QLatin1Char(' ') + texte + QLatin1Char(' '));
    const int hauteur = std::abs(QFontInfo(panneau->font()).pixelSize());
    // Two thirds of the font's pixel height is allowed per character, multiplied before dividing
    // to keep the integer precision: 12 characters at 15 pixels give 12 * 15 * 2 / 3 = 120. The
    // two added blanks are not counted.
    panneau->setFixedWidth(static_cast<int>(texte.size()) * hauteur * 2 / 3);
}

void EffacePanneau(QStatusBar* barre, int index)
{
    QLabel* panneau = plateforme::Panneau(barre, index);
    panneau->clear();
    panneau->setFixedWidth(16);
}

void AjouteLigneMemo(QTextEdit* memo, const QString& ligne)
{
    QTextCursor curseur(memo->document());
    curseur.movePosition(QTextCursor::End);
    // An empty document already has one block; inserting another would leave a blank first line.
    if (!memo->document()->isEmpty())
        curseur.insertBlock();
    curseur.insertText(ligne);
}

void AppliqueTailleMemo(QTextEdit* memo)
{
    const int position = memo->textCursor().position();
    // Only the properties set here are merged, so others, such as the text colour, stay as they
    // are.
    QTextCharFormat format;
    format.setFontPointSize(tailleFonteMemo);
    format.setFontWeight(QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);

    QTextCursor tout(memo->document());
    tout.select(QTextCursor::Document);
    tout.mergeCharFormat(format);

    QFont police = memo->font();
    police.setPointSize(tailleFonteMemo);
    memo->setFont(police);
    memo->document()->setDefaultFont(police);

    // A fresh cursor has its anchor moved along with its position, which is what drops the
    // selection.
    QTextCursor curseur(memo->document());
    curseur.setPosition(position);
    memo->setTextCursor(curseur);
    // Comes after setTextCursor, since moving the caret makes the current format follow the text
    // around it.
    memo->mergeCurrentCharFormat(format);
}

void SimuleTouche(int touche)
{
    QWidget* cible = QApplication::focusWidget();
    if (!cible) {
        return;
    }
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier);
    // sendEvent delivers before it returns, so both events can live on the stack.
    QApplication::sendEvent(cible, &appui);
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier);
    QApplication::sendEvent(cible, &relache);
}

namespace {

// Splits the hints "short|long" of every widget, and of the command a tool button shows.
class FiltreBulles : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // Polish catches the hints set before the filter was installed, ToolTipChange the later
        // ones.
        if (evenement->type() == QEvent::Polish || evenement->type() == QEvent::ToolTipChange) {
            if (auto* controle = qobject_cast<QWidget*>(objet))
                Separe(controle);
        }
        return QObject::eventFilter(objet, evenement);
    }

private:
    static void Separe(QWidget* controle)
    {
        const QString bulle = controle->toolTip();
        // Cut at the first bar: "Open|Read a file" gives "Open" and "Read a file". The setToolTip
        // below raises ToolTipChange and comes back here, but the short part holds no bar, so that
        // second pass stops.
        const qsizetype barre = bulle.indexOf(u'|');
        if (barre < 0)
            return;
        const QString court = bulle.left(barre).trimmed();
        const QString long_ = bulle.mid(barre + 1).trimmed();
        auto* bouton = qobject_cast<QToolButton*>(controle);
        // A tool button copies its hints from its default action again whenever the action
        // changes, so the action is split too; otherwise the unsplit text would return. An action
        // whose tooltip differs from the button's is left alone.
        if (QAction* commande = bouton != nullptr ? bouton->defaultAction() : nullptr;
            commande != nullptr && commande->toolTip() == bulle) {
            commande->setStatusTip(long_);
            commande->setToolTip(court);
        }
        controle->setStatusTip(long_);
        controle->setToolTip(court);
    }
};

} // namespace

namespace {

class AideClavier : public QObject {
public:
    // The control owns this object, so the filter and the focus connection end with it. The
    // predicate is called right away and must not be empty.
    AideClavier(QWidget* controle, QString avecTouche, QString sansTouche, std::function<bool()> toucheIci)
        : QObject(controle), controle_(controle), avecTouche_(std::move(avecTouche)),
          sansTouche_(std::move(sansTouche)), toucheIci_(std::move(toucheIci))
    {
        controle->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this] {
            // Away from the pointer nothing is updated: the next Enter event does it.
            if (!controle_->underMouse() || !Actualise())
                return;
            // The control sends its status tip only on entry, so the new text is sent by hand to
            // replace the one on display.
            QStatusTipEvent aide(controle_->statusTip());
            QCoreApplication::sendEvent(controle_, &aide);
        });
        Actualise();
    }

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        // Before the control sends its status tip on the pointer's entry.
        if (objet == controle_ && evenement->type() == QEvent::Enter)
            Actualise();
        return QObject::eventFilter(objet, evenement);
    }

private:
    // True when the hints changed.
    bool Actualise()
    {
        const QString& texte = toucheIci_() ? avecTouche_ : sansTouche_;
        if (controle_->statusTip() == texte && controle_->toolTip() == texte)
            return false;
        controle_->setStatusTip(texte);
        controle_->setToolTip(texte);
        return true;
    }

    QWidget* controle_;
    QString avecTouche_;
    QString sansTouche_;
    std::function<bool()> toucheIci_;
};

} // namespace

void plateforme::AideSelonClavier(QWidget* controle, const QString& avecTouche, const QString& sansTouche,
                                  std::function<bool()> toucheIci)
{
    new AideClavier(controle, avecTouche, sansTouche, std::move(toucheIci));
}

void plateforme::InstalleBulles()
{
    // The application owns the filter and the QPointer turns null when it is deleted, so a later
    // application object can get its own. A call made before any application exists leaves the way
    // open for another.
    static QPointer<FiltreBulles> filtre;
    if (filtre != nullptr || qApp == nullptr)
        return;
    filtre = new FiltreBulles(qApp);
    qApp->installEventFilter(filtre);
}
