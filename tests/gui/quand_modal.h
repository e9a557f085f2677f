#pragma once
// Drives a modal window from a test: the test arms the action, then clicks what opens the window.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

// The owner of the waits for windows armed during the running test. The test program ends it with
// the test (main.cpp): a wait the test left unused, for a window that never came, must not act on
// a window of a later test, nor reach the test's locals once they are gone. Null outside a test:
// a wait then lives until it acts.
inline QPointer<QObject>& AttentesDuTest()
{
    static QPointer<QObject> attentes;
    return attentes;
}

// Runs `action` on the next modal window of that class as soon as it is up.
template <class Fenetre> void QuandModal(std::function<void(Fenetre*)> action)
{
    auto* attente = new QTimer(AttentesDuTest());
    QObject::connect(attente, &QTimer::timeout, [attente, action] {
        auto* fenetre = qobject_cast<Fenetre*>(QApplication::activeModalWidget());
        if (!fenetre || !fenetre->isVisible())
            return;
        attente->stop();
        attente->deleteLater();
        action(fenetre);
    });
    attente->start(5);
}

// Names `chemin` in a file dialog that is up, as a user typing the whole path would. selectFile alone is not
// enough: it leaves the name field as it is once that field has the focus, and the focus comes
// when the window system gets to it, so the dialog would then return its folder instead.
inline void NommeFichier(QFileDialog* dialogue, const QString& chemin)
{
    dialogue->selectFile(chemin);
    if (auto* nom = dialogue->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nom->setText(chemin);
}

// Answers the next file dialog with `chemin`, as a user typing the path and pressing Open.
inline void RepondFichier(const QString& chemin)
{
    QuandModal<QFileDialog>([chemin](QFileDialog* d) {
        NommeFichier(d, chemin);
        QMetaObject::invokeMethod(d, "accept");
    });
}
