#include "platform/collage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

namespace plateforme {

namespace {

// The multi-line text field that takes what is typed into objet (itself, or the area its text is
// drawn in), when the user may edit it.
QWidget* ChampEditable(QObject* objet)
{
    auto* widget = qobject_cast<QWidget*>(objet);
    if (widget == nullptr)
        return nullptr;
    for (QWidget* champ : {widget, widget->parentWidget()}) {
        if (auto* memo = qobject_cast<QTextEdit*>(champ); memo != nullptr && !memo->isReadOnly())
            return memo;
        if (auto* texte = qobject_cast<QPlainTextEdit*>(champ); texte != nullptr && !texte->isReadOnly())
            return texte;
    }
    return nullptr;
}

class GardeCollage : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override
    {
        switch (evenement->type()) {
        case QEvent::KeyPress:
            // The key is the field's own (it takes it over the Edit menu's shortcut); without
            // text to paste it does nothing.
            return static_cast<QKeyEvent*>(evenement)->matches(QKeySequence::Paste) &&
                   ChampEditable(objet) != nullptr && !TexteAColler();
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // The middle button pastes the selection where the window system keeps one.
            return static_cast<QMouseEvent*>(evenement)->button() == Qt::MiddleButton &&
                   QGuiApplication::clipboard()->supportsSelection() && ChampEditable(objet) != nullptr &&
                   !TexteAColler(QClipboard::Selection);
        default:
            return false;
        }
    }
};

} // namespace

void InstalleGardeCollage()
{
    static QPointer<GardeCollage> garde;
    if (garde != nullptr || qApp == nullptr)
        return;
    garde = new GardeCollage(qApp);
    qApp->installEventFilter(garde);
}

bool TexteAColler(QClipboard::Mode mode)
{
    const QMimeData* contenu = QGuiApplication::clipboard()->mimeData(mode);
    return contenu != nullptr && contenu->hasText();
}

void Colle(QWidget* champ)
{
    if (!TexteAColler())
        return;
    if (auto* ligne = qobject_cast<QLineEdit*>(champ))
        ligne->paste();
    else if (auto* memo = qobject_cast<QTextEdit*>(champ))
        memo->paste();
    else if (auto* texte = qobject_cast<QPlainTextEdit*>(champ))
        texte->paste();
}

} // namespace plateforme
