#pragma once
// Drives a modal window from a test: the test arms the action, then clicks what opens the window.
#include <QApplication>
#include <QObject>
#include <QTimer>

#include <functional>

// Runs `action` on the next modal window of that class as soon as it is up.
template <class Fenetre> void QuandModal(std::function<void(Fenetre*)> action)
{
    auto* attente = new QTimer;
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
